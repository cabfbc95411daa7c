import QtQuick
import Tavix

// The title of a home row, with an optional "See All" that runs `seeAllAction`.
Item {
    id: root

    property string title: ""
    property bool showSeeAll: false
    property var seeAllAction: null
    readonly property bool tvLayout: Responsive.isTVLayout(Window.width)
    readonly property real sidePadding: Responsive.horizontalPadding(Window.width)

    implicitHeight: 24 + Math.max(titleText.implicitHeight, seeAll.visible ? seeAll.implicitHeight : 0) + 12

    TavixText {
        id: titleText
        objectName: "sectionHeaderTitle"
        x: root.sidePadding
        y: 24
        width: root.width - 2 * root.sidePadding - (seeAll.visible ? seeAll.width + 12 : 0)
        text: root.title
        textStyle: "titleMedium"
        font.bold: true
        font.letterSpacing: -0.3
        font.pixelSize: root.tvLayout ? 20 : Theme.font("titleMedium").pixelSize
        elide: Text.ElideRight
        Accessible.role: Accessible.Heading
        Accessible.name: root.title
    }

    MouseArea {
        id: seeAll
        objectName: "sectionHeaderSeeAll"
        visible: root.showSeeAll
        anchors.right: parent.right
        anchors.rightMargin: root.sidePadding
        anchors.verticalCenter: titleText.verticalCenter
        implicitWidth: seeAllRow.implicitWidth + 8
        implicitHeight: Math.max(32, seeAllRow.implicitHeight)
        width: implicitWidth
        height: implicitHeight
        cursorShape: Qt.PointingHandCursor
        Accessible.role: Accessible.Button
        Accessible.name: seeAllText.text
        onClicked: if (typeof root.seeAllAction === "function") root.seeAllAction()

        Row {
            id: seeAllRow
            anchors.centerIn: parent
            spacing: 2
            TavixText {
                id: seeAllText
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
