import QtQuick
import QtQuick.Controls.Basic
import Tavix

// The main screen of a signed-in profile: the home, films, series and live
// tabs under the navigation that suits the window's width (bottom bar below
// 840 px, a rail from 840, the TV side menu from 1200), the sync and TMDB
// pills and, on the home tab, the announcement banner. State and rules live
// in MainShellModel; this view lays them out.
FocusScope {
    id: shell
    objectName: "mainShell"

    property QtObject appRoot: null
    property QtObject model: null
    // Closes the app after "Quit"; the window's host then exits normally.
    property var quitAction: () => { if (shell.Window.window) shell.Window.window.close() }

    readonly property bool tvLayout: Responsive.isTVLayout(width)
    readonly property bool railLayout: !tvLayout && Responsive.isLargeScreen(width)
    readonly property bool phoneLayout: !tvLayout && !railLayout
    readonly property string layoutName: tvLayout ? "tv" : railLayout ? "rail" : "phone"
    readonly property int selectedIndex: model ? model.selectedIndex : 0
    readonly property var visitedTabs: model ? model.visitedTabs : [0]
    readonly property bool playerActive: appRoot && appRoot.rootState ? appRoot.rootState.playerActive : false
    readonly property alias sideMenu: sideMenuLoader.item
    readonly property alias exitDialog: exitDialogSlot.item

    readonly property var allItems: [
        { icon: "home", selectedIcon: "home_filled", label: qsTrId("shell_nav_home") },
        { icon: "movie", selectedIcon: "movie_filled", label: qsTrId("shell_nav_movies") },
        { icon: "tv", selectedIcon: "tv_filled", label: qsTrId("shell_nav_series") },
        { icon: "live_tv", selectedIcon: "live_tv_filled", label: qsTrId("shell_nav_live") },
        { icon: "playlist", selectedIcon: "playlist_filled", label: qsTrId("shell_nav_my_lists") },
        { icon: "search", selectedIcon: "search", label: qsTrId("shell_nav_search") }
    ]
    readonly property var tabItems: allItems.slice(0, 4)
    // The item that last had the focus in each tab, for the way back from the side menu.
    property var lastContentFocus: ({})

    Component.onCompleted: {
        if (!model && appRoot)
            model = appRoot.createViewModel("MainShell", {}, shell)
    }

    // The keys start in the home tab's content once the shell is on screen
    // (the page stack settles after its transition, so this retries until it
    // holds).
    property bool initialFocusDone: false
    Timer {
        interval: 100
        repeat: true
        running: !shell.initialFocusDone && shell.visible
        // Only focus held above the shell (the stack, the window) is taken:
        // a page pushed over the home keeps its own.
        onTriggered: shell.initialFocusDone = TvFocus.takeFreeFocus(shell)
    }

    function selectNavigationIndex(index) {
        if (model)
            model.selectNavigationIndex(index, tvLayout)
    }

    // Focus leaves the content to the left: into the selected tab's menu entry.
    function moveLeftToMenu() {
        if (!tvLayout || !sideMenu)
            return
        const current = shell.Window.activeFocusItem
        if (current && tabAt(selectedIndex) && isInside(current, tabAt(selectedIndex)))
            lastContentFocus[selectedIndex] = current
        sideMenu.focusItem(selectedIndex)
    }

    // Focus leaves the menu to the right: back where it was in the tab.
    function moveRightToContent() {
        const last = lastContentFocus[selectedIndex]
        if (last && last.visible && last.enabled && last.Window.window === shell.Window.window
                && isInside(last, tabAt(selectedIndex))) {
            last.forceActiveFocus()
            return
        }
        const tab = tabAt(selectedIndex)
        if (!tab)
            return
        // Nothing remembered: where the tab wants the keys, else its first
        // focus stop.
        if (tab.item && typeof tab.item.takeKeys === "function" && tab.item.takeKeys())
            return
        const first = tab.nextItemInFocusChain(true)
        if (first && first !== tab && isInside(first, tab))
            first.forceActiveFocus()
        else
            tab.forceActiveFocus()
    }

    // On the TV layout a Left that finds nothing further left in the content
    // goes to the side menu.
    Keys.onPressed: event => {
        if (!tvLayout || event.key !== Qt.Key_Left || !sideMenu || sideMenu.activeFocus
                || (event.modifiers & (Qt.ControlModifier | Qt.AltModifier | Qt.MetaModifier)))
            return
        if (!TvFocus.moveFocus(shell.Window.activeFocusItem, Qt.Key_Left))
            moveLeftToMenu()
        event.accepted = true
    }

    function tabAt(index) {
        return tabs.itemAt(index)
    }

    function isInside(item, ancestor) {
        for (let node = item; node; node = node.parent) {
            if (node === ancestor)
                return true
        }
        return false
    }

    // Phone layout only: back goes to the home tab, then asks whether to quit.
    function handleBack() {
        if (!phoneLayout || !model)
            return false
        if (model.phoneBack() === "confirmExit")
            exitDialogSlot.open()
        return true
    }

    // Remember where the focus is in the content, whichever way it got there.
    Connections {
        target: shell.Window.window
        enabled: shell.tvLayout && target !== null
        function onActiveFocusItemChanged() {
            const item = shell.Window.activeFocusItem
            const tab = shell.tabAt(shell.selectedIndex)
            if (item && tab && shell.isInside(item, tab) && item !== tab)
                shell.lastContentFocus[shell.selectedIndex] = item
            // The tab itself holding the keys (the shell took them back after a
            // page or a gate covered it) leaves nothing to act on them: the tab
            // takes them where it wants them, else they go on to its content.
            else if (item && item === tab)
                Qt.callLater(() => {
                    if (shell.Window.activeFocusItem !== tab)
                        return
                    if (tab.item && typeof tab.item.takeKeys === "function" && tab.item.takeKeys())
                        return
                    if (!(tab.item && tab.item.placesItsOwnFocus === true))
                        shell.moveRightToContent()
                })
        }
    }

    Rectangle {
        anchors.fill: parent
        color: Theme.palette.background
    }

    // What the rail and the phone's app bar show of the profile, and their
    // profile, search and settings buttons, with `own` properties added.
    function accountButtons(own) {
        return Object.assign({
            profileName: Qt.binding(() => shell.model ? shell.model.profileName : ""),
            profileAvatar: Qt.binding(() => shell.model ? shell.model.profileAvatar : ""),
            profileKids: Qt.binding(() => shell.model ? shell.model.profileKids : false),
            profileAction: () => shell.model.openProfiles(),
            searchAction: () => shell.model.openSearch(),
            settingsAction: () => shell.model.openSettings()
        }, own)
    }

    // The rail, the phone's bars and its quit dialog are loaded by address
    // when their layout first shows, so that a window in another layout
    // never loads their types (the TV layout is the one a start shows most).
    Loader {
        id: rail
        active: shell.railLayout
        width: item ? item.implicitWidth : 0
        height: parent.height
        Component.onCompleted: setSource(Qt.resolvedUrl("ShellRail.qml"), shell.accountButtons({
            items: Qt.binding(() => shell.tabItems),
            selectedIndex: Qt.binding(() => shell.selectedIndex),
            selectAction: index => shell.selectNavigationIndex(index)
        }))
    }
    Rectangle {
        id: railDivider
        visible: shell.railLayout
        x: rail.width
        width: visible ? 1 : 0
        height: parent.height
        color: Theme.extras.divider
    }

    Loader {
        id: phoneBar
        active: shell.phoneLayout
        width: parent.width
        height: item ? item.implicitHeight : 0
        z: 2
        Component.onCompleted: setSource(Qt.resolvedUrl("ShellPhoneAppBar.qml"), shell.accountButtons({
            homeTab: Qt.binding(() => shell.selectedIndex === 0)
        }))
    }

    // The content area: the tabs, the pills over them and the announcement.
    // A focus scope of its own, so that choosing a tab in the side menu
    // leaves the focus in the menu.
    FocusScope {
        id: contentArea
        objectName: "shellContent"
        x: shell.tvLayout ? 88 : shell.railLayout ? rail.width + railDivider.width : 0
        // On the phone the content runs behind the app bar on the home tab.
        y: shell.phoneLayout && shell.selectedIndex !== 0 ? phoneBar.height : 0
        width: shell.width - x
        height: shell.height - y
        focus: true

        Repeater {
            id: tabs
            model: 4
            delegate: Loader {
                id: tab
                required property int index
                objectName: "shellTab_" + ["home", "catalogue-movies", "catalogue-series", "catalogue-live"][index]
                anchors.fill: parent
                readonly property bool selected: index === shell.selectedIndex
                // Visited tabs stay alive on the TV layout; elsewhere only the
                // selected one exists.
                active: shell.visitedTabs.indexOf(index) >= 0 && (shell.tvLayout || selected)
                visible: selected
                focus: selected
                // The home is named here and loads with the shell; the other
                // tabs are loaded by address, so that their types (and all
                // they use) load when a tab is first shown, not before the
                // shell's first frame.
                sourceComponent: index === 0 ? homeTab : null
                readonly property var moveLeftAction: shell.tvLayout ? () => shell.moveLeftToMenu() : null
                readonly property bool liveActive: selected && shell.visible && !shell.playerActive
                Component.onCompleted: {
                    if (index === 3)
                        setSource(Qt.resolvedUrl("../live/LiveTab.qml"),
                                  { appRoot: shell.appRoot, moveLeftAction: Qt.binding(() => tab.moveLeftAction),
                                    active: Qt.binding(() => tab.liveActive) })
                    else if (index !== 0)
                        setSource(Qt.resolvedUrl("../catalogue/CatalogueTab.qml"),
                                  { appRoot: shell.appRoot, moveLeftAction: Qt.binding(() => tab.moveLeftAction),
                                    type: index === 2 ? "series" : "movie" })
                }
            }
        }

        Component {
            id: homeTab
            HomeTab {
                appRoot: shell.appRoot
                active: shell.selectedIndex === 0 && shell.visible
                // The hero and the rows' first cards hand a Left to the menu.
                moveLeftAction: () => shell.moveLeftToMenu()
            }
        }


        Loader {
            objectName: "homeAnnouncementSlot"
            anchors.left: parent.left
            anchors.right: parent.right
            y: shell.phoneLayout ? phoneBar.height : 0
            active: shell.selectedIndex === 0 && !shell.playerActive && shell.appRoot !== null
            sourceComponent: AnnouncementBanner {
                id: announcement
                Component.onCompleted: model = shell.appRoot.createViewModel("HomeAnnouncementBanner", {}, announcement)
            }
        }

        Column {
            objectName: "shellPills"
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            anchors.bottomMargin: shell.phoneLayout ? bottomNav.height + 4 : 4
            spacing: 4
            ShellProgressPill {
                objectName: "sync-banner"
                width: parent.width
                visible: shell.model !== null && shell.model.showSyncBanner && !shell.playerActive
                text: shell.model ? shell.model.syncLabel : ""
                tint: Theme.scheme.secondary || Theme.scheme.primary
                onDismissed: shell.model.dismissSyncBanner()
            }
            ShellProgressPill {
                objectName: "tmdb-banner"
                width: parent.width
                visible: shell.model !== null && shell.model.showTmdbBanner && !shell.playerActive
                text: shell.model ? shell.model.tmdbLabel : ""
                tint: Theme.scheme.primary
                onDismissed: shell.model.dismissTmdbBanner()
            }
        }
    }

    Loader {
        id: bottomNav
        active: shell.phoneLayout
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        height: item ? item.implicitHeight : 0
        Component.onCompleted: setSource(Qt.resolvedUrl("ShellBottomBar.qml"), {
            backdrop: contentArea,
            items: Qt.binding(() => shell.tabItems),
            selectedIndex: Qt.binding(() => shell.selectedIndex),
            selectAction: index => shell.selectNavigationIndex(index)
        })
    }

    // The TV side menu over the left edge, above the content.
    Loader {
        id: sideMenuLoader
        active: shell.tvLayout
        height: parent.height
        z: 3
        sourceComponent: TvSideNavigation {
            height: shell.height
            selectedIndex: shell.selectedIndex
            items: shell.allItems
            selectAction: index => shell.selectNavigationIndex(index)
            moveRightAction: () => shell.moveRightToContent()
            settingsAction: () => shell.model.openSettings()
            profileAction: () => shell.model.openProfiles()
            profileName: shell.model ? shell.model.profileName : ""
            profileAvatar: shell.model ? shell.model.profileAvatar : ""
            profileKids: shell.model ? shell.model.profileKids : false
        }
    }

    // Made the first time the phone's back asks whether to quit.
    Loader {
        id: exitDialogSlot
        function open() {
            if (!item)
                setSource(Qt.resolvedUrl("ShellExitDialog.qml"), {
                    parent: shell,
                    width: Qt.binding(() => Math.min(480, shell.width - 48))
                })
            item.open()
        }
        Connections {
            target: exitDialogSlot.item
            function onQuitConfirmed() { shell.quitAction() }
        }
    }
}
