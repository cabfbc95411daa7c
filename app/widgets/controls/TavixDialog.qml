import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Templates as T
import Tavix

// The themed dialog: surfaceRaised, radius 16, no shadow; its title in
// headlineMedium and the strong colour, its content text bodyMedium in ink.
Dialog {
    id: control

    modal: true
    anchors.centerIn: parent
    padding: 24
    font: Theme.font("bodyMedium")

    header: Text {
        objectName: "dialogTitle"
        textFormat: Text.PlainText
        visible: control.title !== ""
        text: control.title
        font: Theme.font("headlineMedium")
        color: Theme.palette.strong
        leftPadding: 24
        rightPadding: 24
        topPadding: 24
        wrapMode: Text.Wrap
    }

    background: Rectangle {
        objectName: "dialogBackground"
        radius: Theme.metrics.dialogRadius
        color: Theme.extras.surfaceRaised
    }

    T.Overlay.modal: Rectangle {
        color: Theme.withAlpha("black", 0.5)
    }
}
