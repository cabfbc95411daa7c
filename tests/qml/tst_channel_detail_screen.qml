import QtQuick
import QtQuick.Controls.Basic
import QtTest
import Tavix
import TavixTest

TestCase {
    id: testCase
    name: "ChannelDetailScreen"
    when: windowShown
    visible: true
    width: 1000
    height: 900

    TestKeys { id: keys }

    function film(id) {
        return { id: id, source_id: "s1", name: "Film " + id, stream_url: "", type: "movie",
                 created_at: "2024-01-01T00:00:00Z", tmdb_poster_url: "file:///dev/zero" }
    }

    // Stands in for ChannelDetailScreenModel.
    Component {
        id: detailModel
        QtObject {
            property string status: "loading"
            property string errorText: ""
            property string channelId: "f1"
            property string heroTag: "channel-f1"
            property string type: "movie"
            property bool isLive: type === "live"
            property string title: "Heat"
            property string year: "1995"
            property string rating: "8.3"
            property string runtime: "2h 50min"
            property string certification: "16"
            property var genres: ["Crime", "Drama"]
            property string overview: "Crime in LA."
            property string posterUrl: ""
            property string backdropUrl: ""
            property string logoUrl: ""
            property var copies: []
            property var seasons: []
            property var cast: []
            property var videos: []
            property var similar: []
            property bool similarLoading: false
            property bool collectionLoading: false
            property string kind: type === "live" ? "live" : type === "series" ? "otherSeries" : "film"
            property bool tmdbOnly: false
            property string primaryAction: "play"
            property bool showsMoreButton: true
            property var moreEntries: ["markWatched", "addToList", "download", "share", "notInterested"]
            property bool showsTmdbSections: !isLive
            property bool showsSimilar: !isLive
            property bool hasOtherCopies: copies.length > 1
            property string stickyResumeText: ""
            property bool isFavorite: false
            property bool notInterestedApplies: true
            property bool isDismissed: false
            property string shareLink: "https://tavix.example/detail/movie/1"
            property int favoriteToggles: 0
            property int shares: 0
            property int refreshes: 0
            property var openedVideos: []
            function stickyBarVisible(offset, height) { return offset > height / 2 - 80 }
            function heroDecodeWidth(w, h, dpr) { return Math.min(1920, Math.ceil(Math.max(w * dpr, h * dpr * 16 / 9))) }
            function toggleFavorite() { favoriteToggles++ }
            function toggleNotInterested() { isDismissed = !isDismissed }
            function share() { shares++ }
            function refreshPage() { refreshes++ }
            function openVideo(index, reset) { openedVideos = openedVideos.concat([[index, reset]]) }
            property string collectionName: ""
            property var collection: []
            property int retries: 0
            property var openedSimilar: []
            property var openedCast: []
            function retry() { retries++ }
            function openSimilar(index) { openedSimilar = openedSimilar.concat([index]) }
            function openCollectionPart(index) {}
            function openCastMember(index) { openedCast = openedCast.concat([index]) }
            property bool versionSlotWanted: false
            property var channel: ({ id: "f1", name: "Heat", type: "movie" })
        }
    }

    Component { id: detailScreen; ChannelDetailScreen { width: 1000; height: 900 } }

    function test_followsItsStates() {
        const model = createTemporaryObject(detailModel, testCase)
        const screen = createTemporaryObject(detailScreen, testCase, { viewModel: model })
        tryVerify(() => findChild(screen, "detailSkeleton") !== null)

        model.status = "error"
        model.errorText = "Not found"
        tryVerify(() => findChild(screen, "detailError") !== null)
        compare(findChild(screen, "detailError").message, "Not found")
        verify(findChild(screen, "detailBack") !== null)

        model.status = "data"
        tryVerify(() => findChild(screen, "detailTitle") !== null)
        compare(findChild(screen, "detailTitle").text, "Heat")
        verify(findChild(screen, "detailFacts").text.indexOf("1995") === 0)
        verify(findChild(screen, "detailFacts").text.indexOf("2h 50min") > 0)
        compare(findChild(screen, "detailRating").text, "8.3")
        verify(findChild(screen, "detailCertification").visible)
        verify(findChild(screen, "detailGenres").visible)
        compare(findChild(screen, "detailOverviewPhone").text, "Crime in LA.")
        verify(findChild(screen, "detailOverviewPhone").visible)
        verify(!findChild(screen, "detailCopies").visible)
        verify(!findChild(screen, "detailSeasons").visible)
    }

    function test_showsCopiesSeasonsAndRows() {
        const model = createTemporaryObject(detailModel, testCase, { status: "data" })
        model.copies = [{ channelId: "f1", label: "1080p", current: true },
                        { channelId: "f2", label: "4K", current: false }]
        model.seasons = [{ seasonNumber: 1, episodes: [{ id: "e1", title: "Pilot", episodeNumber: 1,
                                                         durationLabel: "45min 13s", imageUrl: "" }] },
                         { seasonNumber: 2, episodes: [{ id: "e2", title: "Return", episodeNumber: 1,
                                                         durationLabel: "", imageUrl: "" },
                                                       { id: "e3", title: "End", episodeNumber: 2,
                                                         durationLabel: "", imageUrl: "" }] }]
        model.cast = [{ id: 7, name: "Mann", character: "", isDirector: true, profileUrl: "" }]
        model.similar = [film("s1"), film("s2")]
        model.versionSlotWanted = false
        const screen = createTemporaryObject(detailScreen, testCase, { viewModel: model })
        tryVerify(() => findChild(screen, "detailCopy_1") !== null)
        compare(findChild(screen, "detailCopy_1").text, "4K")
        verify(findChild(screen, "detailCopy_0").selected)

        tryVerify(() => findChild(screen, "detailEpisode_0") !== null)
        verify(findChild(screen, "detailEpisode_1") === null)
        mouseClick(findChild(screen, "detailSeason_2"))
        tryVerify(() => findChild(screen, "detailEpisode_1") !== null)

        verify(findChild(screen, "detailCast").visible)
        verify(!findChild(screen, "detailVideos").visible)
        verify(findChild(screen, "detailSimilar").visible)
        verify(!findChild(screen, "detailCollection").visible)
    }

    function test_liveChannelShowsNoRows() {
        const model = createTemporaryObject(detailModel, testCase, { status: "data", type: "live" })
        model.similar = [film("s1")]
        model.cast = [{ id: 7, name: "Mann", character: "", isDirector: true, profileUrl: "" }]
        const screen = createTemporaryObject(detailScreen, testCase, { viewModel: model })
        tryVerify(() => findChild(screen, "detailTitle") !== null)
        verify(!findChild(screen, "detailSimilar").visible)
        verify(!findChild(screen, "detailCast").visible)
    }

    Component {
        id: wideScreen
        ChannelDetailScreen { width: 1280; height: 800 }
    }

    function test_holdingEnterPressesTheOutlinedButtonOnce() {
        const model = createTemporaryObject(detailModel, testCase, { status: "data" })
        const screen = createTemporaryObject(detailScreen, testCase, { viewModel: model })
        tryVerify(() => findChild(screen, "detailFavorite") !== null)
        const favorite = findChild(screen, "detailFavorite")
        favorite.forceActiveFocus()
        keys.send(favorite, Qt.Key_Return, 0, true, false)
        for (let i = 0; i < 5; ++i) {   // a held key's repeats
            keys.send(favorite, Qt.Key_Return, 0, false, true)
            keys.send(favorite, Qt.Key_Return, 0, true, true)
        }
        keys.send(favorite, Qt.Key_Return, 0, false, false)
        compare(model.favoriteToggles, 1)
        keyClick(Qt.Key_Enter)
        compare(model.favoriteToggles, 2)
        keyClick(Qt.Key_Space)
        compare(model.favoriteToggles, 2, "Space is not a press")
        mouseClick(favorite)
        compare(model.favoriteToggles, 3)
    }

    function test_moreSheetListsTheEntriesAndSharesAndDismisses() {
        const model = createTemporaryObject(detailModel, testCase, { status: "data" })
        const screen = createTemporaryObject(detailScreen, testCase, { viewModel: model })
        tryVerify(() => findChild(screen, "detailMore") !== null)
        findChild(screen, "detailMore").forceActiveFocus()
        keyClick(Qt.Key_Return)
        const sheet = findChild(screen, "detailMoreSheet")
        tryVerify(() => sheet.opened)
        const share = findChild(sheet.contentItem, "detailShareTile")
        verify(share !== null)
        mouseClick(share)
        compare(model.shares, 1)
        verify(sheet.opened, "the sheet stays open")
        const notInterested = findChild(sheet.contentItem, "detailNotInterestedTile")
        compare(findChild(notInterested, "moreActionLabel").text, "Not interested")
        mouseClick(notInterested)
        tryCompare(findChild(notInterested, "moreActionLabel"), "text", "Undo")
        // Entries of other features are shown but do nothing yet.
        compare(findChild(sheet.contentItem, "detailDownloadTile").opacity, 0.5)
        sheet.close()
        tryVerify(() => !sheet.visible)

        model.moreEntries = ["markWatched", "addToList", "notInterested"]
        model.notInterestedApplies = false
        sheet.open()
        tryVerify(() => sheet.opened)
        verify(findChild(sheet.contentItem, "detailShareTile") === null)
        verify(!findChild(sheet.contentItem, "detailNotInterestedTile").visible)
        sheet.close()
        tryVerify(() => !sheet.visible)
    }

    // Back closes the further actions; the keys return to the button that
    // opened them, where the arrows go on along the action row.
    function test_closingTheMoreSheetGivesTheKeysBackToItsButton() {
        const model = createTemporaryObject(detailModel, testCase, { status: "data" })
        const screen = createTemporaryObject(detailScreen, testCase, { viewModel: model })
        tryVerify(() => findChild(screen, "detailMore") !== null)
        const more = findChild(screen, "detailMore")
        more.forceActiveFocus()
        keyClick(Qt.Key_Return)
        const sheet = findChild(screen, "detailMoreSheet")
        tryVerify(() => sheet.opened)
        tryVerify(() => !more.activeFocus, 2000, "the sheet has the keys")
        keyClick(Qt.Key_Escape)
        tryVerify(() => !sheet.visible)
        tryVerify(() => more.activeFocus, 2000, "the keys are at " + screen.Window.activeFocusItem)
    }

    // The page as the app holds it: in its own application window, under the
    // back handler, in the router's page stack, built by a route page.
    QtObject {
        id: fakeRouter
        property var pages: []
        signal stackChanged(string operation)
    }
    Component {
        id: listsModel
        QtObject {
            property string body: "empty"
            property string errorText: ""
            property var rows: []
            function close() { }
        }
    }
    QtObject {
        id: fakeRoot
        property QtObject model: null
        function createViewModel(screen, args, owner) {
            return screen === "AddToListSheet" ? listsModel.createObject(owner) : model
        }
    }
    Component {
        id: appWindow
        ApplicationWindow {
            id: window
            width: 1280
            height: 800
            visible: true
            property alias stack: stack
            TVBackHandler {
                anchors.fill: parent
                focus: true
                navigator: QtObject {
                    readonly property Item currentItem: stack.currentItem
                    function canPop() { return false }
                    function pop() { }
                }
                RouterStack {
                    id: stack
                    anchors.fill: parent
                    focus: true
                    router: fakeRouter
                    pageComponent: RoutePage { appRoot: fakeRoot }
                }
            }
        }
    }

    function openInTheAppWindow(model) {
        fakeRoot.model = model
        fakeRouter.pages = [{ key: 1, location: "/channel/f1", transition: "slide", kind: "screen",
                              screen: "ChannelDetailScreen", arguments: {} }]
        const window = createTemporaryObject(appWindow, testCase)
        window.requestActivate()
        tryVerify(() => window.active)
        const screen = findChild(window.stack.currentItem, "channelDetailScreen")
        verify(screen !== null)
        tryVerify(() => findChild(screen, "detailFavorite") !== null && findChild(screen, "detailFavorite").activeFocus,
                  3000, "the keys start at " + window.activeFocusItem)
        tryVerify(() => !screen.settlingFocus)
        return { window: window, screen: screen }
    }

    // Back closes the further actions: the keys are on More while the sheet
    // still slides away, and the arrows go on along the action row from
    // there. Likewise for the add-to-list sheet opened from its tile, whose
    // keys go back to the tile, then with the further actions to More.
    function test_inTheAppTheSheetsGiveTheKeysBackToWhatOpenedThem() {
        const model = createTemporaryObject(detailModel, testCase, { status: "data" })
        const app = openInTheAppWindow(model)
        const more = findChild(app.screen, "detailMore")
        const favourite = findChild(app.screen, "detailFavorite")
        const sheet = findChild(app.screen, "detailMoreSheet")
        for (let round = 0; round < 2; ++round) {
            more.forceActiveFocus()
            keyClick(Qt.Key_Return)
            tryVerify(() => sheet.opened)
            tryVerify(() => !more.activeFocus, 2000, "the sheet has the keys")
            keyClick(Qt.Key_Escape)
            verify(sheet.visible, "the sheet slides away")
            verify(more.activeFocus, "round " + round + ": the keys are at " + app.window.activeFocusItem)
            keyClick(Qt.Key_Left)
            verify(favourite.activeFocus, "Left went to " + app.window.activeFocusItem)
            tryVerify(() => !sheet.visible)
            verify(favourite.activeFocus, "the closed sheet took the keys to " + app.window.activeFocusItem)
        }

        // A change of layout while the sheet is open builds the action row
        // anew: the keys go to the More button shown.
        more.forceActiveFocus()
        keyClick(Qt.Key_Return)
        tryVerify(() => sheet.opened)
        app.window.width = 1000
        tryVerify(() => !app.screen.tvLayout)
        app.window.width = 1280
        tryVerify(() => app.screen.tvLayout)
        const shownMore = () => findChild(app.screen, "detailMore")
        tryVerify(() => shownMore() !== null && shownMore() !== more, 2000, "the action row is built anew")
        // The new row asks for the keys for its top action (the sheet keeps them).
        tryVerify(() => app.screen.settlingFocus)
        tryVerify(() => !app.screen.settlingFocus)
        verify(!shownMore().activeFocus, "the sheet kept the keys")
        keyClick(Qt.Key_Escape)
        verify(shownMore().activeFocus, "the keys are at " + app.window.activeFocusItem)
        tryVerify(() => !sheet.visible)
        verify(shownMore().activeFocus, "the closed sheet took the keys to " + app.window.activeFocusItem)

        shownMore().forceActiveFocus()
        keyClick(Qt.Key_Return)
        tryVerify(() => sheet.opened)
        const tile = findChild(sheet.contentItem, "addToListTile")
        verify(tile !== null)
        tile.forceActiveFocus()
        keyClick(Qt.Key_Return)
        let lists = null
        tryVerify(() => {
            lists = findChild(sheet.parent, "addToListSheet")
            return lists !== null && lists.opened
        })
        tryVerify(() => !tile.activeFocus, 2000, "the lists sheet has the keys")
        keyClick(Qt.Key_Escape)
        verify(tile.activeFocus, "the keys are at " + app.window.activeFocusItem)
        tryVerify(() => findChild(sheet.parent, "addToListSheet") === null)
        verify(tile.activeFocus, "the destroyed sheet took the keys to " + app.window.activeFocusItem)
        keyClick(Qt.Key_Escape)
        verify(shownMore().activeFocus, "the keys are at " + app.window.activeFocusItem)
        tryVerify(() => !sheet.visible)
    }

    function test_tvLayoutPutsTheHeaderInTheHeroAndFocusesTheFirstAction() {
        const model = createTemporaryObject(detailModel, testCase, { status: "data" })
        model.similar = [film("s1"), film("s2")]
        const screen = createTemporaryObject(wideScreen, testCase, { viewModel: model })
        tryVerify(() => findChild(screen, "detailFavorite") !== null && findChild(screen, "detailFavorite").activeFocus)
        tryVerify(() => !screen.settlingFocus)
        const hero = findChild(screen, "detailHero")
        compare(hero.height, 800)
        verify(findChild(screen, "detailHintRow").visible)
        verify(!findChild(screen, "detailStickyBar").visible)
        // Up from a similar card returns to the top action.
        const card = findChild(screen, "detailSimilarCard_1")
        card.forceActiveFocus()
        keyClick(Qt.Key_Right)
        verify(card.activeFocus, "the last card keeps Right")
        keyClick(Qt.Key_Up)
        tryVerify(() => findChild(screen, "detailFavorite").activeFocus)
        tryCompare(findChild(screen, "detailPage"), "contentY", 0)
    }

    // Back from a page above (the player): the stack hands the keys to the
    // page itself; on the TV layout they go on to the top action.
    function test_theKeysHandedToThePageGoToTheTopAction() {
        const model = createTemporaryObject(detailModel, testCase, { status: "data" })
        const screen = createTemporaryObject(wideScreen, testCase, { viewModel: model })
        const favourite = () => findChild(screen, "detailFavorite")
        tryVerify(() => favourite() !== null && favourite().activeFocus)
        tryVerify(() => !screen.settlingFocus)
        screen.forceActiveFocus()
        tryVerify(() => favourite().activeFocus, 2000, "the keys are at " + screen.Window.activeFocusItem)
    }

    function test_stickyBarFollowsTheScroll() {
        const model = createTemporaryObject(detailModel, testCase, { status: "data", stickyResumeText: "Resume · 1:05" })
        model.similar = [film("s1"), film("s2")]
        model.cast = [{ id: 7, name: "Mann", character: "", isDirector: true, profileUrl: "" }]
        const screen = createTemporaryObject(detailScreen, testCase, { viewModel: model, height: 500 })
        tryVerify(() => findChild(screen, "detailPage") !== null)
        const page = findChild(screen, "detailPage")
        const bar = findChild(screen, "detailStickyBar")
        verify(!bar.shown)
        page.contentY = 500 / 2 - 80
        verify(!bar.shown)
        page.contentY = 500 / 2 - 79
        verify(bar.shown)
        compare(findChild(screen, "detailStickyResume").text, "Resume · 1:05")
    }
}
