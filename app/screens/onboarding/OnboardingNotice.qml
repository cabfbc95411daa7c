import QtQuick
import QtQuick.Layouts
import Tavix

// The pages' short message at the bottom: it hides after `durationMs`, or
// stays until dismissed when that is negative; an action button when the
// message carries one.
Rectangle {
    id: notice

    property string message: ""
    property string actionLabel: ""
    signal actionTriggered()

    function show(text, durationMs, label) {
        notice.message = text
        notice.actionLabel = label || ""
        hideTimer.stop()
        if (durationMs >= 0) {
            hideTimer.interval = durationMs
            hideTimer.start()
        }
    }
    function dismiss() {
        hideTimer.stop()
        notice.message = ""
        notice.actionLabel = ""
    }

    objectName: "onboardingNotice"
    visible: message !== ""
    width: Math.min(560, (parent ? parent.width : 560) - 32)
    height: row.implicitHeight + 24
    radius: 12
    color: Theme.extras.surfaceHighest

    Timer {
        id: hideTimer
        onTriggered: notice.dismiss()
    }

    RowLayout {
        id: row
        anchors.fill: parent
        anchors.margins: 12
        spacing: 8
        Text {
            objectName: "noticeText"
            textFormat: Text.PlainText
            Layout.fillWidth: true
            text: notice.message
            color: Theme.extras.textPrimary
            wrapMode: Text.Wrap
            font: Theme.font("bodyMedium")
        }
        TavixButton {
            objectName: "noticeAction"
            visible: notice.actionLabel !== ""
            variant: "text"
            text: notice.actionLabel
            onClicked: {
                notice.dismiss()
                notice.actionTriggered()
            }
        }
        TavixButton {
            variant: "text"
            text: "✕"
            onClicked: notice.dismiss()
        }
    }
}
