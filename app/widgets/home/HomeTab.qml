import QtQuick
import Tavix

// The first tab of the main shell: the hero slider, then one row per home
// section in the user's order without the hidden ones; instead of an empty
// feed, the first-sync waiting view (a source added moments ago) or the empty
// home. Pull past the top, or press F5, to reload the rows. Its rules live in
// HomeTabViewModel.
FocusScope {
    id: homeTab
    objectName: "homeTab"

    property QtObject appRoot: null
    // The tab is shown and is the shell's current tab: the hero advances.
    property bool active: false
    // The shell's action that moves focus to the side menu (TV layouts).
    property var moveLeftAction: null
    property QtObject viewModel: null
    // The hero takes the keys whenever nobody in the tab holds them, once it shows.
    readonly property bool placesItsOwnFocus: true
    property Item heroSlider: null
    function takeKeys() {
        return heroSlider !== null && heroSlider.takeKeys()
    }

    readonly property string view: viewModel ? viewModel.view : ""
    readonly property bool tvLayout: Responsive.isTVLayout(Window.width)
    readonly property real rowExtent: Responsive.contentRowHeight(Window.width, Window.height) + 72
    readonly property real tvInset: tvLayout && viewModel
                                    ? viewModel.tvRowViewportInset(Window.height, 0, 0, rowExtent) : 0
    readonly property Item feedList: contentLoader.item && contentLoader.item.objectName === "homeFeed"
                                     ? contentLoader.item : null

    // A card's quick actions; the sheet that answers comes with the lists.
    signal quickActionsRequested(var channel)

    Component.onCompleted: {
        if (appRoot && !viewModel)
            viewModel = appRoot.createViewModel("HomeTab", {}, homeTab)
    }

    Binding {
        target: homeTab.viewModel ? homeTab.viewModel.hero : null
        property: "active"
        value: homeTab.active
    }

    Connections {
        target: homeTab.viewModel
        function onQuickActionsRequested(channel) { homeTab.quickActionsRequested(channel) }
    }

    Keys.onPressed: event => {
        if (event.key === Qt.Key_F5 || event.key === Qt.Key_Refresh) {
            homeTab.refresh()
            event.accepted = true
        }
    }

    function refresh() {
        if (viewModel)
            viewModel.refresh()
    }

    Loader {
        id: contentLoader
        anchors.fill: parent
        focus: true
        sourceComponent: homeTab.view === "feed" ? feedView
                         : homeTab.view === "waiting" ? waitingView
                         : homeTab.view === "empty" ? emptyView : null
        onLoaded: {
            if (item && item.contentSyncing !== undefined) {
                item.contentSyncing = Qt.binding(() => homeTab.viewModel ? homeTab.viewModel.contentSyncing : false)
                item.tmdbMatching = Qt.binding(() => homeTab.viewModel ? homeTab.viewModel.tmdbMatching : false)
            }
        }
    }

    ComingSoonSheet { id: comingSoonSheet }

    Component {
        id: emptyView
        Item {
            objectName: "homeEmpty"
            EmptyState {
                anchors.centerIn: parent
                width: Math.min(parent.width, 480)
                iconName: "home"
                title: homeTab.viewModel ? homeTab.viewModel.emptyTitle : ""
                subtitle: homeTab.viewModel ? homeTab.viewModel.emptyMessage : ""
            }
        }
    }

    // Shown while a new source makes its first sync (it gets
    // `contentSyncing` and `tmdbMatching`).
    Component {
        id: waitingView
        InitialSyncWaitingView { appRoot: homeTab.appRoot }
    }

    Component {
        id: feedView
        ListView {
            id: feed
            objectName: "homeFeed"
            focus: true
            clip: true
            keyNavigationEnabled: false
            boundsBehavior: Flickable.DragOverBounds
            cacheBuffer: homeTab.tvLayout ? Math.ceil(4 * homeTab.rowExtent) : 320
            topMargin: (homeTab.viewModel && homeTab.viewModel.hasHero ? 0 : homeTab.tvInset)
                       + (Responsive.isLargeScreen(Window.width) ? 0 : 38)
            bottomMargin: 80 + homeTab.tvInset
            model: homeTab.viewModel ? 1 + homeTab.viewModel.sections.length : 0

            PullToRefresh {
                objectName: "homeRefreshIndicator"
                target: feed
                onRefresh: homeTab.refresh()
            }

            delegate: TvCenteredRow {
                id: wrapper
                required property int index
                readonly property QtObject section: index > 0 ? homeTab.viewModel.sections[index - 1] : null
                objectName: index === 0 ? "homeRow_hero" : "homeRow_" + (section ? section.name : "")
                width: ListView.view.width
                height: body.height

                Item {
                    id: body
                    width: wrapper.width
                    height: rowLoader.item ? rowLoader.item.height : 0
                    opacity: homeTab.tvLayout ? 1 : 0
                    transform: Translate { id: slide; y: homeTab.tvLayout ? 0 : 24 }

                    // The entrance, once per item, later items a little later.
                    ParallelAnimation {
                        running: !homeTab.tvLayout
                        NumberAnimation {
                            target: body; property: "opacity"; from: 0; to: 1
                            duration: 400 + 80 * wrapper.index; easing.type: Easing.OutCubic
                        }
                        NumberAnimation {
                            target: slide; property: "y"; from: 24; to: 0
                            duration: 400 + 80 * wrapper.index; easing.type: Easing.OutCubic
                        }
                    }

                    Loader {
                        id: rowLoader
                        width: body.width
                        sourceComponent: wrapper.index === 0 ? heroRow : sectionRow
                        property QtObject section: wrapper.section
                        property Item rowItem: wrapper
                    }
                }
            }

            Component {
                id: heroRow
                Item {
                    width: parent ? parent.width : 0
                    height: hero.count > 0 ? hero.implicitHeight : (heroSkeleton.visible ? heroSkeleton.height : 0)
                    HeroSlider {
                        id: hero
                        objectName: "heroSlider"
                        Component.onCompleted: homeTab.heroSlider = hero
                        width: parent.width
                        height: implicitHeight
                        model: homeTab.viewModel ? homeTab.viewModel.hero : null
                        moveLeftAction: homeTab.moveLeftAction
                        sectionLabels: homeTab.tvLayout && homeTab.viewModel ? homeTab.viewModel.tvSectionLabels : []
                        rowItem: parent && parent.parent ? parent.parent.rowItem : null
                    }
                    SkeletonHeroSlider {
                        id: heroSkeleton
                        objectName: "heroSkeleton"
                        width: parent.width
                        visible: hero.count === 0 && !!hero.model && hero.model.placeholder
                    }
                }
            }

            Component {
                id: sectionRow
                Item {
                    id: sectionBox
                    readonly property QtObject section: parent ? parent.section : null
                    readonly property bool shown: !!section && section.shown
                    readonly property string placeholder: section ? section.placeholder : ""
                    width: parent ? parent.width : 0
                    height: rowContent.item ? rowContent.item.height : 0
                    Loader {
                        id: rowContent
                        width: parent.width
                        sourceComponent: sectionBox.shown
                                         ? (sectionBox.section.kind === "continueWatching" ? continueRow
                                            : sectionBox.section.kind === "myLists" ? listsRow : contentRow)
                                         : sectionBox.placeholder === "continueWatching" ? continueSkeleton
                                         : sectionBox.placeholder === "content" ? contentSkeleton : null
                        property QtObject section: sectionBox.section
                    }
                }
            }

            Component {
                id: continueRow
                ContinueWatchingRow {
                    objectName: "homeContinueWatchingRow"
                    width: parent ? parent.width : 0
                    items: parent.section.historyItems
                    rowKey: parent.section.rowKey
                    moveLeftAction: homeTab.moveLeftAction
                    onActivated: index => homeTab.viewModel.activateContinueWatching(index)
                    onQuickActionsRequested: index => homeTab.viewModel.requestQuickActions(index)
                }
            }
            Component {
                id: listsRow
                MyListsRow {
                    id: myLists
                    objectName: "homeMyListsRow"
                    width: parent ? parent.width : 0
                    // The row's own model brings each list's preview picture;
                    // the section's plain lists stand in for it only when the
                    // app root has none to give.
                    lists: myLists.model ? myLists.model.lists : parent.section.lists
                    onRouteRequested: route => homeTab.viewModel.openRoute(route)
                    Component.onCompleted: {
                        if (homeTab.appRoot)
                            model = homeTab.appRoot.createViewModel("MyLists", {}, myLists)
                    }
                }
            }
            Component {
                id: contentRow
                ContentRow {
                    id: row
                    objectName: "homeContentRow"
                    readonly property QtObject section: parent.section
                    width: parent ? parent.width : 0
                    title: section.title
                    channels: section.channels
                    maxCount: section.maxCount
                    seeAllAction: section.seeAll === "favorites"
                                  ? () => homeTab.viewModel.seeAll(row.section.name) : null
                    moveLeftAction: homeTab.moveLeftAction
                    language: homeTab.viewModel ? homeTab.viewModel.language : "en"
                    onComingSoonRequested: channel => {
                        comingSoonSheet.channel = channel
                        comingSoonSheet.open()
                    }
                    onLiveRequested: (channel, zappingList, title) =>
                                     homeTab.viewModel.openLive(channel, zappingList, title)
                    onDetailRequested: route => homeTab.viewModel.openRoute(route)
                }
            }
            Component {
                id: continueSkeleton
                SkeletonContinueWatchingRow { objectName: "homeRowSkeleton"; width: parent ? parent.width : 0 }
            }
            Component {
                id: contentSkeleton
                SkeletonContentRow { objectName: "homeRowSkeleton"; width: parent ? parent.width : 0 }
            }
        }
    }
}
