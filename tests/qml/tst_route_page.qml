import QtQuick
import QtQuick.Controls.Basic
import QtTest
import Tavix

// A route page shows the screen of its route where one exists, with the view
// model the root makes for it (owned by the screen), else the placeholder.
TestCase {
    id: testCase
    name: "RoutePage"
    when: windowShown
    width: 900
    height: 700
    visible: true

    // Stands in for AppRoot: records what it was asked for.
    QtObject {
        id: fakeRoot
        property var asked: []
        function createViewModel(screen, args, owner) {
            asked = asked.concat([{ screen: screen, code: args.code, owner: owner }])
            return null
        }
    }

    Component {
        id: pageComponent
        RoutePage { anchors.fill: parent; appRoot: fakeRoot }
    }

    function init() { fakeRoot.asked = [] }

    function page(screen, args) {
        return { key: 1, location: "/x", transition: "default", kind: "screen", screen: screen,
                 arguments: args || {} }
    }

    function test_screens_get_their_view_model_from_the_root_data() {
        return [
            { tag: "sign-in", screen: "LoginScreen", probe: "emailField", code: undefined },
            { tag: "tv", screen: "TVLoginScreen", probe: "", code: undefined },
            { tag: "link", screen: "DeviceLinkScreen", probe: "", code: "AB12CD" },
        ]
    }
    function test_screens_get_their_view_model_from_the_root(data) {
        const item = createTemporaryObject(pageComponent, testCase,
                                           { page: page(data.screen, { code: data.code }) })
        tryCompare(fakeRoot.asked, "length", 1)
        compare(fakeRoot.asked[0].screen, data.screen)
        compare(fakeRoot.asked[0].code, data.code)
        verify(fakeRoot.asked[0].owner !== item, "the screen, not the route page, owns its view model")
        verify(findChild(item, "routeScreen") === null, "no placeholder over a built screen")
        if (data.probe !== "")
            verify(findChild(item, data.probe) !== null)
    }

    function test_other_routes_show_the_placeholder() {
        const item = createTemporaryObject(pageComponent, testCase, { page: page("SettingsScreen") })
        const name = findChild(item, "routeScreen")
        verify(name !== null)
        compare(name.text, "SettingsScreen")
        compare(fakeRoot.asked.length, 0)
    }

    // Stands in for a screen's view model that keeps the back request.
    Component {
        id: backKeeper
        QtObject {
            property int asked: 0
            property string playbackKind: "onDemand"
            // The player's view model takes the back request as its Back key.
            function handleKey(key, repeated) { if (key === Qt.Key_Back) asked += 1; return key === Qt.Key_Back }
        }
    }

    function test_back_requests_reach_the_screen() {
        const player = createTemporaryObject(pageComponent, testCase, { page: page("PlayerScreen") })
        const screen = findChild(player, "playerScreen")
        verify(screen !== null)
        const model = createTemporaryObject(backKeeper, testCase)
        screen.viewModel = model
        verify(player.handleBack(), "the player keeps the back request")
        compare(model.asked, 1)

        const placeholder = createTemporaryObject(pageComponent, testCase, { page: page("SettingsScreen") })
        verify(!placeholder.handleBack(), "a page without its own handling lets the stack pop")
    }

    // A gate over the stack holds the screen back; once it opens the screen is
    // made and stays when the gate shows again.
    function test_nothing_is_built_while_a_gate_covers_the_page() {
        const item = createTemporaryObject(pageComponent, testCase,
                                           { page: page("LoginScreen"), mayBuild: false })
        wait(0)
        compare(fakeRoot.asked.length, 0, "no view model behind the gate")
        compare(findChild(item, "emailField"), null, "no screen behind the gate")
        item.mayBuild = true
        tryCompare(fakeRoot.asked, "length", 1)
        verify(findChild(item, "emailField") !== null)
        const screen = findChild(item, "emailField")
        item.mayBuild = false
        wait(0)
        verify(findChild(item, "emailField") === screen, "the built screen keeps its state")
        compare(fakeRoot.asked.length, 1)
    }
}
