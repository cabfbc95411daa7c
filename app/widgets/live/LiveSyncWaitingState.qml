import QtQuick
import Tavix

// What the Live mode shows instead of an empty list while a source is still
// syncing: a card with a live badge, three pulsing dots and the pills of
// what runs. Its texts are French in every language (from the view model).
Flickable {
    id: root
    objectName: "liveSyncWaiting"

    property bool contentSyncing: false
    property bool liveSyncing: false
    // {title, body, contentPill, livePill}.
    property var texts: ({})

    readonly property real sidePadding: Responsive.horizontalPadding(Window.width)

    contentHeight: card.height + 96 + 120
    boundsBehavior: Flickable.DragOverBounds
    flickableDirection: Flickable.VerticalFlick

    Rectangle {
        id: card
        y: 96
        anchors.horizontalCenter: parent.horizontalCenter
        width: Math.min(560, root.width - 2 * root.sidePadding)
        height: column.implicitHeight + 56
        radius: 28
        border.width: 1
        border.color: Theme.extras.divider
        gradient: Gradient {
            orientation: Gradient.Horizontal
            GradientStop { position: 0.0; color: Theme.withAlpha(Theme.scheme.surface, 0.96) }
            GradientStop { position: 1.0; color: Theme.withAlpha(Theme.scheme.surfaceContainerHighest, 0.78) }
        }

        Column {
            id: column
            x: 28
            y: 28
            width: card.width - 56

            Rectangle {
                anchors.horizontalCenter: parent.horizontalCenter
                width: 92
                height: 92
                radius: 46
                gradient: Gradient {
                    GradientStop { position: 0.0; color: Theme.scheme.primary }
                    GradientStop { position: 1.0; color: Theme.scheme.secondary || Theme.scheme.primary }
                }
                TavixIcon { anchors.centerIn: parent; name: "live_tv"; size: 42; color: "white" }
            }
            Item { width: 1; height: 24 }
            TavixText {
                objectName: "liveWaitingTitle"
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                text: root.texts.title || ""
                textStyle: "headlineSmall"
                font.weight: Font.ExtraBold
                wrapMode: Text.Wrap
            }
            Item { width: 1; height: 10 }
            TavixText {
                objectName: "liveWaitingBody"
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                text: root.texts.body || ""
                textStyle: "bodyLarge"
                color: Theme.extras.textSecondary
                wrapMode: Text.Wrap
            }
            Item { width: 1; height: 22 }
            Row {
                anchors.horizontalCenter: parent.horizontalCenter
                spacing: 10
                WaitingPulseDot { tint: Theme.scheme.primary; startDelay: 0 }
                WaitingPulseDot { tint: Theme.scheme.tertiary || Theme.scheme.secondary || Theme.scheme.primary; startDelay: 150 }
                WaitingPulseDot { tint: Theme.scheme.secondary || Theme.scheme.primary; startDelay: 300 }
            }
            Item { width: 1; height: 24 }
            Row {
                anchors.horizontalCenter: parent.horizontalCenter
                spacing: 8
                WaitingStatusPill {
                    objectName: "liveWaitingContentPill"
                    visible: root.contentSyncing
                    iconName: "video_library"
                    label: root.texts.contentPill || ""
                    tint: Theme.scheme.primary
                }
                WaitingStatusPill {
                    objectName: "liveWaitingLivePill"
                    visible: root.liveSyncing
                    iconName: "live_tv"
                    label: root.texts.livePill || ""
                    tint: Theme.scheme.tertiary || Theme.scheme.secondary || Theme.scheme.primary
                }
            }
        }
    }
}
