import QtQuick
import QtTest
import Tavix

TestCase {
    id: testCase
    name: "HomeScreen"
    when: windowShown
    visible: true
    width: 1280
    height: 800

    // Stands in for the gate's view model: the view it chose and its actions.
    Component {
        id: gateComponent
        QtObject {
            property string view: "loading"
            property var error: ErrorStates.describe("network")
            property int countdownSeconds: -1
            property int retries: 0
            property int logouts: 0
            function retry() { retries++ }
            function logout() { logouts++ }
        }
    }
    Component { id: screenComponent; HomeScreen { width: 1280; height: 800 } }

    function makeScreen(view) {
        const gate = createTemporaryObject(gateComponent, testCase, { view: view })
        const screen = createTemporaryObject(screenComponent, testCase, { viewModel: gate })
        return screen
    }

    function test_loading_views() {
        const screen = makeScreen("loading")
        const loading = findChild(screen, "homeLoading")
        verify(loading !== null)
        compare(findChild(loading, "loadingTitle").text, "Preparing your content...")
        compare(loading.iconName, "movie")
        screen.viewModel.view = "profileRedirect"
        tryVerify(() => findChild(screen, "homeLoading") !== null && findChild(screen, "homeLoading").iconName === "auto_awesome")
    }

    function test_error_view_counts_down_then_retries() {
        const screen = makeScreen("error")
        screen.viewModel.countdownSeconds = 3
        const view = findChild(screen, "homeError")
        verify(view !== null)
        const retry = findChild(view, "errorRetry")
        verify(!retry.enabled, "disabled while the countdown runs")
        compare(retry.text, "Retrying in 3s…")
        screen.viewModel.countdownSeconds = -1
        verify(retry.enabled)
        compare(retry.text, "Retry")
        mouseClick(retry)
        compare(screen.viewModel.retries, 1)
        mouseClick(findChild(view, "errorLogOut"))
        compare(screen.viewModel.logouts, 1)
    }

    function test_the_shell_stays_once_shown() {
        const screen = makeScreen("shell")
        const shell = findChild(screen, "mainShell")
        verify(shell !== null && shell.visible)
        compare(findChild(screen, "homeLoading"), null)
        // A failing reload behind the shell later: the same shell comes back.
        screen.viewModel.view = "error"
        verify(!shell.visible)
        screen.viewModel.view = "shell"
        compare(findChild(screen, "mainShell"), shell)
        verify(shell.visible)
    }

    function test_skeleton_while_an_empty_list_settles() {
        const screen = makeScreen("skeleton")
        verify(findChild(screen, "homeSkeleton") !== null)
    }
}
