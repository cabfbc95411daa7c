import QtQuick
import QtQuick.Controls.Basic
import Tavix

// "Continue Watching" with the share watched and its bar; choosing it opens
// the title's detail page.
AbstractButton {
    id: block

    property QtObject model: null

    focusPolicy: Qt.StrongFocus
    padding: 14
    Accessible.role: Accessible.Button
    Accessible.name: qsTrId("quick_continue_watching")
    onClicked: if (model) model.openDetails()
    Keys.onReturnPressed: clicked()
    Keys.onEnterPressed: clicked()

    background: Rectangle {
        radius: 14
        color: Theme.withAlpha("white", 0.05)
        border.width: block.activeFocus ? 2.4 : 1.2
        border.color: block.activeFocus ? Theme.scheme.primary : Theme.withAlpha("white", 0.12)
    }
    contentItem: Column {
        spacing: 8
        Row {
            width: parent.width
            Text {
                width: parent.width - percent.implicitWidth
                textFormat: Text.PlainText
                text: qsTrId("quick_continue_watching")
                color: Theme.palette.strong
                font: Theme.font("titleSmall")
            }
            Text {
                id: percent
                objectName: "quickActionsContinuePercent"
                textFormat: Text.PlainText
                text: block.model ? block.model.continuePercentText : ""
                color: Theme.palette.muted
                font: Theme.font("labelMedium")
            }
        }
        Rectangle {
            width: parent.width
            height: 4
            radius: 2
            color: Theme.withAlpha("white", 0.15)
            Rectangle {
                height: parent.height
                radius: 2
                width: parent.width * (block.model ? block.model.continueProgress : 0)
                color: Theme.scheme.primary
            }
        }
    }
}
