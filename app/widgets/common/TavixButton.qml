import QtQuick
import QtQuick.Controls.Basic
import Tavix

// The themed buttons: "filled", "outlined" or "text", with an optional icon.
// `tvStyle` takes Theme.tvDialogButtonStyle(…): on the TV layout dialogs pass
// it so that the focused button stands out; null keeps the plain look.
Button {
    id: control

    property string variant: "filled"
    property string iconName: ""
    property real iconSize: 18
    property var tvStyle: null

    readonly property bool filledVariant: variant === "filled"
    readonly property color foreground: filledVariant ? (enabled ? Theme.scheme.onPrimary : Theme.palette.muted)
                                                       : Theme.palette.ink

    focusPolicy: Qt.StrongFocus
    font: Theme.font(variant === "text" ? "labelMedium" : "labelLarge")
    leftPadding: variant === "text" ? Theme.metrics.textButtonPaddingH
               : variant === "outlined" ? Theme.metrics.outlinedButtonPaddingH : Theme.metrics.filledButtonPaddingH
    rightPadding: leftPadding
    topPadding: variant === "text" ? Theme.metrics.textButtonPaddingV
              : variant === "outlined" ? Theme.metrics.outlinedButtonPaddingV : Theme.metrics.filledButtonPaddingV
    bottomPadding: topPadding

    // Space does not press a button here: Select and Enter do.
    Keys.onPressed: event => {
        if (event.key === Qt.Key_Space) {
            event.accepted = true
            return
        }
        if ((event.key === Qt.Key_Return || event.key === Qt.Key_Select)
                && !(event.modifiers & Qt.KeypadModifier) && !event.isAutoRepeat) {
            event.accepted = true
            if (control.enabled)
                control.clicked()
        }
    }
    Keys.onReleased: event => { if (event.key === Qt.Key_Space) event.accepted = true }

    contentItem: Row {
        spacing: 8
        TavixIcon {
            visible: control.iconName !== ""
            name: control.iconName
            size: control.iconSize
            color: control.foreground
            anchors.verticalCenter: parent.verticalCenter
        }
        Text {
            textFormat: Text.PlainText
            text: control.text
            font: control.font
            color: control.foreground
            anchors.verticalCenter: parent.verticalCenter
        }
    }

    background: Rectangle {
        implicitHeight: 40
        radius: control.variant === "text" ? Theme.metrics.textButtonRadius
              : control.variant === "outlined" ? Theme.metrics.outlinedButtonRadius : Theme.metrics.filledButtonRadius
        readonly property bool tvFocused: control.tvStyle !== null && control.tvStyle !== undefined
                                          && control.activeFocus
        color: tvFocused ? control.tvStyle.focusedBackground
             : control.filledVariant ? (control.enabled ? Theme.scheme.primary : Theme.extras.surfaceHigh)
             : control.down ? Theme.extras.primaryOverlay : "transparent"
        border.width: tvFocused ? control.tvStyle.focusedBorderWidth : control.variant === "outlined" ? 1 : 0
        border.color: tvFocused ? control.tvStyle.focusedBorderColor : Theme.extras.borderStrong

        // Off the TV style, a ring shows where the keyboard is; a click needs none.
        Rectangle {
            objectName: "keyboardFocusRing"
            anchors.fill: parent
            anchors.margins: -3
            radius: parent.radius + 3
            color: "transparent"
            border.width: 2
            border.color: Theme.scheme.primary
            visible: !parent.tvFocused && control.activeFocus && control.focusReason !== Qt.MouseFocusReason
        }
    }
}
