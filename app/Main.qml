import QtQuick
import QtQuick.Controls.Basic
import Tavix

// The one main window; the whole app lives in TavixApp.
ApplicationWindow {
    id: window
    width: 1280
    height: 800
    minimumWidth: 480
    minimumHeight: 360
    visible: true
    title: AppInfo.name
    color: "#0B0D12"

    TavixApp {
        anchors.fill: parent
    }
}
