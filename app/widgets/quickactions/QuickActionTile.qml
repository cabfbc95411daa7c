import QtQuick
import QtQuick.Controls.Basic
import Tavix

// One action of the quick-actions sheet: icon (a spinner while busy), label
// on up to two lines, sublabel on one, and a check mark when selected or a
// chevron otherwise. Focused it grows to 102 % with a thicker outline and a
// coloured shadow; hovered and enabled, to 101 %.
AbstractButton {
    id: tile

    property string iconName: ""
    property string sublabel: ""
    property bool busy: false
    property bool selected: false

    readonly property real focusScale: activeFocus ? 1.02 : (hovered && enabled ? 1.01 : 1)
    readonly property color accent: Theme.scheme.primary

    focusPolicy: Qt.StrongFocus
    hoverEnabled: true
    padding: 14
    opacity: enabled ? 1 : 0.5
    scale: focusScale
    Accessible.role: Accessible.Button
    Accessible.name: text
    Accessible.checkable: true
    Accessible.checked: selected

    Behavior on scale { NumberAnimation { duration: 180; easing.type: Easing.OutCubic } }

    Keys.onPressed: event => {
        if (event.key === Qt.Key_Return || event.key === Qt.Key_Enter || event.key === Qt.Key_Select) {
            if (!event.isAutoRepeat && tile.enabled)
                tile.clicked()
            event.accepted = true
        }
    }

    background: Item {
        RoundedSurface {
            anchors.fill: frame
            visible: tile.activeFocus
            radius: frame.radius
            shadow: Theme.withAlpha(tile.accent, 0.35)
            shadowBlur: 19
            shadowShift: 1
        }
        Rectangle {
            id: frame
            anchors.fill: parent
            radius: 14
            color: tile.selected ? Theme.withAlpha(tile.accent, 0.16) : Theme.withAlpha("white", 0.05)
            border.width: tile.activeFocus ? 2.4 : 1.2
            border.color: tile.activeFocus || tile.selected ? tile.accent : Theme.withAlpha("white", 0.12)
            Behavior on border.width { NumberAnimation { duration: 180; easing.type: Easing.OutCubic } }
        }
    }

    contentItem: Row {
        spacing: 12

        Item {
            width: 28
            height: 28
            anchors.verticalCenter: parent.verticalCenter
            TavixIcon {
                objectName: "tileIcon"
                anchors.centerIn: parent
                visible: !tile.busy
                name: tile.iconName
                size: 24
                color: tile.selected ? tile.accent : Theme.palette.ink
            }
            BusyIndicator {
                objectName: "tileSpinner"
                anchors.fill: parent
                visible: tile.busy
                running: tile.busy
            }
        }
        Column {
            width: parent.width - 28 - 20 - 2 * parent.spacing
            anchors.verticalCenter: parent.verticalCenter
            spacing: 2
            Text {
                objectName: "tileLabel"
                width: parent.width
                textFormat: Text.PlainText
                text: tile.text
                wrapMode: Text.Wrap
                maximumLineCount: 2
                elide: Text.ElideRight
                color: Theme.palette.strong
                font: Theme.font("titleSmall")
            }
            Text {
                objectName: "tileSublabel"
                width: parent.width
                textFormat: Text.PlainText
                text: tile.sublabel
                maximumLineCount: 1
                elide: Text.ElideRight
                color: Theme.palette.muted
                font: Theme.font("labelSmall")
            }
        }
        TavixIcon {
            anchors.verticalCenter: parent.verticalCenter
            name: tile.selected ? "check" : "chevron_right_rounded"
            size: 20
            color: tile.selected ? tile.accent : Theme.palette.muted
        }
    }
}
