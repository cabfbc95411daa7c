import QtQuick
import Tavix

// One page of the router's stack: the screen of its route where that screen
// is registered, else the placeholder naming it. A screen that declares a
// `viewModel` property gets the one the root makes for it, owned by the screen;
// one that declares `appRoot` gets the root itself. A focus scope, so the stack
// giving the page focus hands it on to the field the screen marked with focus.
FocusScope {
    id: routePage

    property var page: ({})
    property QtObject router: null
    // Makes the view models of the screens (AppRoot).
    property QtObject appRoot: null

    // Off while a gate covers the pages: a page built behind it would load
    // its data during the boot sync for nothing.
    property bool mayBuild: true
    property bool built: false
    onMayBuildChanged: if (mayBuild) built = true
    Component.onCompleted: if (mayBuild) built = true

    readonly property string screen: page.kind === "screen" ? (page.screen || "") : ""

    // The back request goes to the screen first: a screen with handleBack()
    // decides whether it handled it.
    function handleBack() {
        const item = screenLoader.item
        return item !== null && typeof item.handleBack === "function" ? item.handleBack() === true : false
    }

    Loader {
        id: screenLoader
        anchors.fill: parent
        focus: true
        active: routePage.built
        sourceComponent: (routePage.screen !== "" ? ScreenComponents.component(routePage.screen) : null) || placeholder
        onLoaded: {
            // A screen made of parts with view models of their own makes them through the root.
            if (item && routePage.screen !== "" && ("appRoot" in item))
                item.appRoot = routePage.appRoot
            if (item && routePage.screen !== "" && ("viewModel" in item) && routePage.appRoot)
                item.viewModel = routePage.appRoot.createViewModel(routePage.screen, routePage.page.arguments || {}, item)
        }
    }

    Component {
        id: placeholder
        RoutePlaceholder {
            page: routePage.page
            router: routePage.router
        }
    }
}
