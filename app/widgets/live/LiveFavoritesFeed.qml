import QtQuick
import Tavix

// The Favorites chip's feed: the live favourites as a playable list, or, in
// reorder mode, rows with drag handles over the order being made. Keyboard
// users move the focused row with Ctrl+Up and Ctrl+Down. The order and its
// saving live in the LiveFavoritesFeedModel.
Item {
    id: root
    objectName: "liveFavoritesFeed"

    property QtObject model: null

    readonly property string status: model ? model.status : "loading"
    readonly property bool reordering: model !== null && model.reorderMode && status === "list"

    // Left in the lists: the shell's side menu when there is one.
    property var leftAction: null

    signal leftTop()

    function takeKeys() {
        if (status !== "list")
            return false
        return reordering ? reorderList.focusCurrent() : list.focusCurrent()
    }

    SkeletonCatalogueList {
        objectName: "liveFavoritesLoading"
        visible: root.status === "loading"
    }

    ErrorState {
        objectName: "liveFavoritesError"
        anchors.fill: parent
        visible: root.status === "error"
        type: ErrorStates.Generic
        iconName: "error_outline"
        //% "Failed to load content"
        message: qsTrId("catalogue_load_failed")
        retryAction: () => root.model.retry()
    }

    EmptyState {
        objectName: "liveFavoritesEmpty"
        anchors.fill: parent
        visible: root.status === "empty"
        iconName: "star_border"
        //% "No favorites yet"
        title: qsTrId("favorites_page_empty")
        //% "Long press a channel to add it to your favorites"
        subtitle: qsTrId("live_favorites_empty_hint")
    }

    LiveChannelsList {
        id: list
        anchors.fill: parent
        visible: root.status === "list" && !root.reordering
        focus: !root.reordering
        channels: root.model && !root.reordering ? root.model.channels : []
        onPlayRequested: index => root.model.play(index)
        onRefreshRequested: root.model.reload()
        leftAction: root.leftAction
        onLeftTop: root.leftTop()
    }

    ListView {
        id: reorderList
        objectName: "liveFavoritesReorderList"
        anchors.fill: parent
        visible: root.reordering
        focus: root.reordering
        clip: true
        keyNavigationEnabled: true
        model: root.reordering ? root.model.rows : []
        header: Item { width: reorderList.width; height: 6 }
        footer: Item { width: reorderList.width; height: 86 }

        readonly property real rowExtent: 56

        function focusCurrent() {
            if (count === 0)
                return false
            currentIndex = Math.max(0, Math.min(currentIndex, count - 1))
            forceActiveFocus()
            return true
        }
        function moveRow(from, to) {
            if (to < 0 || to >= count || from === to)
                return
            root.model.move(from, to)
            currentIndex = to
        }

        Keys.onPressed: event => {
            if ((event.modifiers & Qt.ControlModifier) && (event.key === Qt.Key_Up || event.key === Qt.Key_Down)) {
                moveRow(currentIndex, currentIndex + (event.key === Qt.Key_Up ? -1 : 1))
                event.accepted = true
            } else if (event.key === Qt.Key_Up && currentIndex <= 0) {
                root.leftTop()
                event.accepted = true
            } else if (event.key === Qt.Key_Left && typeof root.leftAction === "function") {
                root.leftAction()
                event.accepted = true
            }
        }

        delegate: Item {
            id: row
            required property int index
            required property var modelData
            objectName: "liveFavoritesReorderRow"
            width: reorderList.width
            height: reorderList.rowExtent
            z: handleDrag.active ? 2 : 0

            Rectangle {
                id: lifted
                x: Responsive.horizontalPadding(Window.width)
                width: row.width - 2 * x
                height: row.height - 6
                radius: 12
                y: handleDrag.active ? handleDrag.dy : 0
                color: handleDrag.active ? Theme.withAlpha(Theme.extras.surfaceRaised, 0.92) : "transparent"
                border.width: row.ListView.isCurrentItem && reorderList.activeFocus ? 2 : 0
                border.color: Theme.scheme.primary
                Behavior on color { ColorAnimation { duration: 200 } }

                Rectangle {
                    id: logoBox
                    x: 8
                    anchors.verticalCenter: parent.verticalCenter
                    width: 40
                    height: 40
                    radius: 4
                    color: "transparent"
                    clip: true
                    Image {
                        id: logo
                        anchors.fill: parent
                        source: row.modelData.logoUrl
                        sourceSize.width: 80
                        sourceSize.height: 80
                        fillMode: Image.PreserveAspectFit
                        asynchronous: true
                    }
                    TavixIcon {
                        anchors.centerIn: parent
                        visible: logo.status !== Image.Ready
                        name: "tv"
                        size: 40
                        color: Theme.palette.muted
                    }
                }
                TavixText {
                    objectName: "liveFavoritesReorderTitle"
                    anchors.left: logoBox.right
                    anchors.leftMargin: 12
                    anchors.right: handle.left
                    anchors.rightMargin: 12
                    anchors.verticalCenter: parent.verticalCenter
                    text: row.modelData.title
                    textStyle: "titleSmall"
                    maximumLineCount: 1
                    elide: Text.ElideRight
                }
                Item {
                    id: handle
                    objectName: "liveFavoritesDragHandle"
                    anchors.right: parent.right
                    anchors.rightMargin: 8
                    anchors.verticalCenter: parent.verticalCenter
                    width: 40
                    height: 40
                    TavixIcon { anchors.centerIn: parent; name: "drag_handle"; size: 24; color: Theme.palette.muted }
                    // Pressing the handle starts the drag at once; letting go
                    // moves the row to where it was dropped.
                    DragHandler {
                        id: handleDrag
                        target: null
                        xAxis.enabled: false
                        dragThreshold: 0
                        property real dy: 0
                        onCentroidChanged: if (active) dy = centroid.scenePosition.y - centroid.scenePressPosition.y
                        onActiveChanged: {
                            if (active) {
                                dy = 0
                                return
                            }
                            const target = row.index + Math.round(dy / reorderList.rowExtent)
                            reorderList.moveRow(row.index,
                                                Math.max(0, Math.min(reorderList.count - 1, target)))
                        }
                    }
                }
            }
        }
    }
}
