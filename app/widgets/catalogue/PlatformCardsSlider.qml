import QtQuick
import Tavix

// The strip of streaming-platform cards of a films or series tab, under the
// genre chips: one card per visible platform in the user's order, then the
// manage card that opens PlatformManageSheet. A tap makes the platform the
// tab's filter, a tap on the chosen one drops it. Nothing at all (no height)
// for live, while the list loads, after a failure or for an empty list.
// Rules: PlatformCardsModel.
Item {
    id: root
    objectName: "platformCardsSlider"

    property QtObject appRoot: null
    property QtObject viewModel: null
    // "movie", "series" or "live".
    property string type: "movie"
    // The platform id of the host's filter; -1 for none.
    property int selectedId: -1
    // Called with a platform id, or -1 to drop the platform filter.
    property var selectionAction: null
    // Whether the cards may take the keys (the host's header rule).
    property bool focusable: true

    readonly property bool shown: root.type !== "live" && root.viewModel !== null && root.viewModel.shown
    readonly property Item row: cardsList

    width: parent ? parent.width : 0
    height: shown ? 90 : 0
    visible: shown

    Component.onCompleted: {
        if (!viewModel && appRoot && type !== "live")
            viewModel = appRoot.createViewModel("PlatformCardsSlider", { type: root.type }, root)
        root.dropHiddenSelectionLater()
    }

    Binding {
        target: root.viewModel
        property: "selectedId"
        value: root.selectedId
        when: root.viewModel !== null
    }

    Connections {
        target: root.viewModel
        function onSelectionHiddenChanged() { root.dropHiddenSelectionLater() }
    }

    // A platform hidden in the sheet never stays the active filter; the drop
    // waits for the current frame so the tab is not rebuilt inside it.
    function dropHiddenSelectionLater() {
        if (root.viewModel && root.viewModel.selectionHidden)
            Qt.callLater(root.dropHiddenSelection)
    }
    function dropHiddenSelection() {
        if (root.viewModel && root.viewModel.selectionHidden && typeof root.selectionAction === "function")
            root.selectionAction(-1)
    }

    function tap(platformId) {
        if (root.viewModel && typeof root.selectionAction === "function")
            root.selectionAction(root.viewModel.selectionAfterTap(platformId))
    }

    function openManageSheet() {
        return CatchupSheets.showPlatformManageSheet(root, root.type)
    }

    // Left and Right go along the strip, also to cards not built yet.
    function moveAlong(index, step) {
        const next = index + step
        if (next < 0 || next >= cardsList.count)
            return false
        cardsList.positionViewAtIndex(next, ListView.Contain)
        const item = cardsList.itemAtIndex(next)
        if (!item)
            return false
        item.forceActiveFocus(Qt.TabFocusReason)
        return true
    }

    HorizontalScrollView {
        anchors.fill: parent
        row: cardsList
        ListView {
            id: cardsList
            objectName: "platformCards"
            width: root.width
            height: root.height
            orientation: ListView.Horizontal
            spacing: 8
            leftMargin: 12
            rightMargin: 12
            topMargin: 4
            bottomMargin: 4
            keyNavigationEnabled: false
            model: root.viewModel && root.shown ? root.viewModel.cards.concat([{ manage: true }]) : []
            delegate: TvFocusable {
                id: stop
                required property int index
                required property var modelData
                readonly property bool manage: modelData.manage === true
                readonly property string platformName: manage ? "" : modelData.name
                objectName: manage ? "platformManageCard" : "platformCardStop"
                width: manage ? 120 : 160
                height: 80
                borderRadius: 12
                autofocus: false
                activeFocusOnTab: root.focusable
                tapAction: () => stop.manage ? root.openManageSheet() : root.tap(stop.modelData.id)
                keyHandler: (event, pressed) => {
                    if (!pressed)
                        return "ignored"
                    if (event.key === Qt.Key_Left && root.moveAlong(stop.index, -1))
                        return "handled"
                    if (event.key === Qt.Key_Right && root.moveAlong(stop.index, 1))
                        return "handled"
                    return "ignored"
                }
                onActiveFocusChanged: if (activeFocus) TvFocus.centerTvFocusedElement(stop)

                PlatformCard {
                    visible: !stop.manage
                    platform: stop.manage ? ({}) : stop.modelData
                    selected: !stop.manage && root.selectedId === stop.modelData.id
                }

                Rectangle {
                    objectName: "platformManageFace"
                    visible: stop.manage
                    width: 120
                    height: 80
                    radius: 12
                    color: Theme.extras.surfaceRaised
                    border.width: 1
                    border.color: Theme.scheme.outline
                    Column {
                        anchors.centerIn: parent
                        spacing: 4
                        TavixIcon {
                            anchors.horizontalCenter: parent.horizontalCenter
                            name: "tune"
                            size: 24
                            color: Theme.palette.ink
                        }
                        Text {
                            anchors.horizontalCenter: parent.horizontalCenter
                            //% "Manage"
                            text: qsTrId("platforms_manage")
                            textFormat: Text.PlainText
                            color: Theme.palette.ink
                            font.pointSize: 12
                            font.weight: Font.DemiBold
                        }
                    }
                }
            }
        }
    }
}
