import QtQuick
import QtQuick.Controls.Basic
import Tavix

// The favourites page behind a favourites row's See All: exactly the titles
// the row was showing. No titles: the empty view; only live channels: a list
// of live tiles; else a poster grid with its Name / Rating / Year order. The
// cards and tiles open the quick actions (where a favourite is removed);
// everything else goes through the view model (FavoritesPageModel).
Item {
    id: root
    objectName: "favoritesPageScreen"

    property QtObject viewModel: null
    readonly property string body: viewModel ? viewModel.body : "empty"

    function focusFirst(view) {
        const first = view.itemAtIndex(0)
        if (!first)
            return
        if (first.activeFocusOnTab)
            first.forceActiveFocus()
        else if (first.children.length > 0)
            first.children[0].forceActiveFocus()
    }

    TavixAppBar {
        id: bar
        anchors.left: parent.left
        anchors.right: parent.right
        title: root.viewModel ? root.viewModel.title : ""
    }

    Loader {
        anchors.top: bar.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        focus: true
        sourceComponent: root.viewModel === null ? null
                       : root.body === "empty" ? emptyView
                       : root.body === "live" ? liveList : grid
    }

    Component {
        id: emptyView
        EmptyState {
            objectName: "favoritesEmpty"
            iconName: "favorite_border"
            title: root.viewModel.title
            subtitle: qsTrId("favorites_page_empty")
        }
    }

    Component {
        id: grid
        GridView {
            id: gridView
            objectName: "favoritesGrid"
            readonly property int columns: Math.max(1, Responsive.gridCrossAxisCount(width))
            clip: true
            leftMargin: 12
            rightMargin: 12
            topMargin: 12
            bottomMargin: 16
            cellWidth: (width - 24) / columns
            cellHeight: cellWidth / 0.52
            model: root.viewModel.channels
            // It scrolls even when its content is short.
            boundsBehavior: Flickable.DragAndOvershootBounds
            header: Item {
                width: gridView.width - 24
                height: 44
                function focusSort() {
                    const segment = sortSegments.itemAt(root.viewModel.sortMode)
                    if (segment)
                        segment.forceActiveFocus()
                }
                Text {
                    objectName: "favoritesCount"
                    anchors.left: parent.left
                    anchors.verticalCenter: parent.verticalCenter
                    textFormat: Text.PlainText
                    text: root.viewModel.countText
                    font: Theme.font("bodySmall")
                    color: Theme.palette.muted
                }
                Row {
                    objectName: "favoritesSort"
                    anchors.right: parent.right
                    anchors.verticalCenter: parent.verticalCenter
                    Repeater {
                        id: sortSegments
                        model: root.viewModel.sortLabels
                        delegate: TvFocusable {
                            id: segment
                            required property int index
                            required property string modelData
                            readonly property bool selected: root.viewModel.sortMode === index
                            objectName: "favoritesSort_" + index
                            width: label.implicitWidth + 24
                            height: 32
                            borderRadius: 8
                            customLook: true
                            tapAction: () => root.viewModel.setSortMode(segment.index)
                            keyHandler: (event, pressed) => {
                                if (!pressed)
                                    return "ignored"
                                const step = event.key === Qt.Key_Right ? 1 : event.key === Qt.Key_Left ? -1 : 0
                                if (step !== 0) {
                                    const next = sortSegments.itemAt(segment.index + step)
                                    if (next)
                                        next.forceActiveFocus()
                                    return next || step > 0 ? "handled" : "ignored"
                                }
                                if (event.key === Qt.Key_Down && gridView.count > 0) {
                                    root.focusFirst(gridView)
                                    return "handled"
                                }
                                return "ignored"
                            }
                            Accessible.role: Accessible.RadioButton
                            Accessible.name: modelData
                            Accessible.checked: selected
                            Rectangle {
                                anchors.fill: parent
                                radius: 8
                                color: segment.selected ? Theme.withAlpha(Theme.scheme.primary, 0.22) : "transparent"
                                border.width: segment.focused ? 2 : 1
                                border.color: segment.focused ? Theme.scheme.primary : Theme.extras.divider
                            }
                            TavixText {
                                id: label
                                anchors.centerIn: parent
                                text: segment.modelData
                                textStyle: "labelMedium"
                                font.bold: segment.selected
                            }
                        }
                    }
                }
            }
            delegate: Item {
                required property var modelData
                required property int index
                width: gridView.cellWidth
                height: gridView.cellHeight
                ChannelCard {
                    objectName: "favoritesCard_" + index
                    anchors.fill: parent
                    anchors.margins: 5
                    channel: modelData
                    isRowEnd: root.viewModel.keepsRight(index, gridView.columns)
                    moveUpAction: index < gridView.columns ? () => gridView.headerItem.focusSort() : null
                    onTapped: root.viewModel.tap(index)
                    onActiveFocusChanged: if (activeFocus) gridView.positionViewAtIndex(index, GridView.Contain)
                }
            }
            Component.onCompleted: Qt.callLater(root.focusFirst, gridView)
        }
    }

    Component {
        id: liveList
        ListView {
            id: listView
            objectName: "favoritesLiveList"
            clip: true
            spacing: 8
            bottomMargin: 16
            model: root.viewModel.channels
            boundsBehavior: Flickable.DragAndOvershootBounds
            header: Text {
                objectName: "favoritesCount"
                leftPadding: 16
                height: 28
                textFormat: Text.PlainText
                text: root.viewModel.countText
                font: Theme.font("labelMedium")
                color: Theme.palette.muted
            }
            delegate: LiveChannelTile {
                required property var modelData
                required property int index
                objectName: "favoritesLiveTile_" + index
                x: 16
                width: listView.width - 32
                channel: modelData
                onTapped: root.viewModel.tap(index)
                onActiveFocusChanged: if (activeFocus) listView.positionViewAtIndex(index, ListView.Contain)
            }
            Component.onCompleted: Qt.callLater(root.focusFirst, listView)
        }
    }
}
