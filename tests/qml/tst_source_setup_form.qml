import QtQuick
import QtTest
import Tavix

TestCase {
    id: testCase
    name: "SourceSetupForm"
    when: windowShown
    visible: true
    width: 600
    height: 1000

    // Stands in for SourceSetupFormModel.
    Component {
        id: modelComponent
        QtObject {
            property bool xtreamMode: true
            property string name: "My IPTV"
            property string m3uUrl: ""
            property string host: ""
            property string username: ""
            property string password: ""
            property string epgUrl: ""
            property bool autoSync: false
            property string autoSyncDays: ""
            property bool passwordHidden: true
            property bool submitting: false
            property string errorText: ""
            property string progressText: ""
            property bool awaitingHttpConsent: false
            property string httpQuestion: "Connect over plain HTTP?"
            property int submits: 0
            property var answers: []
            function submit() { submits += 1 }
            function togglePasswordHidden() { passwordHidden = !passwordHidden }
            function answerHttpFallback(useHttp) { answers = answers.concat([useHttp]); awaitingHttpConsent = false }
        }
    }

    Component {
        id: formComponent
        SourceSetupForm { width: 440 }
    }

    // As in the app: arrows no field used move the keys to the nearest
    // stop that way.
    Component {
        id: arrowHostComponent
        Item {
            width: 440
            height: 1000
            property alias form: hostedForm
            Keys.onPressed: event => {
                if (event.key === Qt.Key_Up || event.key === Qt.Key_Down)
                    event.accepted = TvFocus.moveFocus(Window.activeFocusItem, event.key)
            }
            SourceSetupForm {
                id: hostedForm
                width: 440
            }
        }
    }

    function test_arrows_stop_on_the_auto_sync_switch() {
        const model = createTemporaryObject(modelComponent, testCase)
        const host = createTemporaryObject(arrowHostComponent, testCase)
        host.form.viewModel = model
        const form = host.form
        const name = findChild(form, "sourceNameField")
        const sync = findChild(form, "autoSyncSwitch")
        const days = findChild(form, "autoSyncDaysField")
        const server = findChild(form, "serverField")
        const walk = [
            // [autoSync, key, from, to]
            [false, Qt.Key_Down, name, sync],
            [false, Qt.Key_Down, sync, server],
            [false, Qt.Key_Up, server, sync],
            [false, Qt.Key_Up, sync, name],
            [true, Qt.Key_Down, sync, days],
            [true, Qt.Key_Up, days, sync],
            [true, Qt.Key_Up, server, days],
        ]
        for (const [autoSync, key, from, to] of walk) {
            model.autoSync = autoSync
            from.forceActiveFocus()
            keyClick(key)
            verify(to.activeFocus, (key === Qt.Key_Down ? "Down" : "Up") + " from " + from.objectName
                   + " with automatic sync " + autoSync + " reaches " + to.objectName)
        }
        verify(model.autoSync, "arrows never flip the switch")
    }

    function makeForm() {
        const model = createTemporaryObject(modelComponent, testCase)
        const form = createTemporaryObject(formComponent, testCase, { viewModel: model })
        verify(form)
        return { form: form, model: model }
    }

    function test_fields_follow_the_mode() {
        const f = makeForm()
        verify(findChild(f.form, "serverField").visible)
        verify(findChild(f.form, "passwordField").visible)
        verify(!findChild(f.form, "m3uField").visible)
        verify(!findChild(f.form, "autoSyncDaysField").visible)
        mouseClick(findChild(f.form, "sourceFormModeM3U"))
        verify(!f.model.xtreamMode)
        verify(findChild(f.form, "m3uField").visible)
        verify(!findChild(f.form, "serverField").visible)
        f.model.autoSync = true
        verify(findChild(f.form, "autoSyncDaysField").visible)
    }

    function test_typing_reaches_the_model_and_done_submits() {
        const f = makeForm()
        const password = findChild(f.form, "passwordField")
        password.forceActiveFocus()
        keyClick(Qt.Key_A)
        keyClick(Qt.Key_B)
        compare(f.model.password, "ab")
        verify(password.obscured)
        keyClick(Qt.Key_Return)
        compare(f.model.submits, 1)
        mouseClick(findChild(f.form, "addAndSyncButton"))
        compare(f.model.submits, 2)
    }

    function test_error_box_and_loading_view() {
        const f = makeForm()
        const error = findChild(f.form, "sourceFormError")
        verify(!error.visible)
        f.model.errorText = "All fields are required"
        verify(error.visible)
        f.model.submitting = true
        f.model.progressText = "Verifying source..."
        verify(findChild(f.form, "sourceFormLoading").visible)
        verify(!findChild(f.form, "sourceFormFields").visible)
    }

    function test_plain_http_needs_an_answer() {
        const f = makeForm()
        const question = findChild(f.form, "httpFallbackQuestion")
        verify(!question.visible)
        f.model.submitting = true
        f.model.awaitingHttpConsent = true
        verify(question.visible)
        mouseClick(findChild(f.form, "httpFallbackDecline"))
        compare(f.model.answers, [false])
        verify(!question.visible)
    }
}
