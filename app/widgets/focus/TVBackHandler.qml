import QtQuick
import Tavix

// Wraps the whole window content once. Escape and the remote's Back key
// (without Control, Shift, Alt or Meta; Num Lock and repeats do not matter)
// leave the top page. Elements deeper in the tree that handle these keys
// themselves (player, guide, open dialogs) see them first and keep them.
//
// `navigator` holds the pages: a StackView, or any object with canPop() and
// pop(). The top page decides first when it has handleBack() (a wizard
// stepping back, the shell's exit question); returning true keeps the page.
// On the first page nothing happens; the keys are consumed either way.
// Arrow keys that reach it unused move the focus by direction (the
// directional traversal every screen relies on).
FocusScope {
    id: root

    default property alias content: holder.data
    property var navigator: null
    // Arrow keys that no element handled move the focus between focus stops.
    property bool directionalTraversal: true
    // Whether the focus is in an editable text (kept for callers that want to
    // treat Back while typing differently; the handling is the same).
    readonly property bool editingText: {
        const item = Window.activeFocusItem
        return item !== null && item !== undefined && item.hasOwnProperty("cursorPosition")
               && item.hasOwnProperty("readOnly") && !item.readOnly
    }

    signal backHandled(bool popped)

    function isBackKey(event) {
        if (event.key !== Qt.Key_Escape && event.key !== Qt.Key_Back)
            return false
        const blocking = Qt.ControlModifier | Qt.ShiftModifier | Qt.AltModifier | Qt.MetaModifier
        return (event.modifiers & blocking) === 0
    }

    function goBack() {
        const nav = root.navigator
        if (!nav)
            return false
        const top = nav.currentItem
        if (top && typeof top.handleBack === "function" && top.handleBack())
            return false
        if (typeof nav.canPop === "function") {
            if (!nav.canPop())
                return false
            nav.pop()
            return true
        }
        if (nav.depth !== undefined && nav.depth > 1) {
            nav.pop()
            return true
        }
        return false
    }

    Keys.onPressed: event => {
        if (isBackKey(event)) {
            event.accepted = true
            root.backHandled(goBack())
            return
        }
        // Arrows nobody below used move the focus to the nearest stop that way.
        if (root.directionalTraversal && !(event.modifiers & (Qt.ControlModifier | Qt.AltModifier | Qt.MetaModifier))
                && (event.key === Qt.Key_Left || event.key === Qt.Key_Right
                    || event.key === Qt.Key_Up || event.key === Qt.Key_Down)) {
            event.accepted = TvFocus.moveFocus(Window.activeFocusItem, event.key)
        }
    }
    Keys.onReleased: event => { if (isBackKey(event)) event.accepted = true }

    Item {
        id: holder
        anchors.fill: parent
    }
}
