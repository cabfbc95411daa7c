/*
 * Folds the many spellings and resold channels of a streaming service into one name, then merges
 * platform entries that share it. A name is first looked up whole, then stripped of advertising
 * suffixes one at a time, then of one channel suffix, and at each stage a table may settle it. The
 * merge groups entries by that resulting name and builds one entry per group. The tables are built
 * on first use and only read afterwards.
 */
#include "core/catalogue/platform_names.h"

#include <QHash>
#include <QStringList>
#include <algorithm>

namespace tavix {

namespace {

using NameTable = QHash<QString, QString>;

// Turns rows of one canonical name and its variants into a map from variant to canonical name.
// Keys must be lower case with single spaces, because lookups use names normalised that way; any
// other key would not be found. A key listed twice keeps the canonical name of its last row, as
// insert replaces.
NameTable tableOf(std::initializer_list<std::pair<const char*, std::initializer_list<const char*>>> rows) {
    NameTable table;
    for (const auto& [canonical, keys] : rows) {
        for (const char* key : keys)
            table.insert(QString::fromUtf8(key), QString::fromUtf8(canonical));
    }
    return table;
}

// Looked up with the whole lower-case name, before any suffix is cut.
const NameTable& exactNames() {
    // Names such as "netflix kids" or "paramount+ with showtime" end in none of the suffixes
    // below, so only an entry here can fold them.
    static const NameTable table = tableOf({
        {"Hulu", {"hulu (no ads)", "hulu (free)"}},
        {"Paramount+",
         {"paramount plus", "paramount plus premium", "paramount plus essential", "paramount+ with showtime",
          "paramount plus apple tv channel", "paramount+ amazon channel", "paramount+ roku premium channel"}},
        {"Disney+", {"disney plus"}},
        {"Apple TV+", {"apple tv plus", "apple tv+"}},
        {"Netflix", {"netflix kids"}},
        {"HBO Max", {"max", "max amazon channel"}},
        {"Amazon Prime Video", {"amazon video", "prime video"}},
        {"Discovery+", {"discovery +", "discovery+"}},
        {"MGM+", {"mgm plus", "mgm plus roku premium channel", "mgm amazon channel"}},
        {"AMC+", {"amc plus", "amc plus apple tv channel"}},
        {"BET+", {"bet+", "bet+ apple tv channel", "bet+ amazon channel"}},
        {"BritBox", {"britbox", "britbox apple tv channel"}},
        {"Hallmark+", {"hallmark+", "hallmark tv amazon channel"}},
        {"History Vault", {"history vault"}},
        {"ALLBLK", {"allblk"}},
        {"Acorn TV", {"acorntv", "acorntv amazon channel", "acorn tv apple tv"}},
        {"Curiosity Stream",
         {"curiositystream", "curiositystream amazon channel", "curiositystream apple tv channel"}},
        {"HiDive", {"hidive"}},
        {"Retrocrush", {"retrocrush"}},
        {"Peacock",
         {"peacock", "peacock premium", "peacock premium plus", "peacock premium plus amazon channel"}},
    });
    return table;
}

// Looked up after a channel suffix is cut, and last of all.
const NameTable& baseNames() {
    // Short keys such as "bet" and "mgm" stand for what is left of a channel name, but they also
    // match a plain name: "BET" alone becomes "BET+". "apple tv" and "apple tv plus" lead to two
    // different services and must stay apart.
    static const NameTable table = tableOf({
        {"HBO Max", {"hbo max", "max"}},
        {"Showtime", {"showtime"}},
        {"AMC+", {"amc+", "amc plus"}},
        {"Cinemax", {"cinemax"}},
        {"Paramount+", {"paramount+", "paramount plus"}},
        {"Starz", {"starz"}},
        {"Discovery+", {"discovery+", "discovery +"}},
        {"BritBox", {"britbox"}},
        {"Acorn TV", {"acorn tv", "acorntv"}},
        {"MGM+", {"mgm+", "mgm plus", "mgm"}},
        {"Hallmark Movies Now", {"hallmark movies now"}},
        {"Hallmark+", {"hallmark+", "hallmark tv"}},
        {"PBS Masterpiece", {"pbs masterpiece"}},
        {"BET+", {"bet+", "bet"}},
        {"Crunchyroll", {"crunchyroll"}},
        {"Curiosity Stream", {"curiosity stream", "curiositystream"}},
        {"Sundance Now", {"sundance now"}},
        {"Shudder", {"shudder"}},
        {"Lifetime Movie Club", {"lifetime movie club"}},
        {"History Vault", {"history vault"}},
        {"Cineverse", {"cineverse"}},
        {"Fandor", {"fandor"}},
        {"Film Movement Plus", {"film movement plus"}},
        {"Dekkoo", {"dekkoo"}},
        {"Kocowa", {"kocowa"}},
        {"Midnight Pulp", {"midnight pulp"}},
        {"MUBI", {"mubi"}},
        {"Hayu", {"hayu"}},
        {"HiDive", {"hidive"}},
        {"ALLBLK", {"allblk"}},
        {"Here TV", {"here tv"}},
        {"Apple TV", {"apple tv"}},
        {"Lionsgate+", {"lionsgate+"}},
        {"Peacock", {"peacock", "peacock premium", "peacock premium plus"}},
        {"Apple TV+", {"apple tv plus"}},
    });
    return table;
}

// Tried in this order: " Standard with Ads" must come before " with Ads".
const QStringList& advertisingSuffixes() {
    // With the shorter entry first, "Netflix Standard with Ads" would be cut to "Netflix
    // Standard", which no table knows, instead of "Netflix".
    static const QStringList suffixes{
        QStringLiteral(" Free with Ads"),  QStringLiteral(" Standard with Ads"),
        QStringLiteral(" basic with Ads"), QStringLiteral(" with Ads"),
        QStringLiteral(" (Ads)"),          QStringLiteral(" (No Ads)"),
    };
    return suffixes;
}

// Compared without regard to case, so the entries differing only in case
// behave alike; only the first that matches is tried.
const QStringList& channelSuffixes() {
    // The leading space in each entry matters: it keeps the plain name "Apple TV" from being taken
    // as a suffix and cut down to nothing.
    static const QStringList suffixes{
        QStringLiteral(" Amazon Channels"),  QStringLiteral(" Amazon Channel"),
        QStringLiteral(" Amazon channel"),   QStringLiteral(" Apple TV Channel"),
        QStringLiteral(" Apple TV channel"), QStringLiteral(" Apple Tv channel"),
        QStringLiteral(" Apple TV"),         QStringLiteral(" Roku Premium Channel"),
        QStringLiteral(" Roku Channel"),
    };
    return suffixes;
}

QString trimmedRight(QString text) {
    qsizetype end = text.size();
    while (end > 0 && text.at(end - 1).isSpace())
        --end;
    text.truncate(end);
    return text;
}

}  // namespace

// Works on a copy that shrinks from round to round. "Peacock Premium Plus with Ads" is not in the
// exact table, loses " with Ads", and the second round finds "peacock premium plus" there and
// returns "Peacock". "Starz Apple TV Channel" has no advertising suffix, loses its channel suffix,
// and "starz" is found among the base names.
QString canonicalProviderName(const QString& name) {
    QString current = name;
    // Each round cuts one advertising suffix, so the loop ends.
    while (true) {
        const QString collapsed = current.simplified();
        const QString lower = collapsed.toLower();
        if (const auto exact = exactNames().constFind(lower); exact != exactNames().cend())
            return exact.value();
        bool cut = false;
        for (const QString& suffix : advertisingSuffixes()) {
            if (collapsed.endsWith(suffix, Qt::CaseInsensitive)) {
                current = trimmedRight(collapsed.left(collapsed.size() - suffix.size()));
                cut = true;
                break;
            }
        }
        // Starting over gives the shortened name another chance in the exact table before any
        // channel suffix is tried.
        if (cut)
            continue;
        for (const QString& suffix : channelSuffixes()) {
            if (collapsed.endsWith(suffix, Qt::CaseInsensitive)) {
                const QString base = trimmedRight(collapsed.left(collapsed.size() - suffix.size())).toLower();
                // When the base is unknown, the name comes back with its channel suffix still on,
                // so an unlisted "Foo Amazon Channel" is not merged with "Foo". An advertising
                // suffix cut in an earlier round stays cut.
                return baseNames().value(base, collapsed);
            }
        }
        return baseNames().value(lower, collapsed);
    }
}

// Groups first and merges afterwards, because the entry that gives the id is known only once the
// whole group has been seen. The separate name list carries the order, which a QHash does not
// keep.
QList<PlatformProvider> deduplicateProviders(const QList<PlatformProvider>& platforms) {
    QStringList order;
    QHash<QString, QList<PlatformProvider>> groups;
    for (const PlatformProvider& platform : platforms) {
        const QString canonical = canonicalProviderName(platform.name);
        auto it = groups.find(canonical);
        if (it == groups.end()) {
            order.append(canonical);
            it = groups.insert(canonical, {});
        }
        it->append(platform);
    }
    QList<PlatformProvider> folded;
    folded.reserve(order.size());
    for (const QString& canonical : std::as_const(order)) {
        QList<PlatformProvider> members = groups.value(canonical);
        if (members.size() == 1) {
            // A lone variant is renamed too: "Netflix Kids" without a "Netflix" beside it shows as
            // "Netflix" but keeps its own id, logo and count.
            PlatformProvider single = members.first();
            single.name = canonical;
            folded.append(single);
            continue;
        }
        // Stable: members of equal standing keep the backend's order.
        std::stable_sort(members.begin(), members.end(),
                         [&canonical](const PlatformProvider& a, const PlatformProvider& b) {
                             // Compares the names as the backend sent them, letter case included.
                             // With "Netflix Kids" at 50 titles and "Netflix" at 10, "Netflix"
                             // still comes first and gives the id, and the merged count is 60.
                             const bool aCanonical = a.name == canonical;
                             const bool bCanonical = b.name == canonical;
                             if (aCanonical != bCanonical)
                                 return aCanonical;
                             return a.count > b.count;
                         });
        PlatformProvider merged = members.first();
        merged.name = canonical;
        // The copy already holds the first member's count, which the loop adds again, so the sum
        // must start from zero.
        merged.count = 0;
        for (const PlatformProvider& member : std::as_const(members))
            merged.count += member.count;
        folded.append(merged);
    }
    return folded;
}

}  // namespace tavix
