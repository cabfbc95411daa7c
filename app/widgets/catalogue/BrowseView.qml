import QtQuick
import Tavix

// The filtered grid of one type: a header (back to "All Categories", the
// filter's title, "N results") above the titles as a poster grid, the
// continue-watching row when nothing is filtered, more pages near the end,
// pull to refresh and the error view. Rules: BrowseViewModel.
FocusScope {
    id: root
    objectName: "browseView"

    property QtObject appRoot: null
    property QtObject viewModel: null
    property string type: "movie"
    property var moveLeftAction: null
    // The host's clear-filter action.
    property var backAction: null
    // Called with every scrollable of the grid that moved.
    property var scrollAction: null

    readonly property string status: viewModel ? viewModel.status : "loading"
    readonly property Item grid: loader.item && loader.item.objectName === "browseGrid" ? loader.item : null

    Component.onCompleted: {
        if (!viewModel && appRoot)
            viewModel = appRoot.createViewModel("BrowseView", { type: root.type }, root)
    }

    function focusFirstStop(view) {
        if (!view || root.Window.activeFocusItem !== view)
            return
        const next = view.nextItemInFocusChain(true)
        for (let node = next; node; node = node.parent) {
            if (node === view) {
                next.forceActiveFocus()
                return
            }
        }
    }

    function refresh() {
        if (viewModel)
            viewModel.refresh()
    }
    function goBack() {
        if (typeof root.backAction === "function")
            root.backAction()
        else if (viewModel)
            viewModel.back()
    }

    Component {
        id: headerComponent
        FocusScope {
            objectName: "browseHeader"
            width: parent ? parent.width : root.width
            height: headerColumn.implicitHeight + 20
            Column {
                id: headerColumn
                x: Responsive.horizontalPadding(Window.width)
                y: 12
                width: parent.width - 2 * x
                spacing: 4
                TvFocusable {
                    id: backButton
                    objectName: "browseBack"
                    width: backRow.implicitWidth + 8
                    height: backRow.implicitHeight + 8
                    borderRadius: 8
                    tapAction: () => root.goBack()
                    Accessible.role: Accessible.Button
                    Accessible.name: root.viewModel ? root.viewModel.backLabel : ""
                    Row {
                        id: backRow
                        x: 4
                        y: 4
                        spacing: 2
                        TavixIcon {
                            name: "chevron_left_rounded"
                            size: 18
                            color: Theme.palette.muted
                            anchors.verticalCenter: parent.verticalCenter
                        }
                        TavixText {
                            objectName: "browseBackLabel"
                            text: root.viewModel ? root.viewModel.backLabel : ""
                            font.pixelSize: 13
                            color: Theme.palette.muted
                            anchors.verticalCenter: parent.verticalCenter
                        }
                    }
                }
                TavixText {
                    objectName: "browseTitle"
                    width: parent.width
                    text: root.viewModel ? root.viewModel.title : ""
                    textStyle: "headlineMedium"
                    font.bold: true
                    font.letterSpacing: -0.5
                    elide: Text.ElideRight
                }
                TavixText {
                    objectName: "browseCount"
                    text: root.viewModel ? root.viewModel.countText : ""
                    font.pixelSize: 13
                    color: Theme.palette.muted
                }
            }
        }
    }

    Loader {
        id: loader
        anchors.fill: parent
        focus: true
        sourceComponent: root.status === "loading" ? loadingView
                       : root.status === "error" ? errorView
                       : root.viewModel.count === 0 ? noResults : gridView
    }

    Component {
        id: loadingView
        Column {
            Loader { width: parent.width; sourceComponent: headerComponent }
            SkeletonCatalogueList { objectName: "browseSkeleton"; width: parent.width }
        }
    }

    Component {
        id: errorView
        FocusScope {
            Loader { id: errorHeader; width: parent.width; focus: true; sourceComponent: headerComponent }
            ErrorState {
                objectName: "browseError"
                anchors.top: errorHeader.bottom
                anchors.horizontalCenter: parent.horizontalCenter
                width: Math.min(parent.width, 480)
                iconName: "error_outline"
                message: root.viewModel.errorText
                retryAction: () => root.viewModel.refresh()
            }
        }
    }

    Component {
        id: noResults
        FocusScope {
            Loader { id: emptyHeader; width: parent.width; focus: true; sourceComponent: headerComponent }
            TavixText {
                objectName: "browseNoResults"
                anchors.top: emptyHeader.bottom
                anchors.bottom: parent.bottom
                anchors.left: parent.left
                anchors.right: parent.right
                horizontalAlignment: Text.AlignHCenter
                text: root.viewModel.noResultsText
                color: Theme.palette.muted
            }
        }
    }

    Component {
        id: gridView
        GridView {
            id: grid
            objectName: "browseGrid"
            readonly property int columns: Math.max(1, Responsive.gridCrossAxisCount(width))
            focus: true
            clip: true
            keyNavigationEnabled: false
            // Always scrollable, so that a short grid still pulls to refresh.
            boundsBehavior: Flickable.DragOverBounds
            leftMargin: 12
            rightMargin: 12
            cellWidth: (width - 24) / columns
            cellHeight: cellWidth / 0.52
            // Rows added at the end (the next page) keep the focused title
            // and the scroll.
            model: root.viewModel ? root.viewModel.titles : null
            // A line scrolled out gives its cards to the line scrolled in:
            // a card is costly to build.
            reuseItems: true
            // The grid itself holding the focus: the keys start on its first
            // stop, the way back.
            onActiveFocusChanged: if (activeFocus) Qt.callLater(root.focusFirstStop, grid)
            header: Column {
                width: grid.width - 24
                Loader { width: parent.width; sourceComponent: headerComponent }
                ContinueWatchingRow {
                    objectName: "browseContinueWatchingRow"
                    visible: root.viewModel.continueWatching.length > 0
                    height: visible ? implicitHeight : 0
                    width: parent.width
                    items: root.viewModel.continueWatching
                    rowKey: root.viewModel.continueWatchingKey
                    moveLeftAction: root.moveLeftAction
                    onActivated: index => root.viewModel.activateContinueWatching(index)
                }
            }
            footer: Item {
                id: gridMore
                width: grid.width - 24
                height: root.viewModel.hasMore ? 72 : 16
                LoadingState {
                    objectName: "browseLoadingMore"
                    anchors.centerIn: parent
                    visible: root.viewModel.hasMore
                    running: gridMore.y < grid.contentY + grid.height
                    compact: true
                    title: ""
                }
            }
            delegate: Item {
                id: cell
                required property int index
                required property var channel
                width: grid.cellWidth
                height: grid.cellHeight
                ChannelCard {
                    objectName: "browseCard"
                    anchors.fill: parent
                    anchors.margins: 6
                    channel: cell.channel
                    language: root.viewModel ? Qt.locale().name.split("_")[0] : "en"
                    isRowEnd: grid.count > 0 && root.viewModel.isRowEnd(cell.index, grid.columns)
                    moveLeftAction: cell.index % grid.columns === 0 ? root.moveLeftAction : null
                    onTapped: root.viewModel.open(cell.index)
                    // The keys bring the focused title into view.
                    onActiveFocusChanged: if (activeFocus) grid.positionViewAtIndex(cell.index, GridView.Contain)
                }
            }
            property bool pulled: false
            onContentYChanged: {
                if (typeof root.scrollAction === "function")
                    root.scrollAction(grid)
                if (dragging && contentY < originY - 80)
                    pulled = true
                // The keys scroll without a movement: their scroll ends here.
                if (!moving)
                    root.viewModel.scrollEnded(contentHeight, height, contentY - originY)
            }
            onDragEnded: {
                if (pulled)
                    root.refresh()
                pulled = false
            }
            onMovementEnded: root.viewModel.scrollEnded(contentHeight, height, contentY - originY)
        }
    }
}
