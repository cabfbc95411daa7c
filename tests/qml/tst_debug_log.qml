import QtQuick
import QtTest
import Tavix

TestCase {
    id: testCase
    name: "DebugLog"
    when: windowShown
    visible: true
    width: 900
    height: 700

    // Stands in for DebugLogViewModel.
    Component {
        id: modelComponent
        QtObject {
            property ListModel entries: ListModel {}
            property string levelFilter: "All"
            readonly property var levelFilters: ["All", "DBG", "INF", "WRN", "ERR"]
            property int shownCount: entries.count
            property int totalCount: entries.count
            property bool sending: false
            property string status: ""
            property bool statusIsError: status.startsWith("Error")
            property int sends: 0
            property int clears: 0
            function send() { sends += 1 }
            function clear() { clears += 1; entries.clear(); status = "" }
        }
    }

    Component {
        id: pageComponent
        DebugLogScreen { anchors.fill: parent }
    }

    function makePage(rows) {
        const model = createTemporaryObject(modelComponent, testCase)
        for (const row of rows || [])
            model.entries.append(row)
        const page = createTemporaryObject(pageComponent, testCase, { viewModel: model })
        verify(page)
        waitForRendering(page)
        return { page: page, model: model,
                 send: findChild(page, "debugSendButton"),
                 clear: findChild(page, "debugClearButton"),
                 sendingIndicator: findChild(page, "debugSendingIndicator"),
                 status: findChild(page, "debugStatus"),
                 count: findChild(page, "debugLogCount"),
                 empty: findChild(page, "debugLogEmpty"),
                 list: findChild(page, "debugLogList") }
    }

    function test_empty_log() {
        const p = makePage()
        compare(findChild(p.page, "debugLogTitle").text, "Debug Logs")
        verify(p.empty.visible)
        compare(p.empty.text, "No logs yet")
        compare(p.count.text, "0 / 0")
        verify(!p.status.visible)
    }

    function test_rows_show_their_parts() {
        const p = makePage([{ time: "10:04:05", level: "ERR", tag: "os", message: "init failed: <b>x</b>" }])
        verify(!p.empty.visible)
        verify(p.list.visible)
        compare(p.count.text, "1 / 1")
        tryVerify(() => p.list.itemAtIndex(0) !== null)
        const text = p.list.itemAtIndex(0).text
        verify(text.indexOf("10:04:05") >= 0, text)
        verify(text.indexOf("#EF5350") >= 0, "error entries in their colour: " + text)
        verify(text.indexOf("[os]") >= 0, text)
        verify(text.indexOf("&lt;b&gt;x&lt;/b&gt;") >= 0, "messages are shown as text, not markup: " + text)
    }

    function test_send_button_focused_and_replaced_while_sending() {
        const p = makePage()
        tryVerify(() => p.send.activeFocus)
        keyClick(Qt.Key_Return)
        compare(p.model.sends, 1)
        p.model.sending = true
        verify(!p.send.visible)
        verify(p.sendingIndicator.visible)
        p.model.sending = false
        verify(p.send.visible)
    }

    function test_status_line_colour() {
        const p = makePage()
        p.model.status = "Error: 502"
        verify(p.status.visible)
        compare(p.status.color, Theme.scheme.error)
        p.model.status = "Sent 3 entries"
        compare(p.status.color, Theme.scheme.primary)
    }

    function test_clear_button() {
        const p = makePage([{ time: "10:04:05", level: "INF", tag: "app", message: "Tavix starting" }])
        p.model.status = "Error: 500"
        // The header makes room for the status line before anything is clicked.
        waitForRendering(p.page)
        mouseClick(p.clear)
        compare(p.model.clears, 1)
        verify(p.empty.visible)
        verify(!p.status.visible)
    }

    function test_level_menu_sets_the_filter() {
        const p = makePage()
        const button = findChild(p.page, "debugLevelMenuButton")
        mouseClick(button)
        const menu = findChild(p.page, "debugLevelMenu")
        tryVerify(() => menu.opened)
        let item = null
        for (let i = 0; i < menu.count; ++i) {
            if (menu.itemAt(i).objectName === "debugLevel_WRN")
                item = menu.itemAt(i)
        }
        compare(menu.count, 5)
        verify(item)
        mouseClick(item)
        compare(p.model.levelFilter, "WRN")
    }
}
