import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Templates as T
import QtQuick.Layouts
import Tavix

// "Manage profiles" over a ManageProfilesModel: the rows in the working
// order (drag handle, edit, delete), the action list of a row on Enter
// (edit, move up, move down, delete), the confirmation of a deletion, and
// "Log out". On TV layouts the rows show a chevron instead of their
// buttons and a tap opens the action list too.
FocusScope {
    id: view

    property QtObject sheet: null
    readonly property var rows: sheet ? sheet.profiles : []
    readonly property real rowHeight: 64
    // On TV layouts a row holds no buttons: selecting it opens its actions.
    readonly property bool tvLayout: Responsive.isTVLayout(Window.width)

    signal closeRequested()

    implicitHeight: layout.implicitHeight

    Connections {
        target: view.sheet
        function onPinDialogRequested(dialog) {
            pinDialog.model = dialog
            pinDialog.open()
        }
        function onEditRequested(editor) {
            editDialog.model = editor
            editDialog.open()
        }
        function onDeleteConfirmRequested(profileId, title, text) {
            deleteDialog.profileId = profileId
            deleteDialog.title = title
            deleteDialog.text = text
            deleteDialog.open()
        }
    }

    ColumnLayout {
        id: layout
        width: parent.width
        spacing: 8

        RowLayout {
            Layout.fillWidth: true
            Text {
                textFormat: Text.PlainText
                Layout.fillWidth: true
                text: qsTrId("profiles_manage")
                font: Theme.font("titleLarge")
                color: Theme.extras.textPrimary
            }
            Text {
                objectName: "manageEmail"
                textFormat: Text.PlainText
                text: view.sheet ? view.sheet.email : ""
                font: Theme.font("bodySmall")
                color: Theme.extras.textSecondary
            }
        }

        BusyIndicator {
            Layout.alignment: Qt.AlignHCenter
            visible: view.sheet !== null && view.sheet.state === "loading"
            running: visible
        }
        Text {
            textFormat: Text.PlainText
            visible: view.sheet !== null && view.sheet.state === "error"
            text: qsTrId("profiles_load_failed")
            color: Theme.scheme.error
        }

        Text {
            objectName: "manageHint"
            textFormat: Text.PlainText
            visible: view.tvLayout && list.visible
            text: qsTrId("profiles_select_to_manage")
            font: Theme.font("bodyMedium")
            color: Theme.extras.textSecondary
        }
        Column {
            id: list
            objectName: "manageRows"
            Layout.fillWidth: true
            visible: view.sheet !== null && view.sheet.state === "list"
            Repeater {
                id: rowRepeater
                model: view.rows
                delegate: FocusScope {
                    id: row
                    required property var modelData
                    required property int index
                    objectName: "manageRow_" + modelData.name
                    width: list.width
                    height: view.rowHeight
                    activeFocusOnTab: true
                    focus: index === 0
                    z: handle.drag.active ? 2 : 1

                    Keys.onPressed: event => {
                        if (event.key === Qt.Key_Return || event.key === Qt.Key_Enter || event.key === Qt.Key_Select) {
                            event.accepted = true
                            actionsDialog.show(row.index, row.modelData)
                        }
                    }

                    Rectangle {
                        id: rowBackground
                        anchors.fill: parent
                        radius: 8
                        color: handle.pressed ? Theme.extras.surfaceHighest
                               : row.activeFocus ? Theme.withAlpha(Theme.scheme.primary, 0.15) : "transparent"
                        border.width: row.activeFocus ? 2 : 0
                        border.color: "white"
                    }
                    RowLayout {
                        anchors.fill: parent
                        anchors.leftMargin: 8
                        anchors.rightMargin: 8
                        spacing: 12
                        ProfileAvatarWidget {
                            size: 40
                            value: row.modelData.avatar
                            fallbackName: row.modelData.name
                            baseUrl: view.sheet ? view.sheet.avatarBaseUrl : ""
                        }
                        ColumnLayout {
                            Layout.fillWidth: true
                            spacing: 2
                            Text {
                                textFormat: Text.PlainText
                                Layout.fillWidth: true
                                elide: Text.ElideRight
                                text: row.modelData.name
                                font: Theme.font("titleMedium")
                                color: Theme.extras.textPrimary
                            }
                            Text {
                                textFormat: Text.PlainText
                                visible: text !== ""
                                text: row.modelData.hasPin ? qsTrId("profiles_protected_by_pin")
                                      : row.modelData.kids ? qsTrId("profiles_kids_profile") : ""
                                font: Theme.font("bodySmall")
                                color: Theme.extras.textSecondary
                            }
                        }
                        Rectangle {
                            id: handleBox
                            objectName: "dragHandle"
                            visible: !view.tvLayout && view.sheet !== null && view.sheet.canReorder
                            width: 32
                            height: 32
                            color: "transparent"
                            Text {
                                anchors.centerIn: parent
                                text: "≡"
                                font.pixelSize: 22
                                color: Theme.extras.textSecondary
                            }
                            MouseArea {
                                id: handle
                                anchors.fill: parent
                                cursorShape: Qt.SizeVerCursor
                                drag.target: row
                                drag.axis: Drag.YAxis
                                onReleased: {
                                    const target = Math.max(0, Math.min(view.rows.length - 1,
                                                                        Math.round(row.y / view.rowHeight)))
                                    const from = row.index
                                    row.y = from * view.rowHeight
                                    if (target !== from)
                                        view.sheet.move(from, target)
                                }
                            }
                        }
                        TavixButton {
                            objectName: "editProfileButton"
                            visible: !view.tvLayout
                            variant: "text"
                            text: "✎"
                            focusPolicy: Qt.NoFocus
                            onClicked: view.sheet.edit(row.modelData.id)
                        }
                        TavixButton {
                            objectName: "deleteProfileButton"
                            visible: !view.tvLayout && view.sheet !== null && view.sheet.canDelete
                            variant: "text"
                            text: "🗑"
                            focusPolicy: Qt.NoFocus
                            onClicked: view.sheet.requestDelete(row.modelData.id)
                        }
                    }
                    TavixIcon {
                        anchors.right: parent.right
                        anchors.rightMargin: 12
                        anchors.verticalCenter: parent.verticalCenter
                        visible: view.tvLayout
                        name: "chevron_right_rounded"
                        size: 20
                        color: Theme.extras.textSecondary
                    }
                    TapHandler {
                        onTapped: view.tvLayout ? actionsDialog.show(row.index, row.modelData)
                                                : view.sheet.edit(row.modelData.id)
                    }
                }
            }
        }

        Rectangle { Layout.fillWidth: true; height: 1; color: Theme.extras.divider }
        TavixButton {
            objectName: "manageLogOut"
            variant: "text"
            iconName: "logout"
            text: qsTrId("profiles_log_out")
            onClicked: view.sheet.logOut()
        }
    }

    ProfilePinDialog {
        id: pinDialog
        parent: T.Overlay.overlay
    }

    EditProfileDialog {
        id: editDialog
        parent: T.Overlay.overlay
    }

    TavixDialog {
        id: deleteDialog
        objectName: "deleteProfileDialog"
        property string profileId: ""
        property string text: ""
        parent: T.Overlay.overlay
        width: Math.min(420, parent ? parent.width - 32 : 420)
        onOpened: deleteCancel.forceActiveFocus()
        contentItem: ColumnLayout {
            spacing: 16
            Text {
                textFormat: Text.PlainText
                Layout.fillWidth: true
                text: deleteDialog.text
                wrapMode: Text.Wrap
                color: Theme.extras.textSecondary
            }
            RowLayout {
                Layout.alignment: Qt.AlignRight
                TavixButton {
                    id: deleteCancel
                    variant: "text"
                    text: qsTrId("profiles_cancel")
                    onClicked: deleteDialog.close()
                    KeyNavigation.right: deleteConfirm
                }
                TavixButton {
                    id: deleteConfirm
                    objectName: "deleteConfirm"
                    text: qsTrId("profiles_delete")
                    onClicked: {
                        deleteDialog.close()
                        view.sheet.confirmDelete(deleteDialog.profileId)
                    }
                    KeyNavigation.left: deleteCancel
                }
            }
        }
    }

    TavixDialog {
        id: actionsDialog
        objectName: "profileActionsDialog"
        property int index: -1
        property var profile: ({})
        readonly property var actions: view.sheet && index >= 0 ? view.sheet.actionsFor(index) : []
        parent: T.Overlay.overlay
        title: profile.name || ""
        width: Math.min(360, parent ? parent.width - 32 : 360)

        function show(rowIndex, rowProfile) {
            index = rowIndex
            profile = rowProfile
            open()
        }
        function label(action) {
            return action === "edit" ? qsTrId("profiles_edit_profile")
                 : action === "moveUp" ? qsTrId("profiles_move_up")
                 : action === "moveDown" ? qsTrId("profiles_move_down")
                 : qsTrId("profiles_delete_profile")
        }
        function run(action) {
            const id = profile.id
            const from = index
            close()
            if (action === "edit") view.sheet.edit(id)
            else if (action === "moveUp") view.sheet.move(from, from - 1)
            else if (action === "moveDown") view.sheet.move(from, from + 1)
            else view.sheet.requestDelete(id)
        }
        onOpened: if (actionColumn.children.length > 0) actionColumn.children[0].forceActiveFocus()

        contentItem: ColumnLayout {
            spacing: 4
            ColumnLayout {
                id: actionColumn
                Layout.fillWidth: true
                Repeater {
                    model: actionsDialog.actions
                    delegate: TavixButton {
                        required property string modelData
                        objectName: "profileAction_" + modelData
                        Layout.fillWidth: true
                        variant: "text"
                        text: actionsDialog.label(modelData)
                        onClicked: actionsDialog.run(modelData)
                    }
                }
            }
            TavixButton {
                Layout.alignment: Qt.AlignRight
                variant: "text"
                text: qsTrId("profiles_cancel")
                onClicked: actionsDialog.close()
            }
        }
    }
}
