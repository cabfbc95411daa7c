/*
 * Checks the subtitle style dialog without any window: what it shows on opening, and what it saves
 * and applies after a choice. A recorder supplies the load, save and apply functions as coroutines
 * and notes the last two in order. Since these finish through the Qt event loop, a test makes its
 * choices, turns the events, and then reads both the dialog and the recorded steps.
 */
#include <gtest/gtest.h>

#include <qcoro/qcorotimer.h>
#include <QCoreApplication>
#include <QElapsedTimer>

#include "core/player/subtitle_customization.h"

namespace tavix::subtitle_customization_test {
namespace {

// Runs several rounds because finishing one coroutine may queue the next step. It does not wait
// for timers, so a slow load needs its own loop.
void turnEvents() {
    for (int i = 0; i < 20; ++i)
        QCoreApplication::processEvents();
}

// Records what the dialog stores and applies, in order.
struct Recorder {
    // Serves as the store itself: load returns it and save overwrites it, so a test can read the
    // final content here.
    std::optional<QString> stored;
    bool failLoad = false;
    bool slowLoad = false;
    bool loadEnded = false;
    QStringList steps;

    // The functions hold a pointer to this recorder, so it must outlive the dialog and must not be
    // moved; the tests declare it first.
    SubtitleCustomization::Dependencies dependencies() {
        return {
            .load = [this]() -> QCoro::Task<std::optional<QString>> {
                // Suspends the load for a moment, which gives a test the chance to make a choice
                // before the stored style arrives.
                if (slowLoad)
                    co_await QCoro::sleepFor(std::chrono::milliseconds(20));
                // Set before the possible throw, so a failed load also counts as ended.
                loadEnded = true;
                if (failLoad)
                    throw std::runtime_error("unreadable");
                co_return stored;
            },
            .save = [this](QString encoded) -> QCoro::Task<void> {
                steps << QStringLiteral("save ") + encoded;
                stored = encoded;
                co_return;
            },
            .apply = [this](SubtitleStyle style) -> QCoro::Task<void> {
                steps << QStringLiteral("apply ") + style.encode();
                co_return;
            },
        };
    }
};

TEST(SubtitleCustomization, OpensOnTheStoredStyleAndMarksTheNearestSizeOnly) {
    struct Case {
        const char* name;
        std::optional<QString> stored;
        bool failLoad;
        QString sizeKey;
        double previewSize;
        QString textColor;
    };
    // The preview is 18 times the scale, held between 10 and 40: 1.3 gives 23.4, 0.5 would give 9
    // and is raised to 10, and 3.0 would give 54 and is cut to 40. A scale with no chip, such as
    // 1.3 or 3.0, shows the 100% key while the preview keeps the real scale. When the load throws,
    // the defaults are used and the stored 2.0 is ignored.
    const QList<Case> cases{
        {"nothing stored", std::nullopt, false, "100%", 18, "white"},
        {"1.3 matches no chip", R"({"scale":1.3,"textColor":"yellow"})", false, "100%", 23.4, "yellow"},
        {"1.5", R"({"scale":1.5})", false, "150%", 27, "white"},
        {"tiny text is kept readable", R"({"scale":0.5})", false, "50%", 10, "white"},
        {"huge text is capped", R"({"scale":3.0})", false, "100%", 40, "white"},
        {"an unreadable store", R"({"scale":2.0})", true, "100%", 18, "white"},
    };
    for (const Case& c : cases) {
        Recorder recorder{.stored = c.stored, .failLoad = c.failLoad};
        SubtitleCustomization dialog(recorder.dependencies());
        dialog.start();
        turnEvents();
        EXPECT_EQ(dialog.sizeKey(), c.sizeKey) << c.name;
        EXPECT_DOUBLE_EQ(dialog.previewFontSize(), c.previewSize) << c.name;
        EXPECT_EQ(dialog.textColor(), c.textColor) << c.name;
        EXPECT_TRUE(recorder.steps.isEmpty()) << "nothing is applied on opening";
    }
}

TEST(SubtitleCustomization, EveryChoiceIsShownSavedThenApplied) {
    Recorder recorder{.stored = QStringLiteral(R"({"scale":1.25,"background":"light"})")};
    SubtitleCustomization dialog(recorder.dependencies());
    dialog.start();
    turnEvents();
    dialog.chooseTextColor("cyan");
    EXPECT_EQ(dialog.textColor(), QStringLiteral("cyan")) << "shown before the save ends";
    turnEvents();
    // The saved text holds all five fields, though only two were stored: the scale and background
    // come from the store, the rest from the choice and the defaults.
    const QString cyan =
        R"({"scale":1.25,"textColor":"cyan","background":"light","edgeType":"shadow","fontFamily":"default"})";
    EXPECT_EQ(recorder.steps, (QStringList{"save " + cyan, "apply " + cyan}));

    recorder.steps.clear();
    dialog.chooseSize("200%");
    dialog.chooseFontFamily("nonsense");
    dialog.chooseEdgeType("outline");
    turnEvents();
    EXPECT_EQ(dialog.sizeKey(), QStringLiteral("200%"));
    EXPECT_EQ(dialog.edgeType(), QStringLiteral("outline"));
    EXPECT_EQ(dialog.fontFamily(), QStringLiteral("default")) << "a value outside the table changes nothing";
    // Two valid choices, each with a save and an apply, make four steps; the unknown font adds
    // none.
    EXPECT_EQ(recorder.steps.size(), 4);

    recorder.steps.clear();
    // A reset is stored as the encoded default style, not as an emptied store.
    dialog.reset();
    turnEvents();
    EXPECT_EQ(dialog.style(), SubtitleStyle());
    EXPECT_EQ(recorder.steps,
              (QStringList{"save " + SubtitleStyle().encode(), "apply " + SubtitleStyle().encode()}));
    EXPECT_EQ(recorder.stored, SubtitleStyle().encode());
}

TEST(SubtitleCustomization, AChoiceBeforeTheLoadEndsWins) {
    Recorder recorder{.stored = QStringLiteral(R"({"textColor":"yellow"})"), .slowLoad = true};
    SubtitleCustomization dialog(recorder.dependencies());
    dialog.start();
    EXPECT_EQ(dialog.textColor(), QStringLiteral("white")) << "the default style shows while loading";
    dialog.chooseBackground("solid");
    QElapsedTimer timer;
    timer.start();
    // Waits in real time, for at most five seconds, so a load that never ends fails the next check
    // instead of hanging the test.
    while (!recorder.loadEnded && timer.elapsed() < 5000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    ASSERT_TRUE(recorder.loadEnded);
    // The flag is set before the load hands over its style, so a few more turns let the dialog
    // receive it.
    turnEvents();
    EXPECT_EQ(dialog.background(), QStringLiteral("solid"));
    // The stored yellow must not show up: the late style is dropped whole, not merged with the
    // chosen background.
    EXPECT_EQ(dialog.textColor(), QStringLiteral("white"));
}

}  // namespace
}  // namespace tavix::subtitle_customization_test
