/*
 * Pins the rules that turn a window size into layout numbers: size class, card and row measures,
 * grid columns, hero height, image decode widths and the scroll offset of a shifted wheel. The
 * functions take plain values and return their result, so most tests are tables of input and
 * expected output, with cases placed on both sides of a threshold. Nothing is shared between the
 * tests, and no window has to be open.
 */
#include <gtest/gtest.h>

#include "core/layout/responsive.h"

namespace tavix {
namespace {

// One window with the measures expected for it. The table below fills it by position, so the order
// of the fields must match the order of the numbers there.
struct SizeCase {
    QSizeF window;
    Responsive::SizeClass sizeClass;
    double cardWidth;
    double contentRowHeight;
    double continueWatchingRowHeight;
    double continueWatchingCardWidth;
    double padding;
};

class ResponsiveSizeTest : public ::testing::TestWithParam<SizeCase> {};

TEST_P(ResponsiveSizeTest, SizesFollowTheClassTestedTvFirst) {
    const SizeCase& c = GetParam();
    EXPECT_EQ(Responsive::sizeClass(c.window), c.sizeClass);
    // The TV question must agree with the size class for each window in the table.
    EXPECT_EQ(Responsive::isTVLayout(c.window), c.sizeClass == Responsive::SizeClass::Tv);
    EXPECT_DOUBLE_EQ(Responsive::cardWidth(c.window), c.cardWidth);
    EXPECT_DOUBLE_EQ(Responsive::contentRowHeight(c.window), c.contentRowHeight);
    EXPECT_DOUBLE_EQ(Responsive::continueWatchingRowHeight(c.window), c.continueWatchingRowHeight);
    EXPECT_DOUBLE_EQ(Responsive::continueWatchingCardWidth(c.window), c.continueWatchingCardWidth);
    EXPECT_DOUBLE_EQ(Responsive::horizontalPadding(c.window), c.padding);
}

using SC = Responsive::SizeClass;
// TV starts at a width of 1200, so 1199.5 already falls through to the shortest side, where 600
// makes a tablet and 599 a phone. Tablet and phone differ in each measure except the padding of
// 16.
INSTANTIATE_TEST_SUITE_P(Windows, ResponsiveSizeTest,
                         ::testing::Values(SizeCase{{1200, 800}, SC::Tv, 180, 332, 260, 220, 48},
                                           SizeCase{{1199.5, 800}, SC::Tablet, 150, 282, 230, 180, 16},
                                           SizeCase{{600, 600}, SC::Tablet, 150, 282, 230, 180, 16},
                                           SizeCase{{600, 599}, SC::Phone, 130, 252, 200, 150, 16},
                                           // Wide but short windows: TV wins over the shortest side,
                                           // a wide non-TV window with a short side is phone-sized.
                                           SizeCase{{1300, 500}, SC::Tv, 180, 332, 260, 220, 48},
                                           SizeCase{{1100, 550}, SC::Phone, 130, 252, 200, 150, 16},
                                           SizeCase{{400, 800}, SC::Phone, 130, 252, 200, 150, 16}));

TEST(ResponsiveTest, LargeScreenAndTabletAreIndependentTests) {
    // Large screen goes by width and tablet by the shortest side, so 900 x 500 is large but no
    // tablet, and 700 x 700 is the reverse.
    EXPECT_TRUE(Responsive::isLargeScreen({900, 500}));
    EXPECT_FALSE(Responsive::isTablet({900, 500}));
    EXPECT_FALSE(Responsive::isLargeScreen({700, 700}));
    EXPECT_TRUE(Responsive::isTablet({700, 700}));
    // 840 is the first large width whatever the height: 300 high still passes, while 839.9 fails
    // even at 2000 high.
    EXPECT_TRUE(Responsive::isLargeScreen({840, 300}));
    EXPECT_FALSE(Responsive::isLargeScreen({839.9, 2000}));
    // The tablet test alone is true on a big TV window too.
    EXPECT_TRUE(Responsive::isTablet({1920, 1080}));
}

TEST(ResponsiveTest, GridColumnsByWidthWithMaxAsUpperBoundOnly) {
    struct Case {
        double width;
        std::optional<int> max;
        int expected;
    };
    // Columns step up at widths of 600, 900, 1200 and 1600, giving 3, 4, 5, 6 and 8. The maximum
    // can only lower that: 1700 would have 8 and is cut to 5, 700 keeps its 4 under a maximum of
    // 5, and 300 keeps 3 under 10.
    const Case cases[] = {
        {1599, std::nullopt, 6},
        {1600, std::nullopt, 8},
        {1200, std::nullopt, 6},
        {1199, std::nullopt, 5},
        {900, std::nullopt, 5},
        {899, std::nullopt, 4},
        {600, std::nullopt, 4},
        {599, std::nullopt, 3},
        {1700, 5, 5},
        {700, 5, 4},
        {300, 10, 3},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Responsive::gridCrossAxisCount({c.width, 900}, c.max), c.expected)
            << "width " << c.width << " max " << c.max.value_or(-1);
    }
}

TEST(ResponsiveTest, HeroSliderHeightUsesHeightOnTvAndWidthElsewhere) {
    // On TV the height counts: 0.9 x 1080 = 972. Elsewhere it is the width: 1.1 x 400 = 440,
    // whatever the 900 of height.
    EXPECT_DOUBLE_EQ(Responsive::heroSliderHeight({1920, 1080}), 972);
    EXPECT_DOUBLE_EQ(Responsive::heroSliderHeight({400, 900}), 440);
    // One below the TV width the width rule still holds, even though the result of about 1319 is
    // more than the window's 700 of height.
    EXPECT_DOUBLE_EQ(Responsive::heroSliderHeight({1199, 700}), 1.1 * 1199);
}

TEST(ResponsiveTest, ImageDecodeWidthRoundsAndClamps) {
    struct Case {
        double width;
        double ratio;
        int expected;
    };
    // Width times ratio, rounded and kept between 1 and 500: 100.25 x 2 = 200.5 becomes 201, 250.4
    // x 2 = 500.8 stops at 500, and 0 or -10 rises to 1.
    const Case cases[] = {
        {150, 2, 300},    {400, 2, 500}, {0.2, 1, 1},     {0, 2, 1},   {100.5, 1, 101},
        {100.25, 2, 201}, {500, 1, 500}, {250.4, 2, 500}, {-10, 1, 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(imageMemCacheWidth(c.width, c.ratio), c.expected) << c.width << " x " << c.ratio;
}

TEST(ResponsiveTest, BackdropDecodeWidthCoversTheBoxWithinTheCap) {
    struct Case {
        double width;
        double height;
        double ratio;
        int cap;
        int expected;
    };
    // The larger of the width and the height times 16/9 is scaled by the ratio and cut to the cap.
    // For 1000 x 700 that is 700 x 16 / 9 = 1244.4, rounded up to 1245. For 1000 x 350 at ratio 2
    // the width wins over 622.2 and gives 2000, cut to 1920.
    const Case cases[] = {
        {1600, 900, 1, 1920, 1600},   // a 16:9 box: its width
        {1280, 1152, 1, 1920, 1920},  // a tall box: the 16:9 height rule, capped
        {1000, 700, 1, 1920, 1245},   // a tall box: its height times 16:9
        {1000, 350, 2, 1920, 1920},   // dense screen, capped
        {1000, 350, 1, 1280, 1000},   // below the cap off TV
        {1800, 600, 1, 1280, 1280},   // the cap off TV
        {0, 0, 1, 1920, 1},           // not laid out yet
    };
    for (const Case& c : cases)
        EXPECT_EQ(backdropDecodeWidth(c.width, c.height, c.ratio, c.cap), c.expected)
            << c.width << " x " << c.height << " @" << c.ratio;
}

// The arguments are the offset, the row's lower and upper end, then the vertical and horizontal
// delta. 900 + 120 = 1020 stops at 1000, and with deltas of 20 and 35 only the 20 counts. An upper
// end of -50 lies below the lower end, a range for which std::clamp has no defined result, yet the
// answer must be 0.
TEST(ResponsiveTest, ShiftWheelMovesWithinTheRowExtent) {
    // Vertical delta first, else horizontal; never past either end.
    EXPECT_DOUBLE_EQ(shiftWheelScrollOffset(900, 0, 1000, 120, 0), 1000);
    EXPECT_DOUBLE_EQ(shiftWheelScrollOffset(0, 0, 1000, -120, 0), 0);
    EXPECT_DOUBLE_EQ(shiftWheelScrollOffset(100, 0, 1000, 0, 35), 135);
    EXPECT_DOUBLE_EQ(shiftWheelScrollOffset(100, 0, 1000, 20, 35), 120);
    // A row shorter than its viewport has no room to move.
    EXPECT_DOUBLE_EQ(shiftWheelScrollOffset(0, 0, -50, 120, 0), 0);
}

}  // namespace
}  // namespace tavix
