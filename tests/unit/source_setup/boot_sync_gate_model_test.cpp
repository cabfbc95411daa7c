/*
 * Tests which face the boot sync gate shows for each state, and the texts, rows and buttons that
 * belong to it. GateHarness owns the state and gives the model callbacks that read it, so a test
 * sets a state, has the model refreshed and then reads its answers. Cancel and dismiss come back
 * as counters, which show whether the model let a call through. No sync runs here: the states are
 * built by hand.
 */
#include <gtest/gtest.h>
#include <QSignalSpy>
#include <QVariantMap>

#include "core/source_setup/boot_sync_gate_model.h"

namespace tavix {
namespace {

// A gate over a state the test sets, recording the calls it makes.
struct GateHarness {
    explicit GateHarness(QString lang = QStringLiteral("en")) : language(std::move(lang)) {
        BootSyncGateDependencies deps;
        // The callbacks capture this, so a harness must stay where it was built. They return
        // copies of the current values, which lets a test change a field after the model was made.
        deps.state = [this] { return state; };
        deps.cancel = [this] { ++cancels; };
        deps.dismissRecap = [this] { ++dismissals; };
        deps.language = [this] { return language; };
        deps.evaluating = [this] { return evaluating; };
        model = std::make_unique<BootSyncGateModel>(std::move(deps));
    }
    // Writing the field alone tells the model nothing; refresh() makes it look again. The same
    // holds for evaluating, which is why tests change it before calling set().
    void set(BootSyncState next) {
        state = std::move(next);
        model->refresh();
    }

    BootSyncState state = BootSyncIdle{};
    bool evaluating = false;
    QString language;
    int cancels = 0;
    int dismissals = 0;
    // Declared last and so destroyed first, while the fields its callbacks read still exist.
    std::unique_ptr<BootSyncGateModel> model;
};

BootSyncRunning running(bool visible, int index, int count, const QString& name, const QString& phase,
                        bool bounded) {
    BootSyncRunning state;
    state.visible = visible;
    state.currentIndex = index;
    state.sourceCount = count;
    state.currentSourceName = name;
    state.phase = phase;
    // Progress is fixed at 40 of 100, as no check here depends on it.
    state.processed = 40;
    state.totalUnits = 100;
    state.bounded = bounded;
    return state;
}

TEST(BootSyncGateModel, FaceFollowsTheState) {
    GateHarness h;
    QSignalSpy changed(h.model.get(), &BootSyncGateModel::changed);
    EXPECT_EQ(h.model->view(), QStringLiteral("content"));
    // A run that is not visible shows neither its progress nor the app, but a blank face.
    h.set(running(false, 1, 1, QStringLiteral("A"), QStringLiteral("connecting"), false));
    EXPECT_EQ(h.model->view(), QStringLiteral("blank"));
    h.set(running(true, 1, 1, QStringLiteral("A"), QStringLiteral("connecting"), false));
    EXPECT_EQ(h.model->view(), QStringLiteral("progress"));
    h.set(BootSyncRecap{{{"a", "A", BootSyncOutcome::Timeout, std::nullopt}}});
    EXPECT_EQ(h.model->view(), QStringLiteral("recap"));
    h.set(BootSyncDone{});
    EXPECT_EQ(h.model->view(), QStringLiteral("content"));
    // Four calls to set(), four changes of face, one signal for each.
    EXPECT_EQ(changed.count(), 4);
}

// The pages behind the gate are made only on the content face and once the
// run knows whether a gate comes.
TEST(BootSyncGateModel, ContentReadyOnlyOnTheContentFaceAfterTheDecision) {
    GateHarness h;
    // Idle has the content face, as the test above shows, so here the pending decision alone holds
    // contentReady back.
    h.evaluating = true;
    h.set(BootSyncIdle{});
    EXPECT_FALSE(h.model->contentReady()) << "still deciding";
    // Cleared before the next states, so that the blank and recap checks fail because of the face
    // and not because of a pending decision.
    h.evaluating = false;
    h.set(running(false, 1, 1, QStringLiteral("A"), QStringLiteral("connecting"), false));
    EXPECT_FALSE(h.model->contentReady()) << "blank face";
    h.set(BootSyncRecap{{{"a", "A", BootSyncOutcome::Success, std::nullopt}}});
    EXPECT_FALSE(h.model->contentReady()) << "recap face";
    h.set(BootSyncDone{});
    EXPECT_TRUE(h.model->contentReady());
}

TEST(BootSyncGateModel, ProgressPageTexts) {
    GateHarness h;
    // The phase storing_live reads "Storing", the same label that plain "storing" gets in
    // PhaseLabels.
    h.set(running(true, 2, 3, QStringLiteral("Living room"), QStringLiteral("storing_live"), true));
    EXPECT_EQ(h.model->title(), QStringLiteral("Updating your catalogue"));
    EXPECT_EQ(h.model->sourceLabel(), QString::fromUtf8("Source 2/3 · Living room"));
    EXPECT_EQ(h.model->phaseLabel(), QStringLiteral("Storing"));
    EXPECT_EQ(h.model->explanation(), QStringLiteral("Fetching the latest changes from your providers."));
    EXPECT_TRUE(h.model->showCancel());
    EXPECT_EQ(h.model->cancelText(), QStringLiteral("Cancel"));
}

TEST(BootSyncGateModel, PhaseLabels) {
    struct Case {
        const char* phase;
        const char* en;
        const char* es;
    };
    // Several phases share a label, as fetching and downloading do. A phase without a label, such
    // as cleanup, is shown as it came in both languages.
    const Case cases[] = {
        {"connecting", "Connecting", "Conectando"},
        {"fetching", "Downloading", "Descargando"},
        {"downloading", "Downloading", "Descargando"},
        {"parsing", "Parsing", "Analizando"},
        {"storing", "Storing", "Guardando"},
        {"matching", "Matching TMDB", "Identificando TMDB"},
        {"pushing_user_catalog", "Updating recommendations", "Actualizando recomendaciones"},
        {"epg_sync", "Syncing TV guide", "Sincronizando guía TV"},
        {"fetching_epg", "Syncing TV guide", "Sincronizando guía TV"},
        {"cleanup", "cleanup", "cleanup"},
    };
    for (const Case& c : cases) {
        // Pairs each language with its column of the table, so the ten phases make twenty checks,
        // each on a gate built for that language.
        for (const auto& [language, expected] : {std::pair{"en", c.en}, std::pair{"es", c.es}}) {
            GateHarness h(QString::fromLatin1(language));
            h.set(running(true, 1, 1, QStringLiteral("A"), QString::fromLatin1(c.phase), false));
            EXPECT_EQ(h.model->phaseLabel(), QString::fromUtf8(expected)) << c.phase << " " << language;
        }
    }
}

TEST(BootSyncGateModel, SourceWordByLanguage) {
    struct Case {
        const char* language;
        const char* label;
    };
    // Only the word before the numbers is translated; the source name passes through as given.
    // French uses the same word as English.
    const Case cases[] = {
        {"es", "Fuente 3/5 · Salón"},
        {"fr", "Source 3/5 · Salón"},
        {"tr", "Kaynak 3/5 · Salón"},
    };
    for (const Case& c : cases) {
        GateHarness h(QString::fromLatin1(c.language));
        h.set(running(true, 3, 5, QString::fromUtf8("Salón"), QStringLiteral("parsing"), false));
        EXPECT_EQ(h.model->sourceLabel(), QString::fromUtf8(c.label)) << c.language;
    }
}

TEST(BootSyncGateModel, CancelOnlyInABoundedRun) {
    GateHarness h;
    h.set(running(true, 1, 2, QStringLiteral("A"), QStringLiteral("parsing"), false));
    EXPECT_FALSE(h.model->showCancel());
    // Called although the button is hidden: the model itself has to refuse, whatever the page
    // shows.
    h.model->cancel();
    EXPECT_EQ(h.cancels, 0);
    // Only bounded differs from the state before, so it alone decides that cancel now gets
    // through.
    h.set(running(true, 1, 2, QStringLiteral("A"), QStringLiteral("parsing"), true));
    h.model->cancel();
    EXPECT_EQ(h.cancels, 1);
    // Continue belongs to the recap only.
    h.model->dismissRecap();
    EXPECT_EQ(h.dismissals, 0);
}

TEST(BootSyncGateModel, RecapRowsInRunOrder) {
    GateHarness h;
    // The rows cover the ways to a detail text: success, a timeout with a message, an error with
    // an empty message and an error with a real one. The second success at the end shows that rows
    // are not grouped by outcome.
    h.set(BootSyncRecap{{
        {"a", "Alpha", BootSyncOutcome::Success, std::nullopt},
        {"b", "Beta", BootSyncOutcome::Timeout, QStringLiteral("No progress for 45 s")},
        {"c", "Gamma", BootSyncOutcome::Error, QString()},
        {"d", "Delta", BootSyncOutcome::Error, QStringLiteral("Connection reset by peer")},
        {"e", "Epsilon", BootSyncOutcome::Success, std::nullopt},
    }});
    const QVariantList rows = h.model->rows();
    // Stops the test on a wrong size, because the reads below index up to 4.
    ASSERT_EQ(rows.size(), 5);
    auto row = [&](int i) { return rows.at(i).toMap(); };
    EXPECT_EQ(row(0).value("name").toString(), QStringLiteral("Alpha"));
    EXPECT_EQ(row(0).value("detail").toString(), QStringLiteral("Up to date"));
    // A timeout never shows its message.
    EXPECT_EQ(row(1).value("outcome").toString(), QStringLiteral("timeout"));
    EXPECT_EQ(row(1).value("detail").toString(), QStringLiteral("Timed out"));
    // An empty message counts as none, so the row falls back to the plain status text.
    EXPECT_EQ(row(2).value("detail").toString(), QStringLiteral("Failed"));
    // A message is worded as a sync error, instead of the status.
    EXPECT_EQ(row(3).value("outcome").toString(), QStringLiteral("error"));
    EXPECT_EQ(row(3).value("detail").toString(),
              QStringLiteral("The source is unreachable. Check your connection or try again later."));
    EXPECT_EQ(row(4).value("detail").toString(), QStringLiteral("Up to date"));

    EXPECT_EQ(h.model->recapTitle(), QStringLiteral("Sync finished with errors"));
    EXPECT_EQ(h.model->recapBody(),
              QStringLiteral("You can continue to the app. Failed sources will keep their previous data."));
    EXPECT_EQ(h.model->continueText(), QStringLiteral("Continue"));
    h.model->dismissRecap();
    EXPECT_EQ(h.dismissals, 1);
    // Cancel belongs to a running gate only.
    h.model->cancel();
    EXPECT_EQ(h.cancels, 0);
}

TEST(BootSyncGateModel, RecapInFrenchAndWithoutLocalisation) {
    GateHarness fr(QStringLiteral("fr"));
    fr.set(BootSyncRecap{{{"d", "Delta", BootSyncOutcome::Error, QStringLiteral("Connection reset")}}});
    // The sentence is chosen by the kind of error and then translated, so the English message
    // itself does not appear in the row.
    EXPECT_EQ(fr.model->rows().at(0).toMap().value("detail").toString(),
              QStringLiteral("La source est injoignable. Vérifiez votre connexion ou réessayez plus tard."));
    EXPECT_EQ(fr.model->continueText(), QStringLiteral("Continuer"));

    // The braces matter: with round brackets the line would declare a function named none. With no
    // language the texts are still English, but the body joins its two parts with a dash where the
    // "en" text has a full stop.
    GateHarness none{QString()};
    none.set(BootSyncRecap{{{"a", "A", BootSyncOutcome::Error, std::nullopt}}});
    EXPECT_EQ(
        none.model->recapBody(),
        QString::fromUtf8("You can continue to the app — failed sources will keep their previous data."));
    EXPECT_EQ(none.model->recapTitle(), QStringLiteral("Sync finished with errors"));
    // A missing message gives the same text as the empty one in the test above.
    EXPECT_EQ(none.model->rows().at(0).toMap().value("detail").toString(), QStringLiteral("Failed"));
}

}  // namespace
}  // namespace tavix
