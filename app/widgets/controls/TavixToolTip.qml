import QtQuick
import QtQuick.Controls.Basic
import Tavix

// The themed tooltip: a surfaceHighest box, radius 8, labelSmall text in the
// strong colour.
ToolTip {
    id: control

    font: Theme.font("labelSmall")
    leftPadding: Theme.metrics.tooltipPaddingH
    rightPadding: Theme.metrics.tooltipPaddingH
    topPadding: Theme.metrics.tooltipPaddingV
    bottomPadding: Theme.metrics.tooltipPaddingV

    contentItem: Text {
        textFormat: Text.PlainText
        text: control.text
        font: control.font
        color: Theme.palette.strong
        wrapMode: Text.Wrap
    }
    background: Rectangle {
        objectName: "toolTipBackground"
        radius: Theme.metrics.tooltipRadius
        color: Theme.extras.surfaceHighest
    }
}
