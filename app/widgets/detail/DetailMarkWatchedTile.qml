import QtQuick
import Tavix

// The further-actions sheet's mark-watched entry: the label stays, the icon
// shows whether the title counts as watched.
MoreActionTile {
    id: root

    // The page's DetailPlayController.
    property QtObject controller: null
    readonly property bool watched: controller !== null && controller.titleWatched

    objectName: "detailMarkWatchedTile"
    iconName: "check_circle"
    iconColor: watched ? Theme.extras.success : Theme.scheme.onSurface
    label: qsTrId("detail_mark_watched")
    tapAction: controller ? () => root.controller.pressMarkWatched() : null
}
