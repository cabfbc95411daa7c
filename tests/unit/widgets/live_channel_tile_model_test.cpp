// The live channel tile: its programme line, progress and quality pill, its
// keys on the TV and desktop layouts, and its 30 s redraw kept across a new
// channel object of the same programme.

#include <gtest/gtest.h>

#include <QSignalSpy>

#include "core/widgets/live_channel_tile_model.h"
#include "fakes/time/manual_clock.h"
#include "l10n/translations.h"

using namespace std::chrono_literals;

namespace tavix {
namespace live_tile_test {

class TileClockObject : public ClockObject {
public:
    explicit TileClockObject(std::shared_ptr<ManualClock> clock) : ClockObject(clock) {}
};

class LiveTile : public ::testing::Test {
protected:
    void SetUp() override {
        installTranslations(QStringLiteral("en"));
        model.setClock(&clockObject);
        model.setLanguage(QStringLiteral("en"));
    }
    Channel live(qint64 variants, std::optional<QString> quality,
                 std::optional<ChannelEpg> epg = std::nullopt, const QString& id = QStringLiteral("c1")) {
        Channel::Details d;
        d.qualityVariantCount = variants;
        d.quality = std::move(quality);
        d.epg = std::move(epg);
        return Channel(id, QStringLiteral("s1"), QStringLiteral("Sport"), QString(), QStringLiteral("live"),
                       clock->now().addDays(-10), d);
    }
    EpgProgram programme(const QString& id, int startOffsetSeconds, int lengthSeconds) {
        EpgProgram::Fields p;
        p.id = id;
        p.title = QStringLiteral("  Match  ");
        p.startTime = clock->now().addSecs(startOffsetSeconds);
        p.endTime = p.startTime.addSecs(lengthSeconds);
        return EpgProgram(p);
    }

    std::shared_ptr<ManualClock> clock = std::make_shared<ManualClock>();
    TileClockObject clockObject{clock};
    LiveChannelTileModel model;
};

TEST_F(LiveTile, QualityPill) {
    struct Case {
        qint64 variants;
        std::optional<QString> label;
        QString pill;
    };
    const Case cases[] = {{3, QStringLiteral("FHD"), QStringLiteral("3 qualities")},
                          {1, QStringLiteral(" FHD "), QStringLiteral("FHD")},
                          {1, QStringLiteral("   "), QString()},
                          {1, std::nullopt, QString()}};
    for (const Case& c : cases)
        EXPECT_EQ(LiveTileFacts::of(live(c.variants, c.label), clock->now(), "en").qualityPill, c.pill)
            << c.variants;
}

TEST_F(LiveTile, ProgrammeLineProgressAndTimer) {
    // On air for 15 of 60 minutes.
    model.setChannel(live(1, std::nullopt, ChannelEpg(programme("p1", -900, 3600), {})));
    EXPECT_EQ(model.programLine(), "Match");
    EXPECT_DOUBLE_EQ(model.progress(), 0.25);
    EXPECT_EQ(model.tileLabel(), "Sport, Match");
    EXPECT_TRUE(model.clockTimerActive());
    // The 30 s tick moves the bar.
    clock->advance(30s);
    EXPECT_NEAR(model.progress(), 930.0 / 3600.0, 1e-9);

    // Only upcoming programmes: the timer runs, the line falls back, no bar.
    model.setChannel(live(1, std::nullopt, ChannelEpg(std::nullopt, {programme("p2", 600, 600)}), "c2"));
    EXPECT_EQ(model.programLine(), "Live broadcast");
    EXPECT_DOUBLE_EQ(model.progress(), 0.0);
    EXPECT_TRUE(model.clockTimerActive());

    // No guide data: no timer.
    model.setChannel(live(1, std::nullopt, std::nullopt, "c3"));
    EXPECT_EQ(model.programLine(), "Live broadcast");
    EXPECT_FALSE(model.clockTimerActive());
}

TEST_F(LiveTile, SameChannelAndProgrammeKeepsTheRunningTimer) {
    const EpgProgram onAir = programme("p1", -60, 3600);
    model.setChannel(live(1, std::nullopt, ChannelEpg(onAir, {})));
    clock->advance(20s);
    // A new object of the same channel and programme: the next tick comes
    // 10 s later, not 30.
    model.setChannel(live(1, std::nullopt, ChannelEpg(onAir, {})));
    QSignalSpy ticks(&model, &LiveChannelTileModel::tileChanged);
    clock->advance(10s);
    EXPECT_EQ(ticks.count(), 1);
}

TEST_F(LiveTile, KeysPerLayout) {
    model.setChannel(live(1, std::nullopt));
    QSignalSpy taps(&model, &ChannelCardModel::tapped);
    QSignalSpy actions(&model, &ChannelCardModel::quickActionsRequested);

    // Desktop: Select and Enter act on key-down; a right click opens the sheet.
    model.setTvLayout(false);
    EXPECT_TRUE(model.handleTileKey(Qt::Key_Return, 0, true, false));
    EXPECT_TRUE(model.handleTileKey(Qt::Key_Select, 0, true, false));
    EXPECT_EQ(taps.count(), 2);
    EXPECT_TRUE(model.secondaryClick());
    EXPECT_EQ(actions.count(), 1);

    // TV: a release after 300 ms taps; a 550 ms hold opens once and the
    // release does nothing; a right click does nothing.
    model.setTvLayout(true);
    EXPECT_TRUE(model.handleTileKey(Qt::Key_Select, 0, true, false));
    clock->advance(300ms);
    EXPECT_TRUE(model.handleTileKey(Qt::Key_Select, 0, false, false));
    EXPECT_EQ(taps.count(), 3);
    EXPECT_TRUE(model.handleTileKey(Qt::Key_Return, 0, true, false));
    clock->advance(550ms);
    EXPECT_EQ(actions.count(), 2);
    EXPECT_TRUE(model.handleTileKey(Qt::Key_Return, 0, false, false));
    EXPECT_EQ(taps.count(), 3);
    EXPECT_EQ(actions.count(), 2);
    EXPECT_FALSE(model.secondaryClick());

    // The context-menu key on both layouts.
    for (bool tv : {true, false}) {
        model.setTvLayout(tv);
        EXPECT_TRUE(model.handleTileKey(Qt::Key_Menu, 0, true, false));
    }
    EXPECT_EQ(actions.count(), 4);
}

}  // namespace live_tile_test
}  // namespace tavix
