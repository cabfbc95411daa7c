import QtQuick
import Tavix

// Shows the requests of the app's quick-actions service (`service`) over
// whatever page is on screen, blurring `blurSource` behind the sheet. A
// sheet goes once it is closed, and the keys go back to the item that held
// them when it opened (unless the sheet led somewhere that took them).
// The sheet's type is loaded by URL, not named here: its graphical effects
// (and the shader compiler they bring) stay off the start of the app, which
// makes this host at once. prepare() loads it between frames.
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

    property Component sheetComponent: null

    function sheetType(mode) {
        if (!sheetComponent)
            sheetComponent = Qt.createComponent(Qt.resolvedUrl("ContentQuickActionsSheet.qml"), mode)
        return sheetComponent
    }

    // Loads the sheet's type in the background, ahead of the first request.
    function prepare() {
        sheetType(Component.Asynchronous)
    }

    function show(request) {
        if (!request)
            return
        const type = sheetType(Component.PreferSynchronous)
        if (type.status === Component.Loading) {
            // The background load has not ended: the request waits for it.
            type.statusChanged.connect(function retry() {
                type.statusChanged.disconnect(retry)
                host.show(request)
            })
            return
        }
        if (type.status !== Component.Ready) {
            console.warn("the quick-actions sheet does not load:", type.errorString())
            return
        }
        keysHolder = host.Window.activeFocusItem
        const sheet = type.createObject(host, { request: request, blurSource: host.blurSource })
        sheet.closed.connect(function() { host.forget(sheet) })
        current = sheet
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
}
