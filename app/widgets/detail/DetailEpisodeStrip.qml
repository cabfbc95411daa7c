import QtQuick
import QtQuick.Controls.Basic
import Tavix

// The episodes of a series' page below 1200 px: the season picker with the
// season's episode count, then a row of episode cards.
Column {
    id: root

    // The page's DetailPlayController.
    property QtObject controller: null

    signal actionsRequested(string episodeId, Item opener)

    readonly property string state_: controller ? controller.episodesState : "loading"
    // New cards only when what they show has changed (the controller hands
    // out a new list on every change of the page).
    readonly property var controllerEpisodes: state_ === "ready" && controller ? controller.episodes : []
    property var cards: []
    function takeCards() {
        // A list from C++ is a sequence JSON cannot read: copy it first.
        const next = Array.from(root.controllerEpisodes)
        if (JSON.stringify(next) !== JSON.stringify(root.cards))
            root.cards = next
    }
    onControllerEpisodesChanged: takeCards()
    Component.onCompleted: takeCards()

    objectName: "episodeStrip"
    spacing: 8
    visible: state_ !== "empty"

    Item {
        objectName: "episodeStripLoading"
        visible: root.state_ === "loading"
        x: 16
        width: root.width - 32
        height: visible ? 140 : 0
        BusyIndicator {
            anchors.centerIn: parent
            width: 28
            height: 28
            padding: 0
            running: parent.visible
        }
    }

    ErrorState {
        objectName: "episodeStripError"
        visible: root.state_ === "error"
        width: root.width
        height: visible ? 220 : 0
        iconName: "error_outline"
        message: root.controller ? root.controller.episodesErrorText : ""
        retryAction: () => root.controller.retryEpisodes()
    }

    Row {
        objectName: "episodeStripHeader"
        visible: root.state_ === "ready"
        x: 16
        spacing: 8
        DetailSeasonPicker {
            id: picker
            objectName: "episodeStripSeasonPicker"
            seasonNumbers: root.controller ? root.controller.seasonNumbers : []
            seasonNumber: root.controller ? root.controller.seasonNumber : 0
            onSeasonChosen: number => {
                stripList.positionViewAtBeginning()
                root.controller.chooseSeason(number)
            }
        }
        TavixText {
            objectName: "episodeStripCount"
            anchors.verticalCenter: parent.verticalCenter
            text: "· " + (root.controller ? root.controller.episodeCountText : "")
            textStyle: "bodyMedium"
            color: Theme.extras.textSecondary
        }
    }

    HorizontalScrollView {
        visible: root.state_ === "ready"
        width: root.width
        height: visible ? 200 : 0
        row: stripList
        ListView {
            id: stripList
            objectName: "episodeStripList"
            width: root.width
            height: 200
            orientation: ListView.Horizontal
            leftMargin: 16
            rightMargin: 16
            bottomMargin: 4
            spacing: 8
            clip: true
            cacheBuffer: 600
            model: root.cards
            delegate: DetailEpisodeCard {
                id: episodeCard
                objectName: "episodeCard_" + index
                episode: modelData
                onPlayRequested: root.controller.playEpisode(modelData.id)
                onActionsRequested: root.actionsRequested(modelData.id, episodeCard)
                onWatchedToggled: root.controller.toggleEpisodeWatched(modelData.id)
                onActiveFocusChanged: if (activeFocus) TvFocus.ensureVerticalFocusVisible(episodeCard)
            }
        }
    }
}
