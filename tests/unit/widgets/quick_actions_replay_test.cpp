// Where a Replay choice of the quick-actions sheet goes: straight to the
// replay programmes for a channel of one copy, through the copy choice for a
// channel of several, nowhere when no copy is picked, the sheet gave nothing
// or the opener left the screen; and the quality change offered only when
// the opener asks for it and the channel has copies to choose from.

#include <gtest/gtest.h>

#include <QStringList>

#include "core/widgets/quick_actions_replay.h"
#include "wait_for.h"

namespace tavix {
namespace {

Channel replayLive(const QString& id, qint64 copies) {
    Channel::Details details;
    details.qualityVariantCount = copies;
    return Channel(id, QStringLiteral("src"), QStringLiteral("Name ") + id, QStringLiteral("http://s/") + id,
                   QStringLiteral("live"), QDateTime::fromSecsSinceEpoch(0), details);
}

QCoro::Task<std::optional<Channel>> readyWith(std::optional<Channel> channel) {
    co_return channel;
}

// One opener: what the sheet answers, what the copy choice answers, and
// whether the opener is still on screen after each wait.
struct Opener {
    bool sheetChoosesReplay = true;
    // Empty: the picker was dismissed.
    QString pickedCopy = QStringLiteral("hd");
    bool shownAfterSheet = true;
    bool shownAfterCopy = true;

    bool sheetClosed = false;
    bool copyResolved = false;
    QStringList resolutions;
    QStringList catchups;
    std::function<void()> offeredQualityChange;

    QuickActionsReplaySteps steps() {
        QuickActionsReplaySteps steps;
        steps.showSheet = [this](Channel channel, std::function<void()> onChangeQuality) {
            offeredQualityChange = std::move(onChangeQuality);
            sheetClosed = true;
            return readyWith(sheetChoosesReplay ? std::optional<Channel>(channel) : std::nullopt);
        };
        steps.resolveQuality = [this](std::optional<QString> category, Channel channel, bool force) {
            resolutions << channel.id() + "|" + category.value_or("-") + "|" + (force ? "forced" : "saved");
            copyResolved = true;
            return readyWith(pickedCopy.isEmpty() ? std::nullopt
                                                  : std::optional<Channel>(replayLive(pickedCopy, 1)));
        };
        steps.showCatchup = [this](Channel channel) { catchups << channel.id(); };
        steps.openerShown = [this] { return copyResolved ? shownAfterCopy : shownAfterSheet; };
        return steps;
    }
};

TEST(QuickActionsReplay, AReplayChoiceReachesTheReplayProgrammesOfTheRightChannel) {
    struct Case {
        const char* what;
        qint64 copies;
        Opener opener;
        QStringList resolutions;
        QStringList catchups;
    };
    const auto with = [](auto change) {
        Opener opener;
        change(opener);
        return opener;
    };
    const QList<Case> cases{
        {"one copy: the channel itself", 1, Opener{}, {}, {"ch"}},
        {"two copies: the saved or picked copy first", 2, Opener{}, {"ch|cat|saved"}, {"hd"}},
        {"two copies, no copy picked: nothing",
         2,
         with([](Opener& o) { o.pickedCopy.clear(); }),
         {"ch|cat|saved"},
         {}},
        {"the sheet closed without Replay: nothing",
         2,
         with([](Opener& o) { o.sheetChoosesReplay = false; }),
         {},
         {}},
        {"the opener left while the sheet was open: nothing",
         1,
         with([](Opener& o) { o.shownAfterSheet = false; }),
         {},
         {}},
        {"the opener left during the copy choice: nothing",
         2,
         with([](Opener& o) { o.shownAfterCopy = false; }),
         {"ch|cat|saved"},
         {}},
    };
    for (Case c : cases) {
        test::waitFor(openQuickActionsForReplay(c.opener.steps(), replayLive(QStringLiteral("ch"), c.copies),
                                                QStringLiteral("cat"), true));
        EXPECT_TRUE(c.opener.sheetClosed) << c.what;
        EXPECT_EQ(c.opener.resolutions, c.resolutions) << c.what;
        EXPECT_EQ(c.opener.catchups, c.catchups) << c.what;
    }
}

TEST(QuickActionsReplay, QualityChangeIsOfferedOnlyWhenAskedForAndForcesThePicker) {
    struct Case {
        const char* what;
        qint64 copies;
        bool asked;
        bool offered;
    };
    const QList<Case> cases{
        {"asked, two copies", 2, true, true},
        {"not asked, two copies", 2, false, false},
        {"asked, one copy", 1, true, false},
    };
    for (const Case& c : cases) {
        Opener opener;
        opener.sheetChoosesReplay = false;
        test::waitFor(openQuickActionsForReplay(opener.steps(), replayLive(QStringLiteral("ch"), c.copies),
                                                std::nullopt, c.asked));
        EXPECT_EQ(static_cast<bool>(opener.offeredQualityChange), c.offered) << c.what;
    }

    // The change picks among the copies of the opener's category, picker shown
    // whatever was remembered; it shows no replay programmes.
    Opener opener;
    opener.sheetChoosesReplay = false;
    test::waitFor(openQuickActionsForReplay(opener.steps(), replayLive(QStringLiteral("ch"), 3),
                                            QStringLiteral("news"), true));
    ASSERT_TRUE(opener.offeredQualityChange);
    opener.offeredQualityChange();
    EXPECT_EQ(opener.resolutions, (QStringList{"ch|news|forced"}));
    EXPECT_TRUE(opener.catchups.isEmpty());
}

}  // namespace
}  // namespace tavix
