import QtQuick
import QtTest
import Tavix

TestCase {
    id: testCase
    name: "Disclaimer"
    when: windowShown
    visible: true
    width: 800
    height: 900

    Component {
        id: modelComponent
        QtObject {
            property int accepts: 0
            function accept() { accepts += 1 }
        }
    }

    Component {
        id: pageComponent
        DisclaimerScreen { anchors.fill: parent }
    }

    function makePage() {
        const model = createTemporaryObject(modelComponent, testCase)
        const page = createTemporaryObject(pageComponent, testCase, { viewModel: model })
        verify(page)
        return { page: page, model: model, button: findChild(page, "disclaimerAcceptButton") }
    }

    function test_texts() {
        const p = makePage()
        compare(findChild(p.page, "disclaimerTitle").text, "Important Notice")
        compare(findChild(p.page, "disclaimerNote").text,
                "By continuing, you acknowledge that you understand and agree to these terms.")
        compare(p.button.text, "I understand and agree")
    }

    function test_the_button_has_the_focus_and_enter_presses_it_each_time() {
        const p = makePage()
        tryVerify(() => p.button.activeFocus, 1000, "the accept button starts focused")
        keyClick(Qt.Key_Return)
        compare(p.model.accepts, 1)
        verify(p.button.enabled, "the button stays enabled")
        keyClick(Qt.Key_Return)
        compare(p.model.accepts, 2)
    }

    function test_click_accepts() {
        const p = makePage()
        mouseClick(p.button)
        compare(p.model.accepts, 1)
    }
}
