/*
 * Reads actor entries and derives new search states from old ones. A state is changed by copying
 * it with a set of changes, and the per-kind lists are filtered from the merged results on each
 * call, so they cannot drift apart from them.
 */
#include "core/search/search_state.h"

#include "models/json_reader.h"

namespace tavix {

// The required readers throw when "id" or "name" is unusable, so no half-filled actor is returned.
ActorSearchResult ActorSearchResult::fromJson(const QJsonObject& json) {
    const JsonReader reader(json);
    ActorSearchResult actor;
    actor.id = reader.requiredInteger("id");
    actor.name = reader.requiredString("name");
    actor.knownFor = reader.optionalString("known_for");
    actor.profileUrl = reader.optionalString("profile_url");
    return actor;
}

SearchState SearchState::copyWith(const SearchStateChanges& changes) const {
    SearchState next = *this;
    if (changes.query)
        next.query = *changes.query;
    // Two levels are told apart here: an unset function keeps the filter, while a function
    // returning nullopt removes it.
    if (changes.typeFilter)
        next.typeFilter = changes.typeFilter();
    if (changes.results)
        next.results = *changes.results;
    if (changes.actors)
        next.actors = *changes.actors;
    if (changes.isLoading)
        next.isLoading = *changes.isLoading;
    if (changes.isLoadingActors)
        next.isLoadingActors = *changes.isLoadingActors;
    if (changes.isLocalSearch)
        next.isLocalSearch = *changes.isLocalSearch;
    if (changes.total)
        next.total = *changes.total;
    if (changes.hasMore)
        next.hasMore = *changes.hasMore;
    if (changes.page)
        next.page = *changes.page;
    return next;
}

// Keeps the order of the results and compares the type exactly, case included.
QList<Channel> SearchState::ofType(const QString& type) const {
    QList<Channel> picked;
    for (const Channel& channel : results) {
        if (channel.type() == type)
            picked.append(channel);
    }
    return picked;
}

}  // namespace tavix
