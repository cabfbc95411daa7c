#pragma once

#include <QJsonObject>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <functional>
#include <optional>

#include "base/state/async_value.h"
#include "core/detail/channel_detail.h"
#include "core/detail/quality_variant_lists.h"
#include "core/detail/series_episodes.h"
#include "core/detail/title_extras.h"

namespace tavix {

// What the detail page reads: the states of its holders, each as the wiring
// found them (sections that do not apply read as empty data), and what it
// calls.
struct ChannelDetailScreenInputs {
    std::function<AsyncValue<ChannelDetail>()> page;
    std::function<AsyncValue<QJsonObject>()> detail;
    std::function<AsyncValue<ChannelQualityVariants>()> copies;
    std::function<AsyncValue<QList<EpisodeSeason>>()> episodes;
    std::function<AsyncValue<QList<CastMember>>()> cast;
    std::function<AsyncValue<QList<TmdbVideo>>()> videos;
    std::function<AsyncValue<QList<Channel>>()> similar;
    std::function<AsyncValue<std::optional<CollectionPayload>>()> collection;
    // Invalidates the page's own holder.
    std::function<void()> retry;
    std::function<void(QString address)> push;
};

// The detail page of one title: its picture, texts, copies, seasons and the
// rows below (cast, videos, similar titles, collection). The backend's
// detail overlays the catalogue record's texts where it has them.
class ChannelDetailScreenModel : public QObject {
    Q_OBJECT
    // "loading", "data" or "error".
    Q_PROPERTY(QString status READ status NOTIFY changed)
    Q_PROPERTY(QString errorText READ errorText NOTIFY changed)
    Q_PROPERTY(QString channelId READ channelId NOTIFY changed)
    // The tag the poster flies in under: "channel-" + the opened id.
    Q_PROPERTY(QString heroTag READ heroTag CONSTANT)
    Q_PROPERTY(QString type READ type NOTIFY changed)
    Q_PROPERTY(bool isLive READ isLive NOTIFY changed)
    Q_PROPERTY(QString title READ title NOTIFY changed)
    Q_PROPERTY(QString year READ year NOTIFY changed)
    Q_PROPERTY(QString rating READ rating NOTIFY changed)
    Q_PROPERTY(QString runtime READ runtime NOTIFY changed)
    Q_PROPERTY(QString certification READ certification NOTIFY changed)
    Q_PROPERTY(QStringList genres READ genres NOTIFY changed)
    Q_PROPERTY(QString overview READ overview NOTIFY changed)
    Q_PROPERTY(QString posterUrl READ posterUrl NOTIFY changed)
    Q_PROPERTY(QString backdropUrl READ backdropUrl NOTIFY changed)
    Q_PROPERTY(QString logoUrl READ logoUrl NOTIFY changed)
    // Maps {channelId, label, current}: the shown copy first, then the others.
    Q_PROPERTY(QVariantList copies READ copies NOTIFY changed)
    // Maps {seasonNumber, episodes: [{id, title, episodeNumber, durationLabel, imageUrl}]}.
    Q_PROPERTY(QVariantList seasons READ seasons NOTIFY changed)
    // Maps {id, name, character, isDirector, profileUrl}.
    Q_PROPERTY(QVariantList cast READ cast NOTIFY changed)
    // Maps {name, type, url, thumbnailUrl}.
    Q_PROPERTY(QVariantList videos READ videos NOTIFY changed)
    // ChannelValues.
    Q_PROPERTY(QVariantList similar READ similar NOTIFY changed)
    Q_PROPERTY(bool similarLoading READ similarLoading NOTIFY changed)
    Q_PROPERTY(QString collectionName READ collectionName NOTIFY changed)
    Q_PROPERTY(QVariantList collection READ collection NOTIFY changed)
public:
    ChannelDetailScreenModel(ChannelDetailScreenInputs inputs, QString heroId, QString language,
                             QObject* parent = nullptr);

    // A holder changed: everything is read again.
    void refresh();

    QString status() const;
    QString errorText() const { return m_page.errorText(); }
    QString channelId() const;
    QString heroTag() const { return QStringLiteral("channel-") + m_heroId; }
    QString type() const;
    bool isLive() const { return type() == QLatin1String("live"); }
    QString title() const;
    QString year() const;
    QString rating() const;
    QString runtime() const;
    QString certification() const;
    QStringList genres() const;
    QString overview() const;
    QString posterUrl() const;
    QString backdropUrl() const;
    QString logoUrl() const;
    QVariantList copies() const;
    QVariantList seasons() const;
    QVariantList cast() const;
    QVariantList videos() const;
    QVariantList similar() const;
    bool similarLoading() const { return m_similar.isLoading(); }
    QString collectionName() const;
    QVariantList collection() const;

    Q_INVOKABLE void retry();
    // Opens another title's page: a similar title, a collection part, or the
    // actor page of a cast member.
    Q_INVOKABLE void openSimilar(int index);
    Q_INVOKABLE void openCollectionPart(int index);
    Q_INVOKABLE void openCastMember(int index);

Q_SIGNALS:
    void changed();

private:
    std::optional<QString> detailText(const char* key) const;
    // The language's variant of a detail key ("title_fr"), else the key.
    std::optional<QString> localizedDetailText(const char* key) const;
    std::optional<double> detailNumber(const char* key) const;
    const Channel* shown() const;

    ChannelDetailScreenInputs m_inputs;
    QString m_heroId;
    QString m_language;
    AsyncValue<ChannelDetail> m_page;
    QJsonObject m_detail;
    ChannelQualityVariants m_copies;
    QList<EpisodeSeason> m_seasons;
    QList<CastMember> m_cast;
    QList<TmdbVideo> m_videos;
    AsyncValue<QList<Channel>> m_similar;
    std::optional<CollectionPayload> m_collection;
};

}  // namespace tavix
