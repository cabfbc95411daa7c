import QtQuick
import Tavix

// A focus stop reachable by remote. Select or Enter (a real key-down, not a
// repeat, not keypad Enter, never Space) and a click run `tapAction`. On the
// TV layout focus shows a white border, elsewhere a 1.05 scale. `keyHandler`
// (event, pressed) sees every key first, down and up, and answers "handled", "skip" or "ignored";
// anything but "ignored" is final. With `customLook` the content draws the
// focus state itself from `focused`.
Item {
    id: root

    default property alias content: holder.data
    property var tapAction: null
    property bool autofocus: false
    property real borderRadius: 12
    property var keyHandler: null
    property bool customLook: false

    readonly property bool focused: activeFocus
    readonly property bool tvLayout: Responsive.isTVLayout(Window.width)

    signal activated()

    activeFocusOnTab: true
    implicitWidth: holder.childrenRect.width
    implicitHeight: holder.childrenRect.height

    function activate() {
        if (typeof root.tapAction !== "function")
            return false
        root.tapAction()
        root.activated()
        return true
    }

    Keys.onPressed: event => {
        if (typeof root.keyHandler === "function") {
            const result = root.keyHandler(event, true)
            if (result === "handled") {
                event.accepted = true
                return
            }
            if (result === "skip")
                return
        }
        const activation = (event.key === Qt.Key_Return || event.key === Qt.Key_Select)
                           && !(event.modifiers & Qt.KeypadModifier)
        if (activation && !event.isAutoRepeat && typeof root.tapAction === "function") {
            root.activate()
            event.accepted = true
            return
        }
        event.accepted = false
    }
    Keys.onReleased: event => {
        if (typeof root.keyHandler === "function" && root.keyHandler(event, false) === "handled")
            event.accepted = true
        else
            event.accepted = false
    }

    Component.onCompleted: if (autofocus) forceActiveFocus()

    MouseArea {
        objectName: "tvFocusablePointer"
        anchors.fill: parent
        enabled: typeof root.tapAction === "function"
        hoverEnabled: enabled
        cursorShape: enabled ? Qt.PointingHandCursor : Qt.ArrowCursor
        onClicked: root.activate()
    }

    Item {
        id: holder
        objectName: "focusScaleTarget"
        anchors.fill: parent
        scale: !root.customLook && !root.tvLayout && root.focused ? 1.05 : 1.0
        Behavior on scale { NumberAnimation { duration: 200; easing.type: Easing.OutCubic } }
    }

    Rectangle {
        objectName: "tvFocusBorder"
        anchors.fill: parent
        radius: root.borderRadius
        color: "transparent"
        border.width: 3
        readonly property bool shown: !root.customLook && root.tvLayout && root.focused
        border.color: shown ? "#FFFFFFFF" : "#00FFFFFF"
        visible: root.tvLayout && !root.customLook
        Behavior on border.color { ColorAnimation { duration: 100; easing.type: Easing.OutCubic } }
    }
}
