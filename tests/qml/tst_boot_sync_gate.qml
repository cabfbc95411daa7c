import QtQuick
import QtTest
import Tavix

TestCase {
    id: testCase
    name: "BootSyncGate"
    when: windowShown
    visible: true
    width: 800
    height: 700

    // Stands in for BootSyncGateModel: the same properties, and a record of
    // what the gate asked of it.
    Component {
        id: modelComponent
        QtObject {
            property string view: "content"
            property string title: "Updating your catalogue"
            property string sourceLabel: "Source 2/3 \u00B7 Living room"
            property string phaseLabel: "Parsing"
            property string explanation: "Fetching the latest changes from your providers."
            property bool showCancel: false
            property string cancelText: "Cancel"
            property string recapTitle: "Sync finished with errors"
            property string recapBody: "You can continue to the app. Failed sources will keep their previous data."
            property string continueText: "Continue"
            property var rows: []
            property int cancels: 0
            property int dismissals: 0
            function cancel() { cancels += 1 }
            function dismissRecap() { dismissals += 1 }
        }
    }

    Component {
        id: gateComponent
        BootSyncGateView {
            anchors.fill: parent
            Rectangle {
                objectName: "routedContent"
                anchors.fill: parent
                color: "teal"
            }
        }
    }

    function makeGate(view) {
        const model = createTemporaryObject(modelComponent, testCase, { view: view })
        const gate = createTemporaryObject(gateComponent, testCase, { viewModel: model })
        verify(gate)
        return { gate: gate, model: model, content: findChild(gate, "bootSyncGateContent") }
    }

    function test_content_shows_when_idle_or_done() {
        const g = makeGate("content")
        verify(g.content.visible)
        compare(findChild(g.gate, "syncBanner"), null)
        compare(findChild(g.gate, "bootSyncRecap"), null)
    }

    function test_blank_page_hides_the_content() {
        const g = makeGate("blank")
        verify(!g.content.visible)
        verify(findChild(g.gate, "bootSyncBlank").visible)
        compare(findChild(g.gate, "syncBanner"), null)
    }

    function test_progress_page_and_cancel() {
        const g = makeGate("progress")
        verify(!g.content.visible)
        const banner = findChild(g.gate, "syncBanner")
        verify(banner)
        compare(findChild(banner, "syncBannerSource").text, "Source 2/3 \u00B7 Living room")
        compare(findChild(banner, "syncBannerPhase").text, "Parsing")
        verify(findChild(banner, "syncBannerBar").indeterminate)
        const cancel = findChild(banner, "syncBannerCancel")
        verify(!cancel.visible)
        g.model.showCancel = true
        verify(cancel.visible)
        mouseClick(cancel)
        compare(g.model.cancels, 1)
    }

    function test_recap_rows_and_continue_focus() {
        const g = makeGate("recap")
        g.model.rows = [
            { name: "Alpha", outcome: "success", detail: "Up to date" },
            { name: "Beta", outcome: "timeout", detail: "Timed out" }
        ]
        const recap = findChild(g.gate, "bootSyncRecap")
        verify(recap)
        const cont = findChild(recap, "recapContinue")
        tryVerify(() => cont.activeFocus)
        verify(findChild(recap, "recapRow0"))
        verify(findChild(recap, "recapRow1"))
        keyClick(Qt.Key_Return)
        compare(g.model.dismissals, 1)
        g.model.view = "content"
        verify(g.content.visible)
        tryVerify(() => findChild(g.gate, "bootSyncRecap") === null)
    }
}
