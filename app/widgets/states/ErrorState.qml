import QtQuick
import Tavix

// "Something failed": an icon in a red circle, the message (or the type's
// default text) and the buttons the caller asked for. `apiError` takes the
// description of a backend failure (ErrorStates.describe or a view model's
// ErrorStateLook map): it sets type, icon and message, and a retry is offered
// only for kinds worth retrying. With `countdownSeconds` the retry button is
// disabled and counts down; the caller shows the view again each second.
Item {
    id: root

    property string message: ""
    property bool hasMessage: message !== ""
    property int type: ErrorStates.Generic
    property string iconName: "error_outline"
    property var retryAction: null
    property var logOutAction: null
    property int countdownSeconds: -1
    property var apiError: null

    readonly property bool fromApi: apiError !== null && apiError !== undefined
    readonly property int effectiveType: fromApi ? apiError.type : type
    readonly property string effectiveIcon: fromApi ? apiError.icon : iconName
    readonly property string shownText: fromApi ? apiError.text
                                                : (hasMessage ? message : ErrorStates.defaultText(type))
    readonly property bool showRetry: typeof retryAction === "function" && (!fromApi || apiError.retryAllowed)
    readonly property bool showLogOut: typeof logOutAction === "function"

    implicitWidth: 440 + 64
    implicitHeight: card.height + 64

    Item {
        id: card
        objectName: "errorCard"
        anchors.centerIn: parent
        width: Math.min(440, root.width - 64)
        height: column.implicitHeight + 56
        readonly property real radius: 28

        // Diagonal, from the surface at the top left to the highest container
        // at the bottom right, over a red-tinted shadow that falls below.
        RoundedSurface {
            anchors.fill: parent
            radius: card.radius
            fill: Theme.withAlpha(Theme.scheme.surface, 0.98)
            fillEnd: Theme.withAlpha(Theme.scheme.surfaceContainerHighest, 0.88)
            shadow: Theme.withAlpha(Theme.scheme.error, 0.12)
            shadowBlur: 30
            shadowShift: -2
            shadowOffset: 18
        }
        Rectangle {
            anchors.fill: parent
            radius: card.radius
            color: "transparent"
            border.width: 1
            border.color: Theme.withAlpha(Theme.scheme.error, 0.18)
        }

        Column {
            id: column
            anchors.centerIn: parent
            width: card.width - 48

            Rectangle {
                anchors.horizontalCenter: parent.horizontalCenter
                width: 72
                height: 72
                radius: 36
                color: Theme.withAlpha(Theme.scheme.error, 0.12)
                border.width: 1
                border.color: Theme.withAlpha(Theme.scheme.error, 0.24)
                TavixIcon {
                    objectName: "errorIcon"
                    anchors.centerIn: parent
                    name: root.effectiveIcon
                    size: 36
                    color: Theme.scheme.error
                }
            }
            Item { width: 1; height: 20 }
            Text {
                objectName: "errorMessage"
                textFormat: Text.PlainText
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.WordWrap
                text: root.shownText
                color: Theme.scheme.onSurface
                font: Theme.font("bodyLarge")
                lineHeightMode: Text.FixedHeight
                lineHeight: 18 * 1.45
            }
            Item { width: 1; height: 20; visible: root.showRetry }
            TavixButton {
                objectName: "errorRetry"
                anchors.horizontalCenter: parent.horizontalCenter
                visible: root.showRetry
                variant: "filled"
                iconName: "refresh"
                enabled: root.countdownSeconds < 0
                text: ErrorStates.retryLabel(root.countdownSeconds)
                onClicked: root.retryAction()
            }
            Item { width: 1; height: 12; visible: root.showLogOut }
            TavixButton {
                objectName: "errorLogOut"
                anchors.horizontalCenter: parent.horizontalCenter
                visible: root.showLogOut
                variant: "text"
                iconName: "logout"
                text: ErrorStates.logOutLabel()
                onClicked: root.logOutAction()
            }
        }
    }
}
