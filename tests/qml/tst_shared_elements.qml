import QtQuick
import QtQuick.Controls.Basic
import QtTest
import Tavix
import TavixTest

// Shared elements: items register their tag while shown, and the page stack
// flies an element of the page below into the element of the same tag on a
// pushed page (and back on pop).
TestCase {
    id: testCase
    name: "SharedElements"
    when: windowShown
    visible: true
    width: 800
    height: 600

    ManualClock { id: testClock }

    QtObject {
        id: fakeRouter
        property var pages: []
        signal stackChanged(string operation)
        function page(key, screen) {
            return { key: key, location: "/" + screen, transition: "slide", kind: "screen", screen: screen,
                     arguments: {} }
        }
        function setPages(list, operation) {
            pages = list
            stackChanged(operation)
        }
    }

    // Test pages: "Grid" has a tagged tile at (40, 60), "Detail" the same tag
    // at (300, 100) and larger, "Plain" no tag, "Other" another tag.
    Component {
        id: testPage
        Rectangle {
            id: pageItem
            property var page: ({})
            property QtObject router: null
            readonly property bool detail: page.screen === "Detail"
            color: "#202830"

            Rectangle {
                id: element
                objectName: "element"
                x: pageItem.detail ? 300 : 40
                y: pageItem.detail ? 100 : 60
                width: pageItem.detail ? 200 : 100
                height: pageItem.detail ? 300 : 150
                color: pageItem.detail ? "#C08040" : "#4080C0"
                SharedElement {
                    tag: pageItem.page.screen === "Plain" ? "" : pageItem.page.screen === "Other" ? "channel-8" : "channel-7"
                    target: element
                }
            }
        }
    }

    Component {
        id: stackComponent
        RouterStack {
            anchors.fill: parent
            pageComponent: testPage
        }
    }

    Component {
        id: tileComponent
        Rectangle {
            id: tile
            property alias tag: shared.tag
            width: 10
            height: 10
            SharedElement { id: shared; target: tile }
        }
    }

    function rectOf(r) {
        return [Math.round(r.x), Math.round(r.y), Math.round(r.width), Math.round(r.height)]
    }

    function startStack() {
        fakeRouter.pages = [fakeRouter.page(1, "Grid")]
        const stack = createTemporaryObject(stackComponent, testCase, { router: fakeRouter })
        verify(stack)
        const overlay = findChild(stack, "sharedElementOverlay")
        verify(overlay)
        overlay.lastLanding = null
        return { stack: stack, overlay: overlay }
    }

    function pushPage(s, screen) {
        fakeRouter.setPages([fakeRouter.page(1, "Grid"), fakeRouter.page(2, screen)], "push")
    }

    function flightOf(overlay) {
        compare(overlay.flightCount, 1)
        return overlay.flights[0]
    }

    function test_helper_registers_while_shown() {
        const a = createTemporaryObject(tileComponent, testCase, { tag: "channel-1" })
        compare(SharedElements.lookup("channel-1"), a)
        const b = createTemporaryObject(tileComponent, testCase, { tag: "channel-1" })
        compare(SharedElements.lookup("channel-1"), b, "the most recent registration wins")

        b.visible = false
        compare(SharedElements.lookup("channel-1"), a, "a hidden item is not registered")
        b.visible = true
        compare(SharedElements.lookup("channel-1"), b)

        b.tag = "channel-2"
        compare(SharedElements.lookup("channel-1"), a, "a changed tag takes back the old one")
        compare(SharedElements.lookup("channel-2"), b)

        b.tag = ""
        compare(SharedElements.lookup("channel-2"), null)

        a.destroy()
        tryCompare(SharedElements, "count", 0)
        compare(SharedElements.lookup("channel-1"), null)
    }

    function test_push_flies_from_the_source_to_the_target() {
        const s = startStack()
        const grid = s.stack.currentItem
        pushPage(s, "Detail")
        const detail = s.stack.currentItem
        verify(detail !== grid)

        const flight = flightOf(s.overlay)
        compare(flight.tag, "channel-7")
        // It leaves from where the grid's tile stands, showing the tile.
        compare(rectOf(flight), [40, 60, 100, 150])
        compare(findChild(flight, "sharedElementSnapshot").sourceItem, findChild(grid, "element"))

        tryCompare(s.overlay, "flightCount", 0)
        tryCompare(s.stack, "busy", false)
        // And lands where the detail's element rests once the page is in place.
        const landing = s.overlay.lastLanding
        compare(landing.tag, "channel-7")
        compare(rectOf(landing), [300, 100, 200, 300])
        compare(rectOf(findChild(detail, "element").mapToItem(s.overlay, 0, 0, 200, 300)), [300, 100, 200, 300])
    }

    function test_pop_flies_back() {
        const s = startStack()
        pushPage(s, "Detail")
        tryCompare(s.overlay, "flightCount", 0)
        tryCompare(s.stack, "busy", false)
        const detailElement = findChild(s.stack.currentItem, "element")

        s.overlay.lastLanding = null
        fakeRouter.setPages([fakeRouter.page(1, "Grid")], "pop")
        const flight = flightOf(s.overlay)
        compare(rectOf(flight), [300, 100, 200, 300])
        compare(findChild(flight, "sharedElementSnapshot").sourceItem, detailElement)
        tryCompare(s.overlay, "flightCount", 0)
        compare(rectOf(s.overlay.lastLanding), [40, 60, 100, 150])
    }

    // A host whose pages are moved by changing their position: the flight
    // still aims at where the arriving element rests, not where a page in
    // motion happens to be when it starts.
    Component {
        id: hostComponent
        Item {
            property alias below: below
            property alias above: above
            property alias overlay: overlay
            anchors.fill: parent
            Item {
                id: below
                width: 800
                height: 600
                Rectangle {
                    id: belowTile
                    x: 20; y: 30; width: 50; height: 75
                    SharedElement { tag: "channel-3"; target: belowTile }
                }
            }
            Item {
                id: above
                x: 640
                y: 20
                width: 800
                height: 600
                Rectangle {
                    id: aboveTile
                    x: 100; y: 200; width: 150; height: 225
                    SharedElement { tag: "channel-3"; target: aboveTile }
                }
            }
            SharedElementOverlay { id: overlay; anchors.fill: parent }
        }
    }

    function test_flight_aims_at_the_resting_place() {
        const host = createTemporaryObject(hostComponent, testCase)
        const captured = host.overlay.capture(host.below)
        host.overlay.fly(captured, host.above)
        const flight = flightOf(host.overlay)
        compare(rectOf(flight), [20, 30, 50, 75])
        compare(rectOf(flight.toRect), [100, 200, 150, 225])
        // A new navigation lands the running flight at once.
        host.overlay.fly({}, host.above)
        compare(host.overlay.flightCount, 0)
        compare(rectOf(host.overlay.lastLanding), [100, 200, 150, 225])
    }

    function test_no_flight_without_a_shared_tag_data() {
        return [
            { tag: "untagged page", screen: "Plain" },
            { tag: "other tag", screen: "Other" },
        ]
    }

    function test_no_flight_without_a_shared_tag(data) {
        const s = startStack()
        pushPage(s, data.screen)
        compare(s.stack.depth, 2)
        compare(s.overlay.flightCount, 0)
        tryCompare(s.stack, "busy", false)
        compare(s.overlay.lastLanding, null)
    }

    function test_replacing_the_stack_flies_nothing() {
        const s = startStack()
        fakeRouter.setPages([fakeRouter.page(5, "Detail")], "go")
        compare(s.overlay.flightCount, 0)
        tryCompare(s.stack, "busy", false)
        compare(s.overlay.lastLanding, null)
    }

    Component {
        id: cardComponent
        ChannelCard {
            width: 150
            clock: testClock
            language: "en"
        }
    }

    function film(id) {
        return { id: id, source_id: "s1", name: "Film", stream_url: "http://127.0.0.1/1", type: "movie",
                 created_at: new Date(testClock.nowMs - 30 * 24 * 3600 * 1000).toISOString() }
    }

    function test_card_poster_carries_the_channel_tag() {
        const card = createTemporaryObject(cardComponent, testCase, { channel: film("m1") })
        const poster = findChild(card, "posterContent")
        verify(poster)
        compare(SharedElements.lookup("channel-m1"), poster)

        card.channel = film("m2")
        compare(SharedElements.lookup("channel-m1"), null)
        compare(SharedElements.lookup("channel-m2"), poster)

        card.channel = null
        compare(SharedElements.lookup("channel-m2"), null)
    }
}
