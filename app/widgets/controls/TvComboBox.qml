import QtQuick
import QtQuick.Controls.Basic
import Tavix

// A drop-down that keeps to the page's key rules: Select or Enter open the
// menu on their release (the box's own release of Enter would take the
// highlighted entry and close it again), and Up and Down on the closed box
// move the focus on (to its KeyNavigation targets when set) instead of
// stepping through its entries.
ComboBox {
    id: combo

    property bool openOnRelease: false

    function isActivation(event) {
        return event.key === Qt.Key_Return || event.key === Qt.Key_Enter || event.key === Qt.Key_Select
    }

    Keys.onPressed: event => {
        if ((event.key === Qt.Key_Up || event.key === Qt.Key_Down) && !popup.visible) {
            event.accepted = true
            // A way the page set for the box goes first (this handler runs
            // before the box's KeyNavigation would).
            const target = event.key === Qt.Key_Down ? combo.KeyNavigation.down : combo.KeyNavigation.up
            if (target && target.visible && target.enabled)
                target.forceActiveFocus(Qt.TabFocusReason)
            else
                TvFocus.moveFocus(combo, event.key)
            return
        }
        if (isActivation(event) && !event.isAutoRepeat && !popup.visible) {
            openOnRelease = true
            event.accepted = true
            return
        }
        event.accepted = false
    }
    Keys.onReleased: event => {
        if (isActivation(event) && openOnRelease && !event.isAutoRepeat) {
            openOnRelease = false
            popup.open()
            event.accepted = true
            return
        }
        event.accepted = isActivation(event) && openOnRelease
    }
}
