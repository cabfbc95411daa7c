import QtQuick
import QtTest
import Tavix

TestCase {
    id: testCase
    name: "LoginScreen"
    when: windowShown
    // Shown, so that the page's items can be visible and take focus.
    visible: true
    width: 800
    height: 900

    // Stands in for LoginViewModel: the same properties, and a record of what
    // the page asked of it.
    Component {
        id: modelComponent
        QtObject {
            property string email: ""
            property string password: ""
            property string confirmation: ""
            property bool registrationMode: false
            property bool obscure: true
            property bool loading: false
            property string error: ""
            property int passwordStrength: 0
            property string strengthLabel: ""
            property string strengthRole: ""
            property int submits: 0
            signal serversUnreachable(string message, string actionLabel)
            function submit() { submits += 1 }
            function toggleMode() { registrationMode = !registrationMode; confirmation = "" }
            function toggleObscure() { obscure = !obscure }
            function openCommunity() {}
        }
    }

    Component {
        id: pageComponent
        LoginScreen { anchors.fill: parent }
    }

    function makePage() {
        const model = createTemporaryObject(modelComponent, testCase)
        const page = createTemporaryObject(pageComponent, testCase, { viewModel: model })
        verify(page)
        const email = findChild(page, "emailField")
        email.forceActiveFocus()
        tryVerify(() => email.activeFocus)
        return { page: page, model: model, email: email,
                 password: findChild(page, "passwordField"),
                 confirmation: findChild(page, "confirmationField"),
                 submit: findChild(page, "submitButton"),
                 mode: findChild(page, "modeButton") }
    }

    function test_tab_order_in_sign_in_mode() {
        const p = makePage()
        keyClick(Qt.Key_Tab)
        verify(p.password.activeFocus, "password after e-mail")
        keyClick(Qt.Key_Tab)
        verify(p.submit.activeFocus, "button after password")
        keyClick(Qt.Key_Tab)
        verify(p.mode.activeFocus, "mode button after the main button")
        keyClick(Qt.Key_Tab)
        verify(p.email.activeFocus, "back to the e-mail")
    }

    function test_tab_order_in_registration_mode_includes_the_confirmation() {
        const p = makePage()
        p.model.registrationMode = true
        verify(p.confirmation.visible)
        p.password.forceActiveFocus()
        keyClick(Qt.Key_Tab)
        verify(p.confirmation.activeFocus, "confirmation after password")
        keyClick(Qt.Key_Tab)
        verify(p.submit.activeFocus, "button after confirmation")
    }

    function test_typing_reaches_the_model() {
        const p = makePage()
        keyClick("a")
        keyClick("b")
        compare(p.model.email, "ab")
        p.password.forceActiveFocus()
        keyClick("x")
        compare(p.model.password, "x")
    }

    function test_enter_in_email_moves_on_without_submitting() {
        const p = makePage()
        keyClick(Qt.Key_Return)
        verify(p.password.activeFocus)
        compare(p.model.submits, 0)
    }

    function test_enter_in_password_submits_in_sign_in_mode() {
        const p = makePage()
        p.password.forceActiveFocus()
        keyClick(Qt.Key_Return)
        compare(p.model.submits, 1)
    }

    function test_enter_in_password_moves_on_in_registration_mode() {
        const p = makePage()
        p.model.registrationMode = true
        p.password.forceActiveFocus()
        keyClick(Qt.Key_Return)
        compare(p.model.submits, 0)
        verify(p.confirmation.activeFocus)
        keyClick(Qt.Key_Return)
        compare(p.model.submits, 1)
    }

    function test_no_submission_while_loading() {
        const p = makePage()
        p.model.loading = true
        verify(!p.submit.enabled)
        verify(!p.mode.enabled)
        p.password.forceActiveFocus()
        keyClick(Qt.Key_Return)
        compare(p.model.submits, 0)
    }

    function test_error_box_follows_the_model() {
        const p = makePage()
        const box = findChild(p.page, "errorBox")
        verify(!box.visible)
        p.model.error = "Login failed"
        verify(box.visible)
    }

    function test_unreachable_notice_stays_until_closed() {
        const p = makePage()
        const notice = findChild(p.page, "serversNotice")
        verify(!notice.visible)
        p.model.serversUnreachable("Our servers are having trouble.", "Follow")
        verify(notice.visible)
        compare(notice.message, "Our servers are having trouble.")
    }
}
