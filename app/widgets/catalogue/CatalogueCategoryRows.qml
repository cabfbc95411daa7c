import QtQuick
import Tavix

// The category mode of a films or series tab: the skeleton while the
// catalogue loads, its error with a retry, the empty state when no category
// has a title, else the rows of the tab's view model (CatalogueTabViewModel)
// with the load-more sentinel and, last, the button that opens the category
// management sheet.
FocusScope {
    id: root
    objectName: "catalogueCategoryRows"

    property QtObject viewModel: null
    property var moveLeftAction: null
    // Called with every scrollable of the list that moved.
    property var scrollAction: null

    readonly property string status: viewModel ? viewModel.status : "loading"
    readonly property bool tvLayout: Responsive.isTVLayout(Window.width)
    readonly property real rowExtent: Responsive.contentRowHeight(Window.width, Window.height) + 72
    readonly property Item list: loader.item && loader.item.objectName === "catalogueList" ? loader.item : null
    // The manage button while its item is built (null otherwise).
    property Item manageButton: null

    // The sheet belongs to this list, not to the button: hiding a category
    // rebuilds the rows, button included, while the sheet is open. Closing
    // it hands the keys back to the button.
    function openManageSheet() {
        const sheet = CatchupSheets.showManageCategoriesSheet(root, root.viewModel.type)
        if (sheet)
            sheet.closed.connect(root.focusManageButton)
        return sheet
    }

    function focusManageButton() {
        if (!root.list)
            return
        if (!root.manageButton) {
            root.list.positionViewAtEnd()
            root.list.forceLayout()
        }
        if (root.manageButton)
            root.manageButton.forceActiveFocus()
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

    function reportScroll(flickable) {
        if (typeof root.scrollAction === "function")
            root.scrollAction(flickable)
    }

    Loader {
        id: loader
        anchors.fill: parent
        focus: true
        sourceComponent: root.status === "error" ? errorView
                       : root.status === "loading" ? skeleton
                       : root.viewModel.empty ? emptyView : rows
    }

    Component { id: skeleton; SkeletonCatalogueList { objectName: "catalogueSkeleton" } }

    Component {
        id: errorView
        Item {
            ErrorState {
                objectName: "catalogueError"
                anchors.centerIn: parent
                width: Math.min(parent.width, 480)
                iconName: "error_outline"
                message: root.viewModel.errorText
                retryAction: () => root.viewModel.retry()
            }
        }
    }

    Component {
        id: emptyView
        Item {
            objectName: "catalogueEmpty"
            EmptyState {
                anchors.centerIn: parent
                width: Math.min(parent.width, 480)
                iconName: root.viewModel.emptyIcon
                title: root.viewModel.emptyTitle
                subtitle: root.viewModel.emptySubtitle
            }
        }
    }

    Component {
        id: rows
        ListView {
            id: list
            objectName: "catalogueList"
            focus: true
            clip: true
            keyNavigationEnabled: false
            boundsBehavior: Flickable.DragOverBounds
            // About four rows built beyond the view on TV, each way.
            cacheBuffer: root.tvLayout ? Math.ceil(4 * root.rowExtent) : 320
            bottomMargin: 80
            // A count, so that a changed row updates in place instead of
            // rebuilding every row (and losing the focus).
            model: root.viewModel ? root.viewModel.itemCount : 0
            // The list itself holding the focus (the tab came back from its
            // browse grid): the keys start on its first stop.
            onActiveFocusChanged: if (activeFocus) Qt.callLater(root.focusFirstStop, list)
            onContentYChanged: root.reportScroll(list)
            PullToRefresh {
                objectName: "catalogueRefreshIndicator"
                target: list
                onRefresh: root.viewModel.refresh()
            }

            delegate: TvCenteredRow {
                id: wrapper
                required property int index
                readonly property var modelData: root.viewModel && index < root.viewModel.itemCount
                                                 ? root.viewModel.itemAt(index) : ({})
                readonly property string kind: modelData.kind || ""

                objectName: "catalogueItem_" + kind
                width: ListView.view.width
                height: body.height

                Item {
                    id: body
                    width: wrapper.width
                    height: rowLoader.item ? rowLoader.item.height : 0
                    opacity: root.tvLayout ? 1 : 0
                    transform: Translate { id: slide; y: root.tvLayout ? 0 : 24 }

                    // The entrance, once per item, later items a little later.
                    ParallelAnimation {
                        running: !root.tvLayout
                        NumberAnimation {
                            target: body; property: "opacity"; from: 0; to: 1
                            duration: 400 + 80 * wrapper.index; easing.type: Easing.OutCubic
                        }
                        NumberAnimation {
                            target: slide; property: "y"; from: 24; to: 0
                            duration: 400 + 80 * wrapper.index; easing.type: Easing.OutCubic
                        }
                    }

                    Loader {
                        id: rowLoader
                        width: body.width
                        property var item_: wrapper.modelData
                        sourceComponent: wrapper.kind === "category" ? categoryRow
                                       : wrapper.kind === "continueWatching" ? continueRow
                                       : wrapper.kind === "sentinel" ? sentinel
                                       : wrapper.kind === "manage" ? manageRow : contentRow
                    }
                }
            }

            Component {
                id: contentRow
                ContentRow {
                    id: row
                    objectName: "catalogueContentRow"
                    readonly property var entry: parent.item_
                    width: parent ? parent.width : 0
                    title: entry.title
                    channels: entry.channels
                    maxCount: entry.maxCount || 0
                    seeAllAction: entry.seeAll ? () => root.viewModel.seeAllFavorites() : null
                    moveLeftAction: root.moveLeftAction
                    language: root.viewModel.language
                    onLiveRequested: (channel, zappingList, title) =>
                                     root.viewModel.openLive(channel, zappingList, title)
                    onDetailRequested: route => root.viewModel.openRoute(route)
                    Connections {
                        target: row.cardList
                        function onContentXChanged() { root.reportScroll(row.cardList) }
                    }
                }
            }
            Component {
                id: continueRow
                ContinueWatchingRow {
                    id: row
                    objectName: "catalogueContinueWatchingRow"
                    width: parent ? parent.width : 0
                    items: parent.item_.historyItems
                    rowKey: parent.item_.rowKey
                    moveLeftAction: root.moveLeftAction
                    onActivated: index => root.viewModel.activateContinueWatching(index)
                    Connections {
                        target: row.cardList
                        function onContentXChanged() { root.reportScroll(row.cardList) }
                    }
                }
            }
            Component {
                id: categoryRow
                CategoryRow {
                    id: row
                    objectName: "catalogueCategoryRow"
                    readonly property var entry: parent.item_
                    width: parent ? parent.width : 0
                    title: entry.title
                    channels: entry.channels
                    rowKey: entry.rowKey
                    seeAllLabel: entry.seeAllLabel
                    moveLeftAction: root.moveLeftAction
                    language: root.viewModel.language
                    onSeeAllRequested: root.viewModel.seeAllCategory(entry.categoryIndex)
                    onCardTapped: index => root.viewModel.openCategoryCard(entry.categoryIndex, index)
                    Connections {
                        target: row.cardList
                        function onContentXChanged() { root.reportScroll(row.cardList) }
                    }
                }
            }
            Component {
                id: manageRow
                Item {
                    id: manageItem
                    objectName: "catalogueManageRow"
                    readonly property var entry: parent ? parent.item_ : ({})
                    width: parent ? parent.width : 0
                    height: manageButton.implicitHeight + 24
                    TavixButton {
                        id: manageButton
                        objectName: "manageCategoriesButton"
                        anchors.centerIn: parent
                        variant: "text"
                        iconName: "tune"
                        iconSize: 18
                        text: manageItem.entry.label || ""
                        Accessible.name: text
                        onClicked: root.openManageSheet()
                        Component.onCompleted: root.manageButton = manageButton
                    }
                }
            }
            Component {
                id: sentinel
                // Grows the batch once, at the end of the frame it was built
                // in, if it still exists then.
                Item {
                    id: sentinelItem
                    objectName: "catalogueLoadMoreSentinel"
                    width: parent ? parent.width : 0
                    height: 48
                    property bool fired: false
                    function fire() {
                        if (fired || !root.viewModel)
                            return
                        fired = true
                        root.viewModel.grow()
                    }
                    Component.onCompleted: Qt.callLater(sentinelItem.fire)
                }
            }
        }
    }
}
