import QtQuick
import Tavix

// Shows the requests of the app's quick-actions service (`service`) over
// whatever page is on screen, blurring `blurSource` behind the sheet. A
// sheet goes once it is closed, and the keys go back to the item that held
// them when it opened (unless the sheet led somewhere that took them).
Item {
    id: host

    property QtObject service: null
    property Item blurSource: null
    // The sheet on screen, if any.
    property QtObject current: null
    // Held the keys as the sheet on screen opened.
    property Item keysHolder: null

    Connections {
        target: host.service
        function onRequestChanged() { host.show(host.service.request) }
    }

    function show(request) {
        if (!request)
            return
        keysHolder = host.Window.activeFocusItem
        current = sheetComponent.createObject(host, { request: request, blurSource: host.blurSource })
        current.open()
    }

    function forget(sheet) {
        if (current === sheet) {
            current = null
            QuickActions.returnKeys(keysHolder)
            keysHolder = null
        }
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
