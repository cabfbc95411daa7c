import QtQuick
import Tavix

// A titled row of poster cards over a list of channels (ChannelValue records
// or channel maps). With `maxCount` it shows that many cards and "See All":
// `seeAllAction` when given, else the row expands in place. Choosing a card
// asks the page to open the coming-soon sheet, start a live channel with the
// row's shown live channels, or push a detail route. Rules: ContentRowModel.
Column {
    id: root

    property string title: ""
    property var channels: []
    property int maxCount: 0
    property var seeAllAction: null
    // Given to the first card only; called when focus leaves the row to the left.
    property var moveLeftAction: null
    property string language: Qt.locale().name.split("_")[0]

    readonly property alias model: rowModel
    readonly property alias cardList: cards
    readonly property bool tvLayout: Responsive.isTVLayout(Window.width)
    readonly property real cardWidth: Responsive.cardWidth(Window.width, Window.height)

    signal comingSoonRequested(var channel)
    signal liveRequested(var channel, var zappingList, string title)
    signal detailRequested(string route)

    width: parent ? parent.width : 0

    ContentRowModel {
        id: rowModel
        channels: root.channels
        maxCount: root.maxCount
        hasSeeAllAction: typeof root.seeAllAction === "function"
        tvLayout: root.tvLayout
        language: root.language
        onSeeAllRequested: root.seeAllAction()
        onComingSoonRequested: channel => root.comingSoonRequested(channel)
        onLiveRequested: (channel, zappingList, title) => root.liveRequested(channel, zappingList, title)
        onDetailRequested: route => root.detailRequested(route)
    }

    SectionHeader {
        objectName: "contentRowHeader"
        width: root.width
        title: root.title
        showSeeAll: rowModel.showSeeAllButton
        seeAllAction: () => rowModel.seeAll()
    }

    CardRowFocusKeeper { id: focusKeeper; view: cards }

    HorizontalScrollView {
        width: root.width
        height: Responsive.contentRowHeight(Window.width, Window.height)
        row: cards
        ListView {
            id: cards
            objectName: "contentRowCards"
            width: root.width
            height: parent.height
            orientation: ListView.Horizontal
            spacing: 12
            // The arrows move between the cards themselves (the window's
            // directional traversal); the view's own key navigation would
            // hand the keys to a delegate's wrapper, where no card key works.
            keyNavigationEnabled: false
            leftMargin: Responsive.horizontalPadding(Window.width)
            rightMargin: Responsive.horizontalPadding(Window.width)
            model: rowModel.shownChannels
            delegate: PressScale {
                width: root.cardWidth
                height: cards.height
                readonly property alias card: card
                ChannelCard {
                    id: card
                    objectName: "contentRowCard"
                    width: root.cardWidth
                    channel: modelData
                    language: root.language
                    isRowEnd: index === rowModel.rowEndIndex
                    moveLeftAction: index === 0 ? root.moveLeftAction : null
                    onTapped: rowModel.tap(index)
                    onActiveFocusChanged: if (activeFocus) focusKeeper.remember(index, card)
                }
            }
            footer: Item {
                width: rowModel.showSeeAllCard ? root.cardWidth + 12 : 0
                height: cards.height
                SeeAllCard {
                    objectName: "contentRowSeeAllCard"
                    visible: rowModel.showSeeAllCard
                    x: 12
                    cardWidth: root.cardWidth
                    tapAction: () => rowModel.seeAll()
                }
            }
        }
    }
}
