import QtQuick
import QtTest
import Tavix

TestCase {
    id: testCase
    name: "ShellBanners"
    when: windowShown
    visible: true
    width: 800
    height: 600

    // Stands in for the snack-bar messenger: the host only reads these and
    // calls triggerAction().
    Component {
        id: serviceComponent
        QtObject {
            property bool showing: false
            property string text: ""
            property string actionLabel: ""
            property int actions: 0
            function triggerAction() { actions++; showing = false }
        }
    }
    Component { id: hostComponent; SnackBarHost { anchors.fill: parent } }
    Component { id: offlineComponent; OfflineBanner { width: 800 } }

    function test_offline_banner_text_and_size() {
        const banner = createTemporaryObject(offlineComponent, testCase)
        const text = findChild(banner, "offlineText")
        compare(text.text, "No internet connection")
        compare(text.font.pixelSize, 13)
        verify(banner.height >= text.height, "strip holds its text")
    }

    function test_snack_bar_follows_the_service() {
        const service = createTemporaryObject(serviceComponent, testCase)
        const host = createTemporaryObject(hostComponent, testCase, { service: service })
        const bar = findChild(host, "snackBar")
        verify(!bar.visible)

        service.text = "Local catalogue reset"
        service.showing = true
        tryCompare(bar, "visible", true)
        compare(findChild(host, "snackBarText").text, "Local catalogue reset")
        verify(!findChild(host, "snackBarAction").visible, "no action without a label")

        service.actionLabel = "Retry"
        const action = findChild(host, "snackBarAction")
        verify(action.visible)
        mouseClick(action)
        compare(service.actions, 1)
        tryCompare(bar, "visible", false)
    }
}
