import QtQuick
import QtQuick.Controls.Basic
import Tavix

// The page of one category: its title, a poster grid for films and series or
// a list for live channels, the next page asked for as the end comes into
// view. Everything it shows and does goes through its view model
// (CategoryPageViewModel).
Item {
    id: root
    objectName: "categoryPageScreen"

    property QtObject viewModel: null
    readonly property string status: viewModel ? viewModel.status : "loading"
    readonly property bool isLive: viewModel ? viewModel.isLive : false

    // `always`: also when the focus is on the page already.
    function focusFirstTitle(view, always) {
        for (let item = root.Window.activeFocusItem; item && !always; item = item.parent) {
            if (item === root)
                return
        }
        const first = view.itemAtIndex(0)
        if (first && first.activeFocusOnTab)
            first.forceActiveFocus()
        else if (first && first.children.length > 0)
            first.children[0].forceActiveFocus()
    }

    // A scroll that ended asks for more when less than 300 is left.
    function scrollEnded(view) {
        if (root.viewModel)
            root.viewModel.scrollEnded(view.contentHeight, view.height, view.contentY - view.originY)
    }
    function followScroll(view) {
        if (!view.moving)
            root.scrollEnded(view)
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
        sourceComponent: root.status === "error" ? errorView
                       : root.status === "loading" ? (root.isLive ? listSkeleton : gridSkeleton)
                       : root.isLive ? (root.viewModel.channels.length === 0 ? emptyLive : liveList)
                       : grid
    }

    Component { id: gridSkeleton; SkeletonGridScreen { objectName: "categoryGridSkeleton" } }
    Component { id: listSkeleton; SkeletonListScreen { objectName: "categoryListSkeleton" } }

    Component {
        id: errorView
        ErrorState {
            objectName: "categoryError"
            iconName: "error_outline"
            message: qsTrId("catalogue_category_failed")
            retryAction: () => root.viewModel.retry()
        }
    }

    Component {
        id: emptyLive
        EmptyState {
            objectName: "categoryEmptyLive"
            iconName: "live_tv"
            title: qsTrId("catalogue_no_live_channels")
            subtitle: qsTrId("catalogue_no_live_channels_hint")
        }
    }

    Component {
        id: grid
        GridView {
            id: gridView
            objectName: "categoryGrid"
            readonly property int columns: Math.max(1, Responsive.gridCrossAxisCount(width))
            clip: true
            leftMargin: 12
            rightMargin: 12
            topMargin: 12
            cellWidth: (width - 24) / columns
            cellHeight: cellWidth / 0.52
            // Rows added at the end (the next page) keep the focused title
            // and the scroll.
            model: root.viewModel ? root.viewModel.titles : null
            // A line scrolled out gives its cards to the line scrolled in:
            // a card is costly to build.
            reuseItems: true
            boundsBehavior: Flickable.DragOverBounds
            header: Item {
                width: gridView.width - 24
                height: 44
                // The first line's Up lands on the chosen sort.
                function focusSort() {
                    const segment = sortSegments.itemAt(root.viewModel.sortMode)
                    if (segment)
                        segment.forceActiveFocus()
                }
                Text {
                    objectName: "categoryCount"
                    anchors.left: parent.left
                    anchors.verticalCenter: parent.verticalCenter
                    text: qsTrId("catalogue_items").arg(root.viewModel.total)
                    font: Theme.font("bodySmall")
                    color: Theme.palette.muted
                }
                // Name (the provider's order), Rating, Year.
                Row {
                    objectName: "categorySort"
                    anchors.right: parent.right
                    anchors.verticalCenter: parent.verticalCenter
                    spacing: 0
                    Repeater {
                        id: sortSegments
                        model: [qsTrId("common_name"), qsTrId("common_rating"), qsTrId("common_year")]
                        delegate: TvFocusable {
                            id: segment
                            required property int index
                            required property string modelData
                            readonly property bool selected: root.viewModel.sortMode === index
                            objectName: "categorySort_" + index
                            width: label.implicitWidth + 24
                            height: 32
                            borderRadius: 8
                            customLook: true
                            tapAction: () => { root.viewModel.sortMode = segment.index }
                            // Left and Right move along the three choices; Down goes back to the titles.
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
                                    root.focusFirstTitle(gridView, true)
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
                                border.color: segment.focused ? (Responsive.isTVLayout(Window.width) ? "white" : Theme.scheme.primary)
                                                              : Theme.extras.divider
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
            footer: Item {
                id: gridMore
                width: gridView.width - 24
                height: root.viewModel.hasMore ? 140 : 16
                LoadingState {
                    objectName: "categoryLoadingMore"
                    anchors.centerIn: parent
                    visible: root.viewModel.hasMore
                    running: gridMore.y < gridView.contentY + gridView.height
                    compact: true
                    iconName: "grid_view"
                    title: qsTrId("catalogue_loading")
                }
            }
            delegate: Item {
                id: cell
                required property int index
                required property var channel
                width: gridView.cellWidth
                height: gridView.cellHeight
                ChannelCard {
                    anchors.fill: parent
                    anchors.margins: 5
                    channel: cell.channel
                    // Not `viewModel.channels.length`: that copies the whole
                    // list into script for every card built.
                    isRowEnd: gridView.count > 0 && root.viewModel !== null && root.viewModel.isRowEnd(cell.index, gridView.columns)
                    moveUpAction: cell.index < gridView.columns ? () => gridView.headerItem.focusSort() : null
                    onTapped: root.viewModel.open(cell.index)
                    // The keys bring the focused title into view.
                    onActiveFocusChanged: if (activeFocus) gridView.positionViewAtIndex(cell.index, GridView.Contain)
                }
            }
            // A keyboard or remote user starts on the first title once the
            // page shows any, unless the focus is already on the page.
            onCountChanged: if (count > 0) Qt.callLater(root.focusFirstTitle, gridView)
            onMovementEnded: root.scrollEnded(gridView)
            // The keys scroll without a movement: their scroll ends here.
            onContentYChanged: root.followScroll(gridView)
            // Pulled down past its top: the page starts again from its
            // first page.
            PullToRefresh {
                objectName: "categoryRefreshIndicator"
                target: gridView
                onRefresh: root.viewModel.retry()
            }
        }
    }

    Component {
        id: liveList
        ListView {
            id: listView
            objectName: "categoryLiveList"
            clip: true
            spacing: 8
            // Pages added at the end keep the focused channel and the scroll.
            property GrowingListFeeder feeder: GrowingListFeeder {
                view: listView
                items: root.viewModel ? root.viewModel.channels : []
            }
            boundsBehavior: Flickable.DragOverBounds
            header: Text {
                objectName: "categoryCount"
                leftPadding: 16
                height: 28
                text: qsTrId("catalogue_channels").arg(root.viewModel.total)
                font: Theme.font("labelMedium")
                color: Theme.palette.muted
            }
            footer: Item {
                id: listMore
                width: listView.width
                height: root.viewModel.hasMore ? 140 : 16
                LoadingState {
                    objectName: "categoryLoadingMore"
                    anchors.centerIn: parent
                    visible: root.viewModel.hasMore
                    running: listMore.y < listView.contentY + listView.height
                    compact: true
                    iconName: "live_tv"
                    title: qsTrId("catalogue_loading")
                }
            }
            delegate: LiveChannelTile {
                objectName: "categoryLiveTile"
                x: 16
                width: listView.width - 32
                channel: modelData
                liveCategoryId: root.viewModel.categoryId || ""
                onTapped: root.viewModel.open(index)
                onActiveFocusChanged: if (activeFocus) listView.positionViewAtIndex(index, ListView.Contain)
            }
            onCountChanged: if (count > 0) Qt.callLater(root.focusFirstTitle, listView)
            onMovementEnded: root.scrollEnded(listView)
            onContentYChanged: root.followScroll(listView)
            PullToRefresh {
                objectName: "categoryRefreshIndicator"
                target: listView
                onRefresh: root.viewModel.retry()
            }
        }
    }
}
