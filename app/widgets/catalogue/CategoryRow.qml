import QtQuick
import Tavix

// One category as a titled row of poster cards. Outside the TV layout the
// title ends with a "See All" button and the last card ends the row; on the
// TV layout a See-all card follows the last poster instead. Its owner opens
// the category page (`seeAllRequested`) and answers card taps (`cardTapped`).
Column {
    id: root

    property string title: ""
    property var channels: []
    // "category:" + the category's id: the cards' focus memory finds the row by it.
    property string rowKey: ""
    property string seeAllLabel: ""
    // Given to the first card only; called when focus leaves the row to the left.
    property var moveLeftAction: null
    property string language: Qt.locale().name.split("_")[0]

    readonly property bool tvLayout: Responsive.isTVLayout(Window.width)
    readonly property real cardWidth: Responsive.cardWidth(Window.width, Window.height)
    readonly property real sidePadding: Responsive.horizontalPadding(Window.width)
    readonly property alias cardList: cards
    readonly property alias seeAllButton: seeAllButton

    signal seeAllRequested()
    signal cardTapped(int index)

    width: parent ? parent.width : 0
    spacing: 10

    Item {
        width: root.width
        height: 20 + Math.max(titleText.implicitHeight, seeAllButton.visible ? seeAllButton.height : 0)

        TavixText {
            id: titleText
            objectName: "catalogueRowTitle"
            x: root.sidePadding
            y: 20
            width: root.width - root.sidePadding - (seeAllButton.visible ? seeAllButton.width + 12 : 0)
                   - Math.max(0, root.sidePadding - 4)
            text: root.title
            textStyle: "titleMedium"
            font.bold: true
            font.letterSpacing: -0.3
            font.pixelSize: root.tvLayout ? 20 : Theme.font("titleMedium").pixelSize
            elide: Text.ElideRight
            Accessible.role: Accessible.Heading
            Accessible.name: root.title
        }

        TvFocusable {
            id: seeAllButton
            objectName: "catalogueSeeAll"
            visible: !root.tvLayout
            activeFocusOnTab: visible
            anchors.right: parent.right
            anchors.rightMargin: Math.max(0, root.sidePadding - 4)
            anchors.verticalCenter: titleText.verticalCenter
            width: seeAllRow.implicitWidth + 12
            height: Math.max(32, seeAllRow.implicitHeight + 8)
            customLook: true
            borderRadius: 8
            tapAction: () => root.seeAllRequested()
            Accessible.role: Accessible.Button
            Accessible.name: root.seeAllLabel

            Rectangle {
                anchors.fill: parent
                radius: 8
                color: "transparent"
                border.width: seeAllButton.focused ? (root.tvLayout ? 2.5 : 2) : 0
                border.color: root.tvLayout ? "white" : Theme.scheme.primary
                Behavior on border.width { NumberAnimation { duration: 200 } }
            }
            Row {
                id: seeAllRow
                anchors.centerIn: parent
                spacing: 2
                opacity: seeAllButton.focused ? 1 : 0.8
                TavixText {
                    text: qsTrId("widgets_see_all")
                    textStyle: "labelLarge"
                    color: Theme.scheme.primary
                    anchors.verticalCenter: parent.verticalCenter
                }
                TavixIcon {
                    name: "chevron_right_rounded"
                    size: 18
                    color: Theme.scheme.primary
                    anchors.verticalCenter: parent.verticalCenter
                }
            }
        }
    }

    CardRowFocusKeeper { id: focusKeeper; view: cards }

    HorizontalScrollView {
        width: root.width
        height: Responsive.contentRowHeight(Window.width, Window.height)
        row: cards
        ListView {
            id: cards
            objectName: "categoryRowCards"
            width: root.width
            height: parent.height
            orientation: ListView.Horizontal
            spacing: 12
            keyNavigationEnabled: false
            leftMargin: root.sidePadding
            rightMargin: root.sidePadding
            model: root.channels
            delegate: ChannelCard {
                id: rowCard
                objectName: "categoryRowCard"
                required property int index
                required property var modelData
                width: root.cardWidth
                channel: modelData
                language: root.language
                // On TV the See-all card ends the row instead.
                isRowEnd: !root.tvLayout && index === cards.count - 1
                moveLeftAction: index === 0 ? root.moveLeftAction : null
                onTapped: root.cardTapped(index)
                onActiveFocusChanged: {
                    if (!activeFocus)
                        return
                    TvFocus.rememberRowFocus(root.rowKey, index)
                    focusKeeper.remember(index, rowCard)
                }
            }
            footer: Item {
                width: root.tvLayout ? root.cardWidth + 12 : 0
                height: cards.height
                SeeAllCard {
                    objectName: "catalogueSeeAllCard"
                    visible: root.tvLayout
                    activeFocusOnTab: visible
                    x: 12
                    cardWidth: root.cardWidth
                    tapAction: () => root.seeAllRequested()
                }
            }
        }
    }
}
