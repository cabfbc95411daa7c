import QtQuick
import Tavix

// One title to resume: poster with a play button and the progress bar, the
// title, the episode and time left, and the source when there are several.
// A click or Select/Enter activates it; a right click or the menu key asks for
// its quick actions. Left on the first card hands focus to the side menu,
// right on the last card stays.
FocusScope {
    id: root

    // A continueWatchingCard map.
    property var card: ({})
    property int cardIndex: 0
    property string rowKey: ""
    property var moveLeftAction: null
    property bool isLast: false

    readonly property bool focused: activeFocus
    readonly property bool tvLayout: Responsive.isTVLayout(Window.width)

    signal activated()
    signal quickActionsRequested()

    function openQuickActions() {
        root.quickActionsRequested()
        QuickActions.show(root.card.channel, root)
    }

    activeFocusOnTab: true
    Accessible.role: Accessible.Button
    Accessible.name: root.card.accessibleLabel || ""

    Keys.onPressed: event => {
        if (event.isAutoRepeat && (event.key === Qt.Key_Return || event.key === Qt.Key_Enter
                                   || event.key === Qt.Key_Select)) {
            event.accepted = false
            return
        }
        switch (event.key) {
        case Qt.Key_Left:
            if (typeof root.moveLeftAction === "function") {
                root.moveLeftAction()
                event.accepted = true
                return
            }
            event.accepted = TvFocus.moveFocus(root, event.key)
            return
        case Qt.Key_Right:
            event.accepted = root.isLast ? true : TvFocus.moveFocus(root, event.key)
            return
        case Qt.Key_Return:
        case Qt.Key_Enter:
        case Qt.Key_Select:
            root.activated()
            event.accepted = true
            return
        case Qt.Key_Menu:
            root.openQuickActions()
            event.accepted = true
            return
        default:
            event.accepted = false
        }
    }

    onActiveFocusChanged: {
        if (!activeFocus)
            return
        TvFocus.rememberRowFocus(root.rowKey, root.cardIndex)
        TvFocus.centerTvFocusedElement(root)
    }

    Column {
        width: root.width
        height: root.height

        Item {
            id: posterArea
            objectName: "cwPoster"
            width: parent.width
            height: parent.height - 8 - titleText.height - 2 - subtitleText.height
                    - (sourceText.visible ? 2 + sourceText.height : 0)

            Item {
                id: posterFace
                anchors.fill: parent

                // Panel, picture, shade and corners in one pass.
                RoundedSurface {
                    anchors.fill: parent
                    radius: 12
                    picture: poster
                    fill: Theme.extras.surfaceRaised
                    shade: Theme.withAlpha("black", 0.7)
                    shadeHeight: height * 0.6
                }
                TavixIcon {
                    anchors.centerIn: parent
                    size: 32
                    color: Theme.extras.textMuted
                    name: poster.status === Image.Error ? "broken_image" : "movie"
                    visible: poster.status !== Image.Ready
                }
                Image {
                    id: poster
                    objectName: "cwPosterImage"
                    anchors.fill: parent
                    // Painted by the surface above, with its corners.
                    opacity: 0
                    source: root.card.posterUrl || ""
                    fillMode: Image.PreserveAspectCrop
                    asynchronous: true
                    sourceSize.width: Responsive.imageMemCacheWidth(root.width, Screen.devicePixelRatio)
                }
                Rectangle {
                    anchors.centerIn: parent
                    width: 44; height: 44; radius: 22
                    color: Theme.withAlpha("black", 0.5)
                    border.color: Theme.withAlpha("white", 0.8)
                    border.width: 1.5
                    TavixIcon { anchors.centerIn: parent; name: "play_arrow"; size: 26; color: "white" }
                }
                BottomEdge {
                    objectName: "cwProgressTrack"
                    anchors.left: parent.left
                    anchors.right: parent.right
                    anchors.bottom: parent.bottom
                    height: 3
                    color: Theme.withAlpha("white", 0.25)
                    BottomEdge {
                        objectName: "cwProgressFill"
                        anchors.bottom: parent.bottom
                        height: parent.height
                        width: parent.width * (root.card.progress || 0)
                        boxWidth: parent.width
                        color: Theme.scheme.primary
                    }
                }
            }
            Rectangle {
                anchors.fill: parent
                radius: 12
                color: "transparent"
                border.width: 2.5
                border.color: Theme.scheme.primary
                visible: root.focused
            }
            MouseArea {
                anchors.fill: parent
                acceptedButtons: Qt.LeftButton | Qt.RightButton
                onClicked: mouse => {
                    if (mouse.button === Qt.RightButton)
                        root.openQuickActions()
                    else
                        root.activated()
                }
            }
        }
        Item { width: 1; height: 8 }
        TavixText {
            id: titleText
            width: parent.width
            text: root.card.title || ""
            elide: Text.ElideRight
            maximumLineCount: 1
            font.bold: true
        }
        Item { width: 1; height: 2 }
        Text {
            id: subtitleText
            objectName: "cwSubtitle"
            width: parent.width
            // The column leaves no room for it while hidden.
            visible: text !== ""
            textFormat: Text.StyledText
            elide: Text.ElideRight
            maximumLineCount: 1
            font.pixelSize: 12
            color: Theme.extras.textSecondary
            text: (root.card.episodeTag
                   ? "<font color=\"" + Theme.scheme.primary + "\">" + root.card.episodeTag + "</font>" : "")
                  + (root.card.episodeTag && root.card.remaining ? "  ·  " : "")
                  + (root.card.remaining || "")
        }
        Text {
            id: sourceText
            visible: (root.card.sourceName || "") !== ""
            width: parent.width
            topPadding: 2
            elide: Text.ElideRight
            maximumLineCount: 1
            font.pixelSize: 11
            color: Theme.extras.textMuted
            text: root.card.sourceName || ""
        }
    }
}
