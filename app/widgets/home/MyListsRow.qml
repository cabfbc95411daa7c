import QtQuick
import Tavix

// The user's lists as a row of cards. "See All" (in the header, or a
// trailing card on TV layouts) opens the lists page; a card opens its list.
// Bound to a MyListsViewModel, the row reads its lists from it and routes
// through it; without one it shows `lists` and asks with routeRequested.
Column {
    id: root

    // A MyListsViewModel, or null.
    property QtObject model: null
    // [{id, name, itemCount, previewUrl}] in the backend's order.
    property var lists: root.model ? root.model.lists : []
    readonly property bool tvLayout: Responsive.isTVLayout(Window.width)
    readonly property real cardWidth: Responsive.cardWidth(Window.width, Window.height)
    readonly property alias cardList: cards

    signal routeRequested(string route)

    function openList(listId) {
        if (root.model)
            root.model.openList(listId)
        else
            root.routeRequested("/lists/" + encodeURIComponent(listId))
    }
    function seeAll() {
        if (root.model)
            root.model.seeAll()
        else
            root.routeRequested("/lists")
    }

    width: parent ? parent.width : 0

    SectionHeader {
        objectName: "myListsHeader"
        width: root.width
        title: qsTrId("home_my_lists")
        showSeeAll: !root.tvLayout
        seeAllAction: () => root.seeAll()
    }

    HorizontalScrollView {
        width: root.width
        height: Responsive.contentRowHeight(Window.width, Window.height)
        row: cards
        ListView {
            id: cards
            objectName: "myListsCards"
            width: root.width
            height: parent.height
            orientation: ListView.Horizontal
            spacing: 12
            leftMargin: Responsive.horizontalPadding(Window.width)
            rightMargin: Responsive.horizontalPadding(Window.width)
            model: root.lists
            delegate: MyListCard {
                list: modelData
                previewUrl: modelData.previewUrl || ""
                cardWidth: root.cardWidth
                onOpened: listId => root.openList(listId)
            }
            footer: Item {
                width: root.tvLayout ? root.cardWidth + 12 : 0
                height: cards.height
                SeeAllCard {
                    objectName: "myListsSeeAllCard"
                    visible: root.tvLayout
                    x: 12
                    cardWidth: root.cardWidth
                    tapAction: () => root.seeAll()
                }
            }
        }
    }
}
