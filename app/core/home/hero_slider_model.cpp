/*
 * Holds the hero slides, the current page and the cycle that turns the pages. The cycle runs only
 * while the slider is active and has titles; setTitles and setActive each start it when the other
 * condition is already met, so they may come in either order. Each step schedules the next through
 * the given clock. Page changes made here go to the view as pageRequested.
 */
#include "core/home/hero_slider_model.h"

#include "core/home/hero_titles.h"

namespace tavix {

HeroSliderModel::HeroSliderModel(Dependencies deps, QString language, QObject* parent)
    : QObject(parent), m_deps(std::move(deps)), m_texts(AppLocalizations::lookup(language)) {}

HeroSliderModel::~HeroSliderModel() {
    // The scheduled step holds a pointer to this object and must not run after it is gone.
    m_step.cancel();
}

void HeroSliderModel::setTitles(QList<Channel> titles, bool placeholder) {
    // Only the change between empty and filled starts or stops the cycle. Replacing one filled
    // list by another leaves the page and the pending step alone.
    const bool wasShown = !m_titles.isEmpty();
    m_titles = std::move(titles);
    m_placeholder = placeholder;
    m_slides.clear();
    for (const Channel& channel : std::as_const(m_titles))
        m_slides.append(heroSlide(channel, m_texts.localeName()));
    const bool shown = !m_titles.isEmpty();
    if (!shown && wasShown) {
        stop();
        m_currentIndex = 0;
        Q_EMIT currentIndexChanged();
    }
    Q_EMIT slidesChanged();
    if (shown && !wasShown && m_active)
        start();
}

void HeroSliderModel::setActive(bool active) {
    if (active == m_active)
        return;
    m_active = active;
    Q_EMIT activeChanged();
    if (!active)
        stop();
    else if (!m_running && !m_titles.isEmpty())
        start();
}

// Only records the page. The request that moves the view comes from step and goToPage.
void HeroSliderModel::setCurrentIndex(int index) {
    if (index == m_currentIndex || index < 0)
        return;
    m_currentIndex = index;
    Q_EMIT currentIndexChanged();
}

void HeroSliderModel::start() {
    setRunning(true);
    scheduleStep();
}

void HeroSliderModel::stop() {
    // A step already scheduled must not act, even when the tab comes back
    // before it is due: the new cycle schedules its own.
    m_step.cancel();
    setRunning(false);
}

void HeroSliderModel::scheduleStep() {
    m_step = m_deps.clock->singleShot(kAdvanceInterval, [this] { step(); });
}

void HeroSliderModel::step() {
    if (!m_running || m_titles.isEmpty())
        return;
    // Wraps at the end: with five titles, page 4 is followed by 0. A single title leads back to
    // itself and requests nothing, but the cycle goes on, so titles added later are turned too.
    const int next = (m_currentIndex + 1) % int(m_titles.size());
    if (next != m_currentIndex) {
        setCurrentIndex(next);
        Q_EMIT pageRequested(next);
    }
    scheduleStep();
}

void HeroSliderModel::setRunning(bool running) {
    if (running == m_running)
        return;
    m_running = running;
    Q_EMIT runningChanged();
}

void HeroSliderModel::open(int index) {
    if (index < 0 || index >= m_titles.size())
        return;
    const Channel& channel = m_titles.at(index);
    if (channel.type() == QLatin1String("live")) {
        if (m_deps.openLive)
            m_deps.openLive(channel, channel.localizedTitle(m_texts.localeName()));
        return;
    }
    openInfo(index);
}

// Opens the detail page for a live title too, where open would start the channel.
void HeroSliderModel::openInfo(int index) {
    if (index < 0 || index >= m_titles.size() || !m_deps.pushRoute)
        return;
    m_deps.pushRoute(m_titles.at(index).detailRoute());
}

// The pending step is not restarted, so it still fires at its time and goes on from the new page.
// The request is sent even when the page is already current.
void HeroSliderModel::goToPage(int index) {
    if (index < 0 || index >= m_titles.size())
        return;
    setCurrentIndex(index);
    Q_EMIT pageRequested(index);
}

// Returns whether the key was used up. A held key's repeats are passed on, so one press moves one
// page.
bool HeroSliderModel::handleCatcherKey(int key, bool autoRepeat, bool hasMoveLeft) {
    if (autoRepeat)
        return false;
    switch (key) {
        case Qt::Key_Select:
        case Qt::Key_Return:
        case Qt::Key_Enter:
            open(m_currentIndex);
            return true;
        case Qt::Key_Left:
            // Left on the first page is used up even when there is nothing to its left; only the
            // signal is left out.
            if (m_currentIndex == 0) {
                if (hasMoveLeft)
                    Q_EMIT moveLeftRequested();
            } else {
                goToPage(m_currentIndex - 1);
            }
            return true;
        case Qt::Key_Right:
            // Unlike the cycle, the key stops at the last page and does not wrap.
            if (m_currentIndex + 1 < m_titles.size())
                goToPage(m_currentIndex + 1);
            return true;
        case Qt::Key_Down:
            Q_EMIT moveDownRequested();
            return true;
        case Qt::Key_Up:
            return true;
        default:
            return false;
    }
}

}  // namespace tavix
