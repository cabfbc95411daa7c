import QtQuick
import Tavix

// The page of "/home": the main shell once the profile's source list is known
// (or a stored one stands in), the loading view while it is first fetched,
// the error view with its countdown while the gate retries, and a skeleton
// while an empty list settles. Every choice is the view model's
// (HomeGateViewModel).
FocusScope {
    id: root
    objectName: "homeScreen"

    property QtObject viewModel: null
    property QtObject appRoot: null
    readonly property string view: viewModel ? viewModel.view : "loading"

    // The shell answers back first (on the phone layout: home tab, then the
    // question whether to quit).
    function handleBack() {
        const shell = shellLoader.item
        return shell !== null && typeof shell.handleBack === "function" ? shell.handleBack() === true : false
    }

    Rectangle {
        anchors.fill: parent
        color: Theme.palette.background
    }

    Loader {
        id: shellLoader
        objectName: "homeShellLoader"
        anchors.fill: parent
        // The shell stays built once shown, so a failing reload behind it
        // never resets its tabs.
        active: root.view === "shell" || item !== null
        visible: root.view === "shell"
        focus: visible
        sourceComponent: MainShell {
            appRoot: root.appRoot
        }
    }

    Loader {
        anchors.fill: parent
        active: root.view !== "shell"
        focus: active
        sourceComponent: root.view === "error" ? errorView
                       : root.view === "skeleton" ? skeletonView
                       : loadingView
    }

    Component {
        id: loadingView
        LoadingState {
            objectName: "homeLoading"
            outerSpacing: 32
            iconName: root.view === "profileRedirect" ? "auto_awesome" : "movie"
            title: qsTrId("home_gate_loading_title")
            subtitle: qsTrId("home_gate_loading_message")
        }
    }

    Component {
        id: errorView
        ErrorState {
            objectName: "homeError"
            apiError: root.viewModel ? root.viewModel.error : null
            countdownSeconds: root.viewModel ? root.viewModel.countdownSeconds : -1
            retryAction: () => root.viewModel.retry()
            logOutAction: () => root.viewModel.logout()
        }
    }

    Component {
        id: skeletonView
        SkeletonCatalogueList { objectName: "homeSkeleton" }
    }
}
