#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariantList>
#include <QVariantMap>
#include <functional>
#include <memory>
#include <optional>

#include <qcoro/qcorotask.h>

#include "base/state/async_value.h"
#include "core/catalogue/category_with_channels.h"
#include "core/guide/guide_channel_source.h"
#include "core/guide/guide_key_navigator.h"
#include "core/guide/guide_programme_loader.h"
#include "core/guide/guide_refresh.h"
#include "core/guide/guide_rows_model.h"
#include "core/guide/guide_window.h"
#include "core/widgets/quick_actions_replay.h"

namespace tavix {

class LocalEpgRepository;

// The inputs of the live favourites category. `version` changes exactly
// when one of the three holders publishes a new value.
struct GuideFavoritesInputs {
    QList<Channel> favorites;
    QList<Channel> virtualFavorites;
    QSet<QString> shadowedIds;
    quint64 version = 0;
};

// What the guide reads and starts.
struct TvGuideDependencies {
    std::shared_ptr<Clock> clock;
    std::shared_ptr<const LocalEpgRepository> epgRepository;
    std::function<AsyncValue<QList<CategoryWithChannels>>()> categories;
    // The value of the page holder of a category (none while it has none).
    std::function<std::optional<CategoryPage>(const GuideChannelSource&)> page;
    std::function<void(const GuideChannelSource&)> loadMore;
    std::function<GuideFavoritesInputs()> favorites;
    // Plays the channel with the whole list to zap through.
    std::function<void(Channel channel, QList<Channel> zapping, QString title,
                       std::optional<QString> liveCategoryId)>
        openLive;
    // The holders a refresh invalidates; the selected category's page too.
    std::function<void(const std::optional<QString>& selectedId)> invalidate;
    // Asks every active source's guide to refresh, without waiting.
    std::function<void()> kickNetworkRefresh;
    // The quick-actions sheet of a row and where its Replay choice goes.
    // Without a sheet nothing opens.
    QuickActionsReplaySteps quickActions;
    QString language = QStringLiteral("en");
};

// The TV programme guide of the live tab: the selected category and where
// its rows come from, the preview banner, which panel holds the keys, the
// throttled refresh, and play and quick actions from the grid. The grid's
// window and keys are GuideWindow and GuideKeyNavigator; the programme
// lists come from the windowed loader.
class TvGuideController : public QObject {
    Q_OBJECT
    // "loading", "error", "empty" or "ready".
    Q_PROPERTY(QString status READ status NOTIFY categoriesChanged)
    // {id, label, count, favorites} per sidebar item; the favourites first.
    Q_PROPERTY(QVariantList sidebarItems READ sidebarItems NOTIFY categoriesChanged)
    Q_PROPERTY(QString selectedId READ selectedId NOTIFY selectionChanged)
    Q_PROPERTY(int selectedIndex READ selectedIndex NOTIFY selectionChanged)
    Q_PROPERTY(bool active READ active WRITE setActive NOTIFY activeChanged)
    // "categories" or "channels".
    Q_PROPERTY(QString focusPanel READ focusPanel NOTIFY focusPanelChanged)
    Q_PROPERTY(QObject* rows READ rows CONSTANT)
    Q_PROPERTY(bool hasMore READ hasMore NOTIFY rowsChanged)
    Q_PROPERTY(int focusedRow READ focusedRow NOTIFY gridChanged)
    Q_PROPERTY(int focusedProgramIndex READ focusedProgramIndex NOTIFY gridChanged)
    Q_PROPERTY(double timelineWidth READ timelineWidth WRITE setTimelineWidth NOTIFY gridChanged)
    // {label, now} per ruler slot.
    Q_PROPERTY(QVariantList rulerSlots READ rulerSlots NOTIFY gridChanged)
    // Share of the slot area, or -1 without a now-line.
    Q_PROPERTY(double nowLine READ nowLine NOTIFY gridChanged)
    Q_PROPERTY(QVariantMap banner READ banner NOTIFY bannerChanged)
public:
    TvGuideController(TvGuideDependencies deps, bool activeAtCreation, QObject* parent = nullptr);
    ~TvGuideController() override;

    QString status() const;
    QVariantList sidebarItems() const;
    QString selectedId() const { return m_selectedId; }
    int selectedIndex() const;
    bool active() const { return m_active; }
    void setActive(bool active);
    QString focusPanel() const {
        return m_focusOnChannels ? QStringLiteral("channels") : QStringLiteral("categories");
    }
    QObject* rows() const { return m_rows; }
    GuideRowsModel& rowsModel() const { return *m_rows; }
    bool hasMore() const { return m_hasMore; }
    int focusedRow() const { return m_navigator.focusedIndex(); }
    int focusedProgramIndex() const { return m_navigator.focusedProgramIndex(); }
    double timelineWidth() const { return m_rows->timelineWidth(); }
    void setTimelineWidth(double width);
    QVariantList rulerSlots() const;
    double nowLine() const;
    QVariantMap banner() const;
    const GuideWindow& window() const { return m_window; }
    const GuideProgrammeLoader& loader() const { return m_loader; }
    const GuideChannelSource& source() const { return m_source; }
    const QList<Channel>& channelList() const { return m_channels; }

    // The holders changed: everything is read again.
    Q_INVOKABLE void refreshState();
    // The first frame is on screen: the forced refresh of a guide created
    // active runs now (once).
    Q_INVOKABLE void firstFrameShown();
    // The stored guide changed: programme lists are read again.
    Q_INVOKABLE void guideRefreshed();
    // The refresh of the guide's data; skipped within 45 s unless forced.
    void refreshEpgIfNeeded(bool force = false);

    // Sidebar.
    Q_INVOKABLE void selectCategory(const QString& id);
    Q_INVOKABLE void moveToChannels();
    // A key-down on sidebar item `index`; true when handled.
    Q_INVOKABLE bool sidebarKey(int key, int index, bool hasMoveLeft);
    Q_INVOKABLE double sidebarScrollOffset(int index, double viewport, double maxOffset) const;

    // Grid.
    Q_INVOKABLE bool gridKey(int key, bool pressed, bool autoRepeat);
    Q_INVOKABLE void rowFocused(int row);
    Q_INVOKABLE void gridScrolled(double offset, double maxExtent);
    // Rows first..last are on screen: their programmes are loaded.
    Q_INVOKABLE void rowsInView(int first, int last);
    Q_INVOKABLE void rowTapped(int row);
    Q_INVOKABLE void rowSecondaryTapped(int row);
    Q_INVOKABLE void cancelHold() { m_navigator.cancelHold(); }
    Q_INVOKABLE double gridScrollOffset(int row, double viewport, double maxOffset) const;

    // Quick actions, then Replay to the catch-up sheet (awaitable for tests).
    QCoro::Task<void> openChannelQuickActions(Channel channel, std::optional<QString> liveCategoryId);

Q_SIGNALS:
    void categoriesChanged();
    void selectionChanged();
    void activeChanged();
    void focusPanelChanged();
    void rowsChanged();
    void gridChanged();
    void bannerChanged();
    // Move the keys to this grid row.
    void rowFocusRequested(int row);
    // Move the keys to this sidebar item.
    void sidebarFocusRequested(int index);
    // Left from the sidebar: to the main shell's side menu.
    void moveLeftToMenuRequested();

private:
    GuideKeyNavigator::Callbacks navigatorCallbacks();
    void readRows();
    const QList<Channel>& liveFavorites();
    void setPreview(std::optional<Channel> channel, std::optional<EpgProgram> program);
    void loadRange();
    void gridMovedLeft();

    TvGuideDependencies m_deps;
    GuideWindow m_window;
    GuideKeyNavigator m_navigator;
    GuideProgrammeLoader m_loader;
    GuideRefreshThrottle m_throttle;
    GuideRowsModel* m_rows;

    AsyncValue<QList<CategoryWithChannels>> m_categories;
    QString m_selectedId;
    GuideChannelSource m_source;
    QList<Channel> m_channels;
    bool m_hasMore = false;
    std::optional<quint64> m_favoritesVersion;
    QList<Channel> m_liveFavorites;

    std::optional<Channel> m_previewChannel;
    std::optional<EpgProgram> m_previewProgram;
    bool m_previewInitialised = false;
    int m_initialIndex = 0;
    bool m_focusOnChannels = false;
    bool m_active = false;
    bool m_refreshAfterFirstFrame = false;
    int m_viewFirst = 0;
    int m_viewLast = 0;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};

}  // namespace tavix
