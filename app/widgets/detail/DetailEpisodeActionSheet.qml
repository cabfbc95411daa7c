import QtQuick
import QtQuick.Controls.Basic
import Tavix

// The actions of one episode: its heading, the watched entry ("Mark as
// watched" / "Mark as unwatched", with the first focus) and, when the episode
// can be downloaded, "Download". An entry closes the sheet, then acts. The
// keys go back to the opener once the sheet and anything it led to (the
// question about earlier episodes) have closed.
TavixBottomSheet {
    id: sheet

    objectName: "episodeActionSheet"

    // The page's DetailPlayController.
    property QtObject controller: null
    property string episodeId: ""
    // What DetailPlayController.episodeActions gave for it.
    property var actions: ({})

    height: Math.min(entries.implicitHeight + 56, (parent ? parent.height : 600) * 0.8)

    function openFor(id, from) {
        if (!sheet.controller)
            return
        const found = sheet.controller.episodeActions(id)
        if (!found || found.heading === undefined)
            return
        sheet.episodeId = id
        sheet.actions = found
        sheet.returnKeysTo = from || null
        sheet.open()
    }

    function choose(action) {
        sheet.close()
        action()
    }

    onOpened: watchedEntry.forceActiveFocus()

    Column {
        id: entries
        width: parent.width
        spacing: 4

        TavixText {
            objectName: "episodeActionHeading"
            x: 16
            width: parent.width - 32
            text: sheet.actions.heading || ""
            textStyle: "titleMedium"
            font.weight: Font.Bold
            color: Theme.scheme.onSurface
            elide: Text.ElideRight
            maximumLineCount: 1
            bottomPadding: 8
        }
        MoreActionTile {
            id: watchedEntry
            objectName: "episodeWatchedEntry"
            iconName: "check_circle"
            iconColor: sheet.actions.watched ? Theme.extras.success : Theme.scheme.onSurface
            label: sheet.actions.watchedLabel || ""
            tapAction: () => sheet.choose(() => sheet.controller.toggleEpisodeWatched(sheet.episodeId))
            // The page's arrow traversal does not reach into the sheet.
            KeyNavigation.down: downloadEntry.visible ? downloadEntry : null
        }
        MoreActionTile {
            id: downloadEntry
            objectName: "episodeDownloadEntry"
            visible: sheet.actions.downloadOffered === true
            height: visible ? implicitHeight : 0
            iconName: "download"
            label: sheet.actions.downloadLabel || ""
            tapAction: () => sheet.choose(() => sheet.controller.downloadEpisode(sheet.episodeId))
            KeyNavigation.up: watchedEntry
        }
    }
}
