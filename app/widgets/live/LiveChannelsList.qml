import QtQuick
import Tavix

// The live channels of one category (or of the favourites) as a list of
// tiles: built 1200 px ahead, a spinner row while more pages exist, pull to
// refresh. What the list does with a tile, a scroll or a pull it leaves to
// its owner through the signals.
ListView {
    id: root
    objectName: "liveChannelsList"

    // ChannelValues.
    property var channels: []
    property string liveCategoryId: ""
    property bool hasMore: false

    signal playRequested(int index)
    signal refreshRequested()
    // A scroll ended with `remaining` pixels left below.
    signal scrollEnded(real remaining)
    // Left anywhere in the list (the shell's side menu); without one the
    // key passes on to the window's own moves.
    property var leftAction: null

    // Up from the first tile.
    signal leftTop()

    function focusCurrent() {
        if (count === 0)
            return false
        currentIndex = Math.max(0, Math.min(currentIndex, count - 1))
        forceActiveFocus()
        return true
    }

    // Pages added at the end keep the focused tile and the scroll.
    property GrowingListFeeder feeder: GrowingListFeeder {
        view: root
        items: root.channels
    }

    function reportScroll() {
        root.scrollEnded(Math.max(0, root.contentHeight - root.height - (root.contentY - root.originY)))
    }

    clip: true
    spacing: 8
    cacheBuffer: 1200
    reuseItems: true
    boundsBehavior: Flickable.DragOverBounds
    keyNavigationEnabled: true
    highlightFollowsCurrentItem: false
    header: Item { width: root.width; height: 6 }
    footer: Item {
        id: more
        width: root.width
        height: (root.hasMore ? 72 : 0) + 86
        BusyIndicatorRing {
            objectName: "liveChannelsMore"
            visible: root.hasMore
            running: more.y < root.contentY + root.height
            y: 24
            width: 24
            height: 24
            anchors.horizontalCenter: parent.horizontalCenter
        }
    }
    delegate: LiveChannelTile {
        id: tile
        required property int index
        required property var modelData
        objectName: "liveChannelTile" + index
        x: Responsive.horizontalPadding(Window.width)
        width: root.width - 2 * x
        channel: modelData
        liveCategoryId: root.liveCategoryId
        focus: ListView.isCurrentItem
        onTapped: root.playRequested(index)
        onActiveFocusChanged: if (activeFocus) root.positionViewAtIndex(index, ListView.Contain)
    }

    Keys.onUpPressed: event => {
        if (currentIndex <= 0) {
            root.leftTop()
            event.accepted = true
        } else {
            event.accepted = false
        }
    }
    Keys.onLeftPressed: event => {
        event.accepted = typeof root.leftAction === "function"
        if (event.accepted)
            root.leftAction()
    }
    Keys.onPressed: event => {
        if (event.key === Qt.Key_F5) {
            root.refreshRequested()
            event.accepted = true
        }
    }

    onMovementEnded: reportScroll()
    // Keys scroll without a movement: their scroll ends here.
    onContentYChanged: if (!moving) reportScroll()

    PullToRefresh {
        objectName: "liveChannelsRefresh"
        target: root
        onRefresh: root.refreshRequested()
    }
}
