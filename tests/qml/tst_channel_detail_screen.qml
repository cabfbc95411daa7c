import QtQuick
import QtTest
import Tavix

TestCase {
    id: testCase
    name: "ChannelDetailScreen"
    when: windowShown
    visible: true
    width: 1000
    height: 900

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
            property string collectionName: ""
            property var collection: []
            property int retries: 0
            property var openedSimilar: []
            property var openedCast: []
            function retry() { retries++ }
            function openSimilar(index) { openedSimilar = openedSimilar.concat([index]) }
            function openCollectionPart(index) {}
            function openCastMember(index) { openedCast = openedCast.concat([index]) }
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

        model.status = "data"
        tryVerify(() => findChild(screen, "detailTitle") !== null)
        compare(findChild(screen, "detailTitle").text, "Heat")
        verify(findChild(screen, "detailFacts").text.indexOf("1995") === 0)
        verify(findChild(screen, "detailFacts").text.indexOf("2h 50min") > 0)
        compare(findChild(screen, "detailGenres").text, "Crime, Drama")
        compare(findChild(screen, "detailOverview").text, "Crime in LA.")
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
}
