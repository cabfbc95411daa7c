import QtQuick
import QtQuick.Controls.Basic
import Tavix

// The app's page stack: follows the router's pages (one item per page, keyed
// by the page's key) with the page's own transition: "slide" moves in from
// the right (350 ms in, 300 ms back), "fade" fades (300 ms both ways),
// "default" keeps the toolkit's transition.
StackView {
    id: stack

    // Anything with `pages` (list of page maps, bottom first) and a
    // `stackChanged(operation)` signal; the app passes its router.
    property QtObject router: null
    // Builds the item of one page; it receives the page map as `page` and
    // the router as `router`.
    property Component pageComponent: RoutePlaceholder {}

    // Keys of the items in the stack, bottom first.
    property var keys: []

    property Transition defaultPushEnter
    property Transition defaultPushExit
    property Transition defaultPopEnter
    property Transition defaultPopExit
    property Transition defaultReplaceEnter
    property Transition defaultReplaceExit

    Transition {
        id: slideIn
        XAnimator { from: stack.width; to: 0; duration: 350; easing.type: Easing.OutCubic }
    }
    Transition {
        id: slideOut
        XAnimator { from: 0; to: stack.width; duration: 300; easing.type: Easing.OutCubic }
    }
    Transition {
        id: fadeIn
        OpacityAnimator { from: 0; to: 1; duration: 300; easing.type: Easing.InOutQuad }
    }
    Transition {
        id: fadeOut
        OpacityAnimator { from: 1; to: 0; duration: 300; easing.type: Easing.InOutQuad }
    }
    // The covered page stays where it is, and shown, for as long as the page
    // above moves: an empty transition would end at once, and the stack hides
    // a page whose exit has ended.
    Transition {
        id: still
        PauseAnimation { duration: 350 }
    }

    function enterFor(kind, fallback) {
        return kind === "slide" ? slideIn : kind === "fade" ? fadeIn : fallback
    }
    function exitFor(kind, fallback) {
        return kind === "slide" ? slideOut : kind === "fade" ? fadeOut : fallback
    }
    function isCustom(kind) {
        return kind === "slide" || kind === "fade"
    }

    function itemProperties(page) {
        return { page: page, router: stack.router }
    }

    function sync() {
        const pages = router ? router.pages : []
        let common = 0
        while (common < keys.length && common < pages.length && keys[common] === pages[common].key)
            ++common

        if (common === keys.length && common === pages.length)
            return
        if (common === keys.length && pages.length === common + 1 && common > 0) {
            const kind = pages[common].transition
            stack.pushEnter = enterFor(kind, defaultPushEnter)
            stack.pushExit = isCustom(kind) ? still : defaultPushExit
            const covered = sharedElements.capture(stack.currentItem)
            stack.push(pageComponent, itemProperties(pages[common]))
            sharedElements.fly(covered, stack.currentItem)
        } else if (common === pages.length && keys.length > common && common > 0) {
            const kind = stack.currentItem && stack.currentItem.page ? stack.currentItem.page.transition : ""
            stack.popExit = exitFor(kind, defaultPopExit)
            stack.popEnter = isCustom(kind) ? still : defaultPopEnter
            const leaving = sharedElements.capture(stack.currentItem)
            stack.pop(stack.get(common - 1))
            sharedElements.fly(leaving, stack.currentItem)
        } else if (common > 0 && common === keys.length - 1 && pages.length === keys.length) {
            // Only the top page changed: the pages below keep their items,
            // and with them their state.
            const kind = pages[common].transition
            stack.replaceEnter = enterFor(kind, defaultReplaceEnter)
            stack.replaceExit = isCustom(kind) ? still : defaultReplaceExit
            stack.replace(stack.currentItem, pageComponent, itemProperties(pages[common]))
        } else if (pages.length > 0) {
            const kind = pages[pages.length - 1].transition
            stack.replaceEnter = enterFor(kind, defaultReplaceEnter)
            stack.replaceExit = isCustom(kind) ? still : defaultReplaceExit
            const items = pages.map(page => ({ item: pageComponent, properties: itemProperties(page) }))
            if (stack.depth === 0) {
                for (const entry of items)
                    stack.push(entry.item, entry.properties, StackView.Immediate)
            } else {
                stack.replace(null, items[0].item, items[0].properties)
                for (let i = 1; i < items.length; ++i)
                    stack.push(items[i].item, items[i].properties, StackView.Immediate)
            }
        } else {
            stack.clear(StackView.Immediate)
        }
        keys = pages.map(page => page.key)
    }

    Component.onCompleted: {
        defaultPushEnter = pushEnter
        defaultPushExit = pushExit
        defaultPopEnter = popEnter
        defaultPopExit = popExit
        defaultReplaceEnter = replaceEnter
        defaultReplaceExit = replaceExit
        sync()
    }
    onRouterChanged: sync()

    // Above the pages: elements tagged alike on the page below and the page
    // on top move from one into the other on push and pop.
    SharedElementOverlay {
        id: sharedElements
        objectName: "sharedElementOverlay"
        anchors.fill: parent
        z: 1000
    }

    Connections {
        target: stack.router
        ignoreUnknownSignals: true
        function onStackChanged(operation) { stack.sync() }
    }
}
