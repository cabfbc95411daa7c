/*
 * Builds channel records from backend JSON or from a favourite, and derives the titles, images,
 * routes and labels shown for them. Both factories fill a Details and hand it to the full
 * constructor; copyWith then returns altered copies and leaves the source untouched. The localized
 * getters share one path: the language variant first, then a fallback. The remote flag and the id
 * prefix set by the factories later steer isTmdbOnly and, through it, detailRoute, so these must
 * stay in step.
 */
#include "models/channel.h"

#include <QRegularExpression>
#include <algorithm>

#include "models/content_types.h"
#include "models/json_reader.h"
#include "models/number_format.h"
#include "models/tmdb_genres.h"
#include "models/virtual_favorite.h"

namespace tavix {

namespace {

// The language variant when the code is one of the three translated languages
// and that variant is non-empty.
std::optional<QString> languageVariant(const QString& languageCode, const std::optional<QString>& fr,
                                       const std::optional<QString>& es, const std::optional<QString>& tr) {
    // Points at the caller's value, so nothing is copied before the test below. It stays null for
    // any other code, including "FR", because the comparison is case-sensitive.
    const std::optional<QString>* variant = nullptr;
    if (languageCode == u"fr") {
        variant = &fr;
    } else if (languageCode == u"es") {
        variant = &es;
    } else if (languageCode == u"tr") {
        variant = &tr;
    }
    // An empty variant counts as missing: a blank French title sends the caller on to its
    // fallback.
    if (variant && *variant && !(*variant)->isEmpty()) {
        return **variant;
    }
    return std::nullopt;
}

// The first present value of a fallback chain.
std::optional<QString> firstPresent(std::initializer_list<const std::optional<QString>*> chain) {
    // Pointers spare a copy of each candidate. Only absence moves the search on; a present but
    // empty string ends it and is returned.
    for (const std::optional<QString>* candidate : chain) {
        if (*candidate) {
            return **candidate;
        }
    }
    return std::nullopt;
}

// For plain fields such as the name. With an optional field, T would be deduced differently from
// the two arguments, so only the overload below fits there.
template <typename T>
void replaceIfGiven(T& field, const std::optional<T>& change) {
    if (change) {
        field = *change;
    }
}

// For fields that are optional themselves. Without the test, an empty change would erase the
// stored value.
template <typename T>
void replaceIfGiven(std::optional<T>& field, const std::optional<T>& change) {
    if (change) {
        field = change;
    }
}

// `needles` does not own its strings or its array, so a rule is meant to live only for the call it
// is written in and must not be stored.
struct LabelRule {
    std::initializer_list<const char*> needles;
    const char* label;
};

// The label of the first rule one of whose needles occurs in `text`.
QString firstLabel(const QString& text, std::initializer_list<LabelRule> rules) {
    // Rule order is priority: a text that fits several rules gets the label of the earliest. The
    // search is case-sensitive, so the needles are upper case and the caller must pass upper-case
    // text.
    for (const LabelRule& rule : rules) {
        for (const char* needle : rule.needles) {
            if (text.contains(QLatin1String(needle))) {
                return QString::fromLatin1(rule.label);
            }
        }
    }
    return QString();
}

// Gives an empty string for an absent extension, which the caller's `add` then drops. Formats
// without a special name are shown in upper case, so " mkv " becomes "MKV".
QString containerLabel(const std::optional<QString>& extension) {
    if (!extension) {
        return QString();
    }
    const QString normalised = extension->trimmed().toLower();
    if (normalised == u"m3u8") {
        return QStringLiteral("HLS");
    }
    if (normalised == u"mpd") {
        return QStringLiteral("DASH");
    }
    if (normalised == u"ts") {
        return QStringLiteral("TS");
    }
    return normalised.toUpper();
}

}  // namespace

// Delegates with default Details: optional fields absent, not remote, no archive, and a quality
// variant count of 1.
Channel::Channel(QString id, QString sourceId, QString name, QString streamUrl, QString type,
                 QDateTime createdAt)
    : Channel(std::move(id), std::move(sourceId), std::move(name), std::move(streamUrl), std::move(type),
              std::move(createdAt), Details{}) {}

Channel::Channel(QString id, QString sourceId, QString name, QString streamUrl, QString type,
                 QDateTime createdAt, Details details)
    : m_id(std::move(id)),
      m_sourceId(std::move(sourceId)),
      m_name(std::move(name)),
      m_streamUrl(std::move(streamUrl)),
      m_type(std::move(type)),
      m_createdAt(std::move(createdAt)),
      m_d(std::move(details)) {}

// Reads the required keys first, so a record lacking one fails before the optional ones are looked
// at. A missing "stream_url" is no failure and gives an empty string. The live group key, the
// quality variant count and the virtual favourite id are not read here and keep their defaults.
Channel Channel::fromJson(const QJsonObject& json, const QString& path) {
    const JsonReader r(json, path);
    QString id = r.requiredString("id");
    QString sourceId = r.requiredString("source_id");
    QString name = r.requiredString("name");
    QString streamUrl = r.stringOrEmpty("stream_url");
    QString type = r.requiredString("type");
    QDateTime createdAt = r.requiredDateTime("created_at");

    Details d;
    d.logoUrl = r.optionalString("logo_url");
    d.groupTitle = r.optionalString("group_title");
    d.tvgId = r.optionalString("tvg_id");
    d.tmdbId = r.optionalInteger("tmdb_id");
    d.tmdbTitle = r.optionalString("tmdb_title");
    d.tmdbTitleFr = r.optionalString("tmdb_title_fr");
    d.tmdbTitleEs = r.optionalString("tmdb_title_es");
    d.tmdbTitleTr = r.optionalString("tmdb_title_tr");
    d.tmdbPosterUrl = r.optionalString("tmdb_poster_url");
    d.tmdbPosterUrlFr = r.optionalString("tmdb_poster_url_fr");
    d.tmdbPosterUrlEs = r.optionalString("tmdb_poster_url_es");
    d.tmdbPosterUrlTr = r.optionalString("tmdb_poster_url_tr");
    d.tmdbBackdropUrl = r.optionalString("tmdb_backdrop_url");
    d.tmdbBackdropUrlFr = r.optionalString("tmdb_backdrop_url_fr");
    d.tmdbBackdropUrlEs = r.optionalString("tmdb_backdrop_url_es");
    d.tmdbBackdropUrlTr = r.optionalString("tmdb_backdrop_url_tr");
    d.tmdbLogoUrl = r.optionalString("tmdb_logo_url");
    d.tmdbLogoUrlFr = r.optionalString("tmdb_logo_url_fr");
    d.tmdbLogoUrlEs = r.optionalString("tmdb_logo_url_es");
    d.tmdbLogoUrlTr = r.optionalString("tmdb_logo_url_tr");
    d.tmdbOverview = r.optionalString("tmdb_overview");
    d.tmdbOverviewFr = r.optionalString("tmdb_overview_fr");
    d.tmdbOverviewEs = r.optionalString("tmdb_overview_es");
    d.tmdbOverviewTr = r.optionalString("tmdb_overview_tr");
    d.tmdbRating = r.optionalNumber("tmdb_rating");
    d.tmdbGenres = r.optionalIntegerList("tmdb_genres");
    d.tmdbYear = r.optionalInteger("tmdb_year");
    d.tmdbCertification = r.optionalString("tmdb_certification");
    d.tmdbMatchedAt = r.optionalString("tmdb_matched_at");
    d.seriesName = r.optionalString("series_name");
    d.seasonNumber = r.optionalInteger("season_number");
    d.episodeNumber = r.optionalInteger("episode_number");
    d.xtreamId = r.optionalInteger("xtream_id");
    d.containerExtension = r.optionalString("container_extension");
    d.coverUrl = r.optionalString("cover_url");
    d.plot = r.optionalString("plot");
    d.ratingValue = r.optionalString("rating_value");
    d.quality = r.optionalString("quality");
    d.tmdbRuntime = r.optionalInteger("tmdb_runtime");
    d.tvArchive = r.boolOr("tv_archive", false);
    d.tvArchiveDuration = r.optionalInteger("tv_archive_duration").value_or(0);
    // The nested path goes along, so the guide's reader starts from its place in the response
    // instead of from an empty path.
    if (const std::optional<QJsonObject> epg = r.objectIfPresent("epg")) {
        d.epg = ChannelEpg::fromJson(*epg, r.pathOf("epg"));
    }
    d.favoritePosition = r.optionalInteger("favorite_position");
    // Set whatever the JSON says. It makes isTmdbOnly true even for an ordinary id, which lets
    // detailRoute lead to the "/detail/" page.
    d.isRemote = true;
    return Channel(std::move(id), std::move(sourceId), std::move(name), std::move(streamUrl), std::move(type),
                   std::move(createdAt), std::move(d));
}

Channel Channel::fromVirtualFavorite(const VirtualFavorite& favorite) {
    return fromVirtualFavorite(favorite, FavoriteMetadata{});
}

// The remote flag stays false here; the "coming_soon_" prefix alone makes isTmdbOnly and
// isComingSoon true. For TMDB id 603 without metadata the result has id "coming_soon_603" and name
// "TMDB 603".
Channel Channel::fromVirtualFavorite(const VirtualFavorite& favorite, const FavoriteMetadata& metadata) {
    const QString tmdbId = QString::number(favorite.tmdbId());
    // The name must be a plain string, so the chain ends in a text built from the id, which is
    // always at hand.
    QString name = metadata.title     ? *metadata.title
                   : metadata.titleFr ? *metadata.titleFr
                                      : QStringLiteral("TMDB ") + tmdbId;
    Details d;
    d.tmdbId = favorite.tmdbId();
    d.tmdbTitle = metadata.title;
    d.tmdbTitleFr = metadata.titleFr;
    d.tmdbPosterUrl = metadata.posterUrl;
    d.tmdbPosterUrlFr = metadata.posterUrlFr;
    d.tmdbBackdropUrl = metadata.backdropUrl;
    d.tmdbBackdropUrlFr = metadata.backdropUrlFr;
    d.tmdbOverview = metadata.overview;
    d.tmdbOverviewFr = metadata.overviewFr;
    // The creation time is the fixed Unix epoch rather than the current time, so building the same
    // favourite again gives the same record.
    return Channel(QStringLiteral("coming_soon_") + tmdbId, QString(), std::move(name), QString(),
                   favorite.contentType(), QDateTime::fromMSecsSinceEpoch(0), std::move(d));
}

// Works on a full copy, so whatever Changes does not offer, such as the id, stream URL and type,
// carries over unchanged.
Channel Channel::copyWith(const Changes& changes) const {
    Channel copy = *this;
    Details& d = copy.m_d;
    replaceIfGiven(d.epg, changes.epg);
    replaceIfGiven(d.favoritePosition, changes.favoritePosition);
    replaceIfGiven(copy.m_name, changes.name);
    replaceIfGiven(d.qualityVariantCount, changes.qualityVariantCount);
    replaceIfGiven(d.tmdbBackdropUrl, changes.tmdbBackdropUrl);
    replaceIfGiven(d.tmdbBackdropUrlFr, changes.tmdbBackdropUrlFr);
    replaceIfGiven(d.tmdbCertification, changes.tmdbCertification);
    replaceIfGiven(d.tmdbOverview, changes.tmdbOverview);
    replaceIfGiven(d.tmdbOverviewFr, changes.tmdbOverviewFr);
    replaceIfGiven(d.tmdbPosterUrl, changes.tmdbPosterUrl);
    replaceIfGiven(d.tmdbPosterUrlFr, changes.tmdbPosterUrlFr);
    replaceIfGiven(d.tmdbRating, changes.tmdbRating);
    replaceIfGiven(d.tmdbRuntime, changes.tmdbRuntime);
    replaceIfGiven(d.tmdbTitle, changes.tmdbTitle);
    replaceIfGiven(d.tmdbTitleFr, changes.tmdbTitleFr);
    replaceIfGiven(d.tmdbYear, changes.tmdbYear);
    replaceIfGiven(d.virtualFavoriteId, changes.virtualFavoriteId);
    return copy;
}

bool Channel::isLive() const {
    return m_type == contentType::kLive;
}

// Any one condition is enough. Rows with a plain, non-empty id that did not come through fromJson
// normally give false, unless their Details were marked remote.
bool Channel::isTmdbOnly() const {
    return m_d.isRemote || m_id.isEmpty() || m_id.startsWith(u"tmdb:") || m_id.startsWith(u"coming_soon_");
}

// The prefix must match the one fromVirtualFavorite writes. isTmdbOnly tests the same prefix, so a
// true result here implies a true one there.
bool Channel::isComingSoon() const {
    return m_id.startsWith(u"coming_soon_");
}

// The type becomes part of the path, so only the film and series types may take that branch; a
// remote live channel falls through to the "/channel/" route. The presence test on the TMDB id
// must come before the dereference.
QString Channel::detailRoute() const {
    const bool filmOrSeries = m_type == contentType::kMovie || m_type == contentType::kSeries;
    if (isTmdbOnly() && m_d.tmdbId && *m_d.tmdbId >= 1 && filmOrSeries) {
        return QStringLiteral("/detail/") + m_type + QLatin1Char('/') + QString::number(*m_d.tmdbId);
    }
    return QStringLiteral("/channel/") + m_id;
}

// An empty key is treated like an absent one; otherwise channels with blank keys would all share
// the group "".
QString Channel::effectiveLiveGroupKey() const {
    return m_d.liveGroupKey && !m_d.liveGroupKey->isEmpty() ? *m_d.liveGroupKey : m_id;
}

// Cannot come back empty-handed: with no variant and no TMDB title, the required channel name is
// used. For "de" the search starts directly at the TMDB title.
QString Channel::localizedTitle(const QString& languageCode) const {
    if (auto variant = languageVariant(languageCode, m_d.tmdbTitleFr, m_d.tmdbTitleEs, m_d.tmdbTitleTr)) {
        return *variant;
    }
    return m_d.tmdbTitle.value_or(m_name);
}

std::optional<QString> Channel::localizedDescription(const QString& languageCode) const {
    if (auto variant =
            languageVariant(languageCode, m_d.tmdbOverviewFr, m_d.tmdbOverviewEs, m_d.tmdbOverviewTr)) {
        return variant;
    }
    // The TMDB text wins over the record's own plot, which serves only when the former is absent.
    return firstPresent({&m_d.tmdbOverview, &m_d.plot});
}

std::optional<QString> Channel::localizedPosterImage(const QString& languageCode) const {
    if (auto variant =
            languageVariant(languageCode, m_d.tmdbPosterUrlFr, m_d.tmdbPosterUrlEs, m_d.tmdbPosterUrlTr)) {
        return variant;
    }
    // Goes from the TMDB poster to the record's own cover and last to the channel logo, so a live
    // channel with just a logo still has an image.
    return firstPresent({&m_d.tmdbPosterUrl, &m_d.coverUrl, &m_d.logoUrl});
}

std::optional<QString> Channel::localizedBackdropImage(const QString& languageCode) const {
    if (auto variant = languageVariant(languageCode, m_d.tmdbBackdropUrlFr, m_d.tmdbBackdropUrlEs,
                                       m_d.tmdbBackdropUrlTr)) {
        return variant;
    }
    // The same chain as for posters, with the backdrop in front: without one, a poster stands in.
    return firstPresent({&m_d.tmdbBackdropUrl, &m_d.tmdbPosterUrl, &m_d.coverUrl, &m_d.logoUrl});
}

// Differs from the other image getters: the general logo is also tested for emptiness, and there
// is no fallback to `logoUrl`, so a caller gets a TMDB logo or nothing.
std::optional<QString> Channel::localizedLogoImage(const QString& languageCode) const {
    if (auto variant =
            languageVariant(languageCode, m_d.tmdbLogoUrlFr, m_d.tmdbLogoUrlEs, m_d.tmdbLogoUrlTr)) {
        return variant;
    }
    if (m_d.tmdbLogoUrl && !m_d.tmdbLogoUrl->isEmpty()) {
        return m_d.tmdbLogoUrl;
    }
    return std::nullopt;
}

// An absent genre list and one with only unknown ids give the same empty result.
QStringList Channel::localizedGenreNames(const QString& languageCode) const {
    QStringList names;
    if (!m_d.tmdbGenres) {
        return names;
    }
    for (const qint64 genreId : *m_d.tmdbGenres) {
        if (std::optional<QString> name = tmdbGenreName(genreId, languageCode)) {
            names.append(*name);
        }
    }
    return names;
}

std::optional<QString> Channel::formattedRuntime() const {
    if (!m_d.tmdbRuntime || *m_d.tmdbRuntime <= 0) {
        return std::nullopt;
    }
    // A runtime of 95 splits into 1 hour and 35 minutes. Since the value is above 0, the two parts
    // are never both zero, and each shorter form below can drop its zero part.
    const qint64 hours = *m_d.tmdbRuntime / 60;
    const qint64 minutes = *m_d.tmdbRuntime % 60;
    if (hours == 0) {
        return QString::number(minutes) + QStringLiteral("min");
    }
    if (minutes == 0) {
        return QString::number(hours) + QStringLiteral("h");
    }
    return QString::number(hours) + QStringLiteral("h ") + QString::number(minutes) + QStringLiteral("min");
}

// A title made only of spaces trims to nothing and is reported as no title.
std::optional<QString> Channel::currentProgramTitle() const {
    if (!m_d.epg || !m_d.epg->currentProgram()) {
        return std::nullopt;
    }
    const QString title = m_d.epg->currentProgram()->title().trimmed();
    if (title.isEmpty()) {
        return std::nullopt;
    }
    return title;
}

// Does not check that the programme is really on air at `now`; a time outside it is clamped to the
// nearer end.
std::optional<double> Channel::currentProgramProgress(const QDateTime& now) const {
    if (!m_d.epg || !m_d.epg->currentProgram()) {
        return std::nullopt;
    }
    const EpgProgram& program = *m_d.epg->currentProgram();
    const qint64 start = program.startTime().toMSecsSinceEpoch();
    const qint64 end = program.endTime().toMSecsSinceEpoch();
    // Keeps the divisor below positive, so equal times cannot cause a division by zero.
    if (end <= start) {
        return std::nullopt;
    }
    // From 20:00 to 21:00, a `now` of 20:15 gives 0.25 and 19:50 gives a negative share that is
    // clamped to 0. Without the casts, integer division would cut 0.25 to 0.
    const double share =
        static_cast<double>(now.toMSecsSinceEpoch() - start) / static_cast<double>(end - start);
    return std::clamp(share, 0.0, 1.0);
}

// Labels are guessed from text, not read from the stream. The name "Film X265 5.1 EAC3 48 kHz"
// with extension "mkv" gives MKV, H.265, 5.1, E-AC3, 48kHz.
QStringList Channel::playerMediaInfo() const {
    QStringList labels;
    // Drops empty labels and exact repeats, so the steps below can pass on whatever they find; a
    // quality of "H.265" is not listed again as codec.
    const auto add = [&labels](const QString& label) {
        if (!label.isEmpty() && !labels.contains(label)) {
            labels.append(label);
        }
    };
    add(containerLabel(m_d.containerExtension));
    add(m_d.quality ? m_d.quality->trimmed() : QString());

    // The spaces put in by the join keep the end of one field and the start of the next from
    // forming a false match. Upper case is what the needles and the sample rate pattern expect.
    QStringList parts{m_name};
    for (const std::optional<QString>* part : {&m_d.groupTitle, &m_d.quality, &m_d.containerExtension}) {
        if (*part) {
            parts.append(**part);
        }
    }
    const QString text = parts.join(QLatin1Char(' ')).toUpper();

    add(firstLabel(text, {
                             {{"H.265", "H265", "X265", "HEVC"}, "H.265"},
                             {{"H.264", "H264", "X264", "AVC"}, "H.264"},
                             {{"AV1"}, "AV1"},
                             {{"VP9"}, "VP9"},
                             {{"VP8"}, "VP8"},
                         }));
    // One layout label at most: "Atmos 7.1" yields just Atmos, because that rule comes first.
    add(firstLabel(text, {
                             {{"ATMOS"}, "Atmos"},
                             {{"7.1"}, "7.1"},
                             {{"5.1"}, "5.1"},
                             {{"STEREO", "2.0"}, "Stereo"},
                             {{"MONO", "1.0"}, "Mono"},
                         }));
    // Longer names must precede those they contain: "DTS-HD" contains "DTS" and "EAC3" contains
    // "AC3", so with the order reversed the plainer label would win.
    add(firstLabel(text, {
                             {{"TRUEHD"}, "TrueHD"},
                             {{"DTS-HD"}, "DTS-HD"},
                             {{"EAC3", "E-AC3", "DDP"}, "E-AC3"},
                             {{"AC3", "AC-3"}, "AC-3"},
                             {{"AAC"}, "AAC"},
                             {{"DTS"}, "DTS"},
                             {{"OPUS"}, "Opus"},
                             {{"FLAC"}, "FLAC"},
                             {{"MP3"}, "MP3"},
                             {{"PCM", "LPCM"}, "PCM"},
                         }));
    // Static, so the pattern is compiled only once. It takes two or three digits with at most one
    // space before the unit: "96 KHZ" becomes "96kHz".
    static const QRegularExpression sampleRate(QStringLiteral(R"((\d{2,3})\s?KHZ)"));
    const QRegularExpressionMatch match = sampleRate.match(text);
    if (match.hasMatch()) {
        add(match.captured(1) + QStringLiteral("kHz"));
    }
    return labels;
}

}  // namespace tavix
