#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <QVariantList>
#include <functional>
#include <memory>

#include "base/time/clock.h"
#include "core/l10n/app_localizations.h"
#include "models/channel.h"

namespace tavix {

// The hero slider of the home tab: its titles, the page shown, the single
// auto-advance cycle that runs while the tab is active, the focus catcher's
// keys on TV, and what opening a title does.
class HeroSliderModel : public QObject {
    Q_OBJECT
    // heroSlide maps, 0 to 10.
    Q_PROPERTY(QVariantList slides READ slides NOTIFY slidesChanged)
    Q_PROPERTY(int count READ count NOTIFY slidesChanged)
    Q_PROPERTY(bool placeholder READ placeholder NOTIFY slidesChanged)
    // The home tab is the shell's selected tab.
    Q_PROPERTY(bool active READ active WRITE setActive NOTIFY activeChanged)
    Q_PROPERTY(bool running READ running NOTIFY runningChanged)
    Q_PROPERTY(int currentIndex READ currentIndex WRITE setCurrentIndex NOTIFY currentIndexChanged)
    Q_PROPERTY(QString featuredText READ featuredText CONSTANT)
    Q_PROPERTY(QString playText READ playText CONSTANT)
    Q_PROPERTY(QString infoText READ infoText CONSTANT)
    Q_PROPERTY(QString exploreText READ exploreText CONSTANT)
public:
    static constexpr std::chrono::milliseconds kAdvanceInterval{6000};

    struct Dependencies {
        std::shared_ptr<Clock> clock;
        std::function<void(QString address)> pushRoute;
        // Starts a live channel with its title as the player's title.
        std::function<void(Channel channel, QString title)> openLive;
    };

    HeroSliderModel(Dependencies deps, QString language, QObject* parent = nullptr);
    ~HeroSliderModel() override;

    // A list that goes from none to some starts a new slider (and its cycle
    // when active); a list that empties ends it. Another list keeps the page.
    void setTitles(QList<Channel> titles, bool placeholder);
    const QList<Channel>& titles() const { return m_titles; }

    QVariantList slides() const { return m_slides; }
    int count() const { return int(m_titles.size()); }
    bool placeholder() const { return m_placeholder; }
    bool active() const { return m_active; }
    void setActive(bool active);
    bool running() const { return m_running; }
    int currentIndex() const { return m_currentIndex; }
    // Any page change (swipe, marker, key, step) lands here.
    void setCurrentIndex(int index);

    QString featuredText() const { return m_texts.text("hero_featured").toUpper(); }
    QString playText() const { return m_texts.text("hero_play"); }
    QString infoText() const { return m_texts.text("hero_info"); }
    QString exploreText() const { return m_texts.text("hero_explore").toUpper(); }

    // "Play" and a tap: a live title starts, any other opens its detail page.
    Q_INVOKABLE void open(int index);
    // "Info": the detail page.
    Q_INVOKABLE void openInfo(int index);
    // Animates to a page (a marker, a dot).
    Q_INVOKABLE void goToPage(int index);
    // The TV focus catcher's key-down: true when handled. Repeats and
    // key-ups are never handled.
    Q_INVOKABLE bool handleCatcherKey(int key, bool autoRepeat, bool hasMoveLeft);

Q_SIGNALS:
    void slidesChanged();
    void activeChanged();
    void runningChanged();
    void currentIndexChanged();
    // The view animates its pager to `index` (600 ms, ease-in-out cubic).
    void pageRequested(int index);
    // Focus goes to the shell's side menu.
    void moveLeftRequested();
    // Focus goes to the nearest element below (the first row).
    void moveDownRequested();

private:
    void start();
    void stop();
    void scheduleStep();
    void step();
    void setRunning(bool running);

    Dependencies m_deps;
    AppLocalizations m_texts;
    QList<Channel> m_titles;
    QVariantList m_slides;
    bool m_placeholder = false;
    bool m_active = false;
    bool m_running = false;
    int m_currentIndex = 0;
    TimerHandle m_step;
};

}  // namespace tavix
