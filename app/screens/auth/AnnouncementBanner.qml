import QtQuick
import QtQuick.Layouts
import Tavix

// The backend's announcement above the page, tinted by its severity, until
// the user dismisses it. `model` is an AnnouncementBannerModel; a banner made
// for the sign-in pages gets the current route path in `routePath`.
Item {
    id: root

    property QtObject model: null
    property string routePath: ""
    // Keeps the card clear of the window's top inset.
    property real topInset: 0

    readonly property bool shown: model !== null && model.shown
    readonly property color accent: !model ? Theme.scheme.primary
                                  : model.accent === "danger" ? Theme.extras.danger
                                  : model.accent === "warning" ? Theme.extras.warning
                                  : Theme.scheme.primary

    onRoutePathChanged: if (model) model.routePath = routePath
    onModelChanged: if (model && routePath !== "") model.routePath = routePath

    visible: shown
    implicitHeight: shown ? card.implicitHeight + topInset + 16 : 0
    implicitWidth: card.implicitWidth + 32

    Rectangle {
        id: card
        objectName: "announcementCard"
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        anchors.margins: 8
        anchors.topMargin: 8 + root.topInset
        implicitHeight: content.implicitHeight + 24
        implicitWidth: content.implicitWidth + 24
        radius: 14
        color: Qt.tint(Theme.extras.surfaceRaised, Theme.withAlpha(root.accent, 0.10))
        border.width: 1
        border.color: Theme.withAlpha(root.accent, 0.45)

        RowLayout {
            id: content
            anchors.fill: parent
            anchors.margins: 12
            spacing: 12

            Rectangle {
                Layout.alignment: root.model && root.model.hasCta ? Qt.AlignTop : Qt.AlignVCenter
                width: 28
                height: 28
                radius: 14
                color: root.accent
                Text {
                    textFormat: Text.PlainText
                    anchors.centerIn: parent
                    color: "white"
                    font.pixelSize: 16
                    font.bold: true
                    text: !root.model ? "" : root.model.icon === "priority_high" ? "!"
                        : root.model.icon === "warning" ? "⚠" : "i"
                }
            }

            ColumnLayout {
                Layout.fillWidth: true
                spacing: 8

                Text {
                    objectName: "announcementMessage"
                    textFormat: Text.PlainText
                    Layout.fillWidth: true
                    text: root.model ? root.model.message : ""
                    wrapMode: Text.Wrap
                    font: Theme.font("bodyMedium")
                    color: Theme.extras.textPrimary
                }

                Row {
                    visible: root.model !== null && root.model.hasCta
                    spacing: 8

                    BannerButton {
                        objectName: "announcementAction"
                        label: root.model ? root.model.ctaLabel : ""
                        textColor: root.accent
                        normalColor: Theme.withAlpha(root.accent, 0.12)
                        focusColor: Theme.withAlpha(root.accent, 0.24)
                        borderColor: root.accent
                        onActivated: root.model.openCta()
                    }
                    BannerButton {
                        objectName: "announcementDismiss"
                        label: root.model ? root.model.dismissLabel : "Dismiss"
                        textColor: Theme.extras.textSecondary
                        normalColor: "transparent"
                        focusColor: Theme.withAlpha(Theme.extras.textSecondary, 0.16)
                        borderColor: Theme.extras.textSecondary
                        onActivated: root.model.dismiss()
                    }
                }
            }

            BannerButton {
                objectName: "announcementClose"
                visible: root.model !== null && !root.model.hasCta
                label: "✕"
                accessibleName: root.model ? root.model.dismissLabel : "Dismiss"
                textColor: Theme.extras.textSecondary
                normalColor: "transparent"
                focusColor: Theme.withAlpha(Theme.extras.textSecondary, 0.16)
                borderColor: Theme.extras.textSecondary
                onActivated: root.model.dismiss()
            }
        }
    }

    // A focusable button for mouse, keyboard and remote: Enter, Select,
    // Space act on key-down; other keys pass on.
    component BannerButton: Rectangle {
        id: button

        property string label
        property string accessibleName: label
        property color textColor
        property color normalColor
        property color focusColor
        property color borderColor
        signal activated()

        activeFocusOnTab: true
        implicitWidth: text.implicitWidth + 24
        implicitHeight: text.implicitHeight + 14
        radius: 8
        color: activeFocus ? focusColor : normalColor
        border.width: activeFocus ? 1.5 : 0
        border.color: borderColor
        Behavior on color { ColorAnimation { duration: 140; easing.type: Easing.OutCubic } }

        Accessible.role: Accessible.Button
        Accessible.name: accessibleName
        Accessible.onPressAction: activated()

        Text {
            id: text
            textFormat: Text.PlainText
            anchors.centerIn: parent
            text: button.label
            color: button.textColor
            font: Theme.font("labelLarge")
        }

        MouseArea {
            anchors.fill: parent
            cursorShape: Qt.PointingHandCursor
            onClicked: {
                button.forceActiveFocus()
                button.activated()
            }
        }

        Keys.onPressed: event => {
            if (event.isAutoRepeat)
                return
            if (event.key === Qt.Key_Return || event.key === Qt.Key_Enter || event.key === Qt.Key_Select
                    || event.key === Qt.Key_Space) {
                event.accepted = true
                button.activated()
            }
        }
    }
}
