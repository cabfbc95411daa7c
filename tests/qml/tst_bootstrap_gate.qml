import QtQuick
import QtTest
import Tavix

TestCase {
    id: testCase
    name: "BootstrapGate"
    when: windowShown
    visible: true
    width: 900
    height: 700

    // Stands in for BootstrapGateModel and records the buttons' calls.
    Component {
        id: modelComponent
        QtObject {
            property string state: "idle"
            property bool showsContent: state === "idle" || state === "done"
            property string message: state === "errored" ? "Something went wrong during the sync." : ""
            property string phase: state === "inProgress" ? "migrating" : ""
            property int retries: 0
            property int continues: 0
            function retry() { retries += 1 }
            function continueAnyway() { continues += 1 }
        }
    }

    Component {
        id: gateComponent
        BootstrapGateView {
            anchors.fill: parent
            Rectangle {
                objectName: "gateChild"
                anchors.fill: parent
                color: "teal"
            }
        }
    }

    function makeGate(state) {
        const model = createTemporaryObject(modelComponent, testCase, { state: state })
        const gate = createTemporaryObject(gateComponent, testCase, { viewModel: model })
        verify(gate)
        return { gate: gate, model: model,
                 child: findChild(gate, "gateChild"),
                 progress: () => findChild(gate, "bootstrapProgressView"),
                 error: () => findChild(gate, "bootstrapErrorView"),
                 retry: () => findChild(gate, "bootstrapRetryButton"),
                 proceed: () => findChild(gate, "bootstrapContinueButton") }
    }

    // A view that was never made counts as not shown.
    function shown(view) {
        return view !== null && view.visible
    }

    function test_shows_one_view_per_state_data() {
        return [
            { tag: "idle", state: "idle", child: true, progress: false, error: false },
            { tag: "in progress", state: "inProgress", child: false, progress: true, error: false },
            { tag: "done", state: "done", child: true, progress: false, error: false },
            { tag: "errored", state: "errored", child: false, progress: false, error: true },
        ]
    }
    function test_shows_one_view_per_state(data) {
        const g = makeGate(data.state)
        compare(g.child.visible, data.child, "child")
        compare(shown(g.progress()), data.progress, "progress view")
        compare(shown(g.error()), data.error, "error view")
    }

    function test_without_a_model_the_child_shows() {
        const gate = createTemporaryObject(gateComponent, testCase)
        verify(findChild(gate, "gateChild").visible)
        verify(!shown(findChild(gate, "bootstrapProgressView")))
    }

    // The views cost a start that needs neither: they are made when their
    // state first comes, and kept (with their focus) when it comes again.
    function test_views_are_made_when_first_needed_and_kept() {
        const g = makeGate("idle")
        compare(g.progress(), null, "progress view made while idle")
        compare(g.error(), null, "error view made while idle")
        g.model.state = "inProgress"
        const progress = g.progress()
        verify(shown(progress))
        compare(g.error(), null, "error view made while in progress")
        g.model.state = "errored"
        const error = g.error()
        verify(shown(error))
        verify(!progress.visible)
        g.model.state = "done"
        verify(g.child.visible)
        verify(!progress.visible)
        verify(!error.visible)
        g.model.state = "inProgress"
        compare(g.progress(), progress, "the progress view is kept, not made anew")
        verify(progress.visible)
        compare(findChild(g.gate, "bootstrapPhase").text, "migrating")
    }

    function test_progress_view_texts() {
        const g = makeGate("inProgress")
        compare(findChild(g.gate, "bootstrapProgressTitle").text, "Preparing your catalogue")
        compare(findChild(g.gate, "bootstrapPhase").text, "migrating")
        compare(findChild(g.gate, "bootstrapNote").text, "This may take 30-60 seconds. None of your data is lost.")
    }

    function test_error_view_focuses_retry_and_enter_presses_it() {
        const g = makeGate("errored")
        compare(findChild(g.gate, "bootstrapErrorTitle").text, "Sync failed")
        compare(findChild(g.gate, "bootstrapErrorMessage").text, "Something went wrong during the sync.")
        compare(g.retry().text, "Retry")
        compare(g.proceed().text, "Continue anyway")
        tryVerify(() => g.retry().activeFocus, 1000, "Retry has the focus when the view shows")
        keyClick(Qt.Key_Return)
        compare(g.model.retries, 1)
        compare(g.model.continues, 0)
    }

    function test_continue_anyway_by_keys() {
        const g = makeGate("errored")
        tryVerify(() => g.retry().activeFocus)
        keyClick(Qt.Key_Down)
        verify(g.proceed().activeFocus)
        keyClick(Qt.Key_Return)
        compare(g.model.continues, 1)
        compare(g.model.retries, 0)
    }

    function test_a_new_failure_focuses_retry_again() {
        const g = makeGate("idle")
        g.model.state = "errored"
        tryVerify(() => g.retry().activeFocus)
        g.proceed().forceActiveFocus()
        g.model.state = "inProgress"
        verify(!g.error().visible)
        g.model.state = "errored"
        tryVerify(() => g.retry().activeFocus)
    }
}
