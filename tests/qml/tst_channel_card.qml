import QtQuick
import QtTest
import Tavix
import TavixTest

TestCase {
    id: testCase
    name: "ChannelCard"
    when: windowShown
    // TestCase is invisible by default, and so would be the views under test
    // (no pointer events reach invisible items).
    visible: true
    width: 800
    height: 600

    ManualClock { id: testClock }
    TestKeys { id: keys }

    property int taps: 0
    property int quickActions: 0

    function isoHoursAgo(hours) {
        return new Date(testClock.nowMs - hours * 3600 * 1000).toISOString()
    }
    function film(extra) {
        const base = { id: "m1", source_id: "s1", name: "Film", stream_url: "http://127.0.0.1/1",
                       type: "movie", created_at: isoHoursAgo(24 * 30) }
        return Object.assign(base, extra || {})
    }

    Component {
        id: cardComponent
        ChannelCard {
            width: 150
            clock: testClock
            language: "en"
            onTapped: testCase.taps++
            onQuickActionsRequested: testCase.quickActions++
        }
    }

    function makeCard(props) {
        const card = createTemporaryObject(cardComponent, testCase, props)
        verify(card)
        return card
    }

    function resizeWindow(w, h) {
        testCase.width = w
        if (h !== undefined)
            testCase.height = h
        tryVerify(() => testCase.Window.width === testCase.width && testCase.Window.height === testCase.height)
    }

    function init() {
        taps = 0
        quickActions = 0
        resizeWindow(800)
    }

    TextMetrics { id: metrics }

    // A provider's name holding markup is shown as written: as rich text the
    // tags would vanish (and an image tag would load a remote image).
    function test_a_name_holding_markup_shows_as_written() {
        const markup = "<b>Bold</b> <img src=\"http://127.0.0.1:9/x.png\" width=\"400\"> <font size=\"7\">News</font>"
        const card = makeCard({ channel: film({ name: markup }) })
        const title = findChild(card, "cardTitle")
        verify(title)
        compare(title.text, markup)
        compare(title.textFormat, Text.PlainText)
        metrics.font = title.font
        metrics.text = markup
        fuzzyCompare(title.implicitWidth, metrics.advanceWidth, 2)
    }

    function test_tv_short_press_taps_on_release_and_hold_opens_quick_actions() {
        resizeWindow(1300)
        const card = makeCard({ channel: film() })
        tryCompare(card, "tvLayout", true)
        card.forceActiveFocus()

        keyPress(Qt.Key_Return)
        testClock.advance(549)
        compare(taps, 0)
        keyRelease(Qt.Key_Return)
        compare(taps, 1)
        compare(quickActions, 0)

        keyPress(Qt.Key_Select)
        testClock.advance(550)
        compare(quickActions, 1)
        keyRelease(Qt.Key_Select)
        compare(taps, 1, "the release after a long press does not tap")
    }

    function test_tv_hold_with_auto_repeat_taps_once() {
        resizeWindow(1300)
        const card = makeCard({ channel: film() })
        card.forceActiveFocus()
        keys.send(card, Qt.Key_Return, 0, true, false)
        for (let i = 0; i < 3; ++i) {
            testClock.advance(100)
            keys.send(card, Qt.Key_Return, 0, false, true)
            keys.send(card, Qt.Key_Return, 0, true, true)
        }
        keys.send(card, Qt.Key_Return, 0, false, false)
        compare(taps, 1)
        compare(quickActions, 0)
    }

    function test_desktop_enter_does_nothing_and_pointer_taps() {
        const card = makeCard({ channel: film() })
        card.forceActiveFocus()
        keyClick(Qt.Key_Return)
        testClock.advance(1000)
        compare(taps, 0)
        compare(quickActions, 0)
        mouseClick(card, 75, 100)
        compare(taps, 1)
        mouseClick(card, 75, 100, Qt.RightButton)
        compare(quickActions, 1)
        keyClick(Qt.Key_Menu)
        compare(quickActions, 2)
    }

    function test_coming_soon_opens_nothing() {
        resizeWindow(1300)
        const card = makeCard({ channel: film({ id: "coming_soon_5", tmdb_id: 5 }) })
        card.forceActiveFocus()
        verify(findChild(card, "notAvailableBand").visible)
        verify(findChild(card, "favoriteHeart").visible)
        keyPress(Qt.Key_Select)
        testClock.advance(600)
        keyRelease(Qt.Key_Select)
        compare(quickActions, 0)
        compare(taps, 0)
    }

    function test_new_badge_and_watched_veil_rules_data() {
        return [
            { tag: "47 h, unwatched", hours: 47, entry: null, isNew: true, watched: false },
            { tag: "49 h, unwatched", hours: 49, entry: null, isNew: false, watched: false },
            { tag: "1 h, watched", hours: 1, entry: { progressSeconds: 90, durationSeconds: 100, isCompleted: true },
              isNew: false, watched: true },
        ]
    }
    function test_new_badge_and_watched_veil_rules(data) {
        const card = makeCard({ channel: film({ created_at: isoHoursAgo(data.hours) }), historyEntry: data.entry })
        compare(findChild(card, "newBadge").visible, data.isNew)
        compare(findChild(card, "watchedVeil").visible, data.watched)
        compare(findChild(card, "watchedBadge").visible, data.watched)
    }

    function test_progress_bar_rules_data() {
        return [
            { tag: "300 of 6000", entry: { progressSeconds: 300, durationSeconds: 6000, isCompleted: false },
              tmdbEntry: null, shown: true, share: 0.05 },
            { tag: "no duration", entry: { progressSeconds: 300, durationSeconds: 0, isCompleted: false },
              tmdbEntry: null, shown: false, share: 0 },
            { tag: "watched", entry: { progressSeconds: 3000, durationSeconds: 6000, isCompleted: true },
              tmdbEntry: null, shown: false, share: 0 },
            { tag: "by tmdb id", entry: null,
              tmdbEntry: { progressSeconds: 1200, durationSeconds: 6000, isCompleted: false }, shown: true, share: 0.2 },
        ]
    }
    function test_progress_bar_rules(data) {
        const card = makeCard({ channel: film({ tmdb_id: 7 }), historyEntry: data.entry,
                                tmdbHistoryEntry: data.tmdbEntry })
        const bar = findChild(card, "progressBar")
        compare(bar.visible, data.shown)
        if (data.shown)
            fuzzyCompare(findChild(card, "progressFill").width, bar.width * data.share, 0.01)
    }

    function test_live_progress_follows_the_clock_every_30_s() {
        const start = new Date(testClock.nowMs).toISOString()
        const end = new Date(testClock.nowMs + 600 * 1000).toISOString()
        const card = makeCard({ channel: { id: "l1", source_id: "s1", name: "News", stream_url: "http://127.0.0.1/l",
                                           type: "live", created_at: isoHoursAgo(100),
                                           epg: { current_program: { id: "p1", tvg_id: "n", title: "Evening",
                                                                     start_time: start, end_time: end,
                                                                     source_id: "s1", created_at: start },
                                                  future_programs: [] } } })
        compare(findChild(card, "programTitle").text, "Evening")
        const bar = findChild(card, "progressBar")
        const fill = findChild(card, "progressFill")
        testClock.advance(30000)
        verify(bar.visible)
        fuzzyCompare(fill.width, bar.width * 0.05, 0.01)
        testClock.advance(30000)
        fuzzyCompare(fill.width, bar.width * 0.10, 0.01)
    }

    function test_rating_row() {
        let card = makeCard({ channel: film({ tmdb_rating: 7.26 }) })
        compare(findChild(card, "ratingText").text, "7.3")
        card = makeCard({ channel: film({ tmdb_rating: 7.26 }), language: "fr" })
        compare(findChild(card, "ratingText").text, "7,3")
        card = makeCard({ channel: film({ tmdb_rating: 0 }) })
        verify(!findChild(card, "ratingRow").visible)
    }

    function test_source_label_and_its_lift_over_the_progress_bar() {
        const card = makeCard({ channel: film(), sourceName: "Panel A", hasMultipleSources: false })
        const label = findChild(card, "sourceLabel")
        verify(!label.visible)
        card.hasMultipleSources = true
        verify(label.visible)
        const poster = findChild(card, "poster")
        compare(poster.height - (label.y + label.height), 4)
        card.historyEntry = { progressSeconds: 10, durationSeconds: 100, isCompleted: false }
        compare(poster.height - (label.y + label.height), 6)
    }

    function test_download_overlay() {
        const card = makeCard({ channel: film(), download: { state: "downloading", downloadedBytes: 0, totalBytes: 100 } })
        const overlay = findChild(card, "downloadOverlay")
        verify(overlay.visible)
        verify(findChild(card, "downloadIcon").visible)
        card.download = { state: "downloading", downloadedBytes: 42, totalBytes: 100 }
        compare(findChild(card, "downloadPercent").text, "42%")
        card.download = { state: "completed", downloadedBytes: 100, totalBytes: 100 }
        verify(!overlay.visible)
    }

    function test_poster_panels() {
        let card = makeCard({ channel: film() })
        compare(findChild(card, "posterPanelIcon").name, "tv")
        card = makeCard({ channel: film({ tmdb_poster_url: "http://127.0.0.1:9/poster.jpg" }) })
        tryCompare(findChild(card, "posterPanelIcon"), "name", "broken_image")
    }

    function test_focus_ring_on_tv_and_scale_elsewhere() {
        const card = makeCard({ channel: film() })
        const body = findChild(card, "cardBody")
        const ring = findChild(card, "focusRing")
        card.forceActiveFocus()
        tryCompare(card, "focusValue", 1)
        fuzzyCompare(body.scale, 1.05, 0.001)
        fuzzyCompare(ring.border.width, 2.5, 0.001)

        resizeWindow(1300)
        tryCompare(card, "tvLayout", true)
        compare(body.scale, 1)
        fuzzyCompare(ring.border.width, 3.5, 0.001)

        card.focus = false
        testCase.forceActiveFocus()
        // Not tryCompare: it takes a value a hair above 0 as 0.
        tryVerify(() => !ring.visible, 1000, "the ring goes with the focus")
    }

    function sameColour(a, b) {
        return Math.abs(a.r - b.r) < 0.02 && Math.abs(a.g - b.g) < 0.02 && Math.abs(a.b - b.b) < 0.02
    }

    // The poster is cut to round corners, and off the TV layout the card
    // casts a shadow below it.
    function test_poster_corners_and_shadow_data() {
        return [
            { tag: "desktop", width: 800, shadow: true },
            { tag: "tv", width: 1300, shadow: false },
        ]
    }
    function test_poster_corners_and_shadow(data) {
        // The surface is a shader: Qt Quick's software renderer (the offscreen
        // run of every file) draws no shader, the app always renders through
        // OpenGL, and the run under a display checks it.
        if (GraphicsInfo.api === GraphicsInfo.Software)
            skip("drawn by a shader, which the software renderer does not run")
        resizeWindow(data.width)
        const card = makeCard({ channel: film(), x: 40, y: 40 })
        tryCompare(card, "tvLayout", data.width >= 1300)
        const poster = findChild(card, "poster")
        waitForRendering(card)
        const shot = grabImage(testCase)
        const at = (x, y) => shot.pixel(card.x + x, card.y + y)
        const background = shot.pixel(card.x + card.width + 100, 5)
        // Above the panel's icon and the bottom shade.
        const middle = at(poster.width / 2, poster.height / 4)
        verify(!sameColour(middle, background), "the panel is drawn")
        verify(!sameColour(at(1, 1), middle), "the top left corner is cut")
        verify(!sameColour(at(poster.width - 2, 1), middle), "the top right corner is cut")
        verify(sameColour(at(poster.width / 2, 1), middle), "the top edge is not")
        compare(!sameColour(at(poster.width / 2, poster.height + 3), background), data.shadow)
    }

    function test_row_end_and_move_left() {
        let moved = 0
        const card = makeCard({ channel: film(), isRowEnd: true, moveLeftAction: () => moved++ })
        card.forceActiveFocus()
        keyClick(Qt.Key_Right)
        verify(card.activeFocus)
        keyClick(Qt.Key_Left)
        compare(moved, 1)
    }

    function test_accessible_label() {
        const card = makeCard({ channel: film({ tmdb_rating: 8.04 }),
                                historyEntry: { progressSeconds: 1500, durationSeconds: 6000, isCompleted: false } })
        compare(card.Accessible.name, "Film, movie, Rating 8.0, 25% watched")
    }
}
