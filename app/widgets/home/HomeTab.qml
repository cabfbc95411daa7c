import QtQuick
import Tavix

// The home tab: rows of the titles most recently added to the profile's
// sources. Choosing a card opens its detail page.
FocusScope {
    id: root
    objectName: "homeTab"

    property QtObject appRoot: null
    // The tab is visible and the selected one.
    property bool active: false
    property QtObject feeds: null

    Component.onCompleted: if (appRoot) feeds = appRoot.createViewModel("HomeTabFeeds", {}, root)

    function openRoute(route) {
        if (root.appRoot && root.appRoot.router)
            root.appRoot.router.push(route)
    }

    Flickable {
        id: flick
        anchors.fill: parent
        contentHeight: rows.height + 96
        clip: true
        boundsBehavior: Flickable.StopAtBounds

        Column {
            id: rows
            y: 64
            width: flick.width
            spacing: 24

            ContentRow {
                id: moviesRow
                objectName: "homeMoviesRow"
                focus: true
                title: qsTrId("shell_nav_movies")
                channels: root.feeds ? root.feeds.movies : []
                onDetailRequested: route => root.openRoute(route)
            }
            ContentRow {
                objectName: "homeSeriesRow"
                title: qsTrId("shell_nav_series")
                channels: root.feeds ? root.feeds.series : []
                onDetailRequested: route => root.openRoute(route)
            }
        }
    }
}
