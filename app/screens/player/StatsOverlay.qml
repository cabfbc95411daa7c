import QtQuick
import QtQuick.Controls.Basic
import Tavix

// The statistics panel: a header with a close symbol, then one line per row
// (the key dimmed in a column of its own, the value in figures of equal
// width), or a ring until the first rows came.
FrostedContainer {
    id: panel

    objectName: "playerStatsPanel"

    // Maps {key, value}.
    property var rows: []
    property var closeAction: () => {}

    radius: 12
    fill: Theme.withAlpha("black", 0.6)
    implicitHeight: header.height + (rows.length > 0 ? list.contentHeight : 48) + 32

    Row {
        id: header
        x: 16
        y: 12
        width: panel.width - 32
        height: 32
        spacing: 8
        PlayerIcon {
            anchors.verticalCenter: parent.verticalCenter
            name: "stats"
            size: 20
        }
        Text {
            anchors.verticalCenter: parent.verticalCenter
            width: parent.width - 20 - closeButton.width - 16
            textFormat: Text.PlainText
            text: qsTrId("player_statistics")
            color: "white"
            font: Theme.font("titleSmall")
            elide: Text.ElideRight
        }
        AbstractButton {
            id: closeButton
            objectName: "playerStatsClose"
            anchors.verticalCenter: parent.verticalCenter
            width: 28
            height: 28
            focusPolicy: Qt.NoFocus
            Accessible.name: qsTrId("player_statistics")
            onClicked: panel.closeAction()
            contentItem: Text {
                horizontalAlignment: Text.AlignHCenter
                verticalAlignment: Text.AlignVCenter
                text: "\u2715"
                color: "white"
                font: Theme.font("labelLarge")
            }
        }
    }

    BusyIndicator {
        objectName: "playerStatsWaiting"
        anchors.horizontalCenter: parent.horizontalCenter
        y: header.y + header.height + 8
        width: 32
        height: 32
        visible: panel.rows.length === 0
        running: visible
    }

    ListView {
        id: list
        objectName: "playerStatsRows"
        x: 16
        y: header.y + header.height + 8
        width: panel.width - 32
        height: panel.height - y - 12
        clip: true
        interactive: contentHeight > height
        model: panel.rows
        delegate: Row {
            width: list.width
            height: Math.max(keyText.implicitHeight, valueText.implicitHeight) + 4
            Text {
                id: keyText
                width: 110
                textFormat: Text.PlainText
                text: modelData.key
                color: Theme.withAlpha("white", 0.6)
                font: Theme.font("labelMedium")
                elide: Text.ElideRight
            }
            Text {
                id: valueText
                width: parent.width - 110
                // Values come from the stream: never read as markup.
                textFormat: Text.PlainText
                text: modelData.value
                color: "white"
                font.family: Theme.font("labelMedium").family
                font.pixelSize: Theme.font("labelMedium").pixelSize
                wrapMode: Text.Wrap
            }
        }
    }
}
