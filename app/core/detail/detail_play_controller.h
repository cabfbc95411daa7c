#pragma once

#include <QHash>
#include <QJsonArray>
#include <QList>
#include <QObject>
#include <QSet>
#include <QString>
#include <QVariant>
#include <QVariantList>
#include <QVariantMap>
#include <functional>
#include <memory>
#include <optional>

#include <qcoro/qcorotask.h>

#include "base/state/async_value.h"
#include "core/detail/play_decisions.h"
#include "core/detail/quality_selector_items.h"
#include "core/detail/quality_variant_lists.h"
#include "core/detail/series_episodes.h"
#include "core/detail/series_play_choice.h"
#include "core/downloads/download_manager.h"
#include "core/history/channel_progress.h"
#include "core/shell/snack_bar_service.h"
#include "models/channel.h"

namespace tavix {

class TokenStorage;

// What the controller reads, each as the wiring finds its holder now. Keyed
// readers take the channel id they are asked for: the page channel id for
// progress and watched episodes, the active channel id for the episodes.
struct DetailPlayInputs {
    // channelQualityVariantsProvider of the page channel id.
    std::function<AsyncValue<ChannelQualityVariants>()> copies;
    // episodesProvider.
    std::function<AsyncValue<QList<EpisodeSeason>>(const QString& channelId)> episodes;
    // channelProgressProvider.
    std::function<AsyncValue<ChannelProgress>(const QString& channelId)> progress;
    // watchedEpisodesProvider.
    std::function<AsyncValue<QSet<QString>>(const QString& channelId)> watchedEpisodes;
    // The keys of watchHistoryMapProvider.
    std::function<QSet<QString>()> historyChannelIds;
    // sourceNameMapProvider.
    std::function<QHash<QString, QString>()> sourceNames;
};

// What the controller calls. Every call that goes out to the network is
// started and not awaited by the page's rules unless said otherwise.
struct DetailPlayServices {
    std::shared_ptr<TokenStorage> tokens;
    // PlayLauncher::launchWithExtra for the page (the page channel and the
    // map); not awaited.
    std::function<QCoro::Task<bool>(Channel pageChannel, QVariantMap map)> launchWithExtra;
    // PlayLauncher::resolveUrl.
    std::function<QCoro::Task<std::optional<QString>>(Channel channel)> resolveUrl;
    // Pushes a route with its extra (the page stays beneath).
    std::function<void(const QString& route, const QVariant& extra)> push;
    std::function<void(SnackBarMessage message)> showSnackBar;
    // The current profile's id (keys the resume-pointer memory).
    std::function<QString()> profileId;
    // WatchHistoryService.
    std::function<QCoro::Task<void>(ResumePointer pointer)> setResumePointer;
    std::function<QCoro::Task<void>(QString channelId)> deleteHistory;
    std::function<QCoro::Task<void>(QString channelId)> toggleMarkAsWatched;
    // WatchedEpisodesNotifier of the page channel id.
    std::function<QCoro::Task<void>(QJsonArray episodes)> markEpisodesBatch;
    std::function<QCoro::Task<void>(QString episodeId, qint64 season, qint64 episode)> toggleEpisode;
    // Invalidates episodesProvider of a channel id (the list's retry).
    std::function<void(const QString& channelId)> invalidateEpisodes;
    // The page channel's copies and a copy's seasons, awaited; throw on failure.
    std::function<QCoro::Task<ChannelQualityVariants>()> loadCopies;
    std::function<QCoro::Task<QList<EpisodeSeason>>(QString channelId)> loadEpisodes;
    // The run's resume-pointer memory (shared by every page; emptied at
    // sign-out by its owner).
    std::shared_ptr<ResumePointerMemory> resumePointers;
    // The download manager; none while the app has none (nothing is then
    // offered for download).
    std::shared_ptr<DownloadNotifier> downloads;
};

// The play decisions of one detail page, without any screen: the play and
// resume button, the version box and the automatic choice of a copy, the
// series play button, the episode strip / TV panel, the mark-watched entry
// and the download entries. The page's view model owns one, hands it its
// inputs, calls refresh() whenever one of the holders behind
// DetailPlayInputs changes (and re-reads the episodes holder of
// activeChannelId() when that changes), and binds the view to the
// properties below. The view keeps only looks, focus and sheets.
//
// Every asynchronous step re-checks that the page is still shown before it
// touches the page or shows anything.
class DetailPlayController : public QObject {
    Q_OBJECT
    // The channel id of the active copy (the chosen copy's, else the page
    // channel's): whose address and episodes play.
    Q_PROPERTY(QString activeChannelId READ activeChannelId NOTIFY changed)

    // Play and resume button (films and live channels).
    // "Play", or the resume position ("1h 05min") when resume is offered.
    Q_PROPERTY(QString playLabel READ playLabel NOTIFY changed)
    Q_PROPERTY(bool resumeOffered READ resumeOffered NOTIFY changed)

    // Version box: maps {label, value} (value: the copy's channel id, or null
    // for the page's own copy); empty = no box.
    Q_PROPERTY(QVariantList qualityItems READ qualityItems NOTIFY changed)
    // The value of the selected item (null for the own copy).
    Q_PROPERTY(QVariant selectedQualityValue READ selectedQualityValue NOTIFY changed)

    // Series play button: "loading" (spinner), "empty" (nothing shown) or
    // "ready".
    Q_PROPERTY(QString seriesButtonState READ seriesButtonState NOTIFY changed)
    // "S02E05 12min 05s".
    Q_PROPERTY(QString seriesLabel READ seriesLabel NOTIFY changed)
    Q_PROPERTY(bool seriesEnabled READ seriesEnabled NOTIFY changed)

    // Episode strip / TV panel: "loading", "error", "empty" or "ready".
    Q_PROPERTY(QString episodesState READ episodesState NOTIFY changed)
    Q_PROPERTY(QString episodesErrorText READ episodesErrorText NOTIFY changed)
    Q_PROPERTY(QVariantList seasonNumbers READ seasonNumbers NOTIFY changed)
    Q_PROPERTY(int seasonIndex READ seasonIndex NOTIFY changed)
    Q_PROPERTY(qint64 seasonNumber READ seasonNumber NOTIFY changed)
    // "1 episode" / "N episodes" of the shown season.
    Q_PROPERTY(QString episodeCountText READ episodeCountText NOTIFY changed)
    // Maps {id, title, tag, watched, inProgress, progress, thumbnail,
    // durationLabel, rating, playable} of the shown season.
    Q_PROPERTY(QVariantList episodes READ episodes NOTIFY changed)
    // The TV panel's row that takes focus when the list is entered.
    Q_PROPERTY(int targetEpisodeIndex READ targetEpisodeIndex NOTIFY changed)

    // Mark-watched entry: the state its icon shows.
    Q_PROPERTY(bool titleWatched READ titleWatched NOTIFY changed)

    // Download entry of a film: false while the app has no download manager
    // and for series and live channels. "none", "downloading", "downloaded".
    Q_PROPERTY(bool downloadOffered READ downloadOffered NOTIFY changed)
    Q_PROPERTY(QString downloadState READ downloadState NOTIFY changed)
    Q_PROPERTY(double downloadProgress READ downloadProgress NOTIFY changed)

public:
    struct Page {
        // The page's own channel as the detail data delivered it.
        Channel pageChannel;
        // The page channel with the detail JSON laid over (what it shows).
        Channel displayChannel;
        // The display title in the display language.
        QString title;
        // The display channel's poster in the display language (downloads)
        // and the series backdrop-or-poster (episode thumbnails' fallback).
        QString posterUrl;
        QString fallbackImage;
    };

    DetailPlayController(Page page, DetailPlayInputs inputs, DetailPlayServices services, QString language,
                         bool fromQuality, std::function<bool()> pageShown, QObject* parent = nullptr);
    ~DetailPlayController() override;

    // Reads every input again and recomputes what depends on it; starts the
    // automatic choice once the copies are known and the resume-pointer send
    // when the series inputs have settled.
    void refresh();
    void setTvLayout(bool tv);
    // The display channel and texts once the page's detail has arrived; the
    // page channel is the one the controller was built for.
    void setPage(Page page);
    const Page& page() const { return m_page; }

    QString activeChannelId() const;
    const std::optional<QualityVariant>& activeVariant() const { return m_activeVariant; }

    QString playLabel() const;
    bool resumeOffered() const { return m_resumeSeconds.has_value(); }
    QVariantList qualityItems() const;
    QVariant selectedQualityValue() const;
    QString seriesButtonState() const;
    QString seriesLabel() const;
    bool seriesEnabled() const { return m_seriesChoice && m_seriesChoice->enabled(); }
    const std::optional<SeriesPlayChoice>& seriesChoice() const { return m_seriesChoice; }
    QString episodesState() const;
    QString episodesErrorText() const;
    QVariantList seasonNumbers() const;
    int seasonIndex() const;
    qint64 seasonNumber() const;
    QString episodeCountText() const;
    QVariantList episodes() const;
    int targetEpisodeIndex() const;
    bool titleWatched() const { return m_titleWatched; }
    bool downloadOffered() const;
    QString downloadState() const;
    double downloadProgress() const { return m_download.progress; }

    // The play and resume button and the sticky bar's play: the active
    // copy, resuming when offered.
    Q_INVOKABLE void play();
    // The page's play operation with any request.
    void play(const PlayRequest& request);

    // A pick in the version box: the value of an item (null for the own
    // copy). Makes it active and stores it as the title's last copy.
    Q_INVOKABLE void chooseQuality(const QVariant& value);
    // Makes `copy` (none: the own copy) active; with `persist` stores it.
    void selectQualityVariant(const std::optional<QualityVariant>& copy, bool persist);
    // Stores the active copy as the title's last one (before an episode plays).
    void persistActiveSeriesVariant();
    // The automatic choice; refresh() starts it once per page by itself.
    QCoro::Task<void> redirectToWatchedQuality();

    // The series play button. Ends once the player was pushed (or not).
    Q_INVOKABLE void pressSeriesButton();
    QCoro::Task<void> pressSeries();

    // Episode strip / panel.
    // The error state's retry: loads the active copy's seasons again.
    Q_INVOKABLE void retryEpisodes();
    Q_INVOKABLE void chooseSeason(qint64 seasonNumber);
    Q_INVOKABLE void playEpisode(const QString& episodeId);
    // The action sheet of an episode: {heading, watched, watchedLabel,
    // downloadOffered}; empty for an unknown id.
    Q_INVOKABLE QVariantMap episodeActions(const QString& episodeId) const;
    // The check button / the sheet's watched entry: toggles alone, or emits
    // markPreviousAsked and waits for answerMarkPrevious.
    Q_INVOKABLE void toggleEpisodeWatched(const QString& episodeId);
    // The answer to markPreviousAsked: 1 = all, 0 = only this, -1 = dismissed.
    Q_INVOKABLE void answerMarkPrevious(int answer);
    Q_INVOKABLE void downloadEpisode(const QString& episodeId);

    // The further-actions sheet.
    Q_INVOKABLE void pressMarkWatched();
    QCoro::Task<void> markWatched();
    Q_INVOKABLE void pressDownload();
    QCoro::Task<void> startOrCancelDownload();

    // The id an episode's download is kept under: source and episode id (a
    // panel's episode ids repeat across sources).
    static QString episodeDownloadId(const QString& sourceId, const QString& episodeId);

Q_SIGNALS:
    void changed();
    // Ask "Mark previous episodes as watched?" with `question`; answer with
    // answerMarkPrevious.
    void markPreviousAsked(const QString& title, const QString& question, const QString& onlyThisLabel,
                           const QString& allLabel);

private:
    bool shown() const { return !m_pageShown || m_pageShown(); }
    OwnCopy pageOwnCopy() const;
    OwnCopy displayOwnCopy() const;
    PlayPage playPage() const;
    void recomputeSeries();
    void recomputeEpisodes();
    void maybeSyncResumePointer();
    void persistChoice(const std::optional<RememberedCopy>& choice);
    const EpisodeDetail* episodeById(const QString& episodeId) const;
    QString activeSourceId() const;

    Page m_page;
    DetailPlayInputs m_inputs;
    DetailPlayServices m_services;
    QString m_language;
    bool m_fromQuality = false;
    std::function<bool()> m_pageShown;
    bool m_tvLayout = false;

    std::optional<QualityVariant> m_activeVariant;
    bool m_redirectDone = false;

    AsyncValue<ChannelQualityVariants> m_copies;
    std::optional<qint64> m_resumeSeconds;
    QList<QualitySelectorItem> m_qualityItems;

    AsyncValue<QList<EpisodeSeason>> m_seasons;
    std::optional<ChannelProgress> m_progress;
    QSet<QString> m_watchedKeys;
    bool m_seriesInputsSettled = false;
    bool m_recordOrWatchedLoading = true;
    std::optional<SeriesPlayChoice> m_seriesChoice;

    // Strip / panel: the season is decided once per active copy.
    QString m_seasonDecidedFor;
    bool m_seasonChosen = false;
    std::optional<int> m_seasonIndex;
    // The episode whose earlier episodes the view was asked about.
    std::optional<EpisodeDetail> m_pendingToggle;
    QJsonArray m_pendingEarlier;

    bool m_titleWatched = false;
    DownloadState m_download;
};

}  // namespace tavix
