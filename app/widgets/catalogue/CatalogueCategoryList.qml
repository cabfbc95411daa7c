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

    Loader {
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
            delegate: Column {
                id: categoryRow
                objectName: "catalogueRow"
                readonly property int categoryIndex: index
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
                    height: 240
                    row: cards
                    ListView {
                        id: cards
                        width: categoryRow.width
                        height: 240
                        orientation: ListView.Horizontal
                        spacing: 10
                        leftMargin: 16
                        rightMargin: 16
                        model: modelData.channels
                        delegate: ChannelCard {
                            width: 140
                            height: 230
                            channel: modelData
                            onTapped: root.viewModel.open(categoryRow.categoryIndex, index)
                        }
                        footer: Item {
                            width: root.tvLayout ? 150 : 0
                            height: 230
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
