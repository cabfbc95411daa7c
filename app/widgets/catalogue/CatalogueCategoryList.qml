import QtQuick
import Tavix

// The categories of one type as titled rows of poster cards, each row ending
// in "See All" to its category page (a SeeAllCard on the TV layout); the end
// of the list loads more categories. Reads a CatalogueListViewModel.
Item {
    id: root
    objectName: "catalogueCategoryList"

    property QtObject viewModel: null
    readonly property string status: viewModel ? viewModel.status : "loading"
    readonly property bool tvLayout: Responsive.isTVLayout(Window.width)
    // A card's full height (poster and its text lines), so a row's texts
    // never run into the next row's title.
    readonly property real cardHeight: Math.ceil(cardProbe.implicitHeight)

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
    // tab: the first card of the first row, not the first stop of the focus
    // chain (a row's See All card is made before its cards).
    function takeKeys() {
        const list = rowsLoader.item
        if (!list || list.objectName !== "catalogueRows" || list.count === 0)
            return false
        list.positionViewAtBeginning()
        const row = list.itemAtIndex(0)
        if (!row || !row.cardList || row.cardList.count === 0)
            return false
        row.cardList.positionViewAtBeginning()
        const card = row.cardList.itemAtIndex(0)
        if (!card)
            return false
        card.forceActiveFocus()
        return true
    }

    ChannelCard {
        id: cardProbe
        visible: false
        width: 140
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
                    Component.onCompleted: root.manageButton = manageButton
                }
            }
            delegate: Column {
                id: categoryRow
                objectName: "catalogueRow"
                readonly property int categoryIndex: index
                readonly property Item cardList: cards
                width: list.width
                spacing: 8

                Item {
                    width: parent.width
                    height: 32
                    TavixText {
                        objectName: "catalogueRowTitle"
                        anchors.left: parent.left
                        anchors.leftMargin: 16
                        anchors.verticalCenter: parent.verticalCenter
                        text: modelData.name
                        textStyle: "titleMedium"
                    }
                    TavixButton {
                        objectName: "catalogueSeeAll"
                        visible: !root.tvLayout
                        anchors.right: parent.right
                        anchors.rightMargin: 8
                        anchors.verticalCenter: parent.verticalCenter
                        variant: "text"
                        text: qsTrId("widgets_see_all")
                        onClicked: root.viewModel.seeAll(categoryRow.categoryIndex)
                    }
                }

                HorizontalScrollView {
                    width: parent.width
                    height: root.cardHeight + 10
                    row: cards
                    ListView {
                        id: cards
                        width: categoryRow.width
                        height: root.cardHeight + 10
                        orientation: ListView.Horizontal
                        spacing: 10
                        leftMargin: 16
                        rightMargin: 16
                        model: modelData.channels
                        delegate: ChannelCard {
                            width: 140
                            height: root.cardHeight
                            channel: modelData
                            onTapped: root.viewModel.open(categoryRow.categoryIndex, index)
                        }
                        footer: Item {
                            width: root.tvLayout ? 150 : 0
                            height: root.cardHeight
                            SeeAllCard {
                                objectName: "catalogueSeeAllCard"
                                visible: root.tvLayout
                                x: 10
                                cardWidth: 130
                                tapAction: () => root.viewModel.seeAll(categoryRow.categoryIndex)
                            }
                        }
                    }
                }
            }
        }
    }
}
