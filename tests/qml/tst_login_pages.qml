import QtQuick
import QtTest
import Tavix

TestCase {
    id: testCase
    name: "LoginPages"
    when: windowShown
    visible: true
    width: 900
    height: 700

    // Stands in for TvLoginViewModel.
    Component {
        id: tvModelComponent
        QtObject {
            property string phase: "loading"
            property string code: ""
            property string error: ""
            property int requests: 0
            property var routes: []
            signal navigate(string path)
            onNavigate: path => routes.push(path)
            function generateCode() { requests += 1 }
        }
    }
    Component {
        id: tvPageComponent
        TVLoginScreen { anchors.fill: parent }
    }

    // Stands in for DeviceLinkViewModel.
    Component {
        id: linkModelComponent
        QtObject {
            property string code: ""
            property bool loading: false
            property string error: ""
            property bool approvalPending: false
            property int confirms: 0
            signal stateChanged()
            function confirm() { confirms += 1 }
            function approveLink() { approvalPending = false; stateChanged() }
            function declineLink() { approvalPending = false; stateChanged() }
        }
    }
    Component {
        id: linkPageComponent
        DeviceLinkScreen { anchors.fill: parent }
    }

    // Stands in for AnnouncementBannerModel.
    Component {
        id: bannerModelComponent
        QtObject {
            property bool shown: true
            property string message: "Maintenance tonight"
            property string accent: "warning"
            property string icon: "warning"
            property bool hasCta: true
            property string ctaLabel: "Read more"
            property string dismissLabel: "Dismiss"
            property string routePath: ""
            property int opened: 0
            property int dismissed: 0
            function openCta() { opened += 1; shown = false }
            function dismiss() { dismissed += 1; shown = false }
        }
    }
    Component {
        id: bannerComponent
        AnnouncementBanner { width: 600 }
    }

    Component {
        id: mosaicComponent
        AuthMosaicBackground { anchors.fill: parent }
    }

    function test_tv_page_requests_a_code_when_shown() {
        const model = createTemporaryObject(tvModelComponent, testCase)
        const page = createTemporaryObject(tvPageComponent, testCase, { viewModel: model })
        compare(model.requests, 1)
        verify(findChild(page, "tvLoading").visible)
        model.phase = "code"
        model.code = "AB12CD"
        verify(findChild(page, "tvCode").visible)
        compare(findChild(page, "codeText").text, "AB12CD")
    }

    function test_tv_expired_focuses_new_code_and_enter_requests_one() {
        const model = createTemporaryObject(tvModelComponent, testCase)
        const page = createTemporaryObject(tvPageComponent, testCase, { viewModel: model })
        model.phase = "expired"
        const button = findChild(page, "newCodeButton")
        tryVerify(() => button.activeFocus)
        keyClick(Qt.Key_Return)
        compare(model.requests, 2)
    }

    function test_tv_error_focuses_the_email_button_and_select_opens_login() {
        const model = createTemporaryObject(tvModelComponent, testCase)
        const page = createTemporaryObject(tvPageComponent, testCase, { viewModel: model })
        model.error = "Failed to generate code"
        model.phase = "error"
        const button = findChild(page, "emailButton")
        tryVerify(() => button.activeFocus)
        keyPress(Qt.Key_Select)
        compare(model.routes, ["/login"])
        keyRelease(Qt.Key_Select)
        compare(model.routes.length, 1)
    }

    function test_link_enter_in_the_field_confirms() {
        const model = createTemporaryObject(linkModelComponent, testCase, { code: "ABC123" })
        const page = createTemporaryObject(linkPageComponent, testCase, { viewModel: model })
        const field = findChild(page, "codeField")
        compare(field.text, "ABC123")
        verify(!field.activeFocus)
        field.forceActiveFocus()
        keyClick(Qt.Key_Return)
        compare(model.confirms, 1)
        model.loading = true
        keyClick(Qt.Key_Return)
        compare(model.confirms, 1)
        verify(!findChild(page, "confirmButton").enabled)
    }

    function test_link_code_from_a_link_asks_first() {
        const model = createTemporaryObject(linkModelComponent, testCase)
        const page = createTemporaryObject(linkPageComponent, testCase, { viewModel: model })
        const dialog = findChild(page, "linkApproval")
        verify(!dialog.opened)
        model.approvalPending = true
        model.stateChanged()
        tryVerify(() => dialog.opened)
        model.declineLink()
        tryVerify(() => !dialog.opened)
    }

    function test_banner_keys_act_on_key_down_only() {
        const model = createTemporaryObject(bannerModelComponent, testCase)
        const banner = createTemporaryObject(bannerComponent, testCase, { model: model })
        verify(banner.visible)
        const action = findChild(banner, "announcementAction")
        const dismiss = findChild(banner, "announcementDismiss")
        dismiss.forceActiveFocus()
        keyClick(Qt.Key_Escape)
        compare(model.dismissed, 0)
        keyPress(Qt.Key_Space)
        compare(model.dismissed, 1)
        verify(!banner.visible)

        model.shown = true
        action.forceActiveFocus()
        keyPress(Qt.Key_Select)
        compare(model.opened, 1)
    }

    function test_banner_passes_the_route_to_its_model() {
        const model = createTemporaryObject(bannerModelComponent, testCase)
        const banner = createTemporaryObject(bannerComponent, testCase, { model: model, routePath: "/login" })
        compare(model.routePath, "/login")
        banner.routePath = "/tv-login"
        compare(model.routePath, "/tv-login")
    }

    function test_mosaic_draws_one_tile_per_layout_tile() {
        const mosaic = createTemporaryObject(mosaicComponent, testCase, { columns: 3 })
        compare(mosaic.tiles.length, 12)
        compare(mosaic.tiles[0].width, 300)
        compare(mosaic.tiles[0].fromColor, "#ff3a2e2a")
        verify(!mosaic.hasPosters)
        mosaic.posters = ["https://img/a.jpg", "https://img/b.jpg"]
        verify(mosaic.hasPosters)
        compare(mosaic.tiles[1].poster, "https://img/b.jpg")
    }
}
