import QtQuick
import QtQuick.Controls.Basic
import Tavix

// "Quit Tavix Player?": Cancel (focused when it opens) keeps the app; Quit
// emits `quitConfirmed`. Closing it any other way counts as Cancel.
TavixDialog {
    id: dialog
    objectName: "shellExitDialog"

    signal quitConfirmed()

    title: qsTrId("shell_exit_title")
    onOpened: cancelButton.forceActiveFocus()

    contentItem: TavixText {
        objectName: "shellExitMessage"
        text: qsTrId("shell_exit_message")
        wrapMode: Text.Wrap
    }

    footer: Row {
        layoutDirection: Qt.RightToLeft
        spacing: 8
        rightPadding: 16
        bottomPadding: 16

        TavixButton {
            id: quitButton
            objectName: "shellExitQuit"
            variant: "text"
            text: qsTrId("shell_exit_quit")
            tvStyle: Theme.tvDialogButtonStyle(dialog.Window.width)
            onClicked: {
                dialog.close()
                dialog.quitConfirmed()
            }
            Keys.onReturnPressed: clicked()
            Keys.onEnterPressed: clicked()
            KeyNavigation.right: cancelButton
        }
        TavixButton {
            id: cancelButton
            objectName: "shellExitCancel"
            variant: "text"
            text: qsTrId("shell_exit_cancel")
            tvStyle: Theme.tvDialogButtonStyle(dialog.Window.width)
            onClicked: dialog.close()
            Keys.onReturnPressed: clicked()
            Keys.onEnterPressed: clicked()
            KeyNavigation.left: quitButton
            KeyNavigation.right: quitButton
        }
    }
}
