import QtQuick
import QtTest
import Tavix
import TavixTest

// Screenshots of the shared views in both themes at a desktop and a TV
// width, for a person to look at. Not part of the test run (the runner only
// picks up tst_*.qml files): start it by hand under a real X server, e.g.
//   xvfb-run -a -s "-screen 0 1600x1000x24" env QT_QPA_PLATFORM=xcb \
//     build/<dir>/bin/qml_tests -input tests/qml/gallery/gallery.qml -import build/<dir>/qml
// Each shot lands in the working folder as gallery-<theme>-<width>.png.
TestCase {
    id: testCase
    name: "Gallery"
    when: windowShown
    // TestCase is invisible by default, and so would be the views under test
    // (no pointer events reach invisible items).
    visible: true
    width: 1300
    height: 980

    ManualClock { id: testClock }

    function hoursAgo(h) { return new Date(testClock.nowMs - h * 3600 * 1000).toISOString() }
    function film(extra) {
        return Object.assign({ id: "m1", source_id: "s1", name: "The Long Night", stream_url: "http://127.0.0.1/1",
                               type: "movie", created_at: hoursAgo(24 * 30), tmdb_rating: 7.26 }, extra || {})
    }

    Component {
        id: page
        Rectangle {
            id: root
            anchors.fill: parent
            color: Theme.palette.background
            property alias focusCard: focusCard

            Row {
                x: 16
                y: 16
                spacing: 16
                ChannelCard { width: 150; clock: testClock; channel: testCase.film({ created_at: testCase.hoursAgo(3) }) }
                ChannelCard {
                    width: 150; clock: testClock; channel: testCase.film({ id: "m2", name: "Watched One" })
                    historyEntry: ({ progressSeconds: 6000, durationSeconds: 6000, isCompleted: true })
                }
                ChannelCard {
                    id: focusCard
                    width: 150; clock: testClock; channel: testCase.film({ id: "m3", name: "Half Way There" })
                    historyEntry: ({ progressSeconds: 2400, durationSeconds: 6000, isCompleted: false })
                    hasMultipleSources: true; sourceName: "Panel Alpha"
                }
                ChannelCard {
                    width: 150; clock: testClock
                    channel: testCase.film({ id: "coming_soon_4", name: "Coming Soon", tmdb_id: 4, tmdb_rating: 0 })
                    isFavorite: true
                }
                ChannelCard {
                    width: 150; clock: testClock; channel: testCase.film({ id: "m5", name: "Downloading" })
                    download: ({ state: "downloading", downloadedBytes: 42, totalBytes: 100 })
                }
                SeeAllCard { cardWidth: 150 }
            }

            Row {
                x: 16
                y: 330
                spacing: 16
                LoadingState { width: 400; height: 360; title: "Loading..."; subtitle: "the search query" }
                EmptyState { width: 380; height: 360; iconName: "movie"; title: "Nothing here yet"
                             subtitle: "Add a source to fill your library."; actionLabel: "Add source"
                             action: () => {} }
                ErrorState { width: 440; height: 400; apiError: ErrorStates.describe("network")
                             retryAction: () => {}; logOutAction: () => {} }
            }

            SkeletonContentRow { y: 700; width: root.width }
        }
    }

    function shoot(mode, width) {
        testCase.width = width
        tryVerify(() => testCase.Window.width === width)
        Theme.mode = mode
        Theme.finishAnimation()
        const view = createTemporaryObject(page, testCase)
        view.focusCard.forceActiveFocus()
        wait(400)
        const image = grabImage(view)
        image.save("gallery-" + mode + "-" + width + ".png")
        view.destroy()
    }

    function test_shots() {
        shoot("dark", 1300)
        shoot("light", 1300)
        shoot("dark", 1100)
        shoot("light", 1100)
        Theme.mode = "dark"
    }
}
