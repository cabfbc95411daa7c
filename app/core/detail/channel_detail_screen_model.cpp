#include "core/detail/channel_detail_screen_model.h"

#include <QJsonArray>
#include <QVariantMap>
#include <cmath>
#include <memory>

#include "core/quality/quality_matcher.h"
#include "core/quality/variant_labels.h"
#include "core/widgets/channel_value.h"

namespace tavix {

namespace {

template <typename T>
T valueOrEmpty(const std::function<AsyncValue<T>()>& read) {
    if (!read)
        return T();
    const AsyncValue<T> state = read();
    return state.valueOrNull().value_or(T());
}

QVariantList channelValuesOfList(const QList<Channel>& channels) {
    QVariantList values;
    for (const Channel& channel : channels)
        values.append(QVariant::fromValue(ChannelValue{std::make_shared<const Channel>(channel)}));
    return values;
}

QString detailRouteOf(const Channel& channel) {
    if (channel.tmdbId() && *channel.tmdbId() > 0 && channel.id().startsWith(QLatin1String("tmdb:")))
        return QStringLiteral("/detail/%1/%2").arg(channel.type()).arg(*channel.tmdbId());
    return QStringLiteral("/channel/") + channel.id();
}

}  // namespace

ChannelDetailScreenModel::ChannelDetailScreenModel(ChannelDetailScreenInputs inputs, QString heroId,
                                                   QString language, QObject* parent)
    : QObject(parent),
      m_inputs(std::move(inputs)),
      m_heroId(std::move(heroId)),
      m_language(std::move(language)) {}

void ChannelDetailScreenModel::refresh() {
    m_page = m_inputs.page ? m_inputs.page() : AsyncValue<ChannelDetail>();
    m_detail = valueOrEmpty(m_inputs.detail);
    m_copies = valueOrEmpty(m_inputs.copies);
    m_seasons = valueOrEmpty(m_inputs.episodes);
    m_cast = valueOrEmpty(m_inputs.cast);
    m_videos = valueOrEmpty(m_inputs.videos);
    m_similar = m_inputs.similar ? m_inputs.similar() : AsyncValue<QList<Channel>>::data({});
    m_collection = valueOrEmpty(m_inputs.collection);
    Q_EMIT changed();
}

const Channel* ChannelDetailScreenModel::shown() const {
    return m_page.hasValue() ? &m_page.value().channel : nullptr;
}

QString ChannelDetailScreenModel::status() const {
    if (m_page.hasValue())
        return QStringLiteral("data");
    if (m_page.hasError())
        return QStringLiteral("error");
    return QStringLiteral("loading");
}

QString ChannelDetailScreenModel::channelId() const {
    return shown() ? shown()->id() : QString();
}

QString ChannelDetailScreenModel::type() const {
    return shown() ? shown()->type() : QString();
}

std::optional<QString> ChannelDetailScreenModel::detailText(const char* key) const {
    const QJsonValue value = m_detail.value(QLatin1String(key));
    if (value.isString() && !value.toString().isEmpty())
        return value.toString();
    return std::nullopt;
}

std::optional<QString> ChannelDetailScreenModel::localizedDetailText(const char* key) const {
    if (m_language == QLatin1String("fr") || m_language == QLatin1String("es") ||
        m_language == QLatin1String("tr")) {
        const QByteArray localized = QByteArray(key) + '_' + m_language.toLatin1();
        if (auto text = detailText(localized.constData()))
            return text;
    }
    return detailText(key);
}

std::optional<double> ChannelDetailScreenModel::detailNumber(const char* key) const {
    const QJsonValue value = m_detail.value(QLatin1String(key));
    if (value.isDouble() && std::isfinite(value.toDouble()))
        return value.toDouble();
    return std::nullopt;
}

QString ChannelDetailScreenModel::title() const {
    if (auto text = localizedDetailText("title"))
        return *text;
    return shown() ? shown()->localizedTitle(m_language) : QString();
}

QString ChannelDetailScreenModel::year() const {
    if (auto number = detailNumber("year"))
        return QString::number(static_cast<qint64>(*number));
    return shown() && shown()->tmdbYear() ? QString::number(*shown()->tmdbYear()) : QString();
}

QString ChannelDetailScreenModel::rating() const {
    std::optional<double> value = detailNumber("rating");
    if (!value && shown())
        value = shown()->tmdbRating();
    if (!value || *value <= 0)
        return QString();
    return QString::number(*value, 'f', 1);
}

QString ChannelDetailScreenModel::runtime() const {
    if (!shown())
        return QString();
    Channel channel = *shown();
    if (auto minutes = detailNumber("runtime"))
        channel = channel.copyWith({.tmdbRuntime = static_cast<qint64>(*minutes)});
    return channel.formattedRuntime().value_or(QString());
}

QString ChannelDetailScreenModel::certification() const {
    return detailText("certification").value_or(QString());
}

QStringList ChannelDetailScreenModel::genres() const {
    QJsonValue list;
    if (m_language == QLatin1String("fr") || m_language == QLatin1String("es") ||
        m_language == QLatin1String("tr"))
        list = m_detail.value(QStringLiteral("genres_") + m_language);
    if (!list.isArray())
        list = m_detail.value(QStringLiteral("genres"));
    QStringList names;
    for (const QJsonValue& name : list.toArray()) {
        if (name.isString() && !name.toString().isEmpty())
            names.append(name.toString());
    }
    if (names.isEmpty() && shown())
        names = shown()->localizedGenreNames(m_language);
    return names;
}

QString ChannelDetailScreenModel::overview() const {
    if (auto text = localizedDetailText("overview"))
        return *text;
    return shown() ? shown()->localizedDescription(m_language).value_or(QString()) : QString();
}

QString ChannelDetailScreenModel::posterUrl() const {
    if (auto text = localizedDetailText("poster_url"))
        return *text;
    return shown() ? shown()->localizedPosterImage(m_language).value_or(QString()) : QString();
}

QString ChannelDetailScreenModel::backdropUrl() const {
    if (auto text = localizedDetailText("backdrop_url"))
        return *text;
    if (shown()) {
        if (auto backdrop = shown()->localizedBackdropImage(m_language))
            return *backdrop;
    }
    return posterUrl();
}

QString ChannelDetailScreenModel::logoUrl() const {
    if (auto text = localizedDetailText("logo_url"))
        return *text;
    return shown() ? shown()->localizedLogoImage(m_language).value_or(QString()) : QString();
}

QVariantList ChannelDetailScreenModel::copies() const {
    if (!shown() || m_copies.variants.isEmpty())
        return {};
    const Channel& own = *shown();
    QList<VariantLabelEntry> entries;
    QStringList ids;
    const QString ownRaw = m_copies.ownRawName.isEmpty() ? own.name() : m_copies.ownRawName;
    entries.append({resolveQuality(own.quality(), ownRaw, QString(), {}), std::nullopt, ownRaw,
                    m_copies.ownCategoryNames.value(0)});
    ids.append(own.id());
    for (const QualityVariant& copy : m_copies.variants) {
        entries.append({resolveQuality(copy.quality, copy.rawName.isEmpty() ? copy.name : copy.rawName,
                                       copy.groupTitle, {}),
                        copy.languageTag, copy.rawName, copy.categoryNames.value(0)});
        ids.append(copy.channelId);
    }
    const QStringList labels = buildVariantLabels(entries);
    QVariantList rows;
    for (qsizetype i = 0; i < ids.size(); ++i) {
        rows.append(QVariantMap{{QStringLiteral("channelId"), ids.at(i)},
                                {QStringLiteral("label"), labels.value(i)},
                                {QStringLiteral("current"), i == 0}});
    }
    return rows;
}

QVariantList ChannelDetailScreenModel::seasons() const {
    QVariantList list;
    for (const EpisodeSeason& season : m_seasons) {
        QVariantList episodes;
        for (const EpisodeDetail& episode : season.episodes) {
            episodes.append(
                QVariantMap{{QStringLiteral("id"), episode.id},
                            {QStringLiteral("title"), episode.title},
                            {QStringLiteral("episodeNumber"), episode.episodeNumber},
                            {QStringLiteral("durationLabel"), episode.durationLabel.value_or(QString())},
                            {QStringLiteral("imageUrl"), episode.imageUrl.value_or(QString())}});
        }
        list.append(QVariantMap{{QStringLiteral("seasonNumber"), season.seasonNumber},
                                {QStringLiteral("episodes"), episodes}});
    }
    return list;
}

QVariantList ChannelDetailScreenModel::cast() const {
    QVariantList list;
    for (const CastMember& member : m_cast) {
        list.append(QVariantMap{{QStringLiteral("id"), member.id()},
                                {QStringLiteral("name"), member.name()},
                                {QStringLiteral("character"), member.character()},
                                {QStringLiteral("isDirector"), member.isDirector()},
                                {QStringLiteral("profileUrl"), member.profileUrl().value_or(QString())}});
    }
    return list;
}

QVariantList ChannelDetailScreenModel::videos() const {
    QVariantList list;
    for (const TmdbVideo& video : m_videos) {
        list.append(QVariantMap{{QStringLiteral("name"), video.name()},
                                {QStringLiteral("type"), video.type()},
                                {QStringLiteral("url"), video.url()},
                                {QStringLiteral("thumbnailUrl"), video.thumbnailUrl().value_or(QString())}});
    }
    return list;
}

QVariantList ChannelDetailScreenModel::similar() const {
    return channelValuesOfList(m_similar.valueOrNull().value_or(QList<Channel>()));
}

QString ChannelDetailScreenModel::collectionName() const {
    return m_collection ? m_collection->name : QString();
}

QVariantList ChannelDetailScreenModel::collection() const {
    return m_collection ? channelValuesOfList(m_collection->parts) : QVariantList();
}

void ChannelDetailScreenModel::retry() {
    if (m_inputs.retry)
        m_inputs.retry();
}

void ChannelDetailScreenModel::openSimilar(int index) {
    const QList<Channel> titles = m_similar.valueOrNull().value_or(QList<Channel>());
    if (index < 0 || index >= titles.size() || !m_inputs.push)
        return;
    const Channel& title = titles.at(index);
    if (title.id().startsWith(QLatin1String("coming_soon_")))
        return;
    m_inputs.push(detailRouteOf(title));
}

void ChannelDetailScreenModel::openCollectionPart(int index) {
    if (!m_collection || index < 0 || index >= m_collection->parts.size() || !m_inputs.push)
        return;
    const Channel& part = m_collection->parts.at(index);
    m_inputs.push(part.tmdbId() ? QStringLiteral("/detail/%1/%2").arg(part.type()).arg(*part.tmdbId())
                                : QStringLiteral("/channel/") + part.id());
}

void ChannelDetailScreenModel::openCastMember(int index) {
    if (index < 0 || index >= m_cast.size() || !m_inputs.push)
        return;
    m_inputs.push(QStringLiteral("/actor/") + QString::number(m_cast.at(index).id()));
}

}  // namespace tavix
