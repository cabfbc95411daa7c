import QtQuick
import QtQuick.Controls.Basic
import Tavix

// The controller's question whether the episodes before the one being marked
// are watched too. "Mark all as watched" has the first focus; closing the
// dialog without an answer marks nothing.
TavixDialog {
    id: dialog

    objectName: "markPreviousDialog"

    // The page's DetailPlayController.
    property QtObject controller: null
    property string question: ""
    property string onlyThisLabel: ""
    property string allLabel: ""
    property bool answered: false

    width: Math.min(520, (parent ? parent.width : 520) - 48)
    closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside

    function answer(value) {
        if (dialog.answered)
            return
        dialog.answered = true
        dialog.close()
        if (dialog.controller)
            dialog.controller.answerMarkPrevious(value)
    }

    Connections {
        target: dialog.controller
        function onMarkPreviousAsked(title, question, onlyThisLabel, allLabel) {
            dialog.title = title
            dialog.question = question
            dialog.onlyThisLabel = onlyThisLabel
            dialog.allLabel = allLabel
            dialog.answered = false
            dialog.open()
        }
    }

    onOpened: allButton.forceActiveFocus()
    onClosed: if (!dialog.answered) dialog.answer(-1)

    contentItem: TavixText {
        objectName: "markPreviousQuestion"
        text: dialog.question
        textStyle: "bodyMedium"
        color: Theme.palette.ink
        wrapMode: Text.WordWrap
    }

    footer: Row {
        layoutDirection: Qt.RightToLeft
        spacing: 8
        rightPadding: 24
        bottomPadding: 20
        TavixButton {
            id: allButton
            objectName: "markPreviousAll"
            variant: "filled"
            text: dialog.allLabel
            tvStyle: Theme.tvDialogButtonStyle(dialog.Window.width)
            onClicked: dialog.answer(1)
            KeyNavigation.left: onlyThisButton
        }
        TavixButton {
            id: onlyThisButton
            objectName: "markPreviousOnlyThis"
            variant: "text"
            text: dialog.onlyThisLabel
            tvStyle: Theme.tvDialogButtonStyle(dialog.Window.width)
            onClicked: dialog.answer(0)
            KeyNavigation.right: allButton
        }
    }
}
