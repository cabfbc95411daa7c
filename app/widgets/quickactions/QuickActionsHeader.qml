import QtQuick
import QtQuick.Controls.Basic
import Tavix

// The head of the quick-actions sheet: poster (or a faint icon), the title
// on two lines with a round close button, the pills, and the description on
// three lines when there is one.
Item {
    id: header

    property QtObject model: null

    signal closeRequested()

    implicitHeight: Math.max(poster.height, info.implicitHeight)

    Rectangle {
        id: poster
        objectName: "quickActionsPoster"
        width: 102
        height: 148
        radius: 12
        color: Theme.extras.surfaceHighest
        clip: true
        TavixIcon {
            anchors.centerIn: parent
            visible: image.status !== Image.Ready
            name: header.model && header.model.isLive ? "tv" : "movie"
            size: 32
            color: Theme.withAlpha("white", 0.15)
        }
        Image {
            id: image
            anchors.fill: parent
            source: header.model ? header.model.posterUrl : ""
            sourceSize.width: 204
            sourceSize.height: 296
            fillMode: Image.PreserveAspectCrop
            asynchronous: true
            visible: status === Image.Ready
        }
    }

    Column {
        id: info
        anchors.left: poster.right
        anchors.leftMargin: 16
        anchors.right: parent.right
        spacing: 10

        Item {
            width: parent.width
            height: Math.max(titleText.implicitHeight, closeButton.height)
            Text {
                id: titleText
                objectName: "quickActionsTitle"
                anchors.left: parent.left
                anchors.right: closeButton.left
                anchors.rightMargin: 12
                textFormat: Text.PlainText
                text: header.model ? header.model.title : ""
                wrapMode: Text.Wrap
                maximumLineCount: 2
                elide: Text.ElideRight
                color: Theme.palette.strong
                font: Theme.font("titleLarge")
            }
            AbstractButton {
                id: closeButton
                objectName: "quickActionsClose"
                anchors.right: parent.right
                width: 36
                height: 36
                focusPolicy: Qt.NoFocus
                Accessible.role: Accessible.Button
                Accessible.name: qsTrId("lists_cancel")
                background: Rectangle { radius: 18; color: Theme.withAlpha("white", closeButton.hovered ? 0.16 : 0.08) }
                contentItem: TavixIcon { name: "close"; size: 20; color: Theme.palette.ink }
                onClicked: header.closeRequested()
            }
        }

        Flow {
            objectName: "quickActionsPills"
            width: parent.width
            spacing: 8
            Repeater {
                model: header.model ? header.model.pills : []
                delegate: Rectangle {
                    required property var modelData
                    height: 26
                    width: pillRow.implicitWidth + 20
                    radius: 13
                    color: Theme.withAlpha("white", 0.08)
                    Row {
                        id: pillRow
                        anchors.centerIn: parent
                        spacing: 4
                        TavixIcon {
                            visible: modelData.icon !== ""
                            name: modelData.icon !== "" ? modelData.icon : "check"
                            size: 14
                            color: modelData.icon === "star" ? "#FBBF24"
                                 : modelData.icon === "favorite" ? Theme.extras.danger : Theme.palette.ink
                            anchors.verticalCenter: parent.verticalCenter
                        }
                        Text {
                            textFormat: Text.PlainText
                            text: modelData.text
                            color: Theme.palette.ink
                            font: Theme.font("labelMedium")
                            anchors.verticalCenter: parent.verticalCenter
                        }
                    }
                }
            }
        }

        Text {
            objectName: "quickActionsDescription"
            width: parent.width
            visible: text !== ""
            textFormat: Text.PlainText
            text: header.model ? header.model.description : ""
            wrapMode: Text.Wrap
            maximumLineCount: 3
            elide: Text.ElideRight
            color: Theme.palette.muted
            font: Theme.font("bodyMedium")
        }
    }
}
