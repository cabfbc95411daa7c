import QtQuick
import QtQuick.Controls.Basic
import Tavix

// The themed chip: a pill on surfaceRaised with a divider outline; selected,
// it fills with the primary colour and its label turns onPrimary. With the
// keyboard focus it wears a ring in the ink colour, and Enter or Return
// chooses it as Space and a click do.
AbstractButton {
    id: control

    property bool selected: false

    readonly property color backgroundColor: !enabled ? Theme.withAlpha(Theme.extras.surfaceRaised,
                                                                          Theme.metrics.chipDisabledOpacity)
                                            : selected ? Theme.scheme.primary : Theme.extras.surfaceRaised
    readonly property color labelColor: selected ? Theme.scheme.onPrimary : Theme.palette.ink

    focusPolicy: Qt.StrongFocus
    Keys.onReturnPressed: control.clicked()
    Keys.onEnterPressed: control.clicked()
    font: Theme.font("labelMedium")
    leftPadding: Theme.metrics.chipPaddingH
    rightPadding: Theme.metrics.chipPaddingH
    topPadding: Theme.metrics.chipPaddingV
    bottomPadding: Theme.metrics.chipPaddingV

    contentItem: Text {
        textFormat: Text.PlainText
        text: control.text
        font: control.font
        color: control.labelColor
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
    }

    background: Rectangle {
        objectName: "chipBackground"
        implicitHeight: 32
        radius: height / 2
        color: control.backgroundColor
        border.width: 1
        border.color: Theme.extras.divider
        // Around the pill, so that it shows on a selected chip's fill too.
        Rectangle {
            objectName: "chipFocusRing"
            anchors.fill: parent
            anchors.margins: -3
            radius: height / 2
            color: "transparent"
            border.width: 2
            border.color: Theme.palette.ink
            visible: control.activeFocus
        }
    }
}
