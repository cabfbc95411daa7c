/*
 * Checks the catch-up sheet from day grouping to the player launch, without any user interface.
 * The first tests call the day and launch helpers directly; the others drive the sheet model
 * through a fixture that supplies its state, retry and navigation callbacks. The model takes in a
 * state when it is built and again on refresh(), so a test that changes the state afterwards must
 * refresh before looking. Local time is Paris where days or hours are shown, which makes local and
 * UTC values differ.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QJsonObject>

#include "catchup_test_support.h"
#include "core/catchup/catchup_days.h"
#include "core/catchup/catchup_launch.h"
#include "core/catchup/catchup_programs_sheet_model.h"
#include "l10n/translations.h"

namespace tavix {
namespace {

using test::ParisTime;

// The result is in UTC when the text ends in Z, as the texts here do; Paris time only appears when
// the code under test converts it.
QDateTime paris(const char* text) {
    return QDateTime::fromString(QString::fromLatin1(text), Qt::ISODate);
}

// The id goes into title, description and address, so a mix-up between programmes shows in any of
// them.
CatchupProgram programme(const QString& id, const QDateTime& start, const QDateTime& end) {
    return CatchupProgram(id, QStringLiteral("Title ") + id, QStringLiteral("About ") + id, start, end,
                          QStringLiteral("http://panel/timeshift/u/p/60/x/") + id + QStringLiteral(".ts"));
}

Channel liveChannel(qint64 archiveDays, std::optional<QString> logo = std::nullopt) {
    QJsonObject json{{"id", "c1"},
                     {"source_id", "s1"},
                     {"name", "Canal Info"},
                     {"type", "live"},
                     {"created_at", "2026-01-01T00:00:00Z"},
                     {"tv_archive", true},
                     {"tv_archive_duration", archiveDays}};
    // Without a logo the key is absent from the JSON rather than null or empty.
    if (logo)
        json.insert("logo_url", *logo);
    return Channel::fromJson(json);
}

TEST(CatchupDaysTest, LabelIsTheLocalWeekdayAndDateWithACapital) {
    ParisTime tz;
    // 23:30 UTC on Sunday 4 January is 00:30 on Monday in Paris.
    const QDateTime start = paris("2026-01-04T23:30:00Z");
    EXPECT_EQ(CatchupDays::label(start, QLocale(QLocale::English)), QStringLiteral("Monday 05/01"));
    // French and Spanish write weekdays in lower case, so the capital has to be added by the label
    // code.
    EXPECT_EQ(CatchupDays::label(start, QLocale(QLocale::French)), QStringLiteral("Lundi 05/01"));
    EXPECT_EQ(CatchupDays::label(start, QLocale(QLocale::Spanish)), QStringLiteral("Lunes 05/01"));
    EXPECT_EQ(CatchupDays::label(start, QLocale(QLocale::Turkish)), QStringLiteral("Pazartesi 05/01"));
}

TEST(CatchupDaysTest, ProgrammesGroupByTheDayTheyStart) {
    ParisTime tz;
    // Newest first, as listed; local (Paris) times in the comments.
    const std::vector<CatchupProgram> list{
        programme("a", paris("2026-01-05T09:00:00Z"), paris("2026-01-05T10:00:00Z")),  // Mon 10:00
        programme("b", paris("2026-01-04T22:30:00Z"), paris("2026-01-04T23:30:00Z")),  // Sun 23:30 to 00:30
        programme("c", paris("2026-01-04T20:00:00Z"), paris("2026-01-04T21:00:00Z")),  // Sun 21:00
        programme("d", paris("2026-01-03T10:00:00Z"), paris("2026-01-03T11:00:00Z")),  // Sat
    };
    const auto days = CatchupDays::group(list, QLocale(QLocale::English));
    ASSERT_EQ(days.size(), 3u);
    EXPECT_EQ(days[0].label, QStringLiteral("Monday 05/01"));
    // A day holds positions in the input list, not programmes. b ends on Monday at 00:30 but
    // starts on Sunday, so position 1 belongs to Sunday with position 2.
    EXPECT_EQ(days[0].programmes, std::vector<int>({0}));
    EXPECT_EQ(days[1].label, QStringLiteral("Sunday 04/01"));
    EXPECT_EQ(days[1].programmes, std::vector<int>({1, 2}));
    EXPECT_EQ(days[2].programmes, std::vector<int>({3}));
}

TEST(CatchupLaunchTest, ExpectedDurationInWholeSeconds) {
    const QDateTime start = paris("2026-01-05T09:00:00Z");
    struct Case {
        const char* label;
        qint64 lengthMs;
        qint64 seconds;
    };
    // Milliseconds are cut off, not rounded: 179900 ms gives 179 and 500 ms gives 0.
    for (const Case c : {Case{"an hour", 3600000, 3600}, Case{"2 min 59.9 s", 179900, 179},
                         Case{"nothing", 0, 0}, Case{"half a second", 500, 0}}) {
        SCOPED_TRACE(c.label);
        const CatchupProgram p("x", "X", std::nullopt, start, start.addMSecs(c.lengthMs), "u");
        EXPECT_EQ(CatchupLaunch::expectedDurationSeconds(p), c.seconds);
    }
    // With no following programme there is nothing to pass on to the player.
    EXPECT_FALSE(CatchupLaunch::nextProgramExtra(nullptr));
}

class SheetModelTest : public ::testing::Test {
protected:
    // The callbacks capture the fixture, so a model must not use them after its test has ended.
    // The state is read through a callback, which lets a test swap it under a living model.
    // English is installed because the expected texts are English.
    void SetUp() override {
        installTranslations(QStringLiteral("en"));
        deps.state = [this] { return state; };
        deps.retry = [this] { ++retries; };
        deps.push = [this](QString address, QVariant extra) { pushes.append({address, extra}); };
        deps.locale = QLocale(QLocale::English);
    }
    std::unique_ptr<CatchupProgramsSheetModel> make(const Channel& channel = liveChannel(3)) {
        return std::make_unique<CatchupProgramsSheetModel>(deps, channel);
    }
    // Only replaces what the state callback returns; a model that already exists needs refresh()
    // to notice.
    void setProgrammes(std::vector<CatchupProgram> list) {
        state = AsyncValue<CatchupProgramsResult>::data(CatchupProgramsResult{std::move(list)});
    }
    // Newest first, the order the model expects. In Paris mon2 runs from 11:00 to 12:00 and mon1
    // from 10:00 to 11:00. sun1 starts and ends at the same moment, to cover a length of zero.
    std::vector<CatchupProgram> twoDays() const {
        return {
            programme("mon2", paris("2026-01-05T10:00:00Z"), paris("2026-01-05T11:00:00Z")),
            programme("mon1", paris("2026-01-05T09:00:00Z"), paris("2026-01-05T10:00:00Z")),
            programme("sun1", paris("2026-01-04T09:00:00Z"), paris("2026-01-04T09:00:00Z")),
        };
    }

    // Declared first, so the time zone is set before the other members exist and restored after
    // they are gone.
    ParisTime tz;
    CatchupSheetDependencies deps;
    AsyncValue<CatchupProgramsResult> state;
    int retries = 0;
    QList<QPair<QString, QVariant>> pushes;
};

TEST_F(SheetModelTest, StatusFollowsTheHolder) {
    auto model = make();
    // A default-constructed state counts as loading.
    EXPECT_EQ(model->status(), QStringLiteral("loading"));
    state = AsyncValue<CatchupProgramsResult>::error(std::make_exception_ptr(std::runtime_error("db")), "db");
    model->refresh();
    EXPECT_EQ(model->status(), QStringLiteral("error"));
    // Retrying only calls the callback; the status changes when a new state is refreshed in.
    model->retry();
    EXPECT_EQ(retries, 1);
    setProgrammes({});
    model->refresh();
    EXPECT_EQ(model->status(), QStringLiteral("empty"));
    setProgrammes(twoDays());
    model->refresh();
    EXPECT_EQ(model->status(), QStringLiteral("ready"));
}

TEST_F(SheetModelTest, HeaderShowsTheStoredArchiveLengthOnlyWhenThereIsOne) {
    EXPECT_EQ(make(liveChannel(0))->replayDaysText(), QString());
    // The header shows the stored 30 days, although the loader looks back 14 days at most.
    EXPECT_EQ(make(liveChannel(30))->replayDaysText(), QStringLiteral("30 days of replay"));
    EXPECT_EQ(make(liveChannel(3))->logoUrl(), QString());
    EXPECT_EQ(make(liveChannel(3, QStringLiteral("http://logo/x.png")))->logoUrl(),
              QStringLiteral("http://logo/x.png"));
    EXPECT_EQ(make()->title(), QStringLiteral("Canal Info"));
}

TEST_F(SheetModelTest, TilesOfTheSelectedDayWithTimesAndAccessibleNames) {
    setProgrammes(twoDays());
    auto model = make();
    EXPECT_EQ(model->days(), (QStringList{"Monday 05/01", "Sunday 04/01"}));
    // No day was chosen, so these are the tiles of the newest day. sun1 is not among them.
    const QVariantList tiles = model->programmes();
    ASSERT_EQ(tiles.size(), 2);
    const QVariantMap first = tiles.first().toMap();
    EXPECT_EQ(first.value("startTime").toString(), QStringLiteral("11:00"));
    EXPECT_EQ(first.value("endTime").toString(), QStringLiteral("12:00"));
    EXPECT_EQ(first.value("accessibleName").toString(), QStringLiteral("Title mon2, 11:00 - 12:00"));
    EXPECT_EQ(first.value("description").toString(), QStringLiteral("About mon2"));
}

TEST_F(SheetModelTest, KeysAndSwipesChangeTheDayWithinItsEnds) {
    setProgrammes(twoDays());
    auto model = make();
    constexpr int kLeft = 0x01000012, kRight = 0x01000014, kDown = 0x01000015;
    // Day 0 is the newest, so left means newer and right means older. The return value tells
    // whether the key was used up: left and right are, even at the ends, while down is left to
    // others.
    EXPECT_TRUE(model->dayKey(kLeft));  // at the newest day: consumed, nothing moves
    EXPECT_EQ(model->selectedDay(), 0);
    EXPECT_TRUE(model->dayKey(kRight));
    EXPECT_EQ(model->selectedDay(), 1);
    EXPECT_TRUE(model->dayKey(kRight));  // at the oldest day: consumed, nothing moves
    EXPECT_EQ(model->selectedDay(), 1);
    EXPECT_FALSE(model->dayKey(kDown));

    model->swipeEnded(299.0);  // too slow
    EXPECT_EQ(model->selectedDay(), 1);
    // The limit of 300 is inclusive in speed, and the sign gives the direction: positive goes to
    // the newer day, negative to the older one. A swipe past the last day changes nothing.
    model->swipeEnded(300.0);  // to the right: the newer day
    EXPECT_EQ(model->selectedDay(), 0);
    model->swipeEnded(-299.0);
    EXPECT_EQ(model->selectedDay(), 0);
    model->swipeEnded(-450.0);
    EXPECT_EQ(model->selectedDay(), 1);
    model->swipeEnded(-450.0);
    EXPECT_EQ(model->selectedDay(), 1);
}

TEST_F(SheetModelTest, SelectedDayFallsBackToTheFirstWhenItsDayIsGone) {
    setProgrammes(twoDays());
    auto model = make();
    model->selectDay(1);
    // Only Monday is left, so index 1 would point past the end of the days.
    setProgrammes({twoDays().front()});
    model->refresh();
    EXPECT_EQ(model->selectedDay(), 0);
    EXPECT_EQ(model->programmes().size(), 1);
}

TEST_F(SheetModelTest, LaunchMapsNameTheProgrammeThatStartsNext) {
    setProgrammes(twoDays());
    auto model = make();
    // The const reference keeps the temporary list alive until the test ends.
    const auto& list = twoDays();
    const QVariantMap newest{{"streamUrl", list[0].streamUrl()},
                             {"title", QStringLiteral("Title mon2")},
                             {"isLive", false},
                             {"expectedDurationSeconds", qint64(3600)}};
    // The list runs from new to old, so the programme that starts next sits one position earlier.
    // mon2 at position 0 has none, and its map lacks the nextEpisode key.
    EXPECT_EQ(model->launchMap(0), newest);
    QVariantMap second{{"streamUrl", list[1].streamUrl()},
                       {"title", QStringLiteral("Title mon1")},
                       {"isLive", false},
                       {"expectedDurationSeconds", qint64(3600)},
                       {"nextEpisode", newest}};
    // mon1 carries the complete map of mon2 as its next programme.
    EXPECT_EQ(model->launchMap(1), second);
    // Monday has two programmes, so position 2 is out of range and gives an empty map.
    EXPECT_EQ(model->launchMap(2), QVariantMap());
    // The only programme of Sunday lasts 0 s and has nothing after it that day.
    model->selectDay(1);
    // mon1 does start later, but on Monday, and the next programme is only looked for within the
    // selected day. The zero length is still passed on.
    const QVariantMap zero{{"streamUrl", list[2].streamUrl()},
                           {"title", QStringLiteral("Title sun1")},
                           {"isLive", false},
                           {"expectedDurationSeconds", qint64(0)}};
    EXPECT_EQ(model->launchMap(0), zero);
}

TEST_F(SheetModelTest, PlayerStartsAfterTheFrameOnlyWhileTheOpenerIsShown) {
    setProgrammes(twoDays());
    for (const bool shown : {true, false}) {
        SCOPED_TRACE(shown);
        pushes.clear();
        // Held by a plain pointer because the model ends its own life; a unique_ptr would delete
        // it a second time. The QPointer turns null once it is gone.
        auto* model = new CatchupProgramsSheetModel(deps, liveChannel(3));
        QPointer<CatchupProgramsSheetModel> guard(model);
        EXPECT_FALSE(model->openProgram(7));
        // Opening only remembers the choice. Nothing is pushed until launchPending() is told
        // whether the opener is still shown.
        ASSERT_TRUE(model->openProgram(1));
        EXPECT_TRUE(pushes.isEmpty());
        model->launchPending(shown);
        if (shown) {
            ASSERT_EQ(pushes.size(), 1);
            EXPECT_EQ(pushes[0].first, QStringLiteral("/player"));
            EXPECT_EQ(pushes[0].second.toMap(), model->launchMap(1));
        } else {
            EXPECT_TRUE(pushes.isEmpty());
        }
        // No event loop runs here, so deferred deletions have to be delivered by hand. Until then
        // the model is alive, which the launchMap() call above relies on. It must go in both
        // cases, pushed or not.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(guard.isNull());
    }
}

}  // namespace
}  // namespace tavix
