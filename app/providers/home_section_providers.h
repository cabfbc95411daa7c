#pragma once

#include <QList>

#include "base/state/async_notifier_provider.h"
#include "core/home/home_section.h"

namespace tavix {

// The order of the home rows, loaded from "home_section_order". Every
// operation shows its list at once and then stores it; its result is false
// when the store refused the write (the list stays shown) or when an index
// lies outside the list (nothing changes).
class HomeSectionsNotifier : public AsyncNotifier<QList<HomeSection>> {
public:
    explicit HomeSectionsNotifier(ProviderContainer& container) : m_container(&container) {}

    // The shown order; the default order before the first load.
    QList<HomeSection> current() const { return valueOrNull().value_or(defaultHomeSectionOrder()); }

    // `newIndex` counts positions as a drag-and-drop list does, before the
    // section is taken out.
    QCoro::Task<bool> reorder(int oldIndex, int newIndex);
    // The first section has no place above it: nothing happens, and nothing is written.
    QCoro::Task<bool> moveUp(int index);
    // The last section (or an index outside) stays: nothing happens.
    QCoro::Task<bool> moveDown(int index);
    QCoro::Task<bool> reset();

protected:
    QCoro::Task<QList<HomeSection>> build(Ref& ref) override;

private:
    QCoro::Task<bool> persist(QList<HomeSection> sections);

    ProviderContainer* m_container;
};

// The hidden rows, in the order they were hidden, loaded from "hidden_home_sections".
class HiddenHomeSectionsNotifier : public AsyncNotifier<QList<HomeSection>> {
public:
    explicit HiddenHomeSectionsNotifier(ProviderContainer& container) : m_container(&container) {}

    QList<HomeSection> current() const { return valueOrNull().value_or(QList<HomeSection>()); }

    // Hides a shown section (it goes last) or shows a hidden one.
    QCoro::Task<bool> toggle(HomeSection section);
    QCoro::Task<bool> reset();

protected:
    QCoro::Task<QList<HomeSection>> build(Ref& ref) override;

private:
    QCoro::Task<bool> persist(QList<HomeSection> sections);

    ProviderContainer* m_container;
};

// Both live for the whole run.
extern const AsyncNotifierProvider<HomeSectionsNotifier> homeSectionsProvider;
extern const AsyncNotifierProvider<HiddenHomeSectionsNotifier> hiddenHomeSectionsProvider;

}  // namespace tavix
