/*
 * Keeps the order of the home rows and the set of hidden rows, both loaded from and saved to the
 * token storage as joined text. The operations compute a new list from the current one and hand it
 * to persist, which publishes it before waiting for the write. Callers therefore see the change at
 * once, and the returned bool reports on the storage.
 */
#include "providers/home_section_providers.h"

#include "core/auth/token_storage.h"
#include "providers/api_providers.h"
#include "providers/source_providers.h"

namespace tavix {

QCoro::Task<QList<HomeSection>> HomeSectionsNotifier::build(Ref& ref) {
    const auto tokens = ref.read(tokenStorageProvider);
    auto reading = tokens->getHomeSections();
    const std::optional<QString> stored = co_await reading;
    co_return parseHomeSectionOrder(stored);
}

QCoro::Task<bool> HomeSectionsNotifier::reorder(int oldIndex, int newIndex) {
    // The target counts before removal: with A, B, C, moving 0 to 2 gives B, A, C. An empty result
    // means an index outside the list, and then nothing is published or written.
    auto moved = reorderedHomeSections(current(), oldIndex, newIndex);
    if (!moved)
        co_return false;
    auto persisting = persist(std::move(*moved));
    co_return co_await persisting;
}

QCoro::Task<bool> HomeSectionsNotifier::moveUp(int index) {
    const QList<HomeSection> sections = current();
    // This check also protects the dereference below, which relies on reorderedHomeSections
    // accepting both indexes.
    if (index < 0 || index >= sections.size())
        co_return false;
    if (index == 0)
        co_return true;
    auto persisting = persist(*reorderedHomeSections(sections, index, index - 1));
    co_return co_await persisting;
}

QCoro::Task<bool> HomeSectionsNotifier::moveDown(int index) {
    const QList<HomeSection> sections = current();
    // The size is signed, so an empty list gives -1 and ends here too. With five sections, index 4
    // stops, while index 3 goes on and asks for position 5, the end of the list.
    if (index < 0 || index >= sections.size() - 1)
        co_return true;
    // Below the next one: positions count before the section is taken out.
    auto persisting = persist(*reorderedHomeSections(sections, index, index + 2));
    co_return co_await persisting;
}

QCoro::Task<bool> HomeSectionsNotifier::reset() {
    // Writes the default order out as a stored value instead of removing the saved one.
    auto persisting = persist(defaultHomeSectionOrder());
    co_return co_await persisting;
}

QCoro::Task<bool> HomeSectionsNotifier::persist(QList<HomeSection> sections) {
    // Readers rebuild at once; the write follows.
    const auto tokens = m_container->read(tokenStorageProvider);
    // The list is copied into publish, not moved, because the write below still needs it.
    publish(sections);
    auto writing = tokens->saveHomeSections(joinHomeSections(sections));
    co_return co_await writing;
}

QCoro::Task<QList<HomeSection>> HiddenHomeSectionsNotifier::build(Ref& ref) {
    const auto tokens = ref.read(tokenStorageProvider);
    auto reading = tokens->getHiddenHomeSections();
    const std::optional<QString> stored = co_await reading;
    co_return parseHiddenHomeSections(stored);
}

QCoro::Task<bool> HiddenHomeSectionsNotifier::toggle(HomeSection section) {
    QList<HomeSection> hidden = current();
    // removeOne both tests and removes: from A, B, toggling A leaves B, and toggling it again
    // gives B, A.
    if (!hidden.removeOne(section))
        hidden.append(section);
    auto persisting = persist(std::move(hidden));
    co_return co_await persisting;
}

QCoro::Task<bool> HiddenHomeSectionsNotifier::reset() {
    // An empty list means that no row is hidden.
    auto persisting = persist({});
    co_return co_await persisting;
}

QCoro::Task<bool> HiddenHomeSectionsNotifier::persist(QList<HomeSection> sections) {
    const auto tokens = m_container->read(tokenStorageProvider);
    publish(sections);
    auto writing = tokens->saveHiddenHomeSections(joinHomeSections(sections));
    co_return co_await writing;
}

const AsyncNotifierProvider<HomeSectionsNotifier> homeSectionsProvider(
    "homeSectionsProvider", [](Ref& ref) { return std::make_unique<HomeSectionsNotifier>(ref.container()); },
    Lifetime::KeepAlive);

const AsyncNotifierProvider<HiddenHomeSectionsNotifier> hiddenHomeSectionsProvider(
    "hiddenHomeSectionsProvider",
    [](Ref& ref) { return std::make_unique<HiddenHomeSectionsNotifier>(ref.container()); },
    Lifetime::KeepAlive);

// The end of a TMDB matching reloads the stored order by this name.
const bool kHomeSectionHoldersRegistered = [] {
    // Only the order is registered; the hidden rows are not reloaded by this route. This must stay
    // below the definition of homeSectionsProvider, which has to be initialised first.
    registerCatalogueHolder(homeSectionsProvider);
    return true;
}();

}  // namespace tavix
