import QtQuick
import QtQuick.Controls.Basic
import Tavix

// The text field of every form: the toolkit's own field (focus, typing,
// caret, selection, context menu) in the theme's filled look, with a label
// that floats above the text once there is some or the field has focus.
// Obscured text shows "•" per character.
TextField {
    id: field

    property string label: ""
    property string hint: ""
    property bool obscured: false

    signal changed(string text)
    signal submitted(string text)

    readonly property bool floating: activeFocus || text.length > 0

    echoMode: obscured ? TextInput.Password : TextInput.Normal
    passwordCharacter: "•"
    placeholderText: floating || label === "" ? hint : ""
    placeholderTextColor: Theme.palette.muted
    color: Theme.palette.ink
    selectionColor: Theme.extras.primaryOverlay
    selectedTextColor: Theme.extras.textPrimary
    font: Theme.font("bodyMedium")
    selectByMouse: true
    leftPadding: Theme.metrics.inputPaddingH
    rightPadding: Theme.metrics.inputPaddingH
    topPadding: label !== "" ? Theme.metrics.inputPaddingV + 8 : Theme.metrics.inputPaddingV
    bottomPadding: label !== "" ? Theme.metrics.inputPaddingV - 4 : Theme.metrics.inputPaddingV
    implicitHeight: 56

    onTextEdited: field.changed(field.text)
    onAccepted: field.submitted(field.text)

    background: Rectangle {
        color: Theme.extras.surfaceRaised
        radius: Theme.metrics.inputRadius
        border.width: field.activeFocus ? Theme.metrics.inputFocusedBorderWidth : 1
        border.color: field.activeFocus ? Theme.scheme.primary : Theme.extras.divider

        Text {
            objectName: "fieldLabel"
            textFormat: Text.PlainText
            visible: field.label !== ""
            text: field.label
            x: Theme.metrics.inputPaddingH
            y: field.floating ? 6 : (parent.height - height) / 2
            font: field.floating ? Theme.font("labelSmall") : Theme.font("bodyMedium")
            color: field.floating ? Theme.palette.label : Theme.palette.muted
            Behavior on y { NumberAnimation { duration: 120; easing.type: Easing.OutCubic } }
        }
    }
}
