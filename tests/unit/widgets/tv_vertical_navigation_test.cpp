#include <gtest/gtest.h>

#include "core/widgets/tv_row_focus_memory.h"
#include "core/widgets/tv_vertical_navigation.h"

namespace tavix {
namespace {

using TvVerticalNavigation::chooseNeighbour;
using TvVerticalNavigation::rowAlignment;

TEST(TvVerticalNavigation, RowsSettleWithTheirCentreAt35PercentAndTallRowsAtTheTop) {
    struct Case {
        double viewport;
        double row;
        double alignment;
    };
    const Case cases[] = {
        {800, 332, (280.0 - 166.0) / 800.0},  // a poster row
        {800, 560, 0.0},                      // taller than 0.7 x the viewport: top edge at the top
        {800, 561, 0.0},
        {800, 0, 0.35},
        {0, 300, 0.35},  // no viewport box
        {-5, 300, 0.35},
    };
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(rowAlignment(c.viewport, c.row), c.alignment) << c.viewport << " / " << c.row;
}

// Two rows of five 180 x 270 cards, 20 px apart, under a row at y 0..300; the
// lower row's cards sit 10 px lower at every other card, as rows of mixed
// heights do.
QList<QRectF> twoRowsBelow() {
    QList<QRectF> cards;
    for (int i = 0; i < 5; ++i)
        cards.append(QRectF(48 + i * 200, 320 + (i % 2) * 10, 180, 270));
    for (int i = 0; i < 5; ++i)
        cards.append(QRectF(48 + i * 200, 640, 180, 270));
    return cards;
}

TEST(TvVerticalNavigation, DownGoesToTheNearestRowsCardNearestTheFocusedCentre) {
    const QRectF row(0, 0, 1280, 300);
    const QList<QRectF> cards = twoRowsBelow();
    struct Case {
        QRectF focused;
        int expected;
    };
    const Case cases[] = {
        {QRectF(448, 10, 180, 270), 2},   // the third card: the third below, not the first
        {QRectF(1000, 10, 180, 270), 4},  // scrolled far right: the last card
        {QRectF(-300, 10, 180, 270), 0},  // scrolled off to the left: the first card
        {QRectF(540, 10, 180, 270), 2},   // between two cards: the nearer centre
    };
    for (const Case& c : cases)
        EXPECT_EQ(chooseNeighbour(row, c.focused, cards, true), c.expected) << c.focused.x();
}

TEST(TvVerticalNavigation, CandidatesOutsideTheRowsSpanOrOnTheWrongSideDoNotCount) {
    const QRectF row(100, 300, 800, 300);
    const QRectF focused(400, 310, 180, 270);
    const QList<QRectF> others = {
        QRectF(-400, 700, 180, 270),  // wholly to the left
        QRectF(1000, 700, 180, 270),  // wholly to the right
        QRectF(400, 20, 180, 250),    // above, when going down
        QRectF(400, 400, 180, 270),   // overlapping the row itself
    };
    EXPECT_EQ(chooseNeighbour(row, focused, others, true), -1) << "the last row: the key is not handled";
    EXPECT_EQ(chooseNeighbour(row, focused, others, false), 2);
    // Touching edges (a pixel of rounding) still count as below.
    EXPECT_EQ(chooseNeighbour(row, focused, {QRectF(400, 599.5, 180, 100)}, true), 0);
}

TEST(TvVerticalNavigation, GapsWithin50PxCompeteByDistanceAndFartherRowsLose) {
    const QRectF row(0, 0, 1280, 300);
    const QRectF focused(600, 0, 180, 300);
    // A near card far to the side, a card 40 px lower right under the focus,
    // and a card of a row 200 px lower also right under it.
    const QList<QRectF> cards = {QRectF(0, 320, 180, 270), QRectF(600, 360, 180, 270),
                                 QRectF(600, 520, 180, 270)};
    EXPECT_EQ(chooseNeighbour(row, focused, cards, true), 1);
    // Equal distances: the earlier candidate stays.
    EXPECT_EQ(chooseNeighbour(row, focused, {QRectF(500, 320, 180, 270), QRectF(700, 320, 180, 270)}, true),
              0);
}

TEST(TvRowFocusMemory, KeepsTheLast64RowsDroppingTheFirstRemembered) {
    TvRowFocusMemory::clear();
    EXPECT_EQ(TvRowFocusMemory::lastIndex(QStringLiteral("row0")), -1);
    for (int i = 0; i < TvRowFocusMemory::kCapacity; ++i)
        TvRowFocusMemory::remember(QStringLiteral("row%1").arg(i), i);
    TvRowFocusMemory::remember(QStringLiteral("row0"), 7);  // known: keeps its place, takes the index
    EXPECT_EQ(TvRowFocusMemory::lastIndex(QStringLiteral("row0")), 7);
    TvRowFocusMemory::remember(QStringLiteral("row64"), 3);
    EXPECT_EQ(TvRowFocusMemory::lastIndex(QStringLiteral("row0")), -1) << "the first remembered goes";
    EXPECT_EQ(TvRowFocusMemory::lastIndex(QStringLiteral("row1")), 1);
    EXPECT_EQ(TvRowFocusMemory::lastIndex(QStringLiteral("row64")), 3);
    TvRowFocusMemory::clear();
}

}  // namespace
}  // namespace tavix
