import QtQuick
import QtQuick.Controls.Basic
import Tavix

// The main button of the detail page's action row: the play and resume
// button of a film or live channel, or the series button, which shows a
// spinner while its seasons load and nothing for an empty list.
FocusScope {
    id: root

    // The page's DetailPlayController.
    property QtObject controller: null
    // "play" or "seriesPlay".
    property string kind: "play"

    signal focusGained()

    readonly property bool series: kind === "seriesPlay"
    readonly property string seriesState: controller ? controller.seriesButtonState : "loading"

    implicitWidth: series && seriesState !== "ready" ? (seriesState === "loading" ? 48 : 0) : button.implicitWidth
    implicitHeight: series && seriesState !== "ready" ? (seriesState === "loading" ? 48 : 0) : 54
    height: implicitHeight
    activeFocusOnTab: false

    DetailPlayButton {
        id: button
        objectName: "detailPlayButton"
        focus: true
        width: root.width
        visible: !root.series || root.seriesState === "ready"
        enabled: root.controller !== null && (!root.series || root.controller.seriesEnabled)
        activeFocusOnTab: visible
        label: !root.controller ? "" : root.series ? root.controller.seriesLabel : root.controller.playLabel
        pressAction: () => root.series ? root.controller.pressSeriesButton() : root.controller.play()
        onFocusGained: root.focusGained()
    }

    Item {
        objectName: "detailSeriesLoading"
        visible: root.series && root.seriesState === "loading"
        width: 48
        height: 48
        BusyIndicator {
            anchors.centerIn: parent
            width: 24
            height: 24
            running: parent.visible
            padding: 0
        }
    }
}
