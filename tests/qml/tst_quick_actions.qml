import QtQuick
import QtTest
import Tavix
import TavixTest

// A poster card or a live tile asks for the quick-actions sheet, which the
// app's service opens and its root host shows: by a right click (not on the
// TV layout for a tile), the menu key, or Select held 550 ms on the TV
// layout; a short press taps instead, and coming-soon titles ask for
// nothing. Replay hands the channel back to the opener, and closing the
// sheet gives the keys back to it.
TestCase {
    id: testCase
    name: "QuickActions"
    when: windowShown
    visible: true
    width: 800
    height: 600

    ManualClock { id: testClock }
    QuickActionsProbe { id: probe }

    property int taps: 0

    function film(extra) {
        const base = { id: "m1", source_id: "s1", name: "Film", stream_url: "http://127.0.0.1/1",
                       type: "movie", tmdb_id: 603, created_at: "2026-01-01T00:00:00Z" }
        return Object.assign(base, extra || {})
    }

    Component {
        id: sceneComponent
        Item {
            property alias card: card
            property alias host: host
            anchors.fill: parent
            ChannelCard {
                id: card
                x: 20
                y: 20
                width: 150
                clock: testClock
                language: "en"
                // The app's singleton forwards to its service; here the probe's.
                opensQuickActions: false
                onQuickActionsRequested: channel => probe.open(channel)
                onTapped: testCase.taps++
            }
            ContentQuickActionsHost {
                id: host
                anchors.fill: parent
                service: probe.service
            }
        }
    }

    function liveChannel() {
        return { id: "l1", source_id: "s1", name: "Canal Info", stream_url: "http://127.0.0.1/l1",
                 type: "live", tv_archive: true, tv_archive_duration: 0, created_at: "2026-01-01T00:00:00Z" }
    }

    Component {
        id: tileSceneComponent
        Item {
            property alias tile: tile
            property alias host: host
            anchors.fill: parent
            LiveChannelTile {
                id: tile
                x: 20
                y: 20
                width: 500
                clock: testClock
                language: "en"
                liveCategoryId: "news"
                // The app's singleton forwards to its service; here the probe's.
                onQuickActionsRequested: channel => probe.open(channel, true)
                onTapped: testCase.taps++
            }
            ContentQuickActionsHost {
                id: host
                anchors.fill: parent
                service: probe.service
            }
        }
    }

    function makeTileScene() {
        const scene = createTemporaryObject(tileSceneComponent, testCase)
        scene.tile.channel = liveChannel()
        return scene
    }

    function makeScene(channel) {
        const scene = createTemporaryObject(sceneComponent, testCase)
        scene.card.channel = channel
        return scene
    }

    function resizeWindow(w, h) {
        testCase.width = w
        testCase.height = h
        tryVerify(() => testCase.Window.width === w && testCase.Window.height === h)
    }

    function sheetOpened(scene) {
        return scene.host.current !== null && scene.host.current.opened
    }

    function closeSheet(scene) {
        const sheet = scene.host.current
        sheet.close()
        tryVerify(() => scene.host.current === null)
    }

    function init() {
        taps = 0
        resizeWindow(800, 600)
    }

    function test_right_click_opens_the_sheet_with_the_favourite_tile_focused() {
        const scene = makeScene(film())
        mouseClick(scene.card, 40, 40, Qt.RightButton)
        tryVerify(() => sheetOpened(scene))
        const sheet = scene.host.current
        const favourite = findChild(sheet.contentItem, "quickAction_favorite")
        verify(favourite)
        tryVerify(() => favourite.activeFocus)
        compare(findChild(sheet.contentItem, "quickActionsTitle").text, "Film")
        verify(findChild(sheet.contentItem, "quickAction_markWatched"))
        verify(findChild(sheet.contentItem, "quickAction_myLists"))
        compare(taps, 0)
        closeSheet(scene)
    }

    function test_menu_key_opens_the_sheet() {
        const scene = makeScene(film())
        scene.card.forceActiveFocus()
        keyClick(Qt.Key_Menu)
        tryVerify(() => sheetOpened(scene))
        closeSheet(scene)
    }

    function test_select_held_550_ms_opens_and_a_short_press_taps() {
        resizeWindow(1300, 800)
        const scene = makeScene(film())
        tryCompare(scene.card, "tvLayout", true)
        scene.card.forceActiveFocus()

        keyPress(Qt.Key_Select)
        testClock.advance(200)
        keyRelease(Qt.Key_Select)
        compare(taps, 1)
        verify(scene.host.current === null, "a short press taps")

        keyPress(Qt.Key_Select)
        testClock.advance(550)
        tryVerify(() => sheetOpened(scene))
        keyRelease(Qt.Key_Select)
        compare(taps, 1, "the release after the hold does not tap")
        closeSheet(scene)
    }

    Component {
        id: blurredSceneComponent
        Item {
            property alias card: card
            property alias host: host
            property alias page: page
            anchors.fill: parent
            Item {
                id: page
                anchors.fill: parent
                ChannelCard {
                    id: card
                    x: 20
                    y: 20
                    width: 150
                    clock: testClock
                    language: "en"
                    opensQuickActions: false
                    onQuickActionsRequested: channel => probe.open(channel)
                }
            }
            ContentQuickActionsHost {
                id: host
                anchors.fill: parent
                service: probe.service
                blurSource: page
            }
        }
    }

    // Standing still, the sheet draws what lies behind its content (the
    // blurred page, the veil, the card's frosted backdrop) as one picture,
    // the backdrop right under the card; while it moves, as it is.
    function test_a_standing_sheet_draws_its_backdrop_as_one_picture_under_the_card() {
        const scene = createTemporaryObject(blurredSceneComponent, testCase)
        scene.card.channel = film()
        scene.card.forceActiveFocus()
        keyClick(Qt.Key_Menu)
        tryVerify(() => sheetOpened(scene))
        const sheet = scene.host.current
        const backdrop = findChild(sheet.background, "quickActionsCardBackdrop")
        const card = findChild(sheet.contentItem, "quickActionsCard")
        verify(sheet.background.layer.enabled)
        verify(findChild(sheet.background, "quickActionsBlur").visible)
        const at = backdrop.mapToItem(null, 0, 0)
        const cardAt = card.mapToItem(null, 0, 0)
        compare(Qt.point(Math.round(at.x), Math.round(at.y)), Qt.point(Math.round(cardAt.x), Math.round(cardAt.y)))
        compare(Qt.size(backdrop.width, backdrop.height), Qt.size(card.width, card.height))
        sheet.close()
        verify(!sheet.background.layer.enabled, "the closing sheet moves")
        tryVerify(() => scene.host.current === null)
    }

    function test_coming_soon_opens_nothing() {
        const scene = makeScene(film({ id: "coming_soon_7" }))
        mouseClick(scene.card, 40, 40, Qt.RightButton)
        wait(0)
        verify(scene.host.current === null)
    }

    function test_columns_follow_the_card_width_data() {
        return [
            { tag: "wide", width: 1280, columns: 4 },
            { tag: "middle", width: 620, columns: 2 },
            { tag: "narrow", width: 500, columns: 1 },
        ]
    }
    function test_columns_follow_the_card_width(data) {
        resizeWindow(data.width, 800)
        const scene = makeScene(film())
        scene.card.forceActiveFocus()
        keyClick(Qt.Key_Menu)
        tryVerify(() => sheetOpened(scene))
        const card = findChild(scene.host.current.contentItem, "quickActionsCard")
        verify(card.width <= 920)
        compare(scene.host.current.columns, data.columns)
        closeSheet(scene)
    }

    function test_live_tile_right_click_opens_the_sheet_and_replay_goes_back_to_the_tile() {
        const scene = makeTileScene()
        scene.tile.forceActiveFocus()
        mouseClick(scene.tile, 40, 40, Qt.RightButton)
        tryVerify(() => sheetOpened(scene))
        compare(taps, 0)
        const replay = findChild(scene.host.current.contentItem, "quickAction_replay")
        verify(replay, "a live channel with an archive offers Replay")
        compare(replay.sublabel, "0 days of replay")
        verify(!findChild(scene.host.current.contentItem, "quickAction_markWatched"))
        const before = probe.replays.length
        mouseClick(replay)
        tryVerify(() => scene.host.current === null)
        compare(probe.replays.length, before + 1)
        compare(probe.replays[before], "l1")
        tryVerify(() => scene.tile.activeFocus, 1000, "the keys are back on the tile")
    }

    function test_live_tile_sheet_closed_without_replay_shows_nothing_and_gives_the_keys_back() {
        const scene = makeTileScene()
        scene.tile.forceActiveFocus()
        keyClick(Qt.Key_Menu)
        tryVerify(() => sheetOpened(scene))
        const before = probe.replays.length
        keyClick(Qt.Key_Escape)
        tryVerify(() => scene.host.current === null)
        compare(probe.replays.length, before)
        tryVerify(() => scene.tile.activeFocus, 1000, "the keys are back on the tile")
    }

    function test_live_tile_keys_and_clicks_per_layout() {
        const scene = makeTileScene()
        scene.tile.forceActiveFocus()
        // Desktop: Select taps on key-down.
        keyClick(Qt.Key_Select)
        compare(taps, 1)
        verify(scene.host.current === null)

        resizeWindow(1300, 800)
        tryCompare(scene.tile, "tvLayout", true)
        mouseClick(scene.tile, 40, 40, Qt.RightButton)
        wait(0)
        verify(scene.host.current === null, "no right click on the TV layout")
        compare(taps, 1)

        scene.tile.forceActiveFocus()
        keyPress(Qt.Key_Select)
        testClock.advance(549)
        keyRelease(Qt.Key_Select)
        compare(taps, 2, "released before 550 ms: taps")
        verify(scene.host.current === null)

        keyPress(Qt.Key_Select)
        testClock.advance(550)
        tryVerify(() => sheetOpened(scene))
        keyRelease(Qt.Key_Select)
        compare(taps, 2, "the release after the hold does not tap")
        closeSheet(scene)

        // The menu key opens it on the TV layout too.
        scene.tile.forceActiveFocus()
        keyClick(Qt.Key_Menu)
        tryVerify(() => sheetOpened(scene))
        closeSheet(scene)
    }
}
