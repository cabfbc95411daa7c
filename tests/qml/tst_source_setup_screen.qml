import QtQuick
import QtTest
import Tavix

TestCase {
    id: testCase
    name: "SourceSetupScreen"
    when: windowShown
    visible: true
    width: 700
    height: 900

    // Stands in for the "Existing" tab's model.
    Component {
        id: pickerComponent
        QtObject {
            property string status: "ready"
            property string errorText: ""
            property var candidates: [{ id: "a", name: "Living room", xtream: true },
                                      { id: "b", name: "Kitchen", xtream: false }]
            property string emptyText: "All your sources are already linked to this profile"
            property bool linking: false
            property var links: []
            function link(id) { links = links.concat([id]) }
        }
    }

    // Stands in for SourceSetupScreenModel; it has no form until a profile is known.
    Component {
        id: screenModelComponent
        QtObject {
            property string mode: "create"
            property QtObject form: null
            property QtObject picker: null
        }
    }

    Component {
        id: pageComponent
        SourceSetupScreen { anchors.fill: parent }
    }

    function makePage() {
        const model = createTemporaryObject(screenModelComponent, testCase)
        const page = createTemporaryObject(pageComponent, testCase, { viewModel: model })
        verify(page)
        return { page: page, model: model }
    }

    function test_spinner_until_the_form_exists_and_tab_switch() {
        const p = makePage()
        verify(findChild(p.page, "sourceSetupProfileSpinner").visible)
        verify(!findChild(p.page, "existingSourcePicker").visible)
        mouseClick(findChild(p.page, "sourceSetupMode_existing"))
        compare(p.model.mode, "existing")
        verify(!findChild(p.page, "sourceSetupProfileSpinner").visible)
        verify(findChild(p.page, "existingSourcePicker").visible)
    }

    function test_existing_rows_link_and_lock_while_linking() {
        const p = makePage()
        p.model.picker = createTemporaryObject(pickerComponent, testCase)
        p.model.mode = "existing"
        const row = findChild(p.page, "pickerRow1")
        verify(row)
        tryVerify(() => row.visible && row.height > 0 && row.width > 0)
        waitForRendering(p.page)
        mouseClick(row)
        compare(p.model.picker.links, ["b"])
        p.model.picker.linking = true
        verify(!row.enabled)
        p.model.picker.candidates = []
        verify(findChild(p.page, "pickerEmpty").visible)
    }
}
