import QtQuick
import QtQuick.Controls.Basic
import Tavix

// The add-to-list sheet (at most 75 % of the window, scrolling when longer):
// "Add to list", then a loading view, the failure, "No lists yet…" or one
// check-box row per writable list (the box follows the lists, not the
// click), a divider and "Create new list", which asks for a name.
TavixBottomSheet {
    id: sheet

    property QtObject model: null
    readonly property string body: model ? model.body : "loading"

    objectName: "addToListSheet"
    modal: true
    height: Math.min(column.implicitHeight + topPadding + 24, (parent ? parent.height : 600) * 0.75)
    bottomPadding: 16

    onOpened: {
        const first = rowRepeater.count > 0 ? rowRepeater.itemAt(0) : createRow
        first.forceActiveFocus()
    }
    onClosed: if (model) model.close()

    function openCreateDialog() {
        const dialog = createDialogComponent.createObject(sheet.parent)
        dialog.open()
    }

    contentItem: Flickable {
        contentHeight: column.implicitHeight
        clip: true
        boundsBehavior: Flickable.StopAtBounds

        Column {
            id: column
            width: parent.width
            spacing: 8

            Text {
                objectName: "addToListTitle"
                leftPadding: 24
                textFormat: Text.PlainText
                text: qsTrId("quick_add_to_list")
                color: Theme.palette.strong
                font: Theme.font("titleLarge")
            }
            LoadingState {
                objectName: "addToListLoading"
                width: parent.width
                visible: sheet.body === "loading"
                compact: true
                iconName: "playlist_add"
                title: qsTrId("lists_loading")
                subtitle: qsTrId("quick_add_to_list")
            }
            Text {
                objectName: "addToListError"
                width: parent.width
                leftPadding: 24
                rightPadding: 24
                visible: sheet.body === "error"
                textFormat: Text.PlainText
                text: sheet.model ? sheet.model.errorText : ""
                wrapMode: Text.Wrap
                color: Theme.scheme.error
                font: Theme.font("bodyMedium")
            }
            Text {
                objectName: "addToListEmpty"
                width: parent.width
                leftPadding: 24
                rightPadding: 24
                visible: sheet.body === "empty"
                textFormat: Text.PlainText
                text: qsTrId("lists_empty")
                wrapMode: Text.Wrap
                color: Theme.palette.muted
                font: Theme.font("bodyMedium")
            }
            Repeater {
                id: rowRepeater
                model: sheet.body === "rows" && sheet.model ? sheet.model.rows : []
                delegate: CheckDelegate {
                    required property var modelData
                    required property int index
                    objectName: "addToListRow_" + index
                    width: column.width
                    // The box shows the lists as loaded, never the click alone.
                    checkState: modelData.checked ? Qt.Checked : Qt.Unchecked
                    nextCheckState: () => modelData.checked ? Qt.Checked : Qt.Unchecked
                    onClicked: sheet.model.setChecked(modelData.id, !modelData.checked)
                    Keys.onReturnPressed: clicked()
                    Keys.onEnterPressed: clicked()
                    Keys.onUpPressed: { const r = rowRepeater.itemAt(index - 1); if (r) r.forceActiveFocus() }
                    Keys.onDownPressed: { const r = rowRepeater.itemAt(index + 1); (r ? r : createRow).forceActiveFocus() }
                    contentItem: Column {
                        leftPadding: 8
                        Text {
                            textFormat: Text.PlainText
                            text: modelData.name
                            color: Theme.palette.strong
                            font: Theme.font("bodyLarge")
                        }
                        Text {
                            textFormat: Text.PlainText
                            text: modelData.countText
                            color: Theme.palette.muted
                            font: Theme.font("labelSmall")
                        }
                    }
                }
            }
            TavixDivider { width: parent.width }
            ItemDelegate {
                id: createRow
                objectName: "addToListCreate"
                width: parent.width
                text: qsTrId("lists_create_new")
                icon.name: ""
                onClicked: sheet.openCreateDialog()
                Keys.onReturnPressed: clicked()
                Keys.onEnterPressed: clicked()
                Keys.onUpPressed: { const r = rowRepeater.itemAt(rowRepeater.count - 1); if (r) r.forceActiveFocus() }
                contentItem: Row {
                    spacing: 12
                    leftPadding: 8
                    TavixIcon { name: "add"; size: 22; color: Theme.palette.ink; anchors.verticalCenter: parent.verticalCenter }
                    Text {
                        textFormat: Text.PlainText
                        text: createRow.text
                        color: Theme.palette.strong
                        font: Theme.font("bodyLarge")
                        anchors.verticalCenter: parent.verticalCenter
                    }
                }
            }
        }
    }

    Component {
        id: createDialogComponent
        CreateListDialog {
            id: dialog
            title: qsTrId("lists_new_list")
            confirmText: qsTrId("lists_create")
            onSubmitted: name => { if (sheet.model) sheet.model.create(name) }
            Connections {
                target: sheet.model
                function onCreated() { dialog.close() }
            }
            onClosed: destroy()
        }
    }
}
