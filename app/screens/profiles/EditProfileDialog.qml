import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Tavix

// "Edit profile" over an EditProfileModel: name, PIN switch and field, the
// avatar chooser, kids switch and age, "Cancel" and "Save".
TavixDialog {
    id: dialog

    property QtObject model: null
    readonly property bool busy: model !== null && model.busy

    objectName: "editProfileDialog"
    title: model ? model.title : ""
    width: Math.min(468, parent ? parent.width - 32 : 468)
    height: Math.min(implicitHeight, parent ? parent.height - 32 : implicitHeight)
    closePolicy: busy ? Popup.NoAutoClose : (Popup.CloseOnEscape | Popup.CloseOnPressOutside)

    onOpened: nameField.forceActiveFocus()
    onClosed: {
        pinField.text = ""
        if (model)
            model.cancel()
        model = null
    }

    Connections {
        target: dialog.model
        function onFinished() { dialog.close() }
    }

    contentItem: Flickable {
        implicitHeight: Math.min(form.implicitHeight, 560)
        contentHeight: form.implicitHeight
        clip: true
        boundsBehavior: Flickable.StopAtBounds

        ColumnLayout {
            id: form
            width: 420
            spacing: 12

            TvTextField {
                id: nameField
                objectName: "editNameField"
                Layout.fillWidth: true
                label: qsTrId("profiles_name")
                text: dialog.model ? dialog.model.name : ""
                onTextChanged: if (dialog.model && text !== dialog.model.name) dialog.model.name = text
            }
            WizardToggleRow {
                objectName: "editPinToggle"
                Layout.fillWidth: true
                title: qsTrId("profiles_profile_pin")
                line: qsTrId("profiles_profile_pin_line")
                checked: dialog.model ? dialog.model.pinEnabled : false
                onToggled: checked => dialog.model.pinEnabled = checked
            }
            Text {
                textFormat: Text.PlainText
                visible: pinField.visible
                text: qsTrId("profiles_pin")
                color: Theme.extras.textSecondary
                font: Theme.font("labelMedium")
            }
            TextField {
                id: pinField
                objectName: "editPinField"
                Layout.fillWidth: true
                visible: dialog.model !== null && dialog.model.pinEnabled
                leftPadding: 40
                placeholderText: qsTrId("profiles_four_digits")
                echoMode: TextInput.Password
                inputMethodHints: Qt.ImhDigitsOnly
                maximumLength: 4
                validator: RegularExpressionValidator { regularExpression: /[0-9]{0,4}/ }
                color: Theme.extras.textPrimary
                onTextEdited: dialog.model.pin = text
                Accessible.name: qsTrId("profiles_pin")
                TavixIcon {
                    anchors.left: parent.left
                    anchors.leftMargin: 10
                    anchors.verticalCenter: parent.verticalCenter
                    name: "lock_outline"
                    size: 20
                    color: Theme.extras.textSecondary
                }
                background: Rectangle {
                    radius: 8
                    color: Theme.extras.surfaceHighest
                    border.width: pinField.activeFocus ? 2 : 1
                    border.color: pinField.activeFocus ? Theme.scheme.primary : Theme.extras.divider
                }
            }
            Text {
                textFormat: Text.PlainText
                text: qsTrId("profiles_icon")
                font: Theme.font("labelLarge")
                color: Theme.extras.textSecondary
            }
            AvatarPicker {
                Layout.fillWidth: true
                value: dialog.model ? dialog.model.avatarValue : ""
                baseUrl: dialog.model ? dialog.model.avatarBaseUrl : ""
                onPicked: value => dialog.model.avatarValue = value
            }
            WizardToggleRow {
                objectName: "editKidsToggle"
                Layout.fillWidth: true
                title: qsTrId("profiles_kids_profile")
                line: qsTrId("profiles_kids_profile_line")
                checked: dialog.model ? dialog.model.kids : false
                onToggled: checked => dialog.model.kids = checked
            }
            WizardAgeStepper {
                visible: dialog.model !== null && dialog.model.kids
                ageText: dialog.model ? dialog.model.kidsAgeText : ""
                canDecrement: dialog.model !== null && dialog.model.canDecrementAge
                canIncrement: dialog.model !== null && dialog.model.canIncrementAge
                onDecrement: dialog.model.decrementAge()
                onIncrement: dialog.model.incrementAge()
            }
            RowLayout {
                Layout.alignment: Qt.AlignRight
                spacing: 8
                TavixButton {
                    objectName: "editCancel"
                    variant: "text"
                    text: qsTrId("profiles_cancel")
                    enabled: !dialog.busy
                    onClicked: dialog.close()
                }
                TavixButton {
                    objectName: "editSave"
                    text: dialog.busy ? "" : qsTrId("profiles_save")
                    enabled: !dialog.busy
                    onClicked: dialog.model.save()
                    BusyIndicatorRing {
                        anchors.centerIn: parent
                        visible: dialog.busy
                    }
                }
            }
        }
    }
}
