/*
 * Gives the search page a snapshot of the search state and passes the user's actions on through
 * the functions in m_inputs. Getters read only the copies taken by refresh(), so whoever owns the
 * search must call refresh() after a change for the page to see it. Typing goes through one timer,
 * m_pending, while chips and repeats search at once. Searches and filter changes are spawned, not
 * awaited; their outcome comes back by way of refresh().
 */
#include "core/search/search_screen_model.h"

#include <QVariantMap>

#include "base/async/spawn.h"
#include "core/home/home_section_item.h"

namespace tavix {

// The actors filter is settled by isLoadingActors alone, so isLoading does not hold back its view.
QString searchResultsView(const SearchState& state) {
    const bool actorsFilter = state.typeFilter == QLatin1String("actors");
    if (state.isLoading && !actorsFilter)
        return QStringLiteral("loading");
    if (actorsFilter) {
        if (state.isLoadingActors)
            return QStringLiteral("actorsLoading");
        return state.actors.isEmpty() ? QStringLiteral("noResults") : QStringLiteral("actors");
    }
    // With no titles yet but actors still loading, this does not report "noResults": the page
    // shows its sections or grid until the actors are in.
    if (state.results.isEmpty() && state.actors.isEmpty() && !state.isLoadingActors)
        return QStringLiteral("noResults");
    return state.typeFilter ? QStringLiteral("grid") : QStringLiteral("sections");
}

SearchScreenModel::SearchScreenModel(SearchScreenInputs inputs, QObject* parent)
    : QObject(parent), m_inputs(std::move(inputs)) {
    // Reads the state and the recents during construction, so both functions must be set and
    // callable by then.
    refresh();
}

SearchScreenModel::~SearchScreenModel() {
    *m_alive = false;
}

void SearchScreenModel::refresh() {
    m_state = m_inputs.state();
    m_recents = m_inputs.recents();
    Q_EMIT changed();
}

QVariantList SearchScreenModel::results() const {
    return channelValueList(m_state.results);
}

QVariantList SearchScreenModel::movies() const {
    return channelValueList(m_state.movies());
}

QVariantList SearchScreenModel::series() const {
    return channelValueList(m_state.series());
}

QVariantList SearchScreenModel::live() const {
    return channelValueList(m_state.live());
}

QVariantList SearchScreenModel::actors() const {
    QVariantList actors;
    for (const ActorSearchResult& actor : m_state.actors) {
        // A missing and an empty "known for" are treated alike; both show the dash.
        const QString knownFor = actor.knownFor.value_or(QString());
        actors.append(
            QVariantMap{{QStringLiteral("id"), actor.id},
                        {QStringLiteral("name"), actor.name},
                        {QStringLiteral("knownFor"), knownFor.isEmpty() ? QStringLiteral("—") : knownFor},
                        {QStringLiteral("photo"), actor.profileUrl.value_or(QString())}});
    }
    return actors;
}

void SearchScreenModel::startSearch(const QString& query) {
    spawn(m_inputs.search(query), QStringLiteral("search"));
}

// Each edit replaces the waiting timer: edits at 0, 100 and 200 ms lead to one search, at 600 ms,
// with the last text. The text is captured by value because the reference is gone when the timer
// fires. Both signals let searchPending be read again, once when the wait starts and once when it
// ends.
void SearchScreenModel::textEdited(const QString& text) {
    m_pending.cancel();
    m_pending = m_inputs.clock->singleShot(kTypingPause, [this, text] {
        startSearch(text);
        Q_EMIT changed();
    });
    Q_EMIT changed();
}

void SearchScreenModel::clearField() {
    // A search still waiting would otherwise start after the clear and bring the old text back.
    m_pending.cancel();
    m_inputs.clear();
}

void SearchScreenModel::chooseRecent(const QString& query) {
    m_pending.cancel();
    startSearch(query);
}

void SearchScreenModel::removeRecent(const QString& query) {
    m_inputs.removeRecent(query);
}

void SearchScreenModel::clearRecents() {
    m_inputs.clearRecents();
}

void SearchScreenModel::chooseFilter(const QString& filter) {
    // The page hands over plain text, so "" stands for no filter and becomes nullopt.
    spawn(m_inputs.setTypeFilter(filter.isEmpty() ? std::nullopt : std::optional<QString>(filter)),
          QStringLiteral("search filter"));
}

void SearchScreenModel::repeatSearch() {
    // Repeats the query of the last snapshot, not text still waiting for the typing pause.
    startSearch(m_state.query);
}

// `index` counts within the named list, so it must come from the same list the page displayed; an
// unknown name means the full results.
void SearchScreenModel::openTitle(const QString& list, int index) {
    QList<Channel> channels;
    if (list == QLatin1String("movies"))
        channels = m_state.movies();
    else if (list == QLatin1String("series"))
        channels = m_state.series();
    else if (list == QLatin1String("live"))
        channels = m_state.live();
    else
        channels = m_state.results;
    if (index < 0 || index >= channels.size())
        return;
    const Channel channel = channels.at(index);
    m_inputs.addRecent(m_state.query);
    if (channel.isLive()) {
        // The grid can mix kinds, so films and series are left out of the zapping list: opening A
        // from a film, A and B gives A and B.
        QList<Channel> zapping;
        for (const Channel& other : channels) {
            if (other.isLive())
                zapping.append(other);
        }
        m_inputs.openLive(QPointer<QObject>(this), channel, zapping,
                          channel.localizedTitle(m_inputs.language));
        return;
    }
    m_inputs.push(channel.detailRoute());
}

void SearchScreenModel::openActor(int index) {
    if (index < 0 || index >= m_state.actors.size())
        return;
    // A blank query is not worth remembering, but the actor still opens.
    if (!m_state.query.trimmed().isEmpty())
        m_inputs.addRecent(m_state.query);
    m_inputs.push(QStringLiteral("/actor/") + QString::number(m_state.actors.at(index).id));
}

// Returns null when no factory was supplied, so the caller has to allow for that.
QObject* SearchScreenModel::newDiscoverWizard(QObject* dialog) {
    return m_inputs.makeDiscoverWizard ? m_inputs.makeDiscoverWizard(dialog) : nullptr;
}

void SearchScreenModel::close() {
    m_pending.cancel();
}

}  // namespace tavix
