import QtQuick
import Tavix

// Puts `target` under `tag` among the shared elements while the target is
// shown, so that a page pushed with an element of the same tag makes this
// one fly into it (and back on pop). An empty tag registers nothing.
QtObject {
    id: root

    property string tag: ""
    property Item target: null
    property bool enabled: true

    readonly property bool shouldRegister: enabled && tag !== "" && target !== null && target.visible
    readonly property bool registered: registeredItem !== null

    // What is registered right now, so that a change of tag or target takes
    // back exactly the old registration.
    property Item registeredItem: null
    property string registeredTag: ""

    function update() {
        const wantedItem = shouldRegister ? target : null
        const wantedTag = shouldRegister ? tag : ""
        if (wantedItem === registeredItem && wantedTag === registeredTag)
            return
        release()
        if (wantedItem !== null) {
            SharedElements.add(wantedTag, wantedItem)
            registeredItem = wantedItem
            registeredTag = wantedTag
        }
    }

    function release() {
        if (registeredItem !== null)
            SharedElements.remove(registeredTag, registeredItem)
        registeredItem = null
        registeredTag = ""
    }

    onShouldRegisterChanged: update()
    onTagChanged: update()
    onTargetChanged: update()
    Component.onCompleted: update()
    Component.onDestruction: release()
}
