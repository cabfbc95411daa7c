import QtQuick
import QtTest
import Tavix

TestCase {
    id: testCase
    name: "ActorProfileScreen"
    when: windowShown
    visible: true
    width: 1000
    height: 800

    function title(id, type) {
        return { id: id, source_id: "s1", name: "Title " + id, stream_url: "", type: type,
                 created_at: "2024-01-01T00:00:00Z" }
    }

    // Stands in for ActorProfileScreenModel.
    Component {
        id: actorModel
        QtObject {
            property string status: "loading"
            property string errorText: ""
            property string name: "Al Pacino"
            property string portraitUrl: ""
            property var chips: ["Known for Acting", "Born 1940-04-25"]
            property var movies: []
            property var series: []
            property int retries: 0
            property var opened: []
            function retry() { retries++ }
            function openMovie(index) { opened = opened.concat(["movie " + index]) }
            function openSeries(index) { opened = opened.concat(["series " + index]) }
            function keepsRight(index, count, columns) { return index === count - 1 || (index + 1) % columns === 0 }
        }
    }

    Component { id: actorScreen; ActorProfileScreen { width: 1000; height: 800 } }

    function test_statesAndEmptyFilmography() {
        const model = createTemporaryObject(actorModel, testCase)
        const screen = createTemporaryObject(actorScreen, testCase, { viewModel: model })
        tryVerify(() => findChild(screen, "actorLoading") !== null)
        model.status = "error"
        model.errorText = "Server error"
        tryVerify(() => findChild(screen, "actorError") !== null)
        compare(findChild(screen, "actorError").message, "Server error")
        model.status = "data"
        tryVerify(() => findChild(screen, "actorName") !== null)
        compare(findChild(screen, "actorName").text, "Al Pacino")
        verify(findChild(screen, "actorEmpty").visible)
        verify(!findChild(screen, "actorMovies").visible)
    }

    function test_gridsOpenTitlesAndRowEndsKeepRight() {
        const model = createTemporaryObject(actorModel, testCase, { status: "data" })
        model.movies = [title("m1", "movie"), title("m2", "movie"), title("m3", "movie"), title("m4", "movie"),
                        title("m5", "movie"), title("m6", "movie")]
        model.series = [title("s1", "series")]
        const screen = createTemporaryObject(actorScreen, testCase, { viewModel: model })
        tryVerify(() => findChild(screen, "actorMoviesCard_4") !== null)
        verify(!findChild(screen, "actorEmpty").visible)
        compare(screen.columns, 5)
        const rowEnd = findChild(screen, "actorMoviesCard_4")
        rowEnd.forceActiveFocus()
        keyClick(Qt.Key_Right)
        verify(rowEnd.activeFocus, "the row's last card keeps Right")
        const inner = findChild(screen, "actorMoviesCard_1")
        inner.forceActiveFocus()
        verify(!inner.isRowEnd)
        mouseClick(findChild(screen, "actorSeriesCard_0"))
        compare(model.opened, ["series 0"])
    }
}
