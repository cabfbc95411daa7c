#pragma once

#include <QJsonObject>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <QVariantList>
#include <functional>
#include <optional>

#include <qcoro/qcorotask.h>

#include "base/state/async_value.h"
#include "core/detail/channel_detail.h"
#include "core/detail/detail_play_controller.h"
#include "core/detail/quality_variant_lists.h"
#include "core/detail/series_episodes.h"
#include "core/detail/title_extras.h"
#include "core/favorites/favorites_list.h"
#include "core/history/channel_progress.h"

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
    // Progress of the page channel's own id.
    std::function<AsyncValue<ChannelProgress>()> progress;
    std::function<AsyncValue<FavoritesList>()> favorites;
    std::function<QCoro::Task<bool>(Channel)> toggleFavoriteChannel;
    std::function<QCoro::Task<bool>(qint64 tmdbId, QString type)> toggleFavoriteTmdb;
    std::function<bool(qint64 tmdbId, QString type)> isDismissed;
    std::function<QCoro::Task<void>(qint64 tmdbId, QString type)> dismiss;
    std::function<QCoro::Task<void>(qint64 tmdbId, QString type)> undismiss;
    // A snack bar; a duration of 0 takes the snack bar's default.
    std::function<void(QString text, int milliseconds)> showSnack;
    std::function<void(QString text)> copyText;
    // Opens a video's address in the browser (web addresses only).
    std::function<bool(QUrl)> openUrl;
    // Forgets the preferred video app before a video opens.
    std::function<void()> resetVideoPreference;
    // The public web address share links start with; empty: nothing is shared.
    QString webBaseUrl;
    // The route named a TMDB identity rather than a catalogue row.
    bool openedByTmdb = false;
    // Invalidates the page's own holder.
    std::function<void()> retry;
    // Invalidates the page, its episodes and its credits.
    std::function<void()> pullRefresh;
    std::function<void(QString address)> push;
    // Builds the page's play decisions for a page channel (parented to the
    // model); none builds nothing.
    std::function<DetailPlayController*(DetailPlayController::Page page, QObject* parent)> makePlayController;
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
    // The display channel (a ChannelValue) for the parts that act on it; null
    // while the page has no value.
    Q_PROPERTY(QVariant channel READ channelValue NOTIFY changed)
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
    // "film", "xtreamSeries", "otherSeries", "live" or "tmdbOnly".
    Q_PROPERTY(QString kind READ kind NOTIFY changed)
    Q_PROPERTY(bool tmdbOnly READ tmdbOnly NOTIFY changed)
    // "play", "seriesPlay" or "none".
    Q_PROPERTY(QString primaryAction READ primaryAction NOTIFY changed)
    Q_PROPERTY(bool showsMoreButton READ showsMoreButton NOTIFY changed)
    // The further-actions sheet's entries, in order (detail_action names).
    Q_PROPERTY(QStringList moreEntries READ moreEntries NOTIFY changed)
    // Videos, cast and collection: a title with a TMDB id that is not live.
    Q_PROPERTY(bool showsTmdbSections READ showsTmdbSections NOTIFY changed)
    Q_PROPERTY(bool showsSimilar READ showsSimilar NOTIFY changed)
    Q_PROPERTY(bool hasOtherCopies READ hasOtherCopies NOTIFY changed)
    // "Resume · m:ss" under the sticky bar's title for a film with progress.
    Q_PROPERTY(QString stickyResumeText READ stickyResumeText NOTIFY changed)
    Q_PROPERTY(bool isFavorite READ isFavorite NOTIFY changed)
    Q_PROPERTY(bool notInterestedApplies READ notInterestedApplies NOTIFY changed)
    Q_PROPERTY(bool isDismissed READ isDismissed NOTIFY changed)
    Q_PROPERTY(QString shareLink READ shareLink NOTIFY changed)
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
    Q_PROPERTY(bool collectionLoading READ collectionLoading NOTIFY changed)
    Q_PROPERTY(QString collectionName READ collectionName NOTIFY changed)
    Q_PROPERTY(QVariantList collection READ collection NOTIFY changed)
    // The play decisions of the page (play and resume, "Version", series
    // button, episodes, mark watched); null until the page channel is known.
    Q_PROPERTY(QObject* playController READ playController NOTIFY playControllerChanged)
    // Written by the view: whether it shows the TV layout.
    Q_PROPERTY(bool tvLayout READ tvLayout WRITE setTvLayout NOTIFY tvLayoutChanged)
public:
    ChannelDetailScreenModel(ChannelDetailScreenInputs inputs, QString heroId, QString language,
                             QObject* parent = nullptr);

    // A holder changed: everything is read again.
    void refresh();

    QString status() const;
    // "Failed to load content details" whatever went wrong.
    QString errorText() const;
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
    QString kind() const;
    bool tmdbOnly() const;
    QString primaryAction() const;
    bool showsMoreButton() const;
    QStringList moreEntries() const;
    bool showsTmdbSections() const;
    bool showsSimilar() const;
    bool hasOtherCopies() const { return !m_copies.variants.isEmpty(); }
    QString stickyResumeText() const;
    bool isFavorite() const;
    bool notInterestedApplies() const;
    bool isDismissed() const;
    QString shareLink() const;
    // The page channel with the backend's detail laid over it; none while
    // the page has no value.
    std::optional<Channel> displayChannel() const;
    QVariant channelValue() const;
    QVariantList copies() const;
    QVariantList seasons() const;
    QVariantList cast() const;
    QVariantList videos() const;
    QVariantList similar() const;
    bool similarLoading() const { return m_similar.isLoading(); }
    bool collectionLoading() const { return m_collectionLoading; }
    QString collectionName() const;
    QVariantList collection() const;
    DetailPlayController* playController() const { return m_playController; }
    bool tvLayout() const { return m_tvLayout; }
    void setTvLayout(bool tv);

    Q_INVOKABLE void retry();
    // Pull to refresh: the page, its episodes and its credits load again.
    Q_INVOKABLE void refreshPage();
    Q_INVOKABLE bool stickyBarVisible(double scrollOffset, double windowHeight) const;
    Q_INVOKABLE int heroDecodeWidth(double boxWidth, double boxHeight, double devicePixelRatio) const;
    Q_INVOKABLE void toggleFavorite();
    Q_INVOKABLE void toggleNotInterested();
    // No share sheet on this platform: the text goes to the clipboard.
    Q_INVOKABLE void share();
    // Opens another title's page: a similar title, a collection part, or the
    // actor page of a cast member.
    Q_INVOKABLE void openSimilar(int index);
    Q_INVOKABLE void openCollectionPart(int index);
    Q_INVOKABLE void openCastMember(int index);
    // A video card: `resetFirst` for a secondary click, which forgets the
    // preferred video app before opening.
    Q_INVOKABLE void openVideo(int index, bool resetFirst);

Q_SIGNALS:
    void changed();
    void playControllerChanged();
    void tvLayoutChanged();

private:
    const Channel* shown() const;
    QCoro::Task<void> runToggleFavorite(Channel channel);
    QCoro::Task<void> runToggleNotInterested(Channel channel, bool dismissed);
    void snack(const QString& text, int milliseconds) const;
    void refreshPlayController();

    ChannelDetailScreenInputs m_inputs;
    QString m_heroId;
    QString m_language;
    AsyncValue<ChannelDetail> m_page;
    // Present only while the detail holder has a value.
    std::optional<QJsonObject> m_detail;
    std::optional<Channel> m_display;
    qint64 m_progressSeconds = 0;
    FavoritesList m_favorites;
    bool m_favoritesLoaded = false;
    ChannelQualityVariants m_copies;
    QList<EpisodeSeason> m_seasons;
    QList<CastMember> m_cast;
    QList<TmdbVideo> m_videos;
    AsyncValue<QList<Channel>> m_similar;
    std::optional<CollectionPayload> m_collection;
    bool m_collectionLoading = false;
    DetailPlayController* m_playController = nullptr;
    bool m_tvLayout = false;
};

}  // namespace tavix
