import QtQuick
import Tavix

// Gives `view` (a ListView or GridView) `items` as its model. A longer list
// that begins with the items shown is the next page: the focused delegate
// and the scroll stay where they were, where a new model would take the view
// back to its top and the keyboard focus off the list. Any other list starts
// at the top, as a new model does.
QtObject {
    id: feeder

    required property Item view
    property var items: []
    // Whether a delegate's own first child takes the keys (a card inside a
    // sized cell) rather than the delegate itself.
    property bool focusFirstChild: false

    function contains(ancestor, item) {
        for (let it = item; it; it = it.parent) {
            if (it === ancestor)
                return true
        }
        return false
    }

    function focusedIndex() {
        const focused = view.Window.activeFocusItem
        if (!focused || focused === view || !contains(view.contentItem, focused))
            return -1
        const centre = focused.mapToItem(view.contentItem, focused.width / 2, focused.height / 2)
        return view.indexAt(centre.x, centre.y)
    }

    function show() {
        const count = view.count
        const shown = view.model
        const firstKey = count > 0 ? ListItemKeys.keyOf(shown[0]) : ""
        const grows = firstKey !== "" && items.length > count && ListItemKeys.keyOf(items[0]) === firstKey
                      && ListItemKeys.keyOf(items[count - 1]) === ListItemKeys.keyOf(shown[count - 1])
        const focused = grows ? focusedIndex() : -1
        const current = view.currentIndex
        const y = view.contentY
        view.model = items
        if (!grows)
            return
        view.currentIndex = focused >= 0 ? focused : current
        view.contentY = y
        if (focused < 0)
            return
        view.forceLayout()
        const delegate = view.itemAtIndex(focused)
        const target = delegate && focusFirstChild && delegate.children.length > 0 ? delegate.children[0] : delegate
        if (target)
            target.forceActiveFocus()
    }

    onItemsChanged: show()
    Component.onCompleted: show()
}
