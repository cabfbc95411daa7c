#pragma once

#include <QObject>
#include <QPointer>
#include <QVariant>
#include <memory>
#include <optional>

#include "core/widgets/channel_card_facts.h"
#include "core/widgets/channel_card_inputs_source.h"
#include "core/widgets/clock_object.h"
#include "core/widgets/select_hold_tracker.h"

namespace tavix {

// The rules of the poster card behind its QML view: the overlays it shows,
// its keys (arrows, press-and-hold of Select/Enter on the TV layout, the
// context-menu key) and the 30 s redraw of live cards. The per-item state
// (history entries, source name, favourite) comes from `inputsSource` when
// one is set, else from what the screen binds.
class ChannelCardModel : public QObject {
    Q_OBJECT
    // A ChannelValue, or a channel in its backend JSON form (a map).
    Q_PROPERTY(QVariant channel READ channel WRITE setChannel NOTIFY channelChanged)
    Q_PROPERTY(QString language READ language WRITE setLanguage NOTIFY inputsChanged)
    Q_PROPERTY(bool tvLayout READ tvLayout WRITE setTvLayout NOTIFY inputsChanged)
    // {progressSeconds, durationSeconds, isCompleted} or null.
    Q_PROPERTY(QVariant historyEntry READ historyEntry WRITE setHistoryEntry NOTIFY inputsChanged)
    Q_PROPERTY(QVariant tmdbHistoryEntry READ tmdbHistoryEntry WRITE setTmdbHistoryEntry NOTIFY inputsChanged)
    Q_PROPERTY(
        bool hasMultipleSources READ hasMultipleSources WRITE setHasMultipleSources NOTIFY inputsChanged)
    Q_PROPERTY(QString sourceName READ sourceName WRITE setSourceName NOTIFY inputsChanged)
    Q_PROPERTY(bool isFavorite READ isFavorite WRITE setIsFavorite NOTIFY inputsChanged)
    // {state, downloadedBytes, totalBytes} or null.
    Q_PROPERTY(QVariant download READ download WRITE setDownload NOTIFY inputsChanged)
    Q_PROPERTY(bool isRowEnd READ isRowEnd WRITE setIsRowEnd NOTIFY inputsChanged)
    Q_PROPERTY(bool hasMoveLeft READ hasMoveLeft WRITE setHasMoveLeft NOTIFY inputsChanged)
    Q_PROPERTY(bool hasMoveUp READ hasMoveUp WRITE setHasMoveUp NOTIFY inputsChanged)
    // A ChannelCardInputsSource; when set, it gives the history entries, the
    // source flag and name and the favourite flag.
    Q_PROPERTY(QObject* inputsSource READ inputsSource WRITE setInputsSource NOTIFY inputsSourceChanged)
    // The clock of the timers and of "now"; the system clock when null.
    // A ClockObject (looked up by its clockHandle property).
    Q_PROPERTY(QObject* clock READ clock WRITE setClock NOTIFY clockChanged)

    Q_PROPERTY(bool valid READ valid NOTIFY factsChanged)
    Q_PROPERTY(QString channelId READ channelId NOTIFY factsChanged)
    Q_PROPERTY(QString type READ type NOTIFY factsChanged)
    // The TMDB id, or -1 without one.
    Q_PROPERTY(qint64 tmdbId READ tmdbId NOTIFY factsChanged)
    Q_PROPERTY(QString title READ title NOTIFY factsChanged)
    Q_PROPERTY(QString posterUrl READ posterUrl NOTIFY factsChanged)
    Q_PROPERTY(bool isLive READ isLive NOTIFY factsChanged)
    Q_PROPERTY(bool comingSoon READ comingSoon NOTIFY factsChanged)
    Q_PROPERTY(bool watched READ watched NOTIFY factsChanged)
    Q_PROPERTY(bool showNew READ showNew NOTIFY factsChanged)
    Q_PROPERTY(bool showProgressBar READ showProgressBar NOTIFY factsChanged)
    Q_PROPERTY(double progressValue READ progressValue NOTIFY factsChanged)
    Q_PROPERTY(bool showHeart READ showHeart NOTIFY factsChanged)
    Q_PROPERTY(bool favorite READ favorite NOTIFY factsChanged)
    Q_PROPERTY(QString ratingText READ ratingText NOTIFY factsChanged)
    Q_PROPERTY(QString programTitle READ programTitle NOTIFY factsChanged)
    Q_PROPERTY(bool showSourceLabel READ showSourceLabel NOTIFY factsChanged)
    Q_PROPERTY(QString sourceLabel READ sourceLabel NOTIFY factsChanged)
    Q_PROPERTY(bool showDownload READ showDownload NOTIFY factsChanged)
    Q_PROPERTY(double downloadShare READ downloadShare NOTIFY factsChanged)
    Q_PROPERTY(QString downloadPercentText READ downloadPercentText NOTIFY factsChanged)
    Q_PROPERTY(QString accessibleLabel READ accessibleLabel NOTIFY factsChanged)
    Q_PROPERTY(bool clockTimerActive READ clockTimerActive NOTIFY factsChanged)
public:
    explicit ChannelCardModel(QObject* parent = nullptr);
    ~ChannelCardModel() override;

    QVariant channel() const { return m_channelValue; }
    void setChannel(const QVariant& channel);
    void setChannel(const Channel& channel);
    QString language() const { return m_inputs.language; }
    void setLanguage(const QString& language);
    bool tvLayout() const { return m_tvLayout; }
    void setTvLayout(bool tvLayout);
    QVariant historyEntry() const { return m_historyEntry; }
    void setHistoryEntry(const QVariant& entry);
    QVariant tmdbHistoryEntry() const { return m_tmdbHistoryEntry; }
    void setTmdbHistoryEntry(const QVariant& entry);
    bool hasMultipleSources() const { return m_inputs.hasMultipleSources; }
    void setHasMultipleSources(bool value);
    QString sourceName() const { return m_inputs.sourceName.value_or(QString()); }
    void setSourceName(const QString& name);
    bool isFavorite() const { return m_inputs.isFavorite; }
    void setIsFavorite(bool value);
    QVariant download() const { return m_download; }
    void setDownload(const QVariant& download);
    bool isRowEnd() const { return m_isRowEnd; }
    void setIsRowEnd(bool value);
    bool hasMoveLeft() const { return m_hasMoveLeft; }
    void setHasMoveLeft(bool value);
    bool hasMoveUp() const { return m_hasMoveUp; }
    void setHasMoveUp(bool value);
    QObject* clock() const { return m_clockObject; }
    void setClock(QObject* clock);
    QObject* inputsSource() const { return m_inputsSource; }
    void setInputsSource(QObject* source);

    bool valid() const { return m_channel.has_value(); }
    QString channelId() const { return m_channel ? m_channel->id() : QString(); }
    QString type() const { return m_channel ? m_channel->type() : QString(); }
    qint64 tmdbId() const { return m_channel && m_channel->tmdbId() ? *m_channel->tmdbId() : -1; }
    QString title() const { return m_facts.title; }
    QString posterUrl() const { return m_facts.posterUrl.value_or(QString()); }
    bool isLive() const { return m_facts.isLive; }
    bool comingSoon() const { return m_facts.comingSoon; }
    bool watched() const { return m_facts.watched; }
    bool showNew() const { return m_facts.showNew; }
    bool showProgressBar() const { return m_facts.showProgressBar; }
    double progressValue() const { return m_facts.progressValue; }
    bool showHeart() const { return m_facts.showHeart; }
    bool favorite() const { return m_facts.favorite; }
    QString ratingText() const { return m_facts.ratingText; }
    QString programTitle() const { return m_facts.programTitle.value_or(QString()); }
    bool showSourceLabel() const { return m_facts.showSourceLabel; }
    QString sourceLabel() const { return m_facts.sourceLabel; }
    bool showDownload() const { return m_facts.showDownload; }
    double downloadShare() const { return m_facts.downloadShare; }
    QString downloadPercentText() const { return m_facts.downloadPercentText; }
    QString accessibleLabel() const { return m_facts.accessibleLabel; }
    bool clockTimerActive() const { return m_clockTimer.isActive(); }

    const std::optional<Channel>& channelRecord() const { return m_channel; }

    // One key event that reached the focused card; true when it is consumed.
    Q_INVOKABLE bool handleKey(int key, int modifiers, bool pressed, bool autoRepeat);
    // A right click: quick actions outside the TV layout for items that are
    // not coming soon. True when they open.
    Q_INVOKABLE bool secondaryClick();
    // The card lost focus or went away: a pending long press is dropped.
    Q_INVOKABLE void cancelHold();

    static bool isActivationKey(int key, int modifiers);

Q_SIGNALS:
    void channelChanged();
    void inputsChanged();
    void clockChanged();
    void inputsSourceChanged();
    void factsChanged();
    void tapped();
    void quickActionsRequested();
    void moveLeftRequested();
    void moveUpRequested();

private:
    std::shared_ptr<Clock> currentClock() const;
    void recompute();
    // The source's state changed: the card redraws only when its own did.
    void inputsSourceChangedState();
    ChannelCardFacts factsNow();
    void syncClockTimer(bool restart);
    bool openQuickActions();

    QVariant m_channelValue;
    std::optional<Channel> m_channel;
    QString m_timerChannelId;
    QString m_timerProgramId;
    ChannelCardInputs m_inputs;
    ChannelCardFacts m_facts;
    QVariant m_historyEntry;
    QVariant m_tmdbHistoryEntry;
    QVariant m_download;
    bool m_tvLayout = false;
    bool m_isRowEnd = false;
    bool m_hasMoveLeft = false;
    bool m_hasMoveUp = false;
    QPointer<QObject> m_clockObject;
    QPointer<ChannelCardInputsSource> m_inputsSource;
    std::shared_ptr<Clock> m_clock;
    SelectHoldTracker m_hold;
    TimerHandle m_clockTimer;
};

}  // namespace tavix
