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
        Binding on value {
            when: !bar.pressed
            value: root.duration > 0 ? Math.max(0, Math.min(1, root.position / root.duration)) : 0
        }
        onPressedChanged: {
            if (!pressed && typeof root.seekAction === "function")
                root.seekAction(Math.round(value * root.duration))
        }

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
