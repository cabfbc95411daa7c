import QtQuick
import Tavix

// Shows the requests of the app's quality-picker service (`service`): the
// live sheet or the player dialog, over whatever page is on screen. A picker
// goes once it is closed.
Item {
    id: host

    property QtObject service: null
    // The picker on screen, if any.
    property QtObject current: null

    Connections {
        target: host.service
        function onRequestChanged() { host.show(host.service.request) }
    }

    function show(request) {
        if (!request)
            return
        const component = request.kind === "player" ? dialogComponent : sheetComponent
        current = component.createObject(host, { request: request })
        current.open()
    }

    function forget(picker) {
        if (current === picker)
            current = null
        picker.destroy()
    }

    Component {
        id: sheetComponent
        LiveQualitySheet {
            id: sheet
            parent: host
            onClosed: host.forget(sheet)
        }
    }
    Component {
        id: dialogComponent
        PlayerQualityDialog {
            id: dialog
            parent: host
            onClosed: host.forget(dialog)
        }
    }
}
