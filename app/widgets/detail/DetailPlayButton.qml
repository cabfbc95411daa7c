import QtQuick
import Tavix

// The filled play button of the detail page (film play and resume, and the
// series button): a play icon and one line of label, 54 high. Select or
// Enter press it on their key-down only. On the TV layout focus shows a
// white border and a glow of the primary colour; elsewhere a border in the
// primary colour.
FocusScope {
    id: root

    property string label: ""
    property var pressAction: null
    readonly property bool tvLayout: Responsive.isTVLayout(Window.width)
    readonly property bool focused: activeFocus

    signal focusGained()

    // Icon, gap and label between 20 px of inner space either side.
    implicitWidth: 24 + 8 + Math.ceil(labelText.implicitWidth) + 40
    implicitHeight: 54
    height: 54
    activeFocusOnTab: true
    opacity: enabled ? 1 : 0.5

    function press() {
        if (root.enabled && typeof root.pressAction === "function")
            root.pressAction()
    }

    onActiveFocusChanged: if (activeFocus) root.focusGained()

    Keys.onPressed: event => {
        const activation = (event.key === Qt.Key_Return || event.key === Qt.Key_Enter
                            || event.key === Qt.Key_Select)
        if (activation && !event.isAutoRepeat) {
            root.press()
            event.accepted = true
            return
        }
        event.accepted = false
    }

    // The glow around the focused button on the TV layout.
    RoundedSurface {
        objectName: "detailPlayGlow"
        anchors.fill: face
        visible: root.tvLayout
        radius: 14
        shadow: Theme.withAlpha(Theme.scheme.primary, 0.55)
        shadowBlur: 26
        shadowShift: 2
        opacity: root.focused ? 1 : 0
        Behavior on opacity { NumberAnimation { duration: 150; easing.type: Easing.OutCubic } }
    }

    Rectangle {
        id: face
        objectName: "detailPlayFace"
        anchors.fill: parent
        radius: 12
        color: Theme.scheme.primary
        border.width: root.focused ? (root.tvLayout ? 3 : 2) : 0
        border.color: root.tvLayout ? "white" : Theme.scheme.primary
    }

    Row {
        id: content
        anchors.centerIn: parent
        spacing: 8
        TavixIcon {
            anchors.verticalCenter: parent.verticalCenter
            name: "play_arrow"
            size: 24
            color: Theme.scheme.onPrimary
        }
        TavixText {
            id: labelText
            objectName: "detailPlayLabel"
            anchors.verticalCenter: parent.verticalCenter
            width: Math.max(0, Math.min(implicitWidth, root.width - 40 - 32))
            text: root.label
            font.pointSize: 15.5
            font.weight: Font.DemiBold
            font.letterSpacing: 0.2
            lineHeight: 1.2
            maximumLineCount: 1
            elide: Text.ElideRight
            color: Theme.scheme.onPrimary
        }
    }

    MouseArea {
        anchors.fill: parent
        enabled: root.enabled
        cursorShape: Qt.PointingHandCursor
        onClicked: {
            root.forceActiveFocus()
            root.press()
        }
    }
}
