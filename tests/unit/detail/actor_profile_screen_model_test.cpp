/*
 * Checks what an actor's page shows and where its cards lead, partly through free helper functions
 * and partly through the model itself. The fixture owns the profile value, a reload counter and
 * the list of pushed addresses, and the model reaches them through lambdas. A test therefore
 * changes the fixture's profile first and calls refresh() next, before it looks at the model
 * again. The installed language is shared by the whole test program, so tests that switch it
 * depend on the fixture to put English back.
 */
#include <gtest/gtest.h>

#include "core/detail/actor_profile_screen_model.h"
#include "l10n/translations.h"

namespace tavix::test {
namespace {

Channel actorPageTitle(const QString& id, const QString& type, std::optional<qint64> tmdbId) {
    Channel::Details d;
    d.tmdbId = tmdbId;
    return Channel(id, QString(), id, QString(), type, QDateTime::fromSecsSinceEpoch(0), d);
}

class ActorProfileScreenModelTest : public ::testing::Test {
protected:
    // Runs even when a test stops early, so a language left over from the loop below cannot leak
    // into the next test.
    void TearDown() override { installTranslations(QStringLiteral("en")); }

    // The lambdas capture the fixture, so the model must not outlive the test body. The first
    // refresh() happens here, while the profile still has its default value, which the model
    // reports as "loading".
    std::unique_ptr<ActorProfileScreenModel> make() {
        ActorProfileScreenInputs inputs;
        inputs.profile = [this] { return profile; };
        inputs.reload = [this] { ++reloads; };
        inputs.push = [this](QString address) { pushed.append(address); };
        auto model = std::make_unique<ActorProfileScreenModel>(std::move(inputs));
        model->refresh();
        return model;
    }

    AsyncValue<ActorProfile> profile;
    int reloads = 0;
    QStringList pushed;
};

TEST_F(ActorProfileScreenModelTest, PortraitIsTakenAtTheHeadersSize) {
    EXPECT_EQ(actorHeaderPortrait("https://img.example/t/p/w185/abc.jpg"),
              "https://img.example/t/p/w780/abc.jpg");
    // Just the first size segment is replaced; a second "w185" further along the path stays as it
    // is.
    EXPECT_EQ(actorHeaderPortrait("https://img.example/w185/w185/a.jpg"),
              "https://img.example/w780/w185/a.jpg");
    EXPECT_EQ(actorHeaderPortrait("https://img.example/original/a.jpg"),
              "https://img.example/original/a.jpg");
}

TEST_F(ActorProfileScreenModelTest, ChipsShowOnlyFactsWithValuesInEveryLanguage) {
    ActorProfile person;
    person.knownFor = QStringLiteral("Acting");
    person.birthday = QStringLiteral("1940-04-25");
    // An empty string and a missing value must both leave their chip out.
    person.placeOfBirth = QString();
    person.deathday = std::nullopt;
    const std::pair<const char*, QStringList> cases[] = {
        {"en", {"Known for Acting", "Born 1940-04-25"}},
        {"es", {"Conocido por Acting", "Nacido el 1940-04-25"}},
        {"fr", {"Connu(e) pour Acting", "Né(e) le 1940-04-25"}},
        {"tr", {"Acting ile tanınıyor", "Doğum: 1940-04-25"}},
    };
    for (const auto& [language, chips] : cases) {
        installTranslations(QString::fromLatin1(language));
        EXPECT_EQ(actorFactChips(person), chips) << language;
    }
    // The loop ended in Turkish, so English has to be installed again for the texts below.
    installTranslations("en");
    person.placeOfBirth = QStringLiteral("New York");
    person.deathday = QStringLiteral("2030-01-01");
    EXPECT_EQ(actorFactChips(person),
              (QStringList{"Known for Acting", "Born 1940-04-25", "in New York", "Died 2030-01-01"}));
    EXPECT_TRUE(actorFactChips(ActorProfile{}).isEmpty());
}

TEST_F(ActorProfileScreenModelTest, RowEndsAndTheLastCardKeepTheRightArrow) {
    QList<int> keeping;
    for (int i = 0; i < 12; ++i) {
        if (filmographyCardKeepsRight(i, 12, 5))
            keeping.append(i);
    }
    // Twelve cards in rows of five give 0-4, 5-9 and 10-11: cards 4 and 9 end full rows, and 11 is
    // the last card of a short one.
    EXPECT_EQ(keeping, (QList<int>{4, 9, 11}));
    EXPECT_TRUE(filmographyCardKeepsRight(0, 1, 5));
    // Index 5 of 5 cards lies just past the end, so it does not count as a last card.
    EXPECT_FALSE(filmographyCardKeepsRight(5, 5, 5));
}

TEST_F(ActorProfileScreenModelTest, StatesGridsAndRoutes) {
    auto model = make();
    EXPECT_EQ(model->status(), "loading");
    profile =
        AsyncValue<ActorProfile>().toError(std::make_exception_ptr(std::runtime_error("x")), "Server error");
    model->refresh();
    EXPECT_EQ(model->status(), "error");
    EXPECT_EQ(model->errorText(), "Server error");
    model->retry();
    EXPECT_EQ(reloads, 1);

    ActorProfile person;
    person.name = QStringLiteral("Al Pacino");
    person.profileUrl = QStringLiteral("https://img.example/w185/p.jpg");
    person.filmography = {actorPageTitle("local-1", "movie", 949), actorPageTitle("tmdb:5", "series", 5),
                          actorPageTitle("live-1", "live", std::nullopt),
                          actorPageTitle("local-2", "movie", 3)};
    profile = AsyncValue<ActorProfile>::data(person);
    model->refresh();
    EXPECT_EQ(model->status(), "data");
    EXPECT_EQ(model->name(), "Al Pacino");
    EXPECT_EQ(model->portraitUrl(), "https://img.example/w780/p.jpg");
    EXPECT_EQ(model->movies().size(), 2);
    EXPECT_EQ(model->series().size(), 1) << "other types are not shown";
    // The index counts within the movies grid, not the filmography: movie 1 is "local-2", the
    // fourth title.
    model->openMovie(1);
    model->openSeries(0);
    // There is one series, so index 4 is out of range and must push nothing; the list below holds
    // two addresses for three calls.
    model->openSeries(4);
    // "local-2" opens by its channel id although it has a TMDB id, while "tmdb:5" opens by type
    // and number.
    EXPECT_EQ(pushed, (QStringList{"/channel/local-2", "/detail/series/5"}));
}

}  // namespace
}  // namespace tavix::test
