import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Tavix

// "Enter PIN" over a ProfilePinDialogModel: an obscured field of at most four
// digits, the model's error or wait under it, "Cancel" and "Confirm". The
// model ends the dialog (its `finished`); closing it any other way cancels.
TavixDialog {
    id: dialog

    property QtObject model: null
    readonly property bool busy: model !== null && model.busy

    objectName: "profilePinDialog"
    title: model ? model.title : ""
    closePolicy: busy ? Popup.NoAutoClose : (Popup.CloseOnEscape | Popup.CloseOnPressOutside)
    width: Math.min(420, parent ? parent.width - 32 : 420)

    onOpened: pinField.forceActiveFocus()
    onClosed: {
        pinField.text = ""
        if (model)
            model.cancel()
    }

    Connections {
        target: dialog.model
        function onFinished() { dialog.close() }
        function onPinChanged() {
            if (pinField.text !== dialog.model.pin)
                pinField.text = dialog.model.pin
        }
    }

    contentItem: ColumnLayout {
        spacing: 12
        Text {
            objectName: "pinPrompt"
            textFormat: Text.PlainText
            Layout.fillWidth: true
            text: dialog.model ? dialog.model.prompt : ""
            color: Theme.extras.textSecondary
            font: Theme.font("bodyMedium")
            wrapMode: Text.Wrap
        }
        Text {
            objectName: "pinLabel"
            textFormat: Text.PlainText
            text: qsTrId("profiles_pin")
            color: Theme.extras.textSecondary
            font: Theme.font("labelMedium")
        }
        TextField {
            id: pinField
            objectName: "pinField"
            Layout.fillWidth: true
            placeholderText: qsTrId("profiles_four_digits")
            echoMode: TextInput.Password
            inputMethodHints: Qt.ImhDigitsOnly
            maximumLength: 4
            validator: RegularExpressionValidator { regularExpression: /[0-9]{0,4}/ }
            enabled: !dialog.busy
            color: Theme.extras.textPrimary
            leftPadding: 40
            onTextEdited: if (dialog.model) dialog.model.pin = text
            onAccepted: if (dialog.model && dialog.model.canConfirm) dialog.model.submit()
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
                color: Theme.extras.surfaceHigh
                border.width: pinField.activeFocus ? 2 : 1
                border.color: pinField.activeFocus ? Theme.scheme.primary : Theme.extras.divider
            }
            KeyNavigation.tab: cancelButton
        }
        Text {
            objectName: "pinError"
            textFormat: Text.PlainText
            Layout.fillWidth: true
            visible: text !== ""
            text: dialog.model ? dialog.model.errorText : ""
            color: Theme.scheme.error
            font: Theme.font("bodySmall")
            wrapMode: Text.Wrap
        }
        RowLayout {
            Layout.alignment: Qt.AlignRight
            spacing: 8
            TavixButton {
                id: cancelButton
                objectName: "pinCancel"
                variant: "text"
                text: qsTrId("profiles_cancel")
                enabled: !dialog.busy
                onClicked: dialog.close()
                KeyNavigation.tab: confirmButton
            }
            TavixButton {
                id: confirmButton
                objectName: "pinConfirm"
                text: dialog.busy ? "" : qsTrId("profiles_confirm")
                enabled: dialog.model !== null && dialog.model.canConfirm
                onClicked: dialog.model.submit()
                KeyNavigation.tab: pinField
                BusyIndicatorRing {
                    anchors.centerIn: parent
                    visible: dialog.busy
                }
            }
        }
    }
}
