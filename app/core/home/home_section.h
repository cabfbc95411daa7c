#pragma once

#include <QList>
#include <QString>
#include <optional>

namespace tavix {

// The rows of the home feed, in declaration order; a section is stored by its
// name ("favoriteMovies").
enum class HomeSection {
    continueWatching,
    myLists,
    newContent,
    popularMovies,
    popularSeries,
    recommendations,
    comingSoon,
    recentMovies,
    recentSeries,
    favoriteMovies,
    favoriteSeries,
    favoriteChannels,
    recentlyWatched,
};

inline constexpr int kHomeSectionCount = 13;

// Every section in declaration order.
QList<HomeSection> allHomeSections();
// The order a user who never chose one sees.
QList<HomeSection> defaultHomeSectionOrder();

QString homeSectionName(HomeSection section);
// "HomeSection." + the name.
QString homeSectionText(HomeSection section);
// Exact, case-sensitive match of a stored name; nothing for any other text.
std::optional<HomeSection> homeSectionFromName(const QString& name);

// The stored order ("home_section_order"): known names in stored order (a name
// stored twice is taken twice), then every default section not yet named.
// Absent or empty text gives the default order.
QList<HomeSection> parseHomeSectionOrder(const std::optional<QString>& stored);
// The stored hidden set ("hidden_home_sections"), in stored order, each section once.
QList<HomeSection> parseHiddenHomeSections(const std::optional<QString>& stored);
// Names joined by ",".
QString joinHomeSections(const QList<HomeSection>& sections);

// The list after a drag-and-drop move: `newIndex` counts positions before the
// section is taken out (0 … size). Nothing when either index lies outside.
std::optional<QList<HomeSection>> reorderedHomeSections(QList<HomeSection> sections, int oldIndex,
                                                        int newIndex);

}  // namespace tavix
