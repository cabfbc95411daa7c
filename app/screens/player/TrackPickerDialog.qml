import QtQuick
import QtQuick.Controls.Basic
import Tavix

// The one-choice picker of the player: one row per entry, the marked row
// taking the keys first. Choosing a row closes the dialog and hands its id
// to `chosen`; dismissing it chooses nothing.
TavixDialog {
    id: dialog

    objectName: "trackPickerDialog"

    // Maps {label, id, selected}.
    property var rows: []
    signal chosen(string id)

    width: 320
    padding: 12
    closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside

    contentItem: Column {
        id: column
        spacing: 2
        Repeater {
            id: repeater
            model: dialog.rows
            TrackPickerRow {
                objectName: "pickerRow_" + index
                width: column.width
                text: modelData.label
                marked: modelData.selected
                onClicked: {
                    dialog.close()
                    dialog.chosen(modelData.id)
                }
            }
        }
    }

    onOpened: {
        for (let i = 0; i < repeater.count; ++i) {
            if (rows[i].selected) {
                repeater.itemAt(i).forceActiveFocus()
                return
            }
        }
        if (repeater.count > 0)
            repeater.itemAt(0).forceActiveFocus()
    }
}
