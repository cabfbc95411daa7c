import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Tavix

// Root item of the app: the start page until the root scope is ready, then
// the page wrapper around the router's page stack: the back handler, the
// announcement and offline banners, the bootstrap and boot-sync gates, and
// over the pages the snack-bar host. While a player is active the banners
// stay away.
Item {
    id: root

    readonly property alias appRoot: appRoot
    readonly property QtObject rootState: appRoot.rootState
    readonly property bool playerActive: rootState !== null && rootState.playerActive
    readonly property bool online: rootState === null || rootState.online

    AppRoot {
        id: appRoot
        onReadyChanged: root.attachGates()
    }

    function attachGates() {
        if (!appRoot.ready)
            return
        if (!bootstrapGate.viewModel)
            bootstrapGate.viewModel = appRoot.createViewModel("BootstrapGate", {}, bootstrapGate)
        if (!bootSyncGate.viewModel)
            bootSyncGate.viewModel = appRoot.createViewModel("BootSyncGate", {}, bootSyncGate)
    }

    // What can wait for the first frame starts once it is on screen: the
    // crash-report client, the video library, the quick-actions sheet's type.
    property bool firstFrameSeen: false
    Connections {
        target: root.Window.window
        enabled: target !== null && !root.firstFrameSeen
        function onFrameSwapped() {
            root.firstFrameSeen = true
            appRoot.firstFrameDrawn()
            quickActionsHost.prepare()
        }
    }

    Rectangle {
        anchors.fill: parent
        gradient: Gradient {
            GradientStop { position: 0.0; color: "#141824" }
            GradientStop { position: 1.0; color: "#0B0D12" }
        }
    }

    Column {
        anchors.centerIn: parent
        spacing: 12
        visible: !appRoot.ready

        Text {
            objectName: "appName"
            textFormat: Text.PlainText
            anchors.horizontalCenter: parent.horizontalCenter
            text: AppInfo.name
            color: "#F4F5F8"
            font.family: "Manrope"
            font.pixelSize: 56
            font.weight: Font.Bold
        }
        Text {
            objectName: "appVersion"
            textFormat: Text.PlainText
            anchors.horizontalCenter: parent.horizontalCenter
            text: AppInfo.version
            color: "#9AA3B5"
            font.family: "Inter"
            font.pixelSize: 20
        }
    }

    TVBackHandler {
        id: backHandler
        anchors.fill: parent
        focus: true
        visible: appRoot.ready
        // Back leaves the router's top page, so the stack follows the router.
        navigator: QtObject {
            readonly property Item currentItem: pageStack.currentItem
            function canPop() { return appRoot.router !== null && appRoot.router.canPop }
            function pop() { appRoot.router.pop() }
        }

        Item {
            anchors.fill: parent

            ColumnLayout {
                id: pages
                anchors.fill: parent
                spacing: 0

                Loader {
                    objectName: "announcementSlot"
                    Layout.fillWidth: true
                    active: appRoot.ready && !root.playerActive
                    // Made between frames: the banner takes no room until its
                    // announcement has arrived, so the first page need not wait
                    // for it to be built.
                    asynchronous: true
                    visible: active
                    sourceComponent: AnnouncementBanner {
                        id: announcement
                        routePath: root.rootState ? root.rootState.location : ""
                        Component.onCompleted: model = appRoot.createViewModel("AnnouncementBanner", {}, announcement)
                    }
                }

                OfflineBanner {
                    objectName: "offlineBanner"
                    Layout.fillWidth: true
                    visible: !root.online && !root.playerActive
                }

                BootstrapGateView {
                    id: bootstrapGate
                    Layout.fillWidth: true
                    Layout.fillHeight: true

                    BootSyncGateView {
                        id: bootSyncGate
                        anchors.fill: parent

                        RouterStack {
                            id: pageStack
                            objectName: "pageStack"
                            anchors.fill: parent
                            focus: true
                            router: appRoot.router
                            onCurrentItemChanged: if (currentItem) appRoot.pageShown(root.Window.window)
                            pageComponent: RoutePage {
                                appRoot: root.appRoot
                                mayBuild: bootSyncGate.contentReady
                            }
                        }
                    }
                }
            }

            QualityPickerHost {
                objectName: "qualityPickerHost"
                anchors.fill: parent
                service: appRoot.qualityPicker
            }

            ContentQuickActionsHost {
                id: quickActionsHost
                objectName: "quickActionsHost"
                anchors.fill: parent
                service: QuickActions.service
                blurSource: pages
            }

            SnackBarHost {
                objectName: "snackBarHost"
                anchors.fill: parent
                service: appRoot.snackBar
            }
        }
    }
}
