import QtQuick
import Tavix

// One episode of the TV episode panel. Select or Enter play the episode on
// their release; held, their first key repeat opens the episode's actions
// instead and the release then plays nothing. Left goes back to the page's
// play button; Up and Down are the panel's.
Item {
    id: row

    // One entry of DetailPlayController.episodes.
    property var episode: ({})
    // Where the list puts this row when it takes the focus (0 top, 1 bottom).
    property real alignment: 0.3
    // (step) => bool: moves the focus to the row `step` away; false when
    // there is none (the key then goes on to the page's traversal).
    property var moveFocusBy: null

    signal playRequested()
    signal actionsRequested()
    signal playButtonRequested()

    readonly property bool focused: activeFocus
    readonly property bool watched: episode.watched === true
    readonly property bool inProgress: episode.inProgress === true
    readonly property real rating: episode.rating || 0
    readonly property string durationLabel: episode.durationLabel || ""
    // A long press by key has fired since the key went down.
    property bool holding: false

    height: 92
    activeFocusOnTab: false

    function isSelect(event) {
        return event.key === Qt.Key_Return || event.key === Qt.Key_Enter || event.key === Qt.Key_Select
    }
    Keys.onPressed: event => {
        if (isSelect(event)) {
            event.accepted = true
            if (!event.isAutoRepeat) {
                row.holding = false
            } else if (!row.holding) {
                row.holding = true
                row.actionsRequested()
            }
            return
        }
        if ((event.key === Qt.Key_Up || event.key === Qt.Key_Down) && typeof row.moveFocusBy === "function") {
            event.accepted = row.moveFocusBy(event.key === Qt.Key_Up ? -1 : 1)
            return
        }
        if (event.key === Qt.Key_Left && !event.isAutoRepeat) {
            event.accepted = true
            row.playButtonRequested()
            return
        }
        event.accepted = false
    }
    Keys.onReleased: event => {
        if (!isSelect(event)) {
            event.accepted = false
            return
        }
        event.accepted = true
        if (event.isAutoRepeat)
            return
        const held = row.holding
        row.holding = false
        if (!held)
            row.playRequested()
    }

    TapHandler {
        acceptedButtons: Qt.LeftButton
        onTapped: row.playRequested()
        onLongPressed: row.actionsRequested()
    }
    TapHandler {
        acceptedButtons: Qt.RightButton
        onTapped: row.actionsRequested()
    }

    Rectangle {
        objectName: "episodeRowHighlight"
        anchors.fill: parent
        radius: 12
        color: row.focused ? Theme.withAlpha("white", 0.16)
                           : row.inProgress ? Theme.withAlpha(Theme.scheme.primary, 0.10) : "transparent"
        border.width: row.focused ? 2 : row.inProgress ? 1 : 0
        border.color: row.focused ? "white" : Theme.scheme.primary
        Behavior on color { ColorAnimation { duration: 180; easing.type: Easing.OutCubic } }
    }

    DetailEpisodeThumb {
        id: thumb
        x: 10
        anchors.verticalCenter: parent.verticalCenter
        width: 132
        height: 132 * 9 / 16
        decodeWidth: 264
        watchedOpacity: 0.45
        source: row.episode.thumbnail || ""
        watched: row.watched
        inProgress: row.inProgress
        progress: row.episode.progress || 0
    }

    Column {
        anchors.left: thumb.right
        anchors.leftMargin: 14
        anchors.right: parent.right
        anchors.rightMargin: 12
        anchors.verticalCenter: parent.verticalCenter
        spacing: 4
        Row {
            width: parent.width
            spacing: 8
            TavixText {
                id: tag
                objectName: "episodeRowTag"
                text: row.episode.tag || ""
                textStyle: "labelLarge"
                font.weight: Font.DemiBold
                color: row.inProgress ? Theme.scheme.primary : Theme.extras.textSecondary
            }
            TavixText {
                objectName: "episodeRowTitle"
                width: parent.width - tag.width - 8
                text: row.episode.title || ""
                textStyle: "titleSmall"
                font.weight: row.watched ? Font.Normal : Font.DemiBold
                color: row.watched ? Theme.extras.textSecondary : Theme.scheme.onSurface
                elide: Text.ElideRight
                maximumLineCount: 1
            }
        }
        DetailEpisodeMeta {
            durationLabel: row.durationLabel
            rating: row.rating
        }
    }
}
