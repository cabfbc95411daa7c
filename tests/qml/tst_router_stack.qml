import QtQuick
import QtQuick.Controls.Basic
import QtTest
import Tavix

// The page stack follows a router: one item per page, in order, keyed by the
// page key, each with its page's data; pushes, pops and replacements of the
// router show as the same operations of the stack.
TestCase {
    id: testCase
    name: "RouterStack"
    when: windowShown
    width: 800
    height: 600
    // Invisible by default; pointer events reach only visible items.
    visible: true

    // Stands in for the router: the page maps and the change signal.
    QtObject {
        id: fakeRouter
        property var pages: []
        signal stackChanged(string operation)
        property var wentTo: []
        function page(key, location, transition, kind) {
            return { key: key, location: location, transition: transition || "default",
                     kind: kind || "screen", screen: "Screen" + key, arguments: { address: location } }
        }
        function setPages(list, operation) {
            pages = list
            stackChanged(operation)
        }
        function go(address) { wentTo = wentTo.concat([address]) }
    }

    // Installs the app's texts, as the app does at start.
    AppRoot {
        id: appRoot
    }

    Component {
        id: stackComponent
        RouterStack { anchors.fill: parent }
    }

    function keysOf(stack) {
        const keys = []
        for (let i = 0; i < stack.depth; ++i)
            keys.push(stack.get(i, StackView.ForceLoad).page.key)
        return keys
    }

    function test_follows_push_pop_and_go() {
        fakeRouter.pages = [fakeRouter.page(1, "/home")]
        const stack = createTemporaryObject(stackComponent, testCase, { router: fakeRouter })
        verify(stack)
        compare(keysOf(stack), [1])
        compare(stack.currentItem.page.location, "/home")

        fakeRouter.setPages([fakeRouter.page(1, "/home"), fakeRouter.page(2, "/channel/4", "slide")], "push")
        compare(keysOf(stack), [1, 2])
        // The slide transition of the page is the one in use.
        verify(stack.pushEnter !== stack.defaultPushEnter)
        tryCompare(stack, "busy", false)
        compare(stack.currentItem.x, 0)

        fakeRouter.setPages([fakeRouter.page(1, "/home"), fakeRouter.page(2, "/channel/4", "slide"),
                             fakeRouter.page(3, "/search", "fade")], "push")
        tryCompare(stack, "busy", false)
        compare(stack.currentItem.opacity, 1)
        compare(keysOf(stack), [1, 2, 3])

        fakeRouter.setPages([fakeRouter.page(1, "/home"), fakeRouter.page(2, "/channel/4", "slide")], "pop")
        tryCompare(stack, "busy", false)
        compare(keysOf(stack), [1, 2])
        compare(stack.currentItem.page.location, "/channel/4")

        fakeRouter.setPages([fakeRouter.page(7, "/settings")], "go")
        tryCompare(stack, "busy", false)
        compare(keysOf(stack), [7])
        compare(stack.currentItem.page.screen, "Screen7")
    }

    // A replaced top page leaves the items below as they were: the same
    // objects, with whatever state they had.
    function test_replace_keeps_the_pages_below() {
        fakeRouter.pages = [fakeRouter.page(1, "/home")]
        const stack = createTemporaryObject(stackComponent, testCase, { router: fakeRouter })
        fakeRouter.setPages([fakeRouter.page(1, "/home"), fakeRouter.page(2, "/channel/4", "slide")], "push")
        tryCompare(stack, "busy", false)
        const below = stack.get(1)
        below.objectName = "stateOfTheDetailPage"
        fakeRouter.setPages([fakeRouter.page(1, "/home"), fakeRouter.page(2, "/channel/4", "slide"),
                             fakeRouter.page(3, "/player")], "push")
        tryCompare(stack, "busy", false)
        const bottom = stack.get(0)

        fakeRouter.setPages([fakeRouter.page(1, "/home"), fakeRouter.page(2, "/channel/4", "slide"),
                             fakeRouter.page(4, "/player")], "replace")
        tryCompare(stack, "busy", false)
        compare(keysOf(stack), [1, 2, 4])
        verify(stack.get(0) === bottom)
        verify(stack.get(1) === below)
        compare(stack.get(1).objectName, "stateOfTheDetailPage")
        compare(stack.currentItem.page.key, 4)

        // Going back after the replacement shows the kept page.
        fakeRouter.setPages([fakeRouter.page(1, "/home"), fakeRouter.page(2, "/channel/4", "slide")], "pop")
        tryCompare(stack, "busy", false)
        verify(stack.currentItem === below)
    }

    function test_the_covered_page_stays_shown_while_the_new_one_moves_in() {
        for (const kind of ["slide", "fade"]) {
            fakeRouter.pages = [fakeRouter.page(1, "/home")]
            const stack = createTemporaryObject(stackComponent, testCase, { router: fakeRouter })
            const below = stack.currentItem
            fakeRouter.setPages([fakeRouter.page(1, "/home"), fakeRouter.page(2, "/channel/4", kind)], "push")
            verify(stack.busy, kind)
            // Checked a moment into the move; a machine too slow to still be
            // moving by then has nothing to check.
            wait(100)
            if (stack.busy) {
                verify(below.visible, kind + ": the page below is hidden while the push runs")
                compare(below.x, 0, kind)
            }
            tryCompare(stack, "busy", false)
        }
    }

    function test_router_pages_of_its_own() {
        fakeRouter.pages = [fakeRouter.page(1, "/nowhere", "default", "notFound")]
        fakeRouter.wentTo = []
        const stack = createTemporaryObject(stackComponent, testCase, { router: fakeRouter })
        const title = findChild(stack.currentItem, "notFoundTitle")
        verify(title.visible)
        compare(title.text, "Page not found")
        compare(findChild(stack.currentItem, "notFoundAddress").text, "/nowhere")
        const home = findChild(stack.currentItem, "notFoundHome")
        mouseClick(home)
        compare(fakeRouter.wentTo, ["/home"])

        fakeRouter.setPages([fakeRouter.page(2, "/detail/tv/1", "slide", "invalidLink")], "go")
        tryCompare(stack, "busy", false)
        const invalid = findChild(stack.currentItem, "invalidLinkText")
        verify(invalid.visible)
        compare(invalid.text, "Invalid detail link")
    }

    Component {
        id: appComponent
        TavixApp { anchors.fill: parent }
    }

    // The app's own root hands its router to the stack once the start-up
    // snapshot is loaded; a clean start is held at the sign-in gates.
    function test_app_shows_the_routers_first_page() {
        const app = createTemporaryObject(appComponent, testCase)
        tryVerify(() => app.appRoot.ready, 10000)
        const stack = findChild(app, "pageStack")
        verify(stack.visible)
        tryCompare(stack, "depth", 1)
        const location = stack.currentItem.page.location
        verify(location === "/disclaimer" || location === "/login", location)
        compare(location, app.appRoot.router.location)
    }
}
