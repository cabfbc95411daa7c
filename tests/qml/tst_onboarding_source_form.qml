import QtQuick
import QtTest
import Tavix

TestCase {
    id: testCase
    name: "OnboardingSourceForm"
    when: windowShown
    visible: true
    width: 480
    height: 900

    property var reports: []

    Component {
        id: formComponent
        SourceFormWidget {
            width: 440
            onSourceChanged: data => testCase.reports.push(data)
        }
    }

    // As in the app: arrows no field used move the keys to the nearest
    // stop that way.
    Component {
        id: arrowHostComponent
        Item {
            width: 440
            height: 900
            property alias form: hostedForm
            Keys.onPressed: event => {
                if (event.key === Qt.Key_Up || event.key === Qt.Key_Down)
                    event.accepted = TvFocus.moveFocus(Window.activeFocusItem, event.key)
            }
            SourceFormWidget {
                id: hostedForm
                width: 440
            }
        }
    }

    function init() {
        reports = []
    }

    function typeText(text) {
        for (let i = 0; i < text.length; ++i)
            keyClick(text[i])
    }

    function test_first_frame_reports_nothing_valid() {
        const form = createTemporaryObject(formComponent, testCase)
        tryVerify(() => testCase.reports.length === 1)
        compare(testCase.reports[0], null)
        compare(findChild(form, "sourceNameField").text, "My IPTV")
    }

    function test_enter_walks_the_xtream_fields_and_submits_nothing() {
        const form = createTemporaryObject(formComponent, testCase)
        tryVerify(() => testCase.reports.length === 1)
        const server = findChild(form, "serverUrlField")
        const user = findChild(form, "usernameField")
        const password = findChild(form, "passwordField")
        const guide = findChild(form, "epgUrlField")

        server.forceActiveFocus()
        typeText("http://p")
        keyClick(Qt.Key_Return)
        verify(user.activeFocus)
        typeText("ada")
        keyClick(Qt.Key_Return)
        verify(password.activeFocus)
        typeText("x&y")
        compare(password.displayText, "•••")
        keyClick(Qt.Key_Return)
        verify(guide.activeFocus)
        keyClick(Qt.Key_Return)
        verify(guide.activeFocus)

        const last = testCase.reports[testCase.reports.length - 1]
        verify(last !== null)
        compare(last.url, "http://p/get.php?username=ada&password=x&y&type=m3u_plus")
        compare(last.epg_url, "")
    }

    function test_mode_segments_switch_fields_and_report() {
        const form = createTemporaryObject(formComponent, testCase)
        tryVerify(() => testCase.reports.length === 1)
        verify(findChild(form, "serverUrlField").visible)
        mouseClick(findChild(form, "modeM3u"))
        compare(testCase.reports.length, 2)
        verify(!findChild(form, "serverUrlField").visible)
        const m3u = findChild(form, "m3uUrlField")
        verify(m3u.visible)
        m3u.forceActiveFocus()
        typeText("http://l/tv.m3u")
        const last = testCase.reports[testCase.reports.length - 1]
        compare(last.url, "http://l/tv.m3u")
        verify(!("xtream_host" in last))
        // By key: a second click this soon would count as a double click.
        const xtream = findChild(form, "modeXtream")
        xtream.forceActiveFocus()
        keyClick(Qt.Key_Return)
        compare(testCase.reports[testCase.reports.length - 1], null)
        verify(findChild(form, "serverUrlField").visible)
    }

    function test_arrows_stop_on_the_auto_sync_switch() {
        const host = createTemporaryObject(arrowHostComponent, testCase)
        const form = host.form
        const name = findChild(form, "sourceNameField")
        const sync = findChild(form, "autoSyncSwitch")
        const days = findChild(form, "autoSyncDaysField")
        const server = findChild(form, "serverUrlField")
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
            if (form.form.autoSync !== autoSync)
                form.form.autoSync = autoSync
            from.forceActiveFocus()
            keyClick(key)
            verify(to.activeFocus, (key === Qt.Key_Down ? "Down" : "Up") + " from " + from.objectName
                   + " with automatic sync " + autoSync + " reaches " + to.objectName)
        }
        verify(form.form.autoSync, "arrows never flip the switch")
    }

    function test_auto_sync_switch_shows_seven_days() {
        const form = createTemporaryObject(formComponent, testCase)
        const days = findChild(form, "autoSyncDaysField")
        verify(!days.visible)
        mouseClick(findChild(form, "autoSyncSwitch"))
        verify(days.visible)
        compare(days.text, "7")
    }
}
