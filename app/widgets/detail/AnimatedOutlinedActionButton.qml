import QtQuick
import QtQuick.Controls.Basic
import Tavix

// A square outlined icon button of the detail page's action row, one focus
// stop. Select or Enter press it on their key-down only: a held key's repeats
// pass on, so holding Enter presses once. Each press bounces the button.
FocusScope {
    id: root

    property string iconName: "more_horiz"
    property color iconColor: Theme.scheme.onSurface
    // The tooltip.
    property string label: ""
    property real size: 48
    property var pressAction: null
    // Content drawn instead of the plain icon (the favourite's cross-fading heart).
    property Component iconContent: null

    readonly property bool tvLayout: Responsive.isTVLayout(Window.width)
    readonly property bool focused: activeFocus
    property int presses: 0

    signal focusGained()

    width: size
    height: size
    activeFocusOnTab: true

    function press() {
        root.presses++
        bounce.restart()
        if (typeof root.pressAction === "function")
            root.pressAction()
    }

    onActiveFocusChanged: if (activeFocus) root.focusGained()

    Keys.onPressed: event => {
        const activation = event.key === Qt.Key_Return || event.key === Qt.Key_Enter
                           || event.key === Qt.Key_Select
        if (activation && !event.isAutoRepeat) {
            root.press()
            event.accepted = true
            return
        }
        event.accepted = false
    }

    Item {
        id: body
        anchors.fill: parent
        transformOrigin: Item.Center

        // The glow of the desktop focus look: the primary colour at 40 %.
        Rectangle {
            anchors.fill: parent
            anchors.margins: -4
            radius: 16
            color: "transparent"
            border.width: 6
            border.color: Qt.rgba(Theme.scheme.primary.r, Theme.scheme.primary.g, Theme.scheme.primary.b, 0.4)
            opacity: root.focused && !root.tvLayout ? 1 : 0
            Behavior on opacity { NumberAnimation { duration: 200; easing.type: Easing.OutCubic } }
        }
        Rectangle {
            objectName: "outlinedButtonFrame"
            anchors.fill: parent
            radius: 12
            color: hover.hovered ? Theme.extras.surfaceRaised : "transparent"
            border.width: 1
            border.color: Theme.scheme.outline
        }
        Rectangle {
            objectName: "outlinedButtonFocus"
            anchors.fill: parent
            radius: 12
            color: "transparent"
            border.width: root.tvLayout ? 3 : 2.5
            border.color: root.tvLayout ? "white" : Theme.scheme.primary
            opacity: root.focused ? 1 : 0
            Behavior on opacity { NumberAnimation { duration: 200; easing.type: Easing.OutCubic } }
        }
        Loader {
            anchors.centerIn: parent
            sourceComponent: root.iconContent !== null ? root.iconContent : plainIcon
        }
        Component {
            id: plainIcon
            TavixIcon { name: root.iconName; size: root.size * 0.5; color: root.iconColor }
        }
    }

    SequentialAnimation {
        id: bounce
        NumberAnimation { target: body; property: "scale"; from: 1.0; to: 1.3; duration: 120; easing.type: Easing.InOutQuad }
        NumberAnimation { target: body; property: "scale"; to: 0.9; duration: 90; easing.type: Easing.InOutQuad }
        NumberAnimation { target: body; property: "scale"; to: 1.0; duration: 90; easing.type: Easing.InOutQuad }
    }

    HoverHandler { id: hover; cursorShape: Qt.PointingHandCursor }
    TapHandler { onTapped: root.press() }

    ToolTip.visible: hover.hovered && root.label !== ""
    ToolTip.text: root.label
    ToolTip.delay: 500
}
