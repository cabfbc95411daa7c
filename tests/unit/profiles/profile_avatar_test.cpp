/*
 * Pins the functions behind profile avatars with fixed inputs and exact results. A stored value
 * that parses as one of three styles plus a seed can become an image address. A value, even a
 * missing one, also maps to a built-in option, either directly or through a text hash, and that
 * option supplies the tile colour. The remaining tests cover the chooser, which opens on the
 * value's style and steps through its seeds by key. The tests share no state.
 */
#include <gtest/gtest.h>

#include "core/profiles/profile_avatar.h"

namespace tavix {
namespace {

using namespace avatar;

TEST(ProfileAvatar, ParsesOnlyTheThreeStylesAndKeepsTheWholeSeed) {
    struct Case {
        const char* value;
        std::optional<DiceBearAvatar> expected;
    };
    // The style ends at the second colon and the rest is the seed, so "lorelei:a:b" keeps "a:b".
    // An empty seed is accepted as long as its colon is there, and the prefix is case-sensitive.
    const Case cases[] = {
        {"dicebear:thumbs:Max", DiceBearAvatar{"thumbs", "Max"}},
        {"dicebear:lorelei:a:b", DiceBearAvatar{"lorelei", "a:b"}},
        {"dicebear:notionists:", DiceBearAvatar{"notionists", ""}},
        {"dicebear:pixel-art:Max", std::nullopt},  // not one of the three styles
        {"dicebear:lorelei", std::nullopt},        // no seed part
        {"dicebear:", std::nullopt},
        {"face_3", std::nullopt},
        {"DiceBear:lorelei:Max", std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(parseDiceBear(QString::fromUtf8(c.value)), c.expected) << c.value;
    }
    // The prefix is enough here: an unknown style still counts as this kind of value, although
    // parseDiceBear refuses it.
    EXPECT_TRUE(isDiceBearAvatar(QStringLiteral("dicebear:unknown:x")));
    EXPECT_FALSE(isDiceBearAvatar(std::nullopt));
    EXPECT_EQ(makeDiceBearId(QStringLiteral("thumbs"), QStringLiteral("Max")),
              QStringLiteral("dicebear:thumbs:Max"));
}

TEST(ProfileAvatar, AddressEncodesTheSeedAndNeedsABaseAndAKnownStyle) {
    const QString base = QStringLiteral("http://127.0.0.1:9/avatars/");
    EXPECT_EQ(diceBearUrl(base, QStringLiteral("thumbs"), QStringLiteral("Max")),
              QStringLiteral("http://127.0.0.1:9/avatars/9.x/thumbs/svg?seed=Max"));
    EXPECT_EQ(diceBearUrl(base, QStringLiteral("lorelei"), QStringLiteral("a:b")),
              QStringLiteral("http://127.0.0.1:9/avatars/9.x/lorelei/svg?seed=a%3Ab"));
    // Nothing of the seed can add a parameter or a path.
    EXPECT_EQ(
        diceBearUrl(base, QStringLiteral("lorelei"), QStringLiteral("x&size=1/../#é")),
        QStringLiteral("http://127.0.0.1:9/avatars/9.x/lorelei/svg?seed=x%26size%3D1%2F..%2F%23%C3%A9"));
    // Without a base or with a style outside the list the result is empty text, so callers must
    // check for that before loading.
    EXPECT_TRUE(diceBearUrl(QString(), QStringLiteral("lorelei"), QStringLiteral("Max")).isEmpty());
    EXPECT_TRUE(diceBearUrl(base, QStringLiteral("../admin"), QStringLiteral("Max")).isEmpty());
}

TEST(ProfileAvatar, HashIsPinnedFnv1aOverUtf16) {
    // With no text there is nothing to mix in, so the result is the FNV-1a offset basis itself.
    EXPECT_EQ(stableTextHash(QString()), 2166136261u);
    EXPECT_EQ(stableTextHash(QStringLiteral("Ada")), 2553128073u);
    EXPECT_EQ(stableTextHash(QStringLiteral("Luna")), 2865939187u);
    EXPECT_EQ(stableTextHash(QStringLiteral("Zoë")), 3834089899u);
}

TEST(ProfileAvatar, OptionForAValue) {
    // A legacy value is its own option.
    EXPECT_EQ(optionForValue(QStringLiteral("face_3"), QStringLiteral("Ada")).icon, QStringLiteral("face_3"));
    EXPECT_EQ(optionForValue(QStringLiteral("face_3"), std::nullopt).rgb, 0x9C27B0u);
    // Anything else takes the option of the name's hash.
    EXPECT_EQ(optionIndexForValue(QStringLiteral("dicebear:thumbs:Max"), QStringLiteral("Ada")), 3);
    // The unknown style does not matter, because the name decides. The expected indexes here equal
    // the pinned hashes modulo ten: 2865939187 for "Luna" gives 7.
    EXPECT_EQ(optionIndexForValue(QStringLiteral("dicebear:pixel-art:Max"), QStringLiteral("Luna")), 7);
    EXPECT_EQ(optionIndexForValue(std::nullopt, QStringLiteral("Zoë")), 9);
    // No name: the value's own hash; neither: the hash of "".
    EXPECT_EQ(optionIndexForValue(QStringLiteral("dicebear:lorelei:Felix"), std::nullopt), 0);
    EXPECT_EQ(optionIndexForValue(std::nullopt, std::nullopt), 1);
}

TEST(ProfileAvatar, TileColours) {
    // Purple mixed 42 % towards white.
    EXPECT_EQ(rgbText(tileRgb(QStringLiteral("face_3"), QStringLiteral("Ada"), false)),
              QStringLiteral("#c682d1"));
    // Only the kids flag differs from the call above, and it overrides the colour of the option.
    EXPECT_EQ(tileRgb(QStringLiteral("face_3"), QStringLiteral("Ada"), true), kKidsTileRgb);
    EXPECT_EQ(rgbText(kKidsTileRgb), QStringLiteral("#e39aab"));
}

TEST(ProfileAvatar, ChooserOpensOnTheValuesStyle) {
    EXPECT_EQ(initialStyleIndex(QStringLiteral("dicebear:thumbs:Max")), 2);
    EXPECT_EQ(initialStyleIndex(QStringLiteral("dicebear:notionists:Mia")), 1);
    // A value without a known style falls back to the first one.
    EXPECT_EQ(initialStyleIndex(QStringLiteral("face_3")), 0);
    EXPECT_EQ(initialStyleIndex(std::nullopt), 0);
    EXPECT_EQ(styles().size(), 3);
    EXPECT_EQ(seeds().size(), 12);
    EXPECT_EQ(styleName(QStringLiteral("thumbs")), QStringLiteral("Thumbs"));
}

TEST(ProfileAvatar, GridKeys) {
    struct Case {
        int index;
        GridKey key;
        // Tells whether the grid keeps the key. It can be true without a target: Right on the last
        // cell is swallowed and the focus stays.
        bool consumed;
        std::optional<int> target;
    };
    // Twelve cells in rows of six: Down from 2 lands on 8. Up from the first row and Down from the
    // last are not consumed, which leaves the key to whatever surrounds the grid.
    const Case cases[] = {
        {0, GridKey::Right, true, 1},
        {11, GridKey::Right, true, std::nullopt},
        {0, GridKey::Left, true, std::nullopt},
        {5, GridKey::Left, true, 4},
        {2, GridKey::Down, true, 8},
        {8, GridKey::Down, false, std::nullopt},
        {8, GridKey::Up, true, 2},
        {2, GridKey::Up, false, std::nullopt},
    };
    for (const Case& c : cases) {
        const GridMove move = gridMove(c.index, c.key);
        EXPECT_EQ(move.consumed, c.consumed) << c.index << " " << int(c.key);
        EXPECT_EQ(move.target, c.target) << c.index << " " << int(c.key);
    }
}

}  // namespace
}  // namespace tavix
