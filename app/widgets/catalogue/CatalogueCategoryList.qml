import QtQuick
import Tavix

// The live categories as titled vertical lists of live tiles (each category
// its first channels, its "See All" leading to the category page); the end of
// the list loads more categories. Up and Down walk the tiles from one
// category into the next through its "See All"; the manage button sits above
// the first. Reads a CatalogueListViewModel.
Item {
    id: root
    objectName: "catalogueCategoryList"

    property QtObject viewModel: null
    readonly property string status: viewModel ? viewModel.status : "loading"
    readonly property Item rowList: rowsLoader.item && rowsLoader.item.objectName === "catalogueRows"
                                    ? rowsLoader.item : null

    // The manage button in the list's header while it is built.
    property Item manageButton: null

    // The sheet belongs to this list rather than to the header it is opened
    // from, which a reload of the list takes away; closing it hands the keys
    // back to the button.
    function openManageSheet() {
        const sheet = CatchupSheets.showManageCategoriesSheet(root, root.viewModel.type)
        if (sheet)
            sheet.closed.connect(() => {
                if (root.manageButton)
                    root.manageButton.forceActiveFocus()
            })
        return sheet
    }

    // The shell hands the keys over when it has none remembered for this
    // tab: the first tile of the first category, not the first stop of the
    // focus chain (the manage button and the category's See All come first).
    function takeKeys() {
        const list = root.rowList
        if (!list || list.count === 0)
            return false
        list.positionViewAtBeginning()
        const row = list.itemAtIndex(0)
        const tile = row ? row.tileAt(0) : null
        if (!tile)
            return false
        tile.forceActiveFocus()
        return true
    }

    // The See All of the category at `index`, when its row is built.
    function focusSeeAll(index) {
        const row = root.rowList ? root.rowList.itemAtIndex(index) : null
        if (!row || !row.seeAllButton.visible)
            return false
        row.seeAllButton.forceActiveFocus()
        return true
    }

    // The last tile of the category at `index`, when its row is built.
    function focusLastTile(index) {
        const row = root.rowList ? root.rowList.itemAtIndex(index) : null
        const tile = row && row.tileCount > 0 ? row.tileAt(row.tileCount - 1) : null
        if (!tile)
            return false
        tile.forceActiveFocus()
        return true
    }

    // Scrolls the list the least that shows `item` whole (from `top`, an
    // item above it, when given: a category's title with its first tile).
    function reveal(item, top) {
        const list = root.rowList
        if (!list || !item)
            return
        const from = (top || item).mapToItem(list.contentItem, 0, 0).y
        const to = item.mapToItem(list.contentItem, 0, item.height).y
        if (from < list.contentY)
            list.contentY = from
        else if (to > list.contentY + list.height)
            list.contentY = Math.min(from, to - list.height)
    }

    Loader {
        id: rowsLoader
        anchors.fill: parent
        sourceComponent: root.status === "error" ? errorView : root.status === "loading" ? skeleton : rows
    }

    Component { id: skeleton; SkeletonCatalogueList { objectName: "catalogueSkeleton" } }

    Component {
        id: errorView
        ErrorState {
            objectName: "catalogueError"
            message: root.viewModel.errorText
            retryAction: () => root.viewModel.retry()
        }
    }

    Component {
        id: rows
        ListView {
            id: list
            objectName: "catalogueRows"
            clip: true
            spacing: 16
            // The arrows move by position among the tiles, not by category.
            keyNavigationEnabled: false
            // The next category is built before a Down reaches it.
            cacheBuffer: 1200
            bottomMargin: 86
            model: root.viewModel.categories
            boundsBehavior: Flickable.StopAtBounds
            onAtYEndChanged: if (atYEnd && count > 0) root.viewModel.grow()
            // The order and visibility of this type's categories.
            header: Item {
                width: list.width
                height: 40
                TavixButton {
                    id: manageButton
                    objectName: "manageCategoriesButton"
                    anchors.right: parent.right
                    anchors.rightMargin: 8
                    anchors.verticalCenter: parent.verticalCenter
                    variant: "text"
                    iconName: "tune"
                    //% "Manage categories"
                    text: qsTrId("manage_categories_open")
                    onClicked: root.openManageSheet()
                    onActiveFocusChanged: if (activeFocus) root.reveal(manageButton.parent)
                    Component.onCompleted: root.manageButton = manageButton
                }
            }
            delegate: Column {
                id: categoryRow
                objectName: "catalogueRow"
                required property int index
                required property var modelData
                readonly property int categoryIndex: index
                readonly property alias seeAllButton: seeAll
                readonly property alias tileCount: tiles.count
                function tileAt(position) {
                    return tiles.itemAt(position)
                }
                width: list.width
                spacing: 8

                Item {
                    id: titleRow
                    width: parent.width
                    height: 40
                    TavixText {
                        objectName: "catalogueRowTitle"
                        anchors.left: parent.left
                        anchors.leftMargin: 16
                        anchors.right: seeAll.left
                        anchors.rightMargin: 8
                        anchors.verticalCenter: parent.verticalCenter
                        text: categoryRow.modelData.name
                        textStyle: "titleMedium"
                        elide: Text.ElideRight
                    }
                    TavixButton {
                        id: seeAll
                        objectName: "catalogueSeeAll"
                        anchors.right: parent.right
                        anchors.rightMargin: 8
                        anchors.verticalCenter: parent.verticalCenter
                        variant: "text"
                        text: qsTrId("widgets_see_all")
                        onClicked: root.viewModel.seeAll(categoryRow.categoryIndex)
                        onActiveFocusChanged: if (activeFocus) root.reveal(seeAll, titleRow)
                        Keys.onUpPressed: event => {
                            event.accepted = root.focusLastTile(categoryRow.categoryIndex - 1)
                        }
                        Keys.onDownPressed: event => {
                            const first = categoryRow.tileAt(0)
                            if (first)
                                first.forceActiveFocus()
                            event.accepted = first !== null
                        }
                    }
                }

                Repeater {
                    id: tiles
                    model: categoryRow.modelData.channels
                    delegate: LiveChannelTile {
                        id: tile
                        required property int index
                        required property var modelData
                        objectName: "catalogueLiveTile"
                        x: 16
                        width: categoryRow.width - 32
                        channel: modelData
                        liveCategoryId: categoryRow.modelData.liveCategoryId || ""
                        onTapped: root.viewModel.open(categoryRow.categoryIndex, index)
                        onActiveFocusChanged: if (activeFocus) root.reveal(tile, index === 0 ? titleRow : null)
                        // Up from the first tile goes to its category's See
                        // All, Down from the last to the next one's; the
                        // arrows find the rest by position.
                        Keys.onUpPressed: event => {
                            event.accepted = index === 0 && root.focusSeeAll(categoryRow.categoryIndex)
                        }
                        Keys.onDownPressed: event => {
                            event.accepted = index === tiles.count - 1
                                             && root.focusSeeAll(categoryRow.categoryIndex + 1)
                        }
                    }
                }
            }
        }
    }
}
