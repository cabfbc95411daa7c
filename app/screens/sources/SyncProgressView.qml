import QtQuick
import QtQuick.Controls.Basic
import Tavix

// How far the backend's sync of one source has come: the step of four, its
// label, a thin bar filled to the count ratio (running without a value when
// there is none) and the raw counts.
Item {
    id: root
    objectName: "syncProgressView"

    // The source's "sync_phase", "sync_current" and "sync_total".
    property string phase: ""
    property var current: undefined
    property var total: undefined
    // Empty: the platform's languages decide.
    property string language: ""

    readonly property alias model: progress

    implicitWidth: column.implicitWidth
    implicitHeight: column.implicitHeight

    SyncProgressModel {
        id: progress
        phase: root.phase
        current: root.current
        total: root.total
        language: root.language
    }

    Column {
        id: column
        width: root.width
        spacing: 6

        Text {
            objectName: "syncProgressStep"
            textFormat: Text.PlainText
            text: progress.stepLine
            font: Theme.font("labelSmall")
            color: Theme.scheme.primary
        }
        Text {
            objectName: "syncProgressLabel"
            textFormat: Text.PlainText
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            text: progress.stepLabel
            font: Theme.font("bodyMedium")
            color: Theme.extras.textPrimary
            wrapMode: Text.Wrap
        }
        ProgressBar {
            id: bar
            objectName: "syncProgressBar"
            width: parent.width
            height: 4
            from: 0
            to: 1
            value: progress.hasFraction ? progress.fraction : 0
            indeterminate: !progress.hasFraction
        }
        Text {
            objectName: "syncProgressCounts"
            textFormat: Text.PlainText
            visible: progress.hasFraction
            text: progress.countText
            font: Theme.font("labelSmall")
            color: Theme.extras.textSecondary
        }
    }
}
