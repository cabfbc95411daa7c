import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Tavix

// The Replay mode of the live tab: a chip per live category that lists an
// archived channel, the selected category's name, and its archived channels;
// a tile opens the channel's replay sheet. Reads a ReplayChannelsModel.
Item {
    id: root
    objectName: "catchupChannelsView"

    property QtObject viewModel: null
    readonly property string status: viewModel ? viewModel.status : "loading"

    Loader {
        anchors.fill: parent
        sourceComponent: root.status === "error" ? errorView
                       : root.status === "loading" ? skeleton
                       : root.status === "empty" ? emptyView : content
    }

    Component { id: skeleton; SkeletonCatalogueList { objectName: "replaySkeleton" } }

    Component {
        id: errorView
        ErrorState {
            objectName: "replayError"
            //% "Failed to load replay data"
            message: qsTrId("catchup_failed_to_load")
            type: ErrorStates.Generic
            retryAction: () => root.viewModel.retry()
        }
    }

    Component {
        id: emptyView
        EmptyState {
            objectName: "replayEmpty"
            iconName: "replay"
            //% "No catch-up channels available"
            title: qsTrId("catchup_no_channels")
            //% "Channels with replay will appear here when available"
            subtitle: qsTrId("catchup_no_channels_subtitle")
        }
    }

    Component {
        id: content
        ColumnLayout {
            spacing: 8

            ListView {
                id: pills
                objectName: "replayCategoryPills"
                Layout.fillWidth: true
                Layout.topMargin: 8
                Layout.preferredHeight: 36
                orientation: ListView.Horizontal
                spacing: 8
                leftMargin: 16
                rightMargin: 16
                clip: true
                model: root.viewModel.categories
                currentIndex: root.viewModel.selectedIndex
                highlightFollowsCurrentItem: false
                // The selected pill comes to the middle when the selection changes.
                onCurrentIndexChanged: positionViewAtIndex(currentIndex, ListView.Center)
                Component.onCompleted: positionViewAtIndex(currentIndex, ListView.Center)
                delegate: TavixChip {
                    required property var modelData
                    required property int index
                    objectName: "replayPill" + index
                    text: modelData.name
                    selected: index === root.viewModel.selectedIndex
                    onClicked: root.viewModel.selectCategory(index)
                }
            }

            TavixText {
                objectName: "replayCategoryName"
                Layout.leftMargin: 16
                text: root.viewModel.selectedName
                textStyle: "titleMedium"
            }

            Loader {
                Layout.fillWidth: true
                Layout.fillHeight: true
                sourceComponent: root.viewModel.feedStatus === "error" ? feedError
                               : root.viewModel.feedStatus === "empty" ? feedEmpty : feed
            }
        }
    }

    Component {
        id: feedError
        ErrorState {
            objectName: "replayFeedError"
            //% "Failed to load replay data"
            message: qsTrId("catchup_failed_to_load")
            type: ErrorStates.Generic
            retryAction: () => root.viewModel.retryFeed()
        }
    }

    Component {
        id: feedEmpty
        EmptyState {
            objectName: "replayFeedEmpty"
            iconName: "replay"
            //% "No catch-up channels available"
            title: qsTrId("catchup_no_channels")
            //% "Channels with replay will appear here when available"
            subtitle: qsTrId("catchup_no_channels_subtitle")
        }
    }

    Component {
        id: feed
        ListView {
            id: list
            objectName: "replayChannelList"
            clip: true
            spacing: 8
            leftMargin: 16
            rightMargin: 16
            cacheBuffer: 1200
            model: root.viewModel.channels
            boundsBehavior: Flickable.DragAndOvershootBounds
            readonly property bool unfilled: count > 0 && contentHeight < height

            function checkFilled() {
                if (root.viewModel && root.viewModel.hasMore && unfilled)
                    root.viewModel.viewportUnfilled()
            }
            onUnfilledChanged: checkFilled()
            Connections {
                target: root.viewModel
                function onChanged() { Qt.callLater(list.checkFilled) }
            }
            Component.onCompleted: checkFilled()
            // Pull down past the top to reload.
            onDragEnded: if (contentY < -80) root.viewModel.refreshFeed()
            onMovementEnded: root.viewModel.scrollEnded(contentHeight - contentY - height)

            delegate: ReplayChannelTile {
                id: replayTile
                required property var modelData
                width: list.width - list.leftMargin - list.rightMargin
                tile: modelData
                tapAction: () => CatchupSheets.showCatchupProgramsSheet(replayTile, modelData.channel)
            }
            footer: Item {
                width: list.width
                height: root.viewModel.hasMore ? 56 : 0
                BusyIndicator {
                    objectName: "replayLoadMore"
                    anchors.centerIn: parent
                    visible: root.viewModel.hasMore
                    running: visible
                }
            }

            DragHandler {
                objectName: "replayCategorySwipe"
                target: null
                yAxis.enabled: false
                onActiveChanged: if (!active) root.viewModel.swipeEnded(centroid.velocity.x)
            }
        }
    }
}
