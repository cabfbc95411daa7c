import QtQuick
import QtTest
import Tavix

TestCase {
    id: testCase
    name: "StartPage"
    when: windowShown
    width: 800
    height: 600

    Component {
        id: appComponent
        TavixApp { anchors.fill: parent }
    }

    function test_shows_name_and_version() {
        const app = createTemporaryObject(appComponent, testCase)
        verify(app)
        const name = findChild(app, "appName")
        const version = findChild(app, "appVersion")
        compare(name.text, "Tavix Player")
        verify(/^\d+\.\d+\.\d+$/.test(version.text), version.text)
        verify(name.width > 0, "name width " + name.width)
    }
}
