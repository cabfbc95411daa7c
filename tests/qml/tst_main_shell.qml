import QtQuick
import QtTest
import Tavix
import TavixTest

TestCase {
    id: testCase
    name: "MainShell"
    when: windowShown
    visible: true
    width: 1280
    height: 800

    Component { id: modelComponent; MainShellModel {} }
    Component { id: shellComponent; MainShell { height: 800 } }

    property var quits: 0

    function makeShell(width) {
        const model = createTemporaryObject(modelComponent, testCase)
        const shell = createTemporaryObject(shellComponent, testCase, { width: width, model: model })
        shell.quitAction = () => { testCase.quits++ }
        shell.forceActiveFocus()
        return shell
    }

    function focusedName() {
        const item = testCase.Window.activeFocusItem
        return item ? item.objectName : ""
    }

    function test_layout_by_width_data() {
        return [
            { tag: "839", width: 839, layout: "phone" },
            { tag: "840", width: 840, layout: "rail" },
            { tag: "1199", width: 1199, layout: "rail" },
            { tag: "1200", width: 1200, layout: "tv" },
            { tag: "1280", width: 1280, layout: "tv" },
        ]
    }

    function test_layout_by_width(data) {
        const shell = makeShell(data.width)
        compare(shell.layoutName, data.layout)
        // Only the layout's own navigation exists.
        compare(findChild(shell, "shellBottomBar") !== null, data.layout === "phone")
        compare(findChild(shell, "shellPhoneAppBar") !== null, data.layout === "phone")
        compare(findChild(shell, "shellRail") !== null, data.layout === "rail")
        compare(shell.sideMenu !== null, data.layout === "tv")
        const content = findChild(shell, "shellContent")
        compare(content.x, data.layout === "tv" ? 88 : data.layout === "rail" ? findChild(shell, "shellRail").width + 1 : 0)
        if (data.layout === "tv") {
            compare(findChild(shell.sideMenu, "main_shell_nav_5") !== null, true, "six entries")
            compare(shell.sideMenu.width, 88)
        }
        if (data.layout === "rail") {
            verify(findChild(shell, "railItem_3") !== null)
            compare(findChild(shell, "railItem_4"), null, "four items on the rail")
        }
    }

    function test_resizing_switches_the_layout() {
        const shell = makeShell(1199)
        compare(shell.layoutName, "rail")
        shell.width = 1200
        compare(shell.layoutName, "tv")
        verify(shell.sideMenu !== null)
        shell.width = 839
        compare(shell.layoutName, "phone")
        compare(shell.sideMenu, null)
        // A rail made again follows the shell as the first one did.
        shell.selectNavigationIndex(2)
        shell.width = 1000
        const rail = findChild(shell, "shellRail")
        verify(rail !== null)
        compare(rail.selectedIndex, 2)
        shell.selectNavigationIndex(1)
        compare(rail.selectedIndex, 1)
        compare(findChild(shell, "shellContent").x, rail.width + 1)
    }

    function test_side_menu_keys() {
        const shell = makeShell(1280)
        const menu = shell.sideMenu
        menu.focusItem(0)
        compare(focusedName(), "main_shell_nav_0")
        tryCompare(menu, "width", 248)
        verify(findChild(menu, "sideMenuProfileName").visible)
        compare(findChild(menu, "sideMenuProfileName").text, "Manage profiles", "no name: the action's text")

        keyClick(Qt.Key_Up)
        compare(focusedName(), "sideMenuProfile")
        keyClick(Qt.Key_Up)
        compare(focusedName(), "sideMenuProfile", "nothing above the profile")
        keyClick(Qt.Key_Down)
        compare(focusedName(), "main_shell_nav_0")
        for (let i = 1; i <= 5; ++i) {
            keyClick(Qt.Key_Down)
            compare(focusedName(), "main_shell_nav_" + i)
        }
        keyClick(Qt.Key_Down)
        compare(focusedName(), "sideMenuSettings")
        keyClick(Qt.Key_Down)
        compare(focusedName(), "sideMenuSettings", "nothing below settings")
        keyClick(Qt.Key_Right)
        compare(focusedName(), "sideMenuSettings", "right does nothing on settings")
        keyClick(Qt.Key_Up)
        compare(focusedName(), "main_shell_nav_5")

        // "My Lists" and "Search" open their pages and keep the tab.
        keyClick(Qt.Key_Return)
        keyClick(Qt.Key_Up)
        keyClick(Qt.Key_Return)
        compare(shell.model.pushed, ["/search", "/lists"])
        compare(shell.selectedIndex, 0)

        // Choosing films selects the tab; Right hands the focus to the content.
        keyClick(Qt.Key_Up)
        keyClick(Qt.Key_Up)
        keyClick(Qt.Key_Up)
        compare(focusedName(), "main_shell_nav_1")
        keyClick(Qt.Key_Return)
        compare(shell.selectedIndex, 1)
        compare(focusedName(), "main_shell_nav_1", "choosing a tab keeps the focus in the menu")
        keyClick(Qt.Key_Right)
        verify(!menu.activeFocus, "focus back in the content")
        verify(shell.isInside(testCase.Window.activeFocusItem, findChild(shell, "shellTab_catalogue-movies")))
        tryCompare(menu, "width", 88)

        // Enter on settings and the profile opens their pages.
        menu.settingsItem.forceActiveFocus()
        keyClick(Qt.Key_Return)
        menu.profileButton.forceActiveFocus()
        keyClick(Qt.Key_Return)
        compare(shell.model.pushed, ["/search", "/lists", "/settings", "/profiles?manual=1"])
    }

    function test_left_from_content_returns_to_the_selected_entry_and_back() {
        const shell = makeShell(1280)
        shell.selectNavigationIndex(2)
        const tab = findChild(shell, "shellTab_catalogue-series")
        tab.forceActiveFocus()
        const inContent = testCase.Window.activeFocusItem
        shell.moveLeftToMenu()
        compare(focusedName(), "main_shell_nav_2")
        keyClick(Qt.Key_Right)
        compare(testCase.Window.activeFocusItem, inContent)
    }

    function test_visited_tabs_stay_alive_on_tv_only() {
        const tv = makeShell(1280)
        tv.selectNavigationIndex(1)
        tv.selectNavigationIndex(0)
        const films = findChild(tv, "shellTab_catalogue-movies")
        verify(films.active, "films kept alive on TV")
        verify(!films.visible)
        verify(!findChild(tv, "shellTab_catalogue-series").active, "never visited: not built")

        const rail = makeShell(1000)
        rail.selectNavigationIndex(1)
        verify(findChild(rail, "shellTab_catalogue-movies").active)
        rail.selectNavigationIndex(0)
        verify(!findChild(rail, "shellTab_catalogue-movies").active, "rail discards the tab it leaves")
    }

    function test_back_on_phone_goes_home_then_asks() {
        testCase.quits = 0
        const shell = makeShell(800)
        shell.selectNavigationIndex(2)
        verify(shell.handleBack())
        compare(shell.selectedIndex, 0)
        verify(shell.exitDialog === null || !shell.exitDialog.opened, "no dialog away from the home tab")

        verify(shell.handleBack())
        tryCompare(shell.exitDialog, "opened", true)
        fuzzyCompare(shell.exitDialog.x + shell.exitDialog.width / 2, shell.width / 2, 1, "centred over the shell")
        compare(findChild(shell.exitDialog.footer, "shellExitCancel").activeFocus, true, "Cancel has the focus")
        compare(shell.exitDialog.title, "Quit Tavix Player?")
        keyClick(Qt.Key_Return)
        tryCompare(shell.exitDialog, "visible", false)
        compare(testCase.quits, 0)

        shell.handleBack()
        tryCompare(shell.exitDialog, "opened", true)
        mouseClick(findChild(shell.exitDialog.footer, "shellExitQuit"))
        compare(testCase.quits, 1)
    }

    function test_back_is_left_to_the_router_on_large_layouts() {
        const shell = makeShell(1280)
        shell.selectNavigationIndex(2)
        verify(!shell.handleBack())
        compare(shell.selectedIndex, 2)
    }

    function test_phone_bottom_bar_selects_tabs() {
        const shell = makeShell(800)
        const bar = findChild(shell, "shellNavigationBar")
        bar.activated(3)
        compare(shell.selectedIndex, 3)
        compare(bar.currentIndex, 3)
        verify(findChild(shell, "shellTab_catalogue-live").active)
    }
}
