import QtQuick
import Tavix

// One episode of the phone strip, 220 wide: the picture with its tag, a check
// button and the progress bar, then the title and the duration and rating
// line. A click (or Select / Enter) plays, a right click opens the episode's
// actions, the check button toggles its watched mark.
TvFocusable {
    id: card

    // One entry of DetailPlayController.episodes.
    property var episode: ({})

    signal playRequested()
    signal actionsRequested()
    signal watchedToggled()

    readonly property bool watched: episode.watched === true
    readonly property bool inProgress: episode.inProgress === true

    width: 220
    height: 196
    customLook: true
    tapAction: () => card.playRequested()

    TapHandler {
        acceptedButtons: Qt.RightButton
        onTapped: card.actionsRequested()
    }

    Column {
        width: card.width
        spacing: 6

        Item {
            width: card.width
            height: Math.round(card.width * 9 / 16)

            DetailEpisodeThumb {
                id: thumb
                anchors.fill: parent
                decodeWidth: 440
                source: card.episode.thumbnail || ""
                watched: card.watched
                inProgress: card.inProgress
                progress: card.episode.progress || 0
                border.width: card.inProgress || (card.focused && card.tvLayout) ? 2 : 1
                border.color: card.inProgress ? Theme.scheme.primary
                            : card.focused && card.tvLayout ? "white" : Theme.scheme.outline
            }
            // The glow of the episode under way.
            Rectangle {
                visible: card.inProgress
                anchors.fill: parent
                anchors.margins: -3
                radius: 11
                color: "transparent"
                border.width: 3
                border.color: Theme.withAlpha(Theme.scheme.primary, 0.35)
            }
            Rectangle {
                anchors.left: parent.left
                anchors.right: parent.right
                height: 40
                radius: 8
                gradient: Gradient {
                    GradientStop { position: 0; color: Theme.withAlpha("black", 0.55) }
                    GradientStop { position: 1; color: "transparent" }
                }
            }
            Rectangle {
                x: 6
                y: 6
                width: tagText.implicitWidth + 12
                height: 20
                radius: 10
                color: Theme.withAlpha("black", 0.65)
                TavixText {
                    id: tagText
                    objectName: "episodeCardTag"
                    anchors.centerIn: parent
                    text: card.episode.tag || ""
                    textStyle: "labelSmall"
                    color: "white"
                }
            }
            Rectangle {
                id: checkButton
                objectName: "episodeCheckButton"
                anchors.right: parent.right
                anchors.top: parent.top
                anchors.margins: 6
                width: 22
                height: 22
                radius: 11
                color: card.watched ? Theme.extras.success : Theme.withAlpha("black", 0.6)
                TavixIcon {
                    anchors.centerIn: parent
                    name: "check"
                    size: 14
                    color: card.watched ? "white" : Theme.palette.muted
                }
                // Takes the click from the card below, which would play.
                MouseArea {
                    anchors.fill: parent
                    anchors.margins: -6
                    cursorShape: Qt.PointingHandCursor
                    onClicked: card.watchedToggled()
                }
            }
        }

        TavixText {
            objectName: "episodeCardTitle"
            width: card.width
            text: card.episode.title || ""
            textStyle: "bodyMedium"
            font.weight: card.watched ? Font.Normal : Font.Medium
            color: Theme.scheme.onSurface
            wrapMode: Text.WordWrap
            maximumLineCount: 2
            elide: Text.ElideRight
        }
        DetailEpisodeMeta {
            durationLabel: card.episode.durationLabel || ""
            rating: card.episode.rating || 0
        }
    }
}
