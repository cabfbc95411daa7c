#include "core/m3u/m3u_v3_parser.h"

#include <qcoro/qcorofuture.h>
#include <QHash>
#include <QSet>
#include <QtConcurrent/QtConcurrentRun>

#include "base/text/search_fold.h"
#include "core/m3u/m3u_parser.h"
#include "core/sync/category_identity.h"
#include "core/sync/name_rules.h"
#include "core/xtream/huge_page_hint.h"
#include "core/xtream/row_id_generator.h"

namespace tavix {

XtreamV3ParseResult M3uV3Parser::parseV3(const QList<M3UEntry>& entries, const QString& sourceId) {
    XtreamV3ParseResult result;
    QSet<QString> seen;
    QHash<QString, QString> categoryIds;  // type + '\n' + group → id
    QHash<QString, qint64> nextDisplayOrder;
    qint64 counter = 0;
    QString lastCategoryId;
    QString lastType;
    QString lastGroup;
    // Growing a list of companions copies every element: size it once.
    result.channels.reserve(size_t(entries.size()));
    result.links.reserve(size_t(entries.size()));
    adviseHugePages(result.channels.data(), size_t(entries.size()) * sizeof(LocalChannelsCompanion));
    adviseHugePages(result.links.data(), size_t(entries.size()) * sizeof(LocalChannelCategoriesCompanion));
    for (const M3UEntry& entry : entries) {
        if (entry.streamUrl.isEmpty()) {
            continue;
        }
        const QString key = entry.tvgId.isEmpty() ? entry.streamUrl : entry.tvgId;
        if (seen.contains(key)) {
            continue;
        }
        seen.insert(key);
        const QString group = entry.groupTitle.isEmpty() ? QStringLiteral("Uncategorized") : entry.groupTitle;
        // Playlists list a group's items together: the previous item's pair
        // answers most lookups without building a key.
        if (lastCategoryId.isNull() || entry.type != lastType || group != lastGroup) {
            const QString pairKey = entry.type + QLatin1Char('\n') + group;
            auto found = categoryIds.constFind(pairKey);
            if (found == categoryIds.constEnd()) {
                const QString id = canonicalCategoryId(group, sourceId, entry.type);
                LocalCategoriesCompanion cat =
                    LocalCategoriesCompanion::insert(id, sourceId, group, entry.type);
                cat.displayOrder = nextDisplayOrder[entry.type]++;
                result.categories.push_back(std::move(cat));
                found = categoryIds.insert(pairKey, id);
            }
            lastCategoryId = *found;
            lastType = entry.type;
            lastGroup = group;
        }
        const QString rawName = entry.rawName.isEmpty() ? entry.name : entry.rawName;
        LocalChannelsCompanion c = LocalChannelsCompanion::insert(newRowId(), sourceId, key, entry.type,
                                                                  rawName, entry.name, counter);
        const QString folded = searchFold(entry.name);
        c.searchName = std::optional<QString>(folded);
        if (entry.type == QLatin1String("live")) {
            c.liveGroupKey = std::optional<QString>(folded);
        }
        c.year = entry.year ? std::optional<qint64>(*entry.year) : std::nullopt;
        c.quality = entry.quality;
        if (!entry.logo.isEmpty()) {
            c.sourcePosterUrl = std::optional<QString>(entry.logo);
        }
        if (!entry.tvgId.isEmpty()) {
            c.tvgId = std::optional<QString>(entry.tvgId);
        }
        c.streamUrl = std::optional<QString>(entry.streamUrl);
        result.links.push_back(LocalChannelCategoriesCompanion::insert(c.id.value(), lastCategoryId));
        result.channels.push_back(std::move(c));
        ++counter;
    }
    return result;
}

QCoro::Task<XtreamV3ParseResult> M3uV3Parser::parsePlaylistOnWorker(QByteArray playlist, QString sourceId,
                                                                    int currentYear) {
    auto future = QtConcurrent::run([playlist = std::move(playlist), sourceId, currentYear]() {
        ParseWarnings warnings;
        XtreamV3ParseResult result =
            parseV3(M3UParser::parse(QByteArrayView(playlist), currentYear, &warnings), sourceId);
        result.warnings = warnings;
        return result;
    });
    co_return co_await future;
}

}  // namespace tavix
