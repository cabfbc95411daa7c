import QtQuick

// One page of the router's stack: the screen of its route where that screen
// exists, else the placeholder naming it.
Item {
    id: routePage

    property var page: ({})
    property QtObject router: null
    // Makes the view models of the screens (AppRoot).
    property QtObject appRoot: null

    readonly property string screen: page.kind === "screen" ? (page.screen || "") : ""

    function viewModelFor(owner) {
        return appRoot ? appRoot.createViewModel(screen, page.arguments || {}, owner) : null
    }

    Loader {
        anchors.fill: parent
        sourceComponent: {
            switch (routePage.screen) {
            case "LoginScreen": return loginScreen
            case "TVLoginScreen": return tvLoginScreen
            case "DeviceLinkScreen": return deviceLinkScreen
            default: return placeholder
            }
        }
    }

    Component {
        id: placeholder
        RoutePlaceholder {
            page: routePage.page
            router: routePage.router
        }
    }
    Component {
        id: loginScreen
        LoginScreen {
            id: login
            Component.onCompleted: viewModel = routePage.viewModelFor(login)
        }
    }
    Component {
        id: tvLoginScreen
        TVLoginScreen {
            id: tvLogin
            Component.onCompleted: viewModel = routePage.viewModelFor(tvLogin)
        }
    }
    Component {
        id: deviceLinkScreen
        DeviceLinkScreen {
            id: deviceLink
            Component.onCompleted: viewModel = routePage.viewModelFor(deviceLink)
        }
    }
}
