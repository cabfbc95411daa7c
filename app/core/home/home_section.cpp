/*
 * Converts home sections to and from the text they are stored as, and works out their order. One
 * table of names serves both directions. Reading is lenient: unknown names are dropped, and the
 * order is completed from the default list, so text stored with a different set of sections still
 * gives a usable feed.
 */
#include "core/home/home_section.h"

#include <QStringList>

namespace tavix {

namespace {

struct HomeSectionNameEntry {
    HomeSection section;
    const char* name;
};

// Rows must stay in the enum's declaration order, because homeSectionName() uses the enum value as
// the index. The names are the stored form, so changing one makes text saved under the old name
// unknown.
constexpr HomeSectionNameEntry kHomeSectionNames[kHomeSectionCount] = {
    {HomeSection::continueWatching, "continueWatching"},
    {HomeSection::myLists, "myLists"},
    {HomeSection::newContent, "newContent"},
    {HomeSection::popularMovies, "popularMovies"},
    {HomeSection::popularSeries, "popularSeries"},
    {HomeSection::recommendations, "recommendations"},
    {HomeSection::comingSoon, "comingSoon"},
    {HomeSection::recentMovies, "recentMovies"},
    {HomeSection::recentSeries, "recentSeries"},
    {HomeSection::favoriteMovies, "favoriteMovies"},
    {HomeSection::favoriteSeries, "favoriteSeries"},
    {HomeSection::favoriteChannels, "favoriteChannels"},
    {HomeSection::recentlyWatched, "recentlyWatched"},
};

}  // namespace

QList<HomeSection> allHomeSections() {
    QList<HomeSection> sections;
    for (const auto& entry : kHomeSectionNames)
        sections.append(entry.section);
    return sections;
}

// Must name each section once: parseHomeSectionOrder() fills gaps from this list, so a section
// left out here would be missing for users who have not stored it.
QList<HomeSection> defaultHomeSectionOrder() {
    return {HomeSection::continueWatching, HomeSection::myLists,         HomeSection::popularMovies,
            HomeSection::favoriteMovies,   HomeSection::popularSeries,   HomeSection::favoriteSeries,
            HomeSection::recommendations,  HomeSection::newContent,      HomeSection::comingSoon,
            HomeSection::favoriteChannels, HomeSection::recentlyWatched, HomeSection::recentMovies,
            HomeSection::recentSeries};
}

QString homeSectionName(HomeSection section) {
    return QString::fromLatin1(kHomeSectionNames[static_cast<int>(section)].name);
}

QString homeSectionText(HomeSection section) {
    return QStringLiteral("HomeSection.") + homeSectionName(section);
}

std::optional<HomeSection> homeSectionFromName(const QString& name) {
    for (const auto& entry : kHomeSectionNames) {
        if (name == QLatin1String(entry.name))
            return entry.section;
    }
    return std::nullopt;
}

QList<HomeSection> parseHomeSectionOrder(const std::optional<QString>& stored) {
    if (!stored || stored->isEmpty())
        return defaultHomeSectionOrder();
    QList<HomeSection> order;
    // Pieces are not trimmed, so " myLists" with a leading space is unknown and dropped, as is the
    // empty piece between two commas.
    for (const QString& piece : stored->split(QLatin1Char(','))) {
        if (const auto section = homeSectionFromName(piece))
            order.append(*section);
    }
    // "comingSoon,myLists" gives those two first, then continueWatching, popularMovies and the
    // rest in default order. Text with no known name ends up as the full default order.
    for (HomeSection section : defaultHomeSectionOrder()) {
        if (!order.contains(section))
            order.append(section);
    }
    return order;
}

QList<HomeSection> parseHiddenHomeSections(const std::optional<QString>& stored) {
    QList<HomeSection> hidden;
    if (!stored || stored->isEmpty())
        return hidden;
    for (const QString& piece : stored->split(QLatin1Char(','))) {
        const auto section = homeSectionFromName(piece);
        if (section && !hidden.contains(*section))
            hidden.append(*section);
    }
    return hidden;
}

// An empty list gives empty text, which reads back as nothing hidden but, for the order, as the
// default.
QString joinHomeSections(const QList<HomeSection>& sections) {
    QStringList names;
    for (HomeSection section : sections)
        names.append(homeSectionName(section));
    return names.join(QLatin1Char(','));
}

std::optional<QList<HomeSection>> reorderedHomeSections(QList<HomeSection> sections, int oldIndex,
                                                        int newIndex) {
    if (oldIndex < 0 || oldIndex >= sections.size() || newIndex < 0 || newIndex > sections.size())
        return std::nullopt;
    const HomeSection moved = sections.takeAt(oldIndex);
    // Taking the section out shifts the later ones down by one, so a move to the right needs one
    // less. In [A, B, C], moving 0 to 2 gives [B, A, C], and moving 0 to 3 puts A at the end. A
    // move to the left needs no correction: 2 to 0 gives [C, A, B].
    sections.insert(oldIndex < newIndex ? newIndex - 1 : newIndex, moved);
    return sections;
}

}  // namespace tavix
