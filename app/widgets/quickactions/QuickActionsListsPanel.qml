import QtQuick
import QtQuick.Controls.Basic
import Tavix

// The lists panel of the quick-actions sheet: "My Lists" with how many of
// them hold the title and "Create new list", then a spinner, the failure,
// "No lists yet…" or one chip per list that may be written (its own focus
// group). It cross-fades in and out and takes no room when closed.
Item {
    id: panel

    property QtObject model: null
    readonly property bool open: model !== null && model.listsPanelOpen

    signal leaveUp()

    objectName: "quickActionsListsPanel"
    implicitHeight: open ? column.implicitHeight : 0
    height: implicitHeight
    opacity: open ? 1 : 0
    visible: opacity > 0
    Behavior on opacity { NumberAnimation { duration: 240 } }

    function takeFocus() {
        if (!open)
            return
        const chip = chipRepeater.count > 0 ? chipRepeater.itemAt(0) : null
        if (chip && chip.enabled)
            chip.forceActiveFocus()
        else
            createButton.forceActiveFocus()
    }

    function openCreateDialog() {
        const dialog = createDialogComponent.createObject(panel.Window.window ? panel.Window.window.contentItem : panel)
        dialog.open()
    }

    Column {
        id: column
        width: parent.width
        spacing: 12

        Item {
            width: parent.width
            height: Math.max(headerText.implicitHeight, createButton.implicitHeight)
            Column {
                id: headerText
                anchors.left: parent.left
                anchors.right: createButton.left
                anchors.verticalCenter: parent.verticalCenter
                Text {
                    textFormat: Text.PlainText
                    text: qsTrId("quick_my_lists")
                    color: Theme.palette.strong
                    font: Theme.font("titleMedium")
                }
                Text {
                    objectName: "listsPanelSubtitle"
                    textFormat: Text.PlainText
                    text: panel.model ? panel.model.listsSubtitle : ""
                    color: Theme.palette.muted
                    font: Theme.font("labelSmall")
                }
            }
            TavixButton {
                id: createButton
                objectName: "listsPanelCreate"
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                variant: "text"
                iconName: "add"
                text: qsTrId("lists_create_new")
                onClicked: panel.openCreateDialog()
                Keys.onUpPressed: panel.leaveUp()
                Keys.onDownPressed: panel.takeFocus()
            }
        }

        BusyIndicator {
            objectName: "listsPanelSpinner"
            visible: panel.model !== null && panel.model.listsBody === "loading"
            running: visible
            width: 28
            height: 28
        }
        Text {
            objectName: "listsPanelError"
            width: parent.width
            visible: panel.model !== null && panel.model.listsBody === "error"
            textFormat: Text.PlainText
            text: panel.model ? panel.model.listsError : ""
            wrapMode: Text.Wrap
            color: Theme.scheme.error
            font: Theme.font("bodyMedium")
        }
        Text {
            objectName: "listsPanelEmpty"
            width: parent.width
            visible: panel.model !== null && panel.model.listsBody === "empty"
            textFormat: Text.PlainText
            text: qsTrId("lists_empty")
            wrapMode: Text.Wrap
            color: Theme.palette.muted
            font: Theme.font("bodyMedium")
        }

        FocusScope {
            objectName: "listsPanelChips"
            width: parent.width
            height: chips.height
            visible: panel.model !== null && panel.model.listsBody === "chips"

            Flow {
                id: chips
                width: parent.width
                spacing: 10
                Repeater {
                    id: chipRepeater
                    readonly property var chips: panel.model ? panel.model.chips : []
                    // By count, so a change of the lists keeps the chips (and
                    // the focus) where they are.
                    model: chips.length
                    delegate: TavixChip {
                        required property int index
                        readonly property var modelData: chipRepeater.chips[index] || ({})
                        objectName: "listChip_" + index
                        text: modelData.label || ""
                        selected: modelData.selected === true
                        enabled: modelData.disabled !== true
                        leftPadding: 34
                        onClicked: panel.model.toggleList(modelData.id)
                        Keys.onReturnPressed: clicked()
                        Keys.onEnterPressed: clicked()
                        Keys.onLeftPressed: { const c = chipRepeater.itemAt(index - 1); if (c) c.forceActiveFocus() }
                        Keys.onRightPressed: { const c = chipRepeater.itemAt(index + 1); if (c) c.forceActiveFocus() }
                        Keys.onUpPressed: createButton.forceActiveFocus()
                        TavixIcon {
                            anchors.left: parent.left
                            anchors.leftMargin: 12
                            anchors.verticalCenter: parent.verticalCenter
                            name: modelData.selected ? "check" : "playlist_add"
                            size: 16
                            color: modelData.selected ? Theme.scheme.onPrimary : Theme.palette.ink
                        }
                    }
                }
            }
        }
    }

    Component {
        id: createDialogComponent
        CreateListDialog {
            title: qsTrId("lists_create_new")
            confirmText: qsTrId("lists_save")
            onSubmitted: name => { if (panel.model && panel.model.createList(name)) close() }
            // The field goes with the dialog, however it closed.
            onClosed: destroy()
        }
    }
}
