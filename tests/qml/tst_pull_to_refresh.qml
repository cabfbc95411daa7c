import QtQuick
import QtTest
import Tavix

// The pull shared by the home feed, the catalogue rows, category pages and
// the search results: past the top (and the view's top margin) by 80 px and
// let go refreshes once; less only bounces.
TestCase {
    id: testCase
    name: "PullToRefresh"
    when: windowShown
    visible: true
    width: 400
    height: 600

    Component {
        id: listComponent
        ListView {
            id: view
            property int refreshes: 0
            property alias pull: pullItem
            width: 400
            height: 600
            model: 30
            delegate: Rectangle { width: 400; height: 50; color: index % 2 ? "grey" : "white" }
            PullToRefresh { id: pullItem; target: view; onRefresh: view.refreshes++ }
        }
    }
    Component {
        id: gridComponent
        GridView {
            id: view
            property int refreshes: 0
            property alias pull: pullItem
            width: 400
            height: 600
            topMargin: 40
            cellWidth: 100
            cellHeight: 100
            model: 40
            delegate: Rectangle { width: 90; height: 90; color: "grey" }
            PullToRefresh { id: pullItem; target: view; onRefresh: view.refreshes++ }
        }
    }
    Component {
        id: flickComponent
        Flickable {
            id: view
            property int refreshes: 0
            property alias pull: pullItem
            width: 400
            height: 600
            contentHeight: 2000
            PullToRefresh { id: pullItem; target: view; onRefresh: view.refreshes++ }
        }
    }

    function drag(view, distance) {
        mousePress(view, 200, 100)
        let armedOnTheWay = false
        for (let y = 100; y <= 100 + distance; y += 20) {
            mouseMove(view, 200, y, 16)
            armedOnTheWay = armedOnTheWay || view.pull.visible
        }
        mouseRelease(view, 200, 100 + distance)
        tryVerify(() => !view.moving)
        return armedOnTheWay
    }

    function test_pull_data() {
        return [
            { tag: "list", component: listComponent },
            { tag: "grid with a top margin", component: gridComponent },
            { tag: "flickable", component: flickComponent },
        ]
    }

    function test_pull(data) {
        const view = createTemporaryObject(data.component, testCase)
        verify(!drag(view, 60), "no ring for a short pull")
        compare(view.refreshes, 0)
        verify(drag(view, 320), "the ring shows once letting go would refresh")
        compare(view.refreshes, 1)
        verify(!view.pull.visible)
        // Scrolling down and back is no pull.
        view.contentY = 300
        drag(view, 200)
        compare(view.refreshes, 1)
    }
}
