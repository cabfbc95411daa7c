import QtQuick
import Tavix

// The titles started and not finished, as a row of cards under "Continue
// Watching". The host decides what a card does (`activated`) and answers the
// quick actions (`quickActionsRequested`).
Column {
    id: root

    // continueWatchingCard maps, in display order.
    property var items: []
    property string rowKey: ""
    // Given to the first card: on TV, focus leaves the row to the side menu.
    property var moveLeftAction: null
    readonly property alias cardList: cards
    readonly property real cardWidth: Responsive.continueWatchingCardWidth(Window.width, Window.height)

    signal activated(int index)
    signal quickActionsRequested(int index)

    width: parent ? parent.width : 0

    SectionHeader {
        objectName: "continueWatchingHeader"
        width: root.width
        title: qsTrId("home_section_continue_watching")
    }

    HorizontalScrollView {
        width: root.width
        height: Responsive.continueWatchingRowHeight(Window.width, Window.height)
        row: cards
        ListView {
            id: cards
            objectName: "continueWatchingCards"
            width: root.width
            height: parent.height
            orientation: ListView.Horizontal
            spacing: 12
            keyNavigationEnabled: false
            leftMargin: Responsive.horizontalPadding(Window.width)
            rightMargin: Responsive.horizontalPadding(Window.width)
            model: root.items
            delegate: ContinueWatchingCard {
                objectName: "continueWatchingCard"
                required property int index
                required property var modelData
                width: root.cardWidth
                height: cards.height
                card: modelData
                cardIndex: index
                rowKey: root.rowKey
                moveLeftAction: index === 0 ? root.moveLeftAction : null
                isLast: index === cards.count - 1
                onActivated: root.activated(index)
                onQuickActionsRequested: root.quickActionsRequested(index)
            }
        }
    }
}
