import QtQuick
import QtQuick.Layouts
import Tavix

// The live tab: the programme guide on the TV layout; elsewhere a Live/Replay
// switch over the live catalogue view or the Replay view.
Item {
    id: root
    objectName: "liveTab"

    property QtObject appRoot: null
    property bool active: false
    property var moveLeftAction: null
    // "live" or "replay"; outside TV layouts only.
    property string mode: "live"

    readonly property bool tvLayout: Responsive.isTVLayout(Window.width > 0 ? Window.width : width)
    readonly property Item content: tvLayout ? guideLoader.item : mode === "replay" ? replayLoader.item : liveLoader.item

    function takeKeys() {
        return content && typeof content.takeKeys === "function" ? content.takeKeys() : false
    }

    Row {
        id: modeSwitch
        objectName: "liveModeSwitch"
        visible: !root.tvLayout
        anchors.top: parent.top
        anchors.left: parent.left
        anchors.topMargin: 8
        anchors.leftMargin: 16
        height: visible ? implicitHeight : 0
        spacing: 8
        TavixChip {
            id: liveModeChip
            objectName: "liveModeLive"
            //% "Live"
            text: qsTrId("live_tab_live")
            selected: root.mode === "live"
            onClicked: root.mode = "live"
            KeyNavigation.right: replayModeChip
            Keys.onDownPressed: root.takeKeys()
            Keys.onLeftPressed: if (typeof root.moveLeftAction === "function") root.moveLeftAction()
        }
        TavixChip {
            id: replayModeChip
            objectName: "liveModeReplay"
            //% "Replay"
            text: qsTrId("catchup_replay")
            selected: root.mode === "replay"
            onClicked: root.mode = "replay"
            KeyNavigation.left: liveModeChip
            Keys.onDownPressed: root.takeKeys()
        }
    }

    Loader {
        id: guideLoader
        anchors.fill: parent
        active: root.tvLayout
        sourceComponent: guide
    }

    // Outside TV layouts each mode has its own content, made when the switch
    // turns to it; the two cross-fade over 300 ms, the one leaving taking no
    // input and going once it has faded out.
    component ModeContent: Loader {
        id: modeContent
        required property string ownMode
        required property Component content
        anchors.fill: parent
        anchors.topMargin: modeSwitch.height + 8
        active: !root.tvLayout && (root.mode === ownMode || opacity > 0)
        enabled: root.mode === ownMode
        opacity: root.mode === ownMode ? 1 : 0
        Behavior on opacity { NumberAnimation { duration: 300 } }
        sourceComponent: content
        // Turned back to while still fading out: made anew all the same.
        onEnabledChanged: {
            if (enabled && item !== null && opacity > 0 && opacity < 1) {
                sourceComponent = null
                sourceComponent = Qt.binding(() => modeContent.content)
            }
        }
    }
    ModeContent {
        id: liveLoader
        objectName: "liveModeContent"
        ownMode: "live"
        content: rows
    }
    ModeContent {
        id: replayLoader
        objectName: "replayModeContent"
        ownMode: "replay"
        content: replay
    }

    Component {
        id: guide
        TvEpgGuide {
            objectName: "tv-epg-guide"
            appRoot: root.appRoot
            active: root.active
            moveLeftAction: root.moveLeftAction
        }
    }

    // Made anew each time the switch turns to Live: an unsaved favourites
    // order goes with the old one.
    Component {
        id: rows
        LiveCatalogueView {
            appRoot: root.appRoot
            active: root.active
            moveLeftAction: root.moveLeftAction
            onUpFromChips: liveModeChip.forceActiveFocus()
        }
    }

    // Made anew each time the switch turns to Replay: the first category again.
    Component {
        id: replay
        CatchupChannelsView {
            id: replayView
            objectName: "replay"
            Component.onCompleted: {
                if (root.appRoot)
                    viewModel = root.appRoot.createViewModel("CatchupChannelsView", {}, replayView)
            }
        }
    }
}
