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

    function focusFirstTitle(view) {
        for (let item = root.Window.activeFocusItem; item; item = item.parent) {
            if (item === root)
                return
        }
        const first = view.itemAtIndex(0)
        if (first && first.children.length > 0)
            first.children[0].forceActiveFocus()
    }

    // Asks for more when less than 300 is left to scroll.
    function nearEnd(view) {
        return Math.max(0, view.contentHeight - view.height - view.contentY) < 300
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
            model: root.viewModel.channels
            boundsBehavior: Flickable.StopAtBounds
            header: Text {
                objectName: "categoryCount"
                width: gridView.width - 24
                height: 28
                text: qsTrId("catalogue_items").arg(root.viewModel.total)
                font: Theme.font("bodySmall")
                color: Theme.palette.muted
            }
            footer: Item {
                width: gridView.width - 24
                height: root.viewModel.hasMore ? 140 : 16
                LoadingState {
                    objectName: "categoryLoadingMore"
                    anchors.centerIn: parent
                    visible: root.viewModel.hasMore
                    compact: true
                    title: qsTrId("catalogue_loading")
                }
            }
            delegate: Item {
                width: gridView.cellWidth
                height: gridView.cellHeight
                ChannelCard {
                    anchors.fill: parent
                    anchors.margins: 5
                    channel: modelData
                    isRowEnd: index % gridView.columns === gridView.columns - 1 || index === gridView.count - 1
                    onTapped: root.viewModel.open(index)
                }
            }
            // A keyboard or remote user starts on the first title once the
            // page shows any, unless the focus is already on the page.
            onCountChanged: if (count > 0) Qt.callLater(root.focusFirstTitle, gridView)
            onMovementEnded: if (root.nearEnd(gridView)) root.viewModel.loadMore()
            onAtYEndChanged: if (atYEnd) root.viewModel.loadMore()
        }
    }

    Component {
        id: liveList
        ListView {
            id: listView
            objectName: "categoryLiveList"
            clip: true
            spacing: 8
            model: root.viewModel.channels
            boundsBehavior: Flickable.StopAtBounds
            header: Text {
                objectName: "categoryCount"
                leftPadding: 16
                height: 28
                text: qsTrId("catalogue_channels").arg(root.viewModel.total)
                font: Theme.font("labelMedium")
                color: Theme.palette.muted
            }
            footer: Item {
                width: listView.width
                height: root.viewModel.hasMore ? 140 : 16
                LoadingState {
                    anchors.centerIn: parent
                    visible: root.viewModel.hasMore
                    compact: true
                    title: qsTrId("catalogue_loading")
                }
            }
            delegate: ChannelCard {
                x: 16
                width: listView.width - 32
                channel: modelData
                onTapped: root.viewModel.open(index)
            }
            onMovementEnded: if (root.nearEnd(listView)) root.viewModel.loadMore()
            onAtYEndChanged: if (atYEnd) root.viewModel.loadMore()
        }
    }
}
