import QtQuick
import Tavix

// Shows the requests of the app's quick-actions service (`service`) over
// whatever page is on screen, blurring `blurSource` behind the sheet. A
// sheet goes once it is closed.
Item {
    id: host

    property QtObject service: null
    property Item blurSource: null
    // The sheet on screen, if any.
    property QtObject current: null

    Connections {
        target: host.service
        function onRequestChanged() { host.show(host.service.request) }
    }

    function show(request) {
        if (!request)
            return
        current = sheetComponent.createObject(host, { request: request, blurSource: host.blurSource })
        current.open()
    }

    function forget(sheet) {
        if (current === sheet)
            current = null
        sheet.destroy()
    }

    Component {
        id: sheetComponent
        ContentQuickActionsSheet {
            id: sheet
            onClosed: host.forget(sheet)
        }
    }
}
