import QtQuick
import QtQuick.Layouts
import Tavix

// The add card: a plus on the neutral surface and "Add".
FocusScope {
    id: card

    signal activated()

    objectName: "addProfileCard"
    activeFocusOnTab: true
    implicitHeight: column.implicitHeight

    Keys.onPressed: event => {
        if (event.key === Qt.Key_Return || event.key === Qt.Key_Enter || event.key === Qt.Key_Space
                || event.key === Qt.Key_Select) {
            event.accepted = true
            card.activated()
        }
    }

    ColumnLayout {
        id: column
        width: parent.width
        spacing: 8
        Rectangle {
            Layout.preferredWidth: card.width
            Layout.preferredHeight: card.width
            radius: 16
            color: Theme.extras.surfaceHigh
            border.width: card.activeFocus ? 3 : 0
            border.color: "white"
            TavixIcon {
                anchors.centerIn: parent
                name: "add"
                size: 40
                color: Theme.extras.textSecondary
            }
        }
        Text {
            textFormat: Text.PlainText
            Layout.fillWidth: true
            horizontalAlignment: Text.AlignHCenter
            text: qsTrId("profiles_add")
            font: Theme.font("titleMedium")
            color: Theme.extras.textPrimary
        }
    }

    TapHandler {
        onTapped: {
            card.forceActiveFocus()
            card.activated()
        }
    }
}
