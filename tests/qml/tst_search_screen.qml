import QtQuick
import QtTest
import Tavix
import TavixTest

TestCase {
    id: testCase
    name: "SearchScreen"
    when: windowShown
    visible: true
    width: 1000
    height: 800

    function title(id, type) {
        return { id: id, source_id: "s1", name: "Title " + id, stream_url: "", type: type,
                 created_at: "2024-01-01T00:00:00Z" }
    }

    // Stands in for SearchScreenModel: records what the page asks for.
    Component {
        id: searchModel
        QtObject {
            property string view: "idle"
            property string resultsView: "loading"
            property string query: ""
            property string typeFilter: ""
            property int total: 0
            property bool isLocalSearch: false
            property bool isLoadingActors: false
            property var results: []
            property var movies: []
            property var series: []
            property var live: []
            property var actors: []
            property var recents: []
            property var calls: []
            function textEdited(text) { calls = calls.concat(["edit " + text]) }
            function clearField() { calls = calls.concat(["clear"]) }
            function chooseRecent(q) { calls = calls.concat(["recent " + q]) }
            function removeRecent(q) { calls = calls.concat(["remove " + q]) }
            function clearRecents() { calls = calls.concat(["clearRecents"]) }
            function chooseFilter(f) { calls = calls.concat(["filter " + f]) }
            function repeatSearch() { calls = calls.concat(["repeat"]) }
            function openTitle(list, index) { calls = calls.concat(["open " + list + " " + index]) }
            function openActor(index) { calls = calls.concat(["actor " + index]) }
            function newDiscoverWizard(dialog) { return wizardModel.createObject(dialog) }
            function close() { calls = calls.concat(["close"]) }
        }
    }

    Component {
        id: wizardModel
        QtObject {
            property int step: 1
            property string type: "any"
            property var moods: []
            property string runtime: "any"
            property string era: "any"
            property string language: ""
            property bool goodOnly: false
            property bool excludeWatched: false
            property bool recoBoost: false
            property bool hideAnimation: false
            property bool resultsShown: false
            property int page: 1
            property string resultsStatus: "loading"
            property var picks: []
            function chooseType(t) { type = t }
            function next() { step = Math.min(3, step + 1) }
            function previous() { step = Math.max(1, step - 1) }
            function seeResults() { resultsShown = true }
            function backRequest() {
                if (resultsShown) { resultsShown = false; return false }
                if (step === 1) return true
                step--
                return false
            }
            function refine() { resultsShown = false; step = 1; page = 1 }
            function newPicks() { page++ }
            function openPick(i) {}
            function toggleMood(id) {}
            function setToggle(name, value) {}
            function chooseRuntime(v) { runtime = v }
            function chooseEra(v) { era = v }
            function chooseLanguage(v) { language = v }
        }
    }

    ManualClock { id: chipClock }

    Component { id: screenComponent; SearchScreen { width: 1000; height: 800 } }

    function makeScreen(properties) {
        const model = createTemporaryObject(searchModel, testCase, properties || {})
        const screen = createTemporaryObject(screenComponent, testCase, { viewModel: model })
        return { model: model, screen: screen }
    }

    function test_typingReachesTheModelAndTheCrossClearsAtOnce() {
        const page = makeScreen()
        const field = findChild(page.screen, "searchField")
        tryVerify(() => field.activeFocus, 2000, "the field has the focus when the page opens")
        keyClick("n")
        keyClick("e")
        keyClick("w")
        compare(page.model.calls, ["edit n", "edit ne", "edit new"])
        const cross = findChild(page.screen, "searchClear")
        verify(cross.visible)
        mouseClick(cross)
        compare(field.text, "")
        compare(page.model.calls[page.model.calls.length - 1], "clear")
        verify(!cross.visible)
    }

    function test_recentChipFillsTheFieldAndSearchesAtOnce() {
        const page = makeScreen({ recents: ["Dune", "Alien"] })
        tryVerify(() => findChild(page.screen, "searchRecent_1") !== null)
        verify(!findChild(page.screen, "searchIdleEmpty").visible)
        mouseClick(findChild(page.screen, "searchRecent_1"))
        const field = findChild(page.screen, "searchField")
        compare(field.text, "Alien")
        compare(field.cursorPosition, 5)
        verify(field.activeFocus)
        compare(page.model.calls, ["recent Alien"])
        mousePress(findChild(page.screen, "searchRecent_0"))
        wait(900)
        mouseRelease(findChild(page.screen, "searchRecent_0"))
        verify(page.model.calls.indexOf("remove Dune") >= 0)
        mouseClick(findChild(page.screen, "searchRecentClear"))
        compare(page.model.calls[page.model.calls.length - 1], "clearRecents")
    }

    // On a TV layout a remote has no long touch: holding Select on a chip
    // for 550 ms forgets it; a shorter press searches it.
    function test_holdingSelectOnARecentChipForgetsIt() {
        testCase.width = 1400
        tryVerify(() => testCase.Window.width === 1400)
        const page = makeScreen({ recents: ["Dune", "Alien"] })
        page.screen.width = 1400
        page.screen.clock = chipClock
        tryVerify(() => page.screen.tvLayout)
        const chip = findChild(page.screen, "searchRecent_0")
        chip.forceActiveFocus()
        keyPress(Qt.Key_Select)
        chipClock.advance(549)
        keyRelease(Qt.Key_Select)
        compare(page.model.calls, ["recent Dune"])

        findChild(page.screen, "searchRecent_1").forceActiveFocus()
        keyPress(Qt.Key_Select)
        chipClock.advance(550)
        compare(page.model.calls[page.model.calls.length - 1], "remove Alien")
        keyRelease(Qt.Key_Select)
        compare(page.model.calls.length, 2, "the release after the hold does nothing")
        testCase.width = 1000
    }

    function test_resultsViewShowsCountNoteAndSections() {
        const page = makeScreen({ view: "results", resultsView: "sections", query: "news", total: 3,
                                  isLocalSearch: true })
        page.model.movies = [title("m1", "movie")]
        page.model.live = [title("l1", "live"), title("l2", "live")]
        tryVerify(() => findChild(page.screen, "searchSection_live_card_1") !== null)
        compare(findChild(page.screen, "searchCount").text, "3 results")
        verify(findChild(page.screen, "searchLocalNote").visible)
        verify(!findChild(page.screen, "searchSection_series").visible)
        mouseClick(findChild(page.screen, "searchSection_live_card_1"))
        compare(page.model.calls[page.model.calls.length - 1], "open live 1")
        mouseClick(findChild(page.screen, "searchFilter_movie"))
        compare(page.model.calls[page.model.calls.length - 1], "filter movie")
        page.model.total = 1
        compare(findChild(page.screen, "searchCount").text, "1 result")
        keyClick(Qt.Key_F5)
        compare(page.model.calls[page.model.calls.length - 1], "repeat")
    }

    function test_pullingTheResultsDownSearchesAgain_data() {
        return [
            { tag: "sections", view: "sections", list: "movies", flick: "searchSections" },
            { tag: "grid of one kind", view: "grid", list: "results", flick: "searchGrid" },
        ]
    }

    function test_pullingTheResultsDownSearchesAgain(data) {
        const page = makeScreen({ view: "results", resultsView: data.view, query: "news", total: 1 })
        page.model[data.list] = [title("m1", "movie")]
        tryVerify(() => findChild(page.screen, data.flick) !== null)
        const flick = findChild(page.screen, data.flick)
        const pull = (distance) => {
            mousePress(flick, 200, 40)
            for (let y = 40; y <= 40 + distance; y += 20)
                mouseMove(flick, 200, y, 16)
            mouseRelease(flick, 200, 40 + distance)
            tryVerify(() => !flick.moving)
        }
        pull(60)
        verify(!page.model.calls.includes("repeat"), "a short pull only bounces")
        pull(300)
        compare(page.model.calls.filter(c => c === "repeat").length, 1)
    }

    function test_noResultsQuotesTheQuery() {
        const page = makeScreen({ view: "results", resultsView: "noResults", query: "zz" })
        tryVerify(() => findChild(page.screen, "searchNoResultsText") !== null)
        compare(findChild(page.screen, "searchNoResultsText").text, "No results for \u201Czz\u201D")
        verify(!findChild(page.screen, "searchCount").visible)
    }

    function test_wizardBackRequestAtEachStep() {
        const page = makeScreen()
        tryVerify(() => findChild(page.screen, "searchDiscoverCard") !== null)
        mouseClick(findChild(page.screen, "searchDiscoverCard"))
        const wizard = findChild(page.screen, "discoverWizard")
        verify(wizard.opened)
        mouseClick(findChild(page.screen, "discoverNext"))
        mouseClick(findChild(page.screen, "discoverNext"))
        compare(wizard.model.step, 3)
        mouseClick(findChild(page.screen, "discoverNext"))
        verify(wizard.model.resultsShown)
        compare(findChild(page.screen, "discoverTitle").text, "Your picks")
        verify(page.screen.handleBack())
        verify(!wizard.model.resultsShown)
        compare(wizard.model.step, 3)
        verify(page.screen.handleBack())
        compare(wizard.model.step, 2)
        verify(page.screen.handleBack())
        compare(wizard.model.step, 1)
        verify(page.screen.handleBack())
        verify(!wizard.opened, "a back request at step 1 closes the dialog")
        verify(!page.screen.handleBack(), "with the dialog closed the page itself goes back")
    }
}
