import QtQuick
import QtQuick.Controls.Basic
import Tavix

// Root item of the app: the start page until the root scope is ready, then
// the router's page stack.
Item {
    id: root

    readonly property alias appRoot: appRoot

    AppRoot {
        id: appRoot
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
            anchors.horizontalCenter: parent.horizontalCenter
            text: AppInfo.name
            color: "#F4F5F8"
            font.family: "Manrope"
            font.pixelSize: 56
            font.weight: Font.Bold
        }
        Text {
            objectName: "appVersion"
            anchors.horizontalCenter: parent.horizontalCenter
            text: AppInfo.version
            color: "#9AA3B5"
            font.family: "Inter"
            font.pixelSize: 20
        }
    }

    RouterStack {
        objectName: "pageStack"
        anchors.fill: parent
        visible: appRoot.ready
        router: appRoot.router
        pageComponent: RoutePage {
            appRoot: root.appRoot
        }
    }
}
