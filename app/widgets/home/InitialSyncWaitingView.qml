import QtQuick
import Tavix

// What the home tab shows instead of an empty feed while a new source makes
// its first sync: a card with a sparkles badge, "Votre catalogue arrive", a
// rotating message, three pulsing dots and the pills of what runs. Its texts
// are French in every language (InitialSyncWaitingModel).
Flickable {
    id: root
    objectName: "initialSyncWaiting"

    property QtObject appRoot: null
    property bool contentSyncing: false
    property bool tmdbMatching: false
    property QtObject model: null

    Component.onCompleted: if (!model && appRoot) model = appRoot.createViewModel("InitialSyncWaiting", {}, root)

    Binding { target: root.model; property: "contentSyncing"; value: root.contentSyncing; when: root.model !== null }
    Binding { target: root.model; property: "tmdbMatching"; value: root.tmdbMatching; when: root.model !== null }

    readonly property real sidePadding: Responsive.horizontalPadding(Window.width)

    contentHeight: card.height + 120 + 140
    boundsBehavior: Flickable.DragOverBounds

    Rectangle {
        id: card
        y: 120
        anchors.horizontalCenter: parent.horizontalCenter
        width: Math.min(560, root.width - 2 * root.sidePadding)
        height: column.implicitHeight + 56
        radius: 28
        border.width: 1
        border.color: Theme.extras.divider
        gradient: Gradient {
            GradientStop { position: 0.0; color: Theme.withAlpha(Theme.scheme.surface, 0.96) }
            GradientStop { position: 1.0; color: Theme.withAlpha(Theme.scheme.surfaceContainerHighest, 0.78) }
        }

        Column {
            id: column
            x: 30
            y: 28
            width: card.width - 60
            spacing: 0

            Rectangle {
                id: badge
                anchors.horizontalCenter: parent.horizontalCenter
                width: 92
                height: 92
                radius: 46
                gradient: Gradient {
                    GradientStop { position: 0.0; color: Theme.scheme.primary }
                    GradientStop { position: 1.0; color: Theme.scheme.secondary || Theme.scheme.primary }
                }
                TavixIcon { anchors.centerIn: parent; name: "auto_awesome"; size: 42; color: Theme.scheme.onPrimary }
                NumberAnimation on scale { from: 0.94; to: 1.06; duration: 1400; easing.type: Easing.InOutQuad }
            }
            Item { width: 1; height: 24 }
            TavixText {
                objectName: "waitingTitle"
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                text: root.model ? root.model.title : ""
                textStyle: "headlineSmall"
                font.weight: Font.ExtraBold
                font.letterSpacing: -0.3
                wrapMode: Text.Wrap
            }
            Item { width: 1; height: 10 }
            TavixText {
                id: message
                objectName: "waitingMessage"
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                text: root.model ? root.model.message : ""
                textStyle: "bodyLarge"
                color: Theme.withAlpha(Theme.scheme.onSurface, 0.7)
                lineHeight: 1.45
                wrapMode: Text.Wrap
                onTextChanged: entrance.restart()
                ParallelAnimation {
                    id: entrance
                    NumberAnimation { target: message; property: "opacity"; from: 0; to: 1; duration: 300 }
                }
            }
            Item { width: 1; height: 22 }
            Row {
                anchors.horizontalCenter: parent.horizontalCenter
                spacing: 10
                WaitingPulseDot { tint: Theme.scheme.primary; startDelay: 0 }
                WaitingPulseDot { tint: Theme.scheme.secondary || Theme.scheme.primary; startDelay: 150 }
                WaitingPulseDot { tint: Theme.scheme.tertiary || Theme.scheme.secondary || Theme.scheme.primary; startDelay: 300 }
            }
            Item { width: 1; height: 24 }
            Flow {
                width: parent.width
                spacing: 8
                WaitingStatusPill {
                    visible: root.contentSyncing
                    iconName: "movie_filter"
                    label: root.model ? root.model.syncingPill : ""
                    tint: Theme.scheme.primary
                }
                WaitingStatusPill {
                    visible: root.tmdbMatching
                    iconName: "image_search"
                    label: root.model ? root.model.tmdbPill : ""
                    tint: Theme.scheme.secondary || Theme.scheme.primary
                }
            }
        }
    }
}
