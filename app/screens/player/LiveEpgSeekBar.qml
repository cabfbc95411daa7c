import QtQuick
import QtQuick.Controls.Basic
import Tavix

// The programme bar of a live channel with catch-up: where in the programme
// on air the picture is. Releasing the thumb hands the offset (milliseconds
// into the programme) to `seekAction`, which opens catch-up there. `refresh`
// gives { position, duration } and is read every second while the bar is
// active, so the bar follows the clock at the live edge and the playing
// position behind it.
Item {
    id: root

    property real position: 0
    property real duration: 0
    property bool timeshifted: false
    property var seekAction: null
    property var refresh: null
    // The channel can time-shift: the bar reads `refresh` while this holds.
    property bool active: false
    // Where the thumb is held (0..1), or -1 when it is not.
    property real dragValue: -1

    function update() {
        if (typeof refresh !== "function")
            return
        const now = refresh()
        position = now.position
        duration = now.duration
    }

    implicitHeight: 28
    visible: active && duration > 0

    Timer {
        interval: 1000
        repeat: true
        // Only while the controls holding the bar are up.
        running: root.active && (root.parent === null || root.parent.visible)
        triggeredOnStart: true
        onTriggered: root.update()
    }

    Slider {
        id: bar
        objectName: "playerProgrammeBar"
        anchors.fill: parent
        from: 0
        to: 1
        stepSize: 0
        live: true
        focusPolicy: Qt.StrongFocus
        // While held (by the pointer or an arrow key) the thumb starts from
        // where it was shown, never from the bar's start.
        Binding on value {
            when: !bar.pressed
            value: root.duration > 0 ? Math.max(0, Math.min(1, root.position / root.duration)) : 0
            restoreMode: Binding.RestoreNone
        }
        onMoved: if (pressed) root.dragValue = value
        onPressedChanged: {
            if (pressed) {
                root.dragValue = value
                return
            }
            const released = root.dragValue
            root.dragValue = -1
            if (released >= 0 && typeof root.seekAction === "function")
                root.seekAction(Math.round(released * root.duration))
        }
        // A held arrow key repeats its step; only the key's last release
        // lets go of the thumb.
        Keys.onReleased: event => { event.accepted = event.isAutoRepeat }

        background: Item {
            x: bar.leftPadding
            y: bar.topPadding + bar.availableHeight / 2 - 1.5
            width: bar.availableWidth
            height: 3
            Rectangle {
                anchors.fill: parent
                radius: 1.5
                color: Theme.withAlpha("white", 0.24)
            }
            Rectangle {
                objectName: "playerProgrammeBarPassed"
                width: bar.visualPosition * parent.width
                height: parent.height
                radius: 1.5
                color: root.timeshifted ? Theme.extras.warning : Theme.extras.danger
            }
        }
        handle: Item {
            x: bar.leftPadding + bar.visualPosition * (bar.availableWidth) - width / 2
            y: bar.topPadding + bar.availableHeight / 2 - height / 2
            width: 28
            height: 28
            Rectangle {
                anchors.centerIn: parent
                visible: bar.pressed || bar.activeFocus
                width: 28
                height: 28
                radius: 14
                color: Theme.withAlpha(Theme.scheme.primary, 0.2)
            }
            Rectangle {
                anchors.centerIn: parent
                width: 14
                height: 14
                radius: 7
                color: "white"
            }
        }
    }
}
