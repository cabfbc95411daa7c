/*
 * Finds the local results of one search: titles by name, live channels grouped by name, or both,
 * depending on the type filter. Hidden channels are dropped before titles are grouped, and the
 * joined list gets its guide entries in one last step. The inputs are taken by value, so the
 * repositories they share stay alive across every wait.
 */
#include "core/search/search_local_leg.h"

#include <QDebug>

#include "base/logging/redaction.h"
#include "base/state/providers.h"
#include "core/api/api_error.h"
#include "core/api/request_error.h"
#include "core/epg/live_epg_hydration.h"
#include "core/search/search_results.h"
#include "data/local/channel_from_local.h"
#include "data/local/repositories/channel_query_support.h"
#include "data/local/repositories/local_channel_repository.h"

namespace tavix {

namespace {

// The count ends up in qualityVariantCount, so one entry can stand for several rows of the same
// title or channel.
Channel localSearchEntry(const LocalChannel& row, qint64 count) {
    return channelFromLocal(row).copyWith(Channel::Changes{.qualityVariantCount = count});
}

// The live search itself has no kids rule: a kids profile sees only the
// groups whose first row passes the catalogue's rule for live rows.
QCoro::Task<QList<Channel>> liveGroups(SearchLocalInputs inputs, QString text, CancelToken cancel) {
    auto searching = inputs.channels->searchLiveGroupedByName(text, inputs.sourceIds, cancel);
    const std::vector<LiveCategoryGroup> groups = co_await searching;
    const bool kids = channel_queries::filtersKids(inputs.kidsAge);
    QList<Channel> live;
    live.reserve(static_cast<qsizetype>(groups.size()));
    for (const LiveCategoryGroup& group : groups) {
        // A group is judged by its first row alone: if that row is hidden, the whole group goes,
        // whatever its other variants are.
        if (inputs.hiddenChannelIds.contains(group.channel.id))
            continue;
        if (kids && !channel_queries::passesKids(group.channel, *inputs.kidsAge))
            continue;
        live.append(localSearchEntry(group.channel, group.variantCount));
    }
    co_return live;
}

}  // namespace

// Takes a null pointer as "not cancelled", because rethrowing a null exception_ptr is undefined
// behaviour.
bool isSearchCancellation(std::exception_ptr error) {
    if (!error)
        return false;
    if (isCancelledRequest(error))
        return true;
    // The backend leg reports a cancel as its own error too.
    try {
        std::rethrow_exception(error);
    } catch (const ApiError& failure) {
        return failure.kind() == ApiErrorKind::Cancelled;
    } catch (...) {
        return false;
    }
}

QCoro::Task<QList<Channel>> searchLocalResults(SearchLocalInputs inputs, QString text,
                                               std::optional<QString> kind, CancelToken cancel) {
    QList<Channel> results;
    if (kind == QLatin1String("live")) {
        auto listing = liveGroups(inputs, text, cancel);
        results = co_await listing;
    } else {
        auto searching = inputs.channels->searchByName(inputs.kidsAge, text, inputs.sourceIds, kind, cancel);
        // Both searches are asked for at once, so the database runs them side
        // by side on its two readers.
        std::optional<QCoro::Task<QList<Channel>>> listing;
        if (!kind)
            listing.emplace(liveGroups(inputs, text, cancel));
        // Only the title search is awaited here; a failure in it ends the whole call, unlike one
        // in the live groups below.
        const std::vector<LocalChannel> found = co_await searching;
        std::vector<LocalChannel> titles;
        titles.reserve(found.size());
        for (const LocalChannel& row : found) {
            // Without a filter the name search returns live rows too. They are skipped, as
            // liveGroups() brings the same channels already grouped and they would otherwise show
            // twice.
            if (inputs.hiddenChannelIds.contains(row.id) || (!kind && row.type == QLatin1String("live")))
                continue;
            titles.push_back(row);
        }
        // Grouping comes after the hidden rows are gone, so they are not counted: a film with
        // three rows, one of them hidden, becomes one entry with a count of 2.
        for (const auto& [row, size] : groupVodSearchRows(titles))
            results.append(localSearchEntry(row, size));
        if (listing) {
            try {
                results += co_await std::move(*listing);
            } catch (...) {
                // A cancel must reach the caller, or it would take the titles alone for a finished
                // search.
                if (isSearchCancellation(std::current_exception()))
                    throw;
                qDebug().noquote() << redactSecrets(QStringLiteral("[search] live leg failed: ") +
                                                    describeError(std::current_exception()));
            }
        }
    }
    // The repository and the clock are passed by reference; `inputs` lives in this coroutine and
    // keeps them valid until the wait ends.
    auto hydrating = hydrateLiveEpg(results, *inputs.epg, *inputs.clock);
    co_return co_await hydrating;
}

}  // namespace tavix
