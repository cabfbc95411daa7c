import QtQuick
import QtQuick.Controls.Basic
import Tavix

// Asks for the name of a new list: one field (focused at once; Enter
// submits), Cancel and the confirm button. `submitted` carries the text as
// typed; the caller trims it and closes the dialog when it took the name.
TavixDialog {
    id: dialog

    property string confirmText: qsTrId("lists_create")
    readonly property alias field: nameField

    signal submitted(string name)

    objectName: "createListDialog"
    width: Math.min(420, parent ? parent.width - 48 : 420)
    onOpened: nameField.forceActiveFocus()

    contentItem: TvTextField {
        id: nameField
        objectName: "createListName"
        label: qsTrId("lists_name")
        onAccepted: dialog.submitted(text)
        Keys.onDownPressed: confirmButton.forceActiveFocus()
    }

    footer: Row {
        layoutDirection: Qt.RightToLeft
        spacing: 8
        padding: 16
        TavixButton {
            id: confirmButton
            objectName: "createListConfirm"
            text: dialog.confirmText
            onClicked: dialog.submitted(nameField.text)
            Keys.onReturnPressed: clicked()
            Keys.onEnterPressed: clicked()
            Keys.onLeftPressed: cancelButton.forceActiveFocus()
            Keys.onUpPressed: nameField.forceActiveFocus()
        }
        TavixButton {
            id: cancelButton
            objectName: "createListCancel"
            variant: "text"
            text: qsTrId("lists_cancel")
            onClicked: dialog.close()
            Keys.onReturnPressed: clicked()
            Keys.onEnterPressed: clicked()
            Keys.onRightPressed: confirmButton.forceActiveFocus()
            Keys.onUpPressed: nameField.forceActiveFocus()
        }
    }
}
