import QtQuick
import Tavix

// The boot-sync gate around the routed content: the content itself, a blank
// page for the first moments of a run, the progress page, or the recap. While
// the gate shows one of its own pages the content is hidden and takes no
// input; the pages are made only while shown.
Item {
    id: gate

    property QtObject viewModel: null
    default property alias content: body.data

    readonly property string face: viewModel ? viewModel.view : "content"
    // Whether pages behind the gate may be made: not before the gate has its
    // model, nor while the start's run decides whether it shows.
    readonly property bool contentReady: viewModel !== null && viewModel.contentReady

    Item {
        id: body
        objectName: "bootSyncGateContent"
        anchors.fill: parent
        visible: gate.face === "content"
        enabled: visible
    }

    Rectangle {
        objectName: "bootSyncBlank"
        anchors.fill: parent
        visible: gate.face === "blank"
        color: Theme.scheme.surface
    }

    Loader {
        objectName: "bootSyncBannerLoader"
        anchors.fill: parent
        active: gate.face === "progress"
        sourceComponent: SyncBanner {
            viewModel: gate.viewModel
        }
    }

    Loader {
        objectName: "bootSyncRecapLoader"
        anchors.fill: parent
        active: gate.face === "recap"
        focus: active
        sourceComponent: BootSyncRecapView {
            viewModel: gate.viewModel
            focus: true
        }
    }
}
