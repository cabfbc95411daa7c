/*
 * Runs a search as two legs, one in the local database and one on the backend, and publishes their
 * merged results as one state. search() cancels what is running, raises m_number, resets both legs
 * and starts those the filter calls for. Each leg stores its list in m_local or m_server, sets its
 * done flag and calls recompute(), which merges whatever is there so far. The "actors" filter
 * instead uses a request of its own that sets the state directly. Before publishing, a leg checks
 * m_alive and its own number, as a newer search or the destructor may have come first.
 */
#include "core/search/search_notifier.h"

#include <QDebug>
#include <QHash>

#include "base/async/spawn.h"
#include "base/logging/redaction.h"
#include "base/state/providers.h"
#include "core/api/api_error.h"
#include "core/api/http_client.h"
#include "core/api/path_segment.h"
#include "core/api/query_values.h"
#include "core/api/request_error.h"
#include "core/search/search_local_leg.h"
#include "core/search/search_results.h"
#include "data/local/repositories/channel_query_support.h"
#include "data/local/repositories/local_channel_repository.h"

namespace tavix {

namespace {

// The whole line goes through redactSecrets(), since error descriptions are part of the text.
void searchLine(const QString& text) {
    qDebug().noquote() << redactSecrets(QStringLiteral("[search] ") + text);
}

// Only chooses the wording of a log line: "failed" for a request or API error, "error" for
// anything else. The pointer must not be null; the callers pass the exception they are handling.
bool isSearchRequestFailure(std::exception_ptr error) {
    try {
        std::rethrow_exception(error);
    } catch (const RequestError&) {
        return true;
    } catch (const ApiError&) {
        return true;
    } catch (...) {
        return false;
    }
}

}  // namespace

SearchNotifier::SearchNotifier(SearchReaders readers)
    : StateNotifier(SearchState()), m_readers(std::move(readers)) {}

SearchNotifier::~SearchNotifier() {
    // The holder is discarded ("search disposed").
    *m_alive = false;
    // Comes after the flag is cleared, so a leg that resumes because of the cancel already finds
    // *m_alive false and leaves the members alone.
    cancelRunning();
}

void SearchNotifier::cancelRunning() {
    if (m_running) {
        m_running->cancel();
        m_running.reset();
    }
    if (m_localRunning) {
        m_localRunning->cancel();
        m_localRunning.reset();
    }
}

QCoro::Task<void> SearchNotifier::search(QString query) {
    // A newer query replaces the running request ("new query").
    cancelRunning();
    const QString text = query.trimmed();
    const std::optional<QString> filter = state().typeFilter;
    // Raised even for a query too short to run, so that a leg of the previous search can no longer
    // publish over the fresh state.
    ++m_number;
    m_local.clear();
    m_server.clear();
    // The trimmed length counts, so " a " has length 1. The state still keeps the query as typed,
    // along with the type filter, and both legs count as done because none is started.
    if (text.size() < kMinimumQueryLength) {
        m_localDone = true;
        m_serverDone = true;
        SearchState fresh;
        fresh.query = query;
        fresh.typeFilter = filter;
        setState(fresh);
        co_return;
    }
    const quint64 number = m_number;
    m_localDone = false;
    m_serverDone = false;
    m_serverFailed = false;
    const bool actors = filter == QLatin1String("actors");
    // Live channels come from the local database only, and "actors" has its own request.
    // recompute() reads this flag to know whether the backend has to be waited for.
    m_serverWanted = filter != QLatin1String("live") && !actors;
    // Drops the old results before the first leg answers, so they are never shown under the new
    // query. The type filter is not named and stays as it is.
    setState(state().copyWith({.query = query,
                               .results = QList<Channel>(),
                               .actors = QList<ActorSearchResult>(),
                               .isLoading = true,
                               .isLoadingActors = actors,
                               .isLocalSearch = false,
                               .total = 0}));
    if (actors) {
        m_localDone = true;
        auto running = runServerActors(query, text, number);
        co_await running;
        co_return;
    }
    const CancelToken local;
    m_localRunning = local;
    // Spawned rather than awaited, so both legs run side by side. The task returned by search()
    // therefore ends with the backend leg, and under "live" it does not wait for the results at
    // all.
    spawn(runLocal(query, text, number, filter, local), QStringLiteral("search local leg"));
    if (m_serverWanted) {
        auto running = runServer(query, text, number, filter);
        co_await running;
    }
}

QCoro::Task<void> SearchNotifier::setTypeFilter(std::optional<QString> filter) {
    // Must be set before search() runs, which takes the filter from the state. The value is
    // wrapped in a lambda because an empty optional is itself a choice here: no filter.
    setState(state().copyWith({.typeFilter = [filter] { return filter; }}));
    if (state().query.trimmed().size() >= kMinimumQueryLength) {
        auto searching = search(state().query);
        co_await searching;
    }
}

void SearchNotifier::clear() {
    // The page dropped its query ("cleared").
    cancelRunning();
    // Makes the number held by a running leg outdated, so a late answer cannot fill the cleared
    // page again. The state set below is entirely new, so unlike in search() the type filter is
    // not carried over.
    ++m_number;
    m_local.clear();
    m_server.clear();
    m_localDone = true;
    m_serverDone = true;
    setState(SearchState());
}

// Collects the sources, the kids age and the hidden channels anew for each search, so a change of
// profile settings counts from the next search on.
QCoro::Task<QList<Channel>> SearchNotifier::localResults(QString text, std::optional<QString> kind,
                                                         CancelToken cancel) {
    // A copy: the holder may be discarded while this runs.
    const SearchReaders readers = m_readers;
    SearchLocalInputs inputs;
    inputs.channels = readers.channels;
    inputs.epg = readers.epg;
    inputs.clock = readers.clock;
    auto sourcing = readers.sourceIds();
    inputs.sourceIds = co_await sourcing;
    inputs.kidsAge = readers.kidsAge();
    try {
        auto hiding = readers.hiddenChannelIds();
        inputs.hiddenChannelIds = co_await hiding;
    } catch (...) {
    }
    auto searching = searchLocalResults(std::move(inputs), text, kind, cancel);
    co_return co_await searching;
}

QCoro::Task<void> SearchNotifier::runLocal(QString query, QString text, quint64 number,
                                           std::optional<QString> kind, CancelToken cancel) {
    const auto alive = m_alive;
    QList<Channel> results;
    try {
        auto searching = localResults(text, kind, cancel);
        results = co_await searching;
    } catch (...) {
        // A newer search stopped this one: it has nothing to say.
        if (isSearchCancellation(std::current_exception()))
            co_return;
        searchLine(QStringLiteral("local failed: ") + describeError(std::current_exception()));
        // A failed local leg goes on as an empty, finished one. The backend's results can then
        // stand alone, and loading can end.
        results.clear();
    }
    // *alive has to be tested first: isCurrent() is a member call and must not run once the object
    // is gone.
    if (!*alive || !isCurrent(number))
        co_return;
    m_local = results;
    m_localDone = true;
    recompute(query, number);
}

QCoro::Task<QList<Channel>> SearchNotifier::serverResultsAllowed(QList<Channel> results) {
    // A copy: the holder may be discarded while this runs.
    const SearchReaders readers = m_readers;
    QSet<QString> hidden;
    try {
        auto hiding = readers.hiddenChannelIds();
        hidden = co_await hiding;
    } catch (...) {
    }
    const std::optional<qint64> kidsAge = readers.kidsAge();
    const bool kids = channel_queries::filtersKids(kidsAge);
    // With nothing hidden and no kids rule every result may stay, which saves the database lookup.
    if (results.isEmpty() || (hidden.isEmpty() && !kids))
        co_return results;
    QList<qint64> ids;
    for (const Channel& item : results) {
        // Only ids from 1 up count as TMDB ids; the loop below applies the same test.
        if (item.tmdbId() && *item.tmdbId() >= 1)
            ids.append(*item.tmdbId());
    }
    auto sourcing = readers.sourceIds();
    const QStringList sourceIds = co_await sourcing;
    auto finding = readers.channels->findByTmdbIds(ids, sourceIds);
    const std::vector<LocalChannel> rows = co_await finding;
    // Per title (type and id): whether a local copy is hidden, and whether
    // one passes the kids rule.
    QSet<QString> hiddenTitles;
    QSet<QString> kidsTitles;
    for (const LocalChannel& row : rows) {
        // The type is part of the key because TMDB numbers films and series separately: "movie|42"
        // and "series|42" are different titles.
        const QString key = row.type + QLatin1Char('|') + QString::number(row.tmdbId.value_or(0));
        // One hidden copy is enough to drop the title, even if another copy is visible or passes
        // the kids rule, because hiddenTitles is tested first below.
        if (hidden.contains(row.id))
            hiddenTitles.insert(key);
        if (kids && channel_queries::passesKids(row, *kidsAge))
            kidsTitles.insert(key);
    }
    QList<Channel> allowed;
    for (const Channel& item : results) {
        // A result without an id cannot be matched with local rows. It stays for an ordinary
        // profile and is dropped for a kids profile. The test also keeps its key, which ends in
        // "|0", from matching anything.
        const bool hasId = item.tmdbId() && *item.tmdbId() >= 1;
        const QString key = item.type() + QLatin1Char('|') + QString::number(item.tmdbId().value_or(0));
        if (hasId && hiddenTitles.contains(key))
            continue;
        // A title's rating can be checked only through a local copy: a kids
        // profile keeps the titles of which one passes its rule.
        if (kids && (!hasId || !kidsTitles.contains(key)))
            continue;
        allowed.append(item);
    }
    co_return allowed;
}

QCoro::Task<void> SearchNotifier::runServer(QString query, QString text, quint64 number,
                                            std::optional<QString> filter) {
    const auto alive = m_alive;
    const CancelToken token;
    m_running = token;
    try {
        auto identifying = m_readers.profileId();
        const QString profileId = co_await identifying;
        // The search may have been replaced, or the object destroyed, while the profile id was
        // read. Throwing here comes before m_readers is used again, and the handler below tests
        // *alive before any member.
        token.throwIfCancelled();
        RequestOptions options;
        addQueryValue(options.query, QStringLiteral("q"), text);
        if (filter && *filter != QLatin1String("actors"))
            addQueryValue(options.query, QStringLiteral("type"), *filter);
        addQueryValue(options.query, QStringLiteral("limit"), QString::number(kServerLimit));
        options.cancel = token;
        auto request = m_readers.client->get(
            QStringLiteral("/profiles/") + pathSegment(profileId) + QStringLiteral("/search_v3"), options);
        const HttpResponse response = co_await request;
        if (!*alive || !isCurrent(number))
            co_return;
        QList<Channel> items = searchItemsOf(response.json);
        const QList<ActorSearchResult> actors = searchActorsOf(response.json);
        m_server = items;
        // Actors need no filtering, so they are shown before the slower check of the titles. An
        // empty list changes nothing, as search() has already emptied the actors.
        if (!actors.isEmpty())
            setState(state().copyWith({.actors = actors, .isLoadingActors = false}));
        auto filtering = serverResultsAllowed(items);
        const QList<Channel> allowed = co_await filtering;
        // The filtering waits on the database, so both checks are needed again: the object may be
        // gone, or a newer search may own m_server by now.
        if (!*alive)
            co_return;
        if (isCurrent(number))
            m_server = allowed;
    } catch (...) {
        const std::exception_ptr error = std::current_exception();
        if (!*alive)
            co_return;
        // A cancelled request is neither logged nor counted as a failure. Other errors are logged
        // even for an outdated search, but only the current one may set m_serverFailed.
        if (!isSearchCancellation(error)) {
            searchLine((isSearchRequestFailure(error) ? QStringLiteral("server failed: ")
                                                      : QStringLiteral("server error: ")) +
                       describeError(error));
            if (isCurrent(number)) {
                m_server.clear();
                m_serverFailed = true;
            }
        }
    }
    if (!*alive || !isCurrent(number))
        co_return;
    // Reached after a failure too, so that loading ends and recompute() can mark the remaining
    // results as local only.
    m_serverDone = true;
    recompute(query, number);
}

// Publishes straight to the state without recompute(), because no local leg runs beside it and
// there is nothing to merge.
QCoro::Task<void> SearchNotifier::runServerActors(QString query, QString text, quint64 number) {
    const auto alive = m_alive;
    const CancelToken token;
    m_running = token;
    try {
        auto identifying = m_readers.profileId();
        const QString profileId = co_await identifying;
        // As in runServer(), a cancel during the wait for the profile id stops the work before
        // m_readers is read again.
        token.throwIfCancelled();
        RequestOptions options;
        addQueryValue(options.query, QStringLiteral("q"), text);
        options.cancel = token;
        auto request = m_readers.client->get(
            QStringLiteral("/profiles/") + pathSegment(profileId) + QStringLiteral("/search/actors"),
            options);
        const HttpResponse response = co_await request;
        if (!*alive || !isCurrent(number))
            co_return;
        const QList<ActorSearchResult> actors = searchActorsOf(response.json);
        setState(state().copyWith({.query = query,
                                   .actors = actors,
                                   .isLoadingActors = false,
                                   .isLocalSearch = false,
                                   .hasMore = false,
                                   .page = 1}));
    } catch (...) {
        const std::exception_ptr error = std::current_exception();
        if (!*alive || isSearchCancellation(error))
            co_return;
        searchLine((isSearchRequestFailure(error) ? QStringLiteral("actors server failed: ")
                                                  : QStringLiteral("actors server error: ")) +
                   describeError(error));
        // A failure of an outdated search is logged above but must not empty the actors of the
        // newer one.
        if (isCurrent(number)) {
            setState(state().copyWith({.query = query,
                                       .actors = QList<ActorSearchResult>(),
                                       .isLoading = false,
                                       .isLoadingActors = false,
                                       .isLocalSearch = false}));
        }
    }
}

// Called once by each leg that finishes, in either order, so the list may grow in two steps. If
// the local leg ends with nothing while the backend is still out, isLoading stays true; if it ends
// with 3 titles, they show at once and isLoading is false.
void SearchNotifier::recompute(const QString& query, quint64 number) {
    if (!isCurrent(number))
        return;
    const QList<Channel> merged = mergeSearchResults(m_local, m_server);
    // Under "live" m_serverDone stays false because no backend leg runs, so the local leg alone
    // decides.
    const bool allDone = m_localDone && (!m_serverWanted || m_serverDone);
    // isLocalSearch needs a failed backend leg and something to show: with 3 local titles it is
    // true, with none the state is a plain empty result.
    setState(state().copyWith({.query = query,
                               .results = merged,
                               .isLoading = merged.isEmpty() && !allDone,
                               .isLocalSearch = m_serverWanted && m_serverFailed && !merged.isEmpty(),
                               .total = static_cast<int>(merged.size()),
                               .hasMore = false,
                               .page = 1}));
}

}  // namespace tavix
