import QtQuick
import QtTest
import Tavix

TestCase {
    id: testCase
    name: "States"
    when: windowShown
    // TestCase is invisible by default, and so would be the views under test
    // (no pointer events reach invisible items).
    visible: true
    width: 800
    height: 700

    property int retries: 0

    Component { id: errorComponent; ErrorState { anchors.fill: parent } }
    Component { id: emptyComponent; EmptyState { anchors.fill: parent; iconName: "movie"; title: "T"; subtitle: "S" } }
    Component { id: loadingComponent; LoadingState { anchors.fill: parent; title: "Loading..." } }

    function init() { retries = 0 }

    function test_error_from_backend_kinds_data() {
        return [
            { tag: "client with retry", kind: "client", text: "", icon: "error_outline",
              message: "Something went wrong", retry: false },
            { tag: "network", kind: "network", text: "", icon: "wifi_off",
              message: "No internet connection.", retry: true },
            { tag: "maintenance with backend text", kind: "maintenance", text: "Back at 14:00",
              icon: "build_circle_outlined", message: "Back at 14:00", retry: true },
            { tag: "auth", kind: "auth", text: "", icon: "lock_outline",
              message: "Your session expired. Please log in again.", retry: false },
        ]
    }
    function test_error_from_backend_kinds(data) {
        const view = createTemporaryObject(errorComponent, testCase, {
            apiError: ErrorStates.describe(data.kind, data.text), retryAction: () => testCase.retries++ })
        compare(findChild(view, "errorIcon").name, data.icon)
        compare(findChild(view, "errorMessage").text, data.message)
        const retry = findChild(view, "errorRetry")
        compare(retry.visible, data.retry)
        if (data.retry) {
            compare(retry.text, "Retry")
            mouseClick(retry)
            compare(retries, 1)
        }
    }

    function test_countdown_disables_retry() {
        const view = createTemporaryObject(errorComponent, testCase, {
            apiError: ErrorStates.describe("server"), retryAction: () => testCase.retries++, countdownSeconds: 12 })
        const retry = findChild(view, "errorRetry")
        compare(retry.text, "Retrying in 12s…")
        verify(!retry.enabled)
        mouseClick(retry)
        compare(retries, 0)
        view.retryAction = null
        verify(!retry.visible, "a countdown without a retry action shows nothing")
    }

    function test_plain_error_state_and_log_out() {
        let loggedOut = 0
        const view = createTemporaryObject(errorComponent, testCase, { type: ErrorStates.Custom,
                                                                       logOutAction: () => loggedOut++ })
        compare(findChild(view, "errorMessage").text, "")
        verify(!findChild(view, "errorRetry").visible)
        const logOut = findChild(view, "errorLogOut")
        verify(logOut.visible)
        compare(logOut.text, "Log out")
        mouseClick(logOut)
        compare(loggedOut, 1)
        view.type = ErrorStates.Generic
        compare(findChild(view, "errorMessage").text, "Something went wrong")
        view.message = "Own text"
        compare(findChild(view, "errorMessage").text, "Own text")
    }

    function test_empty_state_button_needs_label_and_action() {
        let ran = 0
        const view = createTemporaryObject(emptyComponent, testCase, { actionLabel: "Add" })
        const button = findChild(view, "emptyAction")
        verify(!button.visible)
        view.action = () => ran++
        verify(button.visible)
        mouseClick(button)
        compare(ran, 1)
        view.actionLabel = ""
        verify(!button.visible)
    }

    function test_loading_state_sizes() {
        const normal = createTemporaryObject(loadingComponent, testCase)
        compare(findChild(normal, "loadingRing").width, 80)
        compare(normal.strokeWidth, 3.5)
        verify(!findChild(normal, "loadingSubtitle").visible)
        const compact = createTemporaryObject(loadingComponent, testCase, { compact: true, subtitle: "query" })
        compare(findChild(compact, "loadingRing").width, 64)
        compare(compact.strokeWidth, 3)
        verify(findChild(compact, "loadingSubtitle").visible)
        verify(findChild(compact, "loadingCard").width <= 420)
    }
}
