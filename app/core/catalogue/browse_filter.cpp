/*
 * Derives a new filter from an existing one, resolving each optional field separately and leaving
 * the original untouched.
 */
#include "core/catalogue/browse_filter.h"

namespace tavix {

namespace {

// The given value is tested first, so it wins even when the clear flag is set as well.
template <typename T>
std::optional<T> changedField(const std::optional<T>& current, const std::optional<T>& given, bool clear) {
    if (given)
        return given;
    if (clear)
        return std::nullopt;
    return current;
}

}  // namespace

BrowseFilter BrowseFilter::copyWith(const QString& type, const Changes& changes) const {
    BrowseFilter next;
    next.channelType = type;
    next.genre = changedField(genre, changes.genre, changes.clearGenre);
    next.providerID = changedField(providerID, changes.providerID, changes.clearProviderID);
    next.country = changedField(country, changes.country, changes.clearCountry);
    return next;
}

}  // namespace tavix
