/*
 * Checks which profile counts as current, given the profile list, the selection, the stored
 * default and its stored traits. resolveCurrentProfile() uses the selection if it holds, else the
 * default, and without either a lone profile that has no PIN; otherwise it throws NoProfileError.
 * A valid default that the list does not contain yields a stand-by profile, which takes its kids
 * settings from the stored traits.
 */
#include <gtest/gtest.h>

#include "core/profiles/current_profile_resolution.h"

namespace tavix {
namespace {

const QString kProfileA = QStringLiteral("0b7e6a2c-1d3f-4e5a-9b8c-7d6e5f4a3b2c");
const QString kProfileB = QStringLiteral("1c8f7b3d-2e4a-4f6b-8c9d-8e7f6a5b4c3d");
// Well formed but in no list, unlike "P-1" and "abc" below, which are passed over as malformed
// ids.
const QString kGone = QStringLiteral("2d9a8c4e-3f5b-4a7c-9dae-9f8a7b6c5d4e");
const QString kUpper = QStringLiteral("3EA09D5F-4A6C-4B8D-AEBF-A09B8C7D6E5F");
// A fixed clock that differs from the creation time set in profile(), so a stand-by profile can be
// recognised by its createdAt.
const QDateTime kNow = QDateTime::fromSecsSinceEpoch(1750000000);

Profile profile(const QString& id, bool hasPin = false, bool isKids = false, std::optional<qint64> age = {}) {
    return Profile(Profile::Fields{.id = id,
                                   .name = QStringLiteral("P-") + id.left(4),
                                   .isKids = isKids,
                                   .kidsAge = age,
                                   .hasPin = hasPin,
                                   .createdAt = QDateTime::fromSecsSinceEpoch(1700000000)});
}

struct Case {
    const char* name;
    QList<Profile> profiles;
    ProfileSelection selection;
    std::optional<QString> storedDefault;
    std::optional<DefaultProfileTraits> traits;
    // The id of the resolved profile, or the error message.
    QString expected;
    // Set where the result is a profile made up from the id instead of one taken from the list.
    bool standBy = false;
};

TEST(CurrentProfile, ResolutionSteps) {
    const Profile a = profile(kProfileA);
    const Profile b = profile(kProfileB);
    const Profile locked = profile(kProfileB, true);
    const Profile upper = profile(kUpper);
    // The flag beside a selected id is true for a choice made on the profile screen and false for
    // one seeded at start. It matters for PIN profiles: with a locked profile, {kProfileB, false}
    // ends in the error and {kProfileB, true} returns it. "No profile available" is the message
    // when there are neither profiles nor ids.
    const std::vector<Case> cases = {
        {"selected profile", {a, b}, {kProfileB, true}, kProfileA, {}, kProfileB},
        {"selection seeded at start", {a, b}, {kProfileA, false}, kProfileA, {}, kProfileA},
        {"selected id in upper case", {a, upper}, {kUpper, true}, {}, {}, kUpper},
        {"selected id compares exactly", {a, upper}, {kUpper.toLower(), true}, kProfileA, {}, kProfileA},
        {"deleted selection falls to the default", {a, b}, {kGone, true}, kProfileB, {}, kProfileB},
        {"malformed selection passed over", {a, b}, {QStringLiteral("P-1"), true}, kProfileA, {}, kProfileA},
        {"only profile without PIN", {a}, {}, {}, {}, kProfileA},
        {"only profile with PIN", {locked}, {}, {}, {}, QStringLiteral("No profile selected")},
        {"nothing at all", {}, {}, {}, {}, QStringLiteral("No profile available")},
        {"malformed default, two profiles",
         {a, b},
         {},
         QStringLiteral("abc"),
         {},
         QStringLiteral("No profile selected")},
        {"default names neither of two", {a, b}, {}, kGone, {}, kGone, true},
        {"no list, valid default", {}, {}, kGone, {}, kGone, true},
        // A PIN-protected profile is entered only through the profile screen.
        {"PIN default seeded at start",
         {a, locked},
         {kProfileB, false},
         kProfileB,
         {},
         QStringLiteral("No profile selected")},
        {"PIN default, nothing selected",
         {a, locked},
         {},
         kProfileB,
         {},
         QStringLiteral("No profile selected")},
        {"PIN profile selected on screen", {a, locked}, {kProfileB, true}, kProfileB, {}, kProfileB},
        {"PIN default without list",
         {},
         {},
         kProfileB,
         DefaultProfileTraits{kProfileB, false, {}, true},
         QStringLiteral("No profile selected")},
        {"PIN default without list, entered",
         {},
         {kProfileB, true},
         kProfileB,
         DefaultProfileTraits{kProfileB, false, {}, true},
         kProfileB,
         true},
        {"traits of another id ignored",
         {},
         {},
         kGone,
         DefaultProfileTraits{kProfileB, true, 7, true},
         kGone,
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CurrentProfileInputs inputs{c.profiles, c.selection, c.storedDefault, c.traits, kNow};
        try {
            const Profile current = resolveCurrentProfile(inputs);
            EXPECT_EQ(current.id(), c.expected);
            // Name and time together identify a stand-by; a listed profile is named P- plus the
            // first four characters of its id.
            EXPECT_EQ(current.name() == QStringLiteral("Profile") && current.createdAt() == kNow, c.standBy);
        } catch (const NoProfileError& error) {
            EXPECT_EQ(error.message(), c.expected);
        }
    }
}

TEST(CurrentProfile, StandByProfileKeepsTheStoredKidsSettings) {
    // The list is empty, so the kids flag and the age can come from the traits alone, and those
    // count because their id equals the stored default.
    CurrentProfileInputs inputs{{}, {}, kProfileA, DefaultProfileTraits{kProfileA, true, 9, false}, kNow};
    Profile standBy = resolveCurrentProfile(inputs);
    EXPECT_EQ(standBy.id(), kProfileA);
    EXPECT_EQ(standBy.name(), QStringLiteral("Profile"));
    EXPECT_TRUE(standBy.isKids());
    EXPECT_EQ(standBy.kidsAge(), 9);
    EXPECT_FALSE(standBy.avatarUrl());
    EXPECT_EQ(standBy.sortOrder(), 0);

    // Without stored settings it is a plain profile.
    inputs.storedTraits.reset();
    standBy = resolveCurrentProfile(inputs);
    EXPECT_FALSE(standBy.isKids());
    EXPECT_FALSE(standBy.kidsAge());
    EXPECT_FALSE(standBy.hasPin());
}

TEST(DefaultProfileTraits, TextRoundTripAndRejects) {
    // Both a set and an absent age are tried, since each must survive the text form.
    const DefaultProfileTraits traits{kProfileA, true, 12, true};
    EXPECT_EQ(DefaultProfileTraits::fromText(traits.toText()), traits);
    const DefaultProfileTraits noAge{kProfileA, false, std::nullopt, false};
    EXPECT_EQ(DefaultProfileTraits::fromText(noAge.toText()), noAge);
    // A value of the wrong type rejects the whole text: is_kids as "yes" or kids_age as "7" gives
    // no traits at all, not traits with that field left out.
    for (const char* bad : {"", "[]", "{\"id\":1,\"is_kids\":true,\"has_pin\":false}",
                            "{\"id\":\"x\",\"is_kids\":\"yes\",\"has_pin\":false}",
                            "{\"id\":\"x\",\"is_kids\":true,\"kids_age\":\"7\",\"has_pin\":false}"})
        EXPECT_FALSE(DefaultProfileTraits::fromText(QString::fromLatin1(bad))) << bad;
}

}  // namespace
}  // namespace tavix
