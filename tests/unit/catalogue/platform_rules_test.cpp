/*
 * Checks the rules that turn a list of platforms into what the user sees: folding name variants,
 * reading JSON, building logo addresses, and applying the stored order and hidden ids. These tests
 * call the helpers directly with literal lists. The model tests at the end hand each model
 * closures over AsyncValue variables owned by the test. There a test changes the variable, calls
 * refresh() on the model and then reads its cards or rows.
 */
#include <gtest/gtest.h>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include "core/catalogue/platform_cards_model.h"
#include "core/catalogue/platform_manage_model.h"
#include "core/catalogue/platform_names.h"
#include "core/catalogue/platform_preferences.h"
#include "core/catalogue/platform_provider.h"
#include "models/json_read_error.h"
#include "unit/catalogue/catalogue_test_support.h"

namespace tavix {
namespace {

// Builds a platform from only the fields a test cares about. The defaults also serve as expected
// values: platform(9, "X") is what a JSON object with null images and no count must read as.
PlatformProvider platform(qint64 id, const QString& name, qint64 count = 0, const QString& logo = QString(),
                          std::optional<QString> backdrop = std::nullopt) {
    PlatformProvider p;
    p.id = id;
    p.name = name;
    p.count = count;
    p.logoPath = logo;
    p.backdropUrl = std::move(backdrop);
    return p;
}

// Keeps order and repeats, so comparing the result checks the sequence and not just membership.
QList<qint64> idsOf(const QList<PlatformProvider>& platforms) {
    QList<qint64> ids;
    for (const PlatformProvider& p : platforms)
        ids << p.id;
    return ids;
}

// QJsonDocument gives an empty object for text it cannot parse. A typo in a literal therefore
// shows up as missing keys, and a test that expects a throw would still pass.
QJsonValue parsed(const char* json) {
    return QJsonDocument::fromJson(json).object();
}

// Case and runs of spaces do not matter for a match, but a name that matches no service keeps its
// own casing and only loses the extra spaces. Some rows guard against folding too much: "Apple TV"
// must not become "Apple TV+", and the Paramount channel name stays whole.
TEST(CanonicalProviderName, FoldsVariantsIntoTheirService) {
    const struct {
        const char* name;
        const char* canonical;
    } cases[] = {
        {" disney   plus ", "Disney+"},
        {"HULU (NO ADS)", "Hulu"},
        {"hulu (no ads)", "Hulu"},
        {"Netflix Standard with Ads", "Netflix"},
        {"Netflix basic with Ads", "Netflix"},
        {"Peacock Premium Plus (No Ads)", "Peacock"},
        {"Paramount Plus Premium Amazon Channel", "Paramount Plus Premium Amazon Channel"},
        {"max", "HBO Max"},
        {"Max Amazon Channel", "HBO Max"},
        {"HBO Max Amazon Channel", "HBO Max"},
        {"starz amazon channels", "Starz"},
        {"Starz Amazon Channel", "Starz"},
        {"Starz Apple TV Channel", "Starz"},
        {"Shudder Roku Premium Channel", "Shudder"},
        {"MGM Amazon Channel", "MGM+"},
        {"Netflix Kids", "Netflix"},
        {"Apple TV Plus", "Apple TV+"},
        {"Apple TV", "Apple TV"},
        {"Amazon Prime Video", "Amazon Prime Video"},
        {"Prime Video", "Amazon Prime Video"},
        {"AMC+ Amazon Channel", "AMC+"},
        {"  unknown   Service  ", "unknown Service"},
        {"Peacock Premium Plus Amazon Channel", "Peacock"},
        {"Tubi TV Free with Ads", "Tubi TV"},
        // A channel suffix is cut once: the rest is not looked at again for
        // another suffix.
        {"Lost Apple TV Amazon Channel", "Lost Apple TV Amazon Channel"},
    };
    // The variant is printed on failure, since every row shares this one assertion.
    for (const auto& c : cases)
        EXPECT_EQ(canonicalProviderName(QString::fromUtf8(c.name)), QString::fromUtf8(c.canonical)) << c.name;
}

TEST(DeduplicateProviders, TheCanonicalMemberGivesIdAndImagesAndCountsAddUp) {
    // The two members of the first service are kept apart by another platform, so grouping has to
    // work over the whole list and not just on neighbours.
    const QList<PlatformProvider> folded = deduplicateProviders({
        platform(8, "Netflix", 40, "/nf.png", "https://b/nf.jpg"),
        platform(337, "Disney Plus", 22, "/d.png"),
        platform(175, "netflix kids", 5, "/kids.png", "https://b/kids.jpg"),
    });
    ASSERT_EQ(folded.size(), 2);
    // The count is 40 + 5 = 45. Both members have images, and those of id 8 win because its own
    // name is already the canonical one.
    EXPECT_EQ(folded.at(0), platform(8, "Netflix", 45, "/nf.png", "https://b/nf.jpg"));
    EXPECT_EQ(folded.at(1), platform(337, "Disney+", 22, "/d.png"))
        << "a lone member takes the canonical name";
}

TEST(DeduplicateProviders, WithoutACanonicalMemberTheHigherCountGivesTheId) {
    // Neither name equals the canonical "HBO Max", so the count decides: 18 beats 4, although that
    // member comes second. Its id and images are kept and the counts add up to 22.
    const QList<PlatformProvider> folded = deduplicateProviders({
        platform(1825, "HBO Max Amazon Channel", 4, "/amazon.png"),
        platform(1899, "Max", 18, "/max.png", "https://b/max.jpg"),
    });
    ASSERT_EQ(folded.size(), 1);
    EXPECT_EQ(folded.at(0), platform(1899, "HBO Max", 22, "/max.png", "https://b/max.jpg"));
    // Renaming does not depend on having something to merge with; id and count pass through
    // unchanged.
    const QList<PlatformProvider> lone = deduplicateProviders({platform(1899, "max", 7)});
    EXPECT_EQ(lone, (QList<PlatformProvider>{platform(1899, "HBO Max", 7)}));
    EXPECT_TRUE(deduplicateProviders({}).isEmpty());
}

TEST(PlatformProviderJson, DefaultsAndRequiredKeys) {
    const PlatformProvider full = PlatformProvider::fromJson(
        parsed(R"({"id": 8, "name": "Netflix", "logo_path": "/nf.png", "backdrop_url": "https://b/1.jpg",
                   "count": 40})"));
    EXPECT_EQ(full, platform(8, "Netflix", 40, "/nf.png", "https://b/1.jpg"));
    // Null images read as absent and a missing count reads as 0. Only id and name are required.
    const PlatformProvider bare = PlatformProvider::fromJson(
        parsed(R"({"id": 9, "name": "X", "logo_path": null, "backdrop_url": null})"));
    EXPECT_EQ(bare, platform(9, "X"));

    // Nothing is coerced: an id given as the text "8" or as the fraction 8.5 fails just like a
    // missing one, and a null name fails like a number.
    for (const char* broken :
         {R"({"id": "8", "name": "Netflix"})", R"({"id": 8.5, "name": "Netflix"})", R"({"name": "Netflix"})",
          R"({"id": 8, "name": 3})", R"({"id": 8, "name": null})"}) {
        EXPECT_THROW(PlatformProvider::fromJson(parsed(broken)), JsonReadError) << broken;
    }
}

TEST(PlatformProviderJson, OneMalformedElementFailsTheWholeList) {
    // The same first element is used in both replies, so the throw below can only come from the
    // second element, whose id is text.
    const QJsonObject good{{"providers", QJsonArray{parsed(R"({"id": 1, "name": "A"})")}}};
    EXPECT_EQ(platformProvidersFromReply(good).size(), 1);
    const QJsonObject bad{{"providers", QJsonArray{parsed(R"({"id": 1, "name": "A"})"),
                                                   parsed(R"({"id": "2", "name": "B"})")}}};
    EXPECT_THROW(platformProvidersFromReply(bad), JsonReadError);
    // A reply without the key is an error and not an empty list, so a caller can tell the two
    // apart.
    EXPECT_THROW(platformProvidersFromReply(QJsonObject{}), JsonReadError) << "no list";
}

TEST(PlatformProviderLogo, ALogoPathOnlyExtendsTheConfiguredAddress) {
    const QString base = QStringLiteral("https://image.example");
    // A usable path starts with a single slash and is appended after the base and "/t/p/w92". A
    // second slash, a missing slash, dot segments, a query or a space gives an empty address, not
    // an exception.
    const struct {
        const char* path;
        const char* url;
    } cases[] = {
        {"/abc.png", "https://image.example/t/p/w92/abc.png"},
        {"", ""},
        {"//evil.example/x.png", ""},
        {"@evil.example/x.png", ""},
        {"/../../admin", ""},
        {"/a.png?x=1", ""},
        {"abc.png", ""},
        {"/a b.png", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(platform(1, "A", 0, QString::fromUtf8(c.path)).logoUrl(base), QString::fromUtf8(c.url))
            << c.path;
    // A slash at the end of the base must not be doubled in the result.
    EXPECT_EQ(platform(1, "A", 0, "/abc.png").logoUrl(QStringLiteral("https://image.example/")),
              QStringLiteral("https://image.example/t/p/w92/abc.png"));
    EXPECT_EQ(platform(1, "A", 0, "/abc.png").logoUrl(QString()), QString()) << "no image service set";
    // The base is checked as well: a valid path does not help when the base is a file address.
    EXPECT_EQ(platform(1, "A", 0, "/abc.png").logoUrl(QStringLiteral("file:///etc")), QString());
}

TEST(PlatformPreferenceIds, StoredTextsParseAndJoin) {
    // Spaces around a number are ignored, blank or non-numeric parts are dropped one by one, and
    // the stored order is kept because it carries meaning.
    EXPECT_EQ(parseIds(QStringLiteral(" 12, ,x,8 ,3")), (QList<qint64>{12, 8, 3}));
    EXPECT_EQ(parseIds(std::nullopt), QList<qint64>());
    EXPECT_EQ(parseIds(QString()), QList<qint64>());
    // Ids are decimal only, so "0x1f" is dropped and not read as 31.
    EXPECT_EQ(parseIds(QStringLiteral("0x1f,7")), (QList<qint64>{7}));
    // Joined without spaces, in list order, which parseIds reads back to the same ids.
    EXPECT_EQ(joinIds({12, 8, 3}), QStringLiteral("12,8,3"));
    EXPECT_EQ(joinIds({}), QString());
}

TEST(PlatformPreferenceOrder, OrderedFirstThenServerOrderHiddenLeftOut) {
    const QList<PlatformProvider> server{platform(1, "A"), platform(3, "B"), platform(5, "C"),
                                         platform(9, "D")};
    // The first list holds the hidden ids and the second the chosen order. Id 9 is in both on
    // purpose, to show that hiding wins over ordering.
    const PlatformPreferences preferences({9}, {3, 9});
    const auto id = [](const PlatformProvider& p) { return p.id; };
    // The order list gives 3 and 9, 9 is dropped as hidden, and the unlisted 1 and 5 follow in
    // server order.
    EXPECT_EQ(idsOf(applyPlatformPreferences(server, preferences, id)), (QList<qint64>{3, 1, 5}));
    // This variant ignores hiding, so 9 keeps its place after 3. The manage rows further down show
    // the same sequence.
    EXPECT_EQ(idsOf(orderedAllPlatforms(server, preferences, id)), (QList<qint64>{3, 9, 1, 5}));
    // Ids the list no longer holds change nothing.
    EXPECT_EQ(idsOf(applyPlatformPreferences(server, PlatformPreferences({42}, {77, 5}), id)),
              (QList<qint64>{5, 1, 3, 9}));
    EXPECT_TRUE(applyPlatformPreferences(QList<PlatformProvider>(), preferences, id).isEmpty());
    // A repeated id: the later item stands for it, once.
    const QList<PlatformProvider> repeated{platform(1, "first"), platform(1, "later")};
    const QList<PlatformProvider> once = applyPlatformPreferences(repeated, PlatformPreferences({}, {1}), id);
    ASSERT_EQ(once.size(), 1);
    EXPECT_EQ(once.first().name, QStringLiteral("later"));
}

TEST(PlatformPreferenceOrder, MovesCountPositionsAsADropDoes) {
    const QList<qint64> ids{1, 2, 3, 4};
    // The target is a gap in the list as it was before the move. Taking out 1 leaves 2, 3, 4, so
    // the gap before old index 3 becomes index 2 and 1 lands between 3 and 4.
    EXPECT_EQ(reorderIds(ids, 0, 3), (QList<qint64>{2, 3, 1, 4})) << "down: inserted before the old index 3";
    EXPECT_EQ(reorderIds(ids, 1, 3), (QList<qint64>{1, 3, 2, 4})) << "one place down passes two below";
    EXPECT_EQ(reorderIds(ids, 3, 0), (QList<qint64>{4, 1, 2, 3}));
    // Moving up needs no correction, because removing the item shifts nothing before the target.
    EXPECT_EQ(reorderIds(ids, 2, 1), (QList<qint64>{1, 3, 2, 4}));
    EXPECT_EQ(reorderIds(ids, 0, 4), (QList<qint64>{2, 3, 4, 1})) << "to the end";
    // Index 4 is allowed as a target, as the case above shows, but not as a source, since no item
    // sits there.
    EXPECT_EQ(reorderIds(ids, 4, 0), ids) << "outside the list: nothing";
    // Repeated ids are dropped when the preferences are built, keeping the first occurrence order.
    EXPECT_EQ(PlatformPreferences({5, 5, 6}, {}).hiddenIds(), (QList<qint64>{5, 6}));
    const PlatformPreferences base({1}, {2});
    EXPECT_EQ(base.copyWith(), base);
    // An argument left out or given as nullopt keeps that list, so each list can be replaced
    // without naming the other.
    EXPECT_EQ(base.copyWith(QList<qint64>{3}), PlatformPreferences({3}, {2}));
    EXPECT_EQ(base.copyWith(std::nullopt, QList<qint64>{4}), PlatformPreferences({1}, {4}));
}

TEST(PlatformCountry, FrenchAsksForFranceElseTheStates) {
    EXPECT_EQ(platformCountryFor(QStringLiteral("fr")), QStringLiteral("FR"));
    // Only the language part decides: the region CA is not used as the country.
    EXPECT_EQ(platformCountryFor(QStringLiteral("fr_CA")), QStringLiteral("FR"));
    EXPECT_EQ(platformCountryFor(QStringLiteral("en")), QStringLiteral("US"));
    EXPECT_EQ(platformCountryFor(QStringLiteral("es")), QStringLiteral("US"));
}

TEST(PlatformCardMap, BackdropsOnlyOverTheWeb) {
    const QString base = QStringLiteral("https://i.example");
    EXPECT_EQ(platformCardMap(platform(1, "A", 0, {}, "https://b/1.jpg"), base).value("backdropUrl"),
              QStringLiteral("https://b/1.jpg"));
    EXPECT_EQ(platformCardMap(platform(1, "A", 0, {}, "http://b/1.jpg"), base).value("backdropUrl"),
              QStringLiteral("http://b/1.jpg"));
    // Local, resource and script addresses, and an empty text, all yield an empty backdrop, while
    // both http and https pass above.
    for (const char* refused :
         {"file:///home/u/x.jpg", "qrc:/x.png", "image://provider/x", "", "javascript:x"})
        EXPECT_EQ(
            platformCardMap(platform(1, "A", 0, {}, QString::fromUtf8(refused)), base).value("backdropUrl"),
            QString())
            << refused;
}

// The strip's model over holders the test sets.
struct CardsWorld {
    // Both holders start as loading, so a test sets only what it needs. The closures made below
    // capture this object, so it must outlive the models it makes.
    AsyncValue<QList<PlatformProvider>> platforms = AsyncValue<QList<PlatformProvider>>::loading();
    AsyncValue<PlatformPreferences> preferences = AsyncValue<PlatformPreferences>::loading();
    // Lets a test prove that the platform list was not even asked for.
    int platformReads = 0;

    // Refreshes once before returning, so a test can read shown() and cards() straight away. Later
    // changes to the holders need another refresh().
    std::unique_ptr<PlatformCardsModel> make(const QString& type) {
        PlatformCardsDependencies deps;
        deps.platforms = [this] {
            ++platformReads;
            return platforms;
        };
        deps.preferences = [this] { return preferences; };
        auto model = std::make_unique<PlatformCardsModel>(std::move(deps), type, QStringLiteral("US"));
        model->refresh();
        return model;
    }
};

QList<qint64> cardIds(const PlatformCardsModel& model) {
    QList<qint64> ids;
    for (const QVariant& card : model.cards())
        ids << card.toMap().value("id").toLongLong();
    return ids;
}

TEST(PlatformCardsModelTest, NothingForLiveWhileLoadingAfterAFailureOrWhenEmpty) {
    CardsWorld world;
    // The list has data here, so only the type "live" can be the reason that nothing is shown.
    world.platforms = AsyncValue<QList<PlatformProvider>>::data({platform(1, "A")});
    auto live = world.make(QStringLiteral("live"));
    EXPECT_FALSE(live->shown());
    EXPECT_EQ(world.platformReads, 0) << "live loads nothing";

    world.platforms = AsyncValue<QList<PlatformProvider>>::loading();
    EXPECT_FALSE(world.make(QStringLiteral("movie"))->shown());
    world.platforms = AsyncValue<QList<PlatformProvider>>::error(
        std::make_exception_ptr(std::runtime_error("x")), QStringLiteral("x"));
    EXPECT_FALSE(world.make(QStringLiteral("movie"))->shown());
    // An empty server list hides the strip. This differs from a filled list whose platforms are
    // all hidden by preference, where the strip stays.
    world.platforms = AsyncValue<QList<PlatformProvider>>::data({});
    EXPECT_FALSE(world.make(QStringLiteral("movie"))->shown());
}

TEST(PlatformCardsModelTest, PreferencesOrderTheCardsAndAHiddenSelectionIsReported) {
    CardsWorld world;
    world.platforms = AsyncValue<QList<PlatformProvider>>::data(
        {platform(1, "A"), platform(3, "B"), platform(5, "C"), platform(9, "D")});
    auto model = world.make(QStringLiteral("series"));
    EXPECT_TRUE(model->shown());
    EXPECT_EQ(cardIds(*model), (QList<qint64>{1, 3, 5, 9})) << "preferences loading: server order";

    // Selected while the preferences are still loading, so 9 still has a card. The selection then
    // survives the refresh that hides it and is reported, not cleared.
    model->setSelectedId(9);
    EXPECT_FALSE(model->selectionHidden());
    world.preferences = AsyncValue<PlatformPreferences>::data(PlatformPreferences({9}, {3, 9}));
    model->refresh();
    EXPECT_EQ(cardIds(*model), (QList<qint64>{3, 1, 5}));
    EXPECT_TRUE(model->selectionHidden());
    // This only computes the next selection and does not store it: the following line still finds
    // 9 selected after the tap on 3.
    EXPECT_EQ(model->selectionAfterTap(3), 3);
    EXPECT_EQ(model->selectionAfterTap(9), -1) << "a tap on the selected card deselects";

    // A failed reload keeps the last value.
    world.preferences = world.preferences.toError(std::make_exception_ptr(std::runtime_error("x")), "x");
    model->refresh();
    EXPECT_EQ(cardIds(*model), (QList<qint64>{3, 1, 5}));

    world.preferences = AsyncValue<PlatformPreferences>::data(PlatformPreferences({1, 3, 5, 9}, {}));
    model->refresh();
    EXPECT_TRUE(model->shown()) << "every platform hidden: the manage card stays";
    EXPECT_TRUE(model->cards().isEmpty());
}

TEST(PlatformManageModelTest, RowsFollowThePreferencesAndMovesPassTheShownList) {
    // The state and the recording lists are declared before the model, so they outlive the
    // closures that refer to them.
    AsyncValue<PlatformPreferences> preferences = AsyncValue<PlatformPreferences>::loading();
    QList<std::tuple<QList<qint64>, int, int>> reorders;
    QList<qint64> toggles;
    PlatformManageDependencies deps;
    deps.preferences = [&] { return preferences; };
    deps.toggle = [&](qint64 id) { toggles << id; };
    deps.reorder = [&](QList<qint64> ids, int from, int to) { reorders.append({ids, from, to}); };
    deps.reset = [] {};
    PlatformManageModel model(std::move(deps),
                              {platform(1, "A", 3), platform(3, "B"), platform(5, "C"), platform(9, "D")});
    model.refresh();
    EXPECT_EQ(model.status(), QStringLiteral("loading"));

    preferences = AsyncValue<PlatformPreferences>::data(PlatformPreferences({9}, {3, 9}));
    model.refresh();
    ASSERT_EQ(model.rows().size(), 4);
    QList<qint64> ids;
    for (const QVariant& row : model.rows())
        ids << row.toMap().value("id").toLongLong();
    // Hidden platforms keep a row here, unlike in the cards, so that they can be switched back on.
    EXPECT_EQ(ids, (QList<qint64>{3, 9, 1, 5}));
    EXPECT_TRUE(model.rows().at(1).toMap().value("hidden").toBool());
    EXPECT_FALSE(model.rows().at(0).toMap().value("upEnabled").toBool());
    EXPECT_TRUE(model.rows().at(0).toMap().value("downEnabled").toBool());
    EXPECT_TRUE(model.rows().at(3).toMap().value("upEnabled").toBool());
    EXPECT_FALSE(model.rows().at(3).toMap().value("downEnabled").toBool());

    model.moveUp(0);
    model.moveDown(3);
    EXPECT_TRUE(reorders.isEmpty()) << "no place above the first or below the last";
    model.moveUp(2);
    // One place down from row 0 is reported as target 2, since reorder counts gaps in the old
    // list: the gap before index 2 lies just behind row 1.
    model.moveDown(0);
    model.move(3, 1);
    // move takes the final row, so a move down adds one and 0 to 2 is reported as 0 to 3. The move
    // up from 3 to 1 passes through unchanged.
    model.move(0, 2);
    using Move = std::tuple<QList<qint64>, int, int>;
    // The whole displayed sequence is passed, including 1 and 5, which the stored order lacks. The
    // callback only records, so each move sees the same list.
    const QList<qint64> shown{3, 9, 1, 5};
    EXPECT_EQ(reorders, (QList<Move>{{shown, 2, 1}, {shown, 0, 2}, {shown, 3, 1}, {shown, 0, 3}}));
    model.toggle(1);
    // toggle takes a row index and passes on the id: row 1 holds platform 9.
    EXPECT_EQ(toggles, (QList<qint64>{9}));

    // Only the preferences are filled in, because nothing below calls the other actions.
    PlatformManageDependencies single;
    single.preferences = [] { return AsyncValue<PlatformPreferences>::data({}); };
    PlatformManageModel one(std::move(single), {platform(1, "A")});
    one.refresh();
    ASSERT_EQ(one.rows().size(), 1);
    // A single row is both first and last, so both directions are off.
    EXPECT_FALSE(one.rows().at(0).toMap().value("upEnabled").toBool());
    EXPECT_FALSE(one.rows().at(0).toMap().value("downEnabled").toBool());
}

}  // namespace
}  // namespace tavix
