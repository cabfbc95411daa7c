import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Templates as T
import Qt5Compat.GraphicalEffects
import Tavix

// The quick-actions sheet of one title: a centred card (at most 920 wide and
// 90 % of the window) over a blurred, veiled window. The header shows the
// poster, title, pills and description, then the continue-watching block,
// the action tiles (4, 2 or 1 columns by width) and the lists panel. Its
// rules live in the request's model; closing it any way ends the request.
T.Popup {
    id: sheet

    property QtObject request: null
    property Item blurSource: null
    readonly property QtObject model: request ? request.model : null
    readonly property var tiles: model ? model.actions : []
    readonly property int columns: cardContent.width >= 760 ? 4 : cardContent.width >= 520 ? 2 : 1
    // Once the sheet stands still its blurred picture covers the window, so
    // the page behind stops being drawn each frame; it shows again before
    // the sheet fades out.
    property bool settled: false

    objectName: "contentQuickActionsSheet"
    parent: T.Overlay.overlay
    x: 0
    y: 0
    width: parent ? parent.width : 0
    height: parent ? parent.height : 0
    modal: true
    focus: true
    padding: 0
    // The veil closes the sheet itself; a press beside the card lands there.
    closePolicy: T.Popup.CloseOnEscape

    onClosed: {
        if (model)
            model.close()
        if (request && !request.finished)
            request.dismiss()
    }
    // A request ended from the model (or by a newer one) closes the sheet.
    Connections {
        target: sheet.request
        function onFinishedChanged() { if (sheet.request.finished) sheet.close() }
    }
    onAboutToHide: settled = false
    onOpened: {
        settled = true
        const first = tileRepeater.itemAt(0)
        if (first)
            first.forceActiveFocus()
    }

    T.Overlay.modal: Item {}

    enter: Transition {
        NumberAnimation { property: "opacity"; from: 0; to: 1; duration: 220; easing.type: Easing.OutCubic }
        NumberAnimation { target: card; property: "offset"; from: 0.04; to: 0; duration: 220; easing.type: Easing.OutCubic }
    }
    exit: Transition {
        NumberAnimation { property: "opacity"; from: 1; to: 0; duration: 220; easing.type: Easing.InCubic }
        NumberAnimation { target: card; property: "offset"; from: 0; to: 0.04; duration: 220; easing.type: Easing.InCubic }
    }

    background: Item {
        // Once the sheet stands still, everything behind its content (the
        // blurred window, the veil and the card's own frosted backdrop) is
        // one still picture: drawn from one layer rather than as four layers
        // blended over each other at every frame (the window is drawn whole
        // each frame, so each full-window layer costs at every focus move).
        layer.enabled: sheet.settled

        // The window behind, blurred (sigma 7) under a 12 % black veil.
        ShaderEffectSource {
            id: behind
            anchors.fill: parent
            sourceItem: sheet.blurSource
            visible: false
            live: false
            hideSource: sheet.settled
        }
        GaussianBlur {
            objectName: "quickActionsBlur"
            anchors.fill: parent
            visible: sheet.blurSource !== null
            source: behind
            // What lies behind is a still picture: blurred once, not per frame.
            cached: true
            deviation: 7
            radius: 14
            samples: 29
        }
        Rectangle {
            objectName: "quickActionsVeil"
            anchors.fill: parent
            color: Theme.withAlpha("black", 0.12)
        }
        MouseArea {
            objectName: "quickActionsBarrier"
            anchors.fill: parent
            onClicked: sheet.close()
        }

        // The card's backdrop, where the card stands: what lies behind it,
        // blurred further, under the card's tinted glass.
        Item {
            objectName: "quickActionsCardBackdrop"
            x: card.x
            y: card.y
            width: card.width
            height: card.height

            ShaderEffectSource {
                id: cardBehind
                anchors.fill: parent
                sourceItem: sheet.blurSource
                sourceRect: Qt.rect(card.x, card.y, card.width, card.height)
                visible: false
                live: false
            }
            GaussianBlur {
                id: cardBlur
                anchors.fill: parent
                visible: false
                source: cardBehind
                cached: true
                deviation: 10
                radius: 20
                samples: 41
            }
            OpacityMask {
                anchors.fill: parent
                visible: sheet.blurSource !== null
                cached: true
                source: cardBlur
                maskSource: Rectangle { width: card.width; height: card.height; radius: 24 }
            }
            Rectangle {
                anchors.fill: parent
                radius: 24
                color: Theme.withAlpha(Theme.extras.surfaceRaised, 0.86)
                border.width: 1
                border.color: Theme.withAlpha("white", 0.08)
            }
        }
    }

    contentItem: Item {
        Item {
            id: card
            objectName: "quickActionsCard"
            property real offset: 0
            width: Math.min(920, sheet.width - 24)
            height: Math.min(sheet.height * 0.9, sheet.height - 24, scroller.contentHeight + 40)
            x: (sheet.width - width) / 2
            y: (sheet.height - height) / 2 + offset * height

            // Presses on the card never reach the veil.
            MouseArea { anchors.fill: parent }

            Flickable {
                id: scroller
                anchors.fill: parent
                anchors.margins: 20
                contentHeight: cardContent.implicitHeight
                clip: true
                boundsBehavior: Flickable.StopAtBounds

                Column {
                    id: cardContent
                    width: scroller.width
                    spacing: 16

                    QuickActionsHeader {
                        width: parent.width
                        model: sheet.model
                        onCloseRequested: sheet.close()
                    }

                    QuickActionsContinueBlock {
                        objectName: "quickActionsContinue"
                        width: parent.width
                        visible: sheet.model !== null && sheet.model.showContinue
                        model: sheet.model
                    }

                    // The action tiles: one focus group, moved through by position.
                    FocusScope {
                        id: tileGroup
                        objectName: "quickActionsTiles"
                        width: parent.width
                        height: grid.height
                        focus: true

                        Grid {
                            id: grid
                            width: parent.width
                            columns: sheet.columns
                            spacing: 12
                            readonly property real cellWidth: (width - (columns - 1) * spacing) / columns
                            readonly property real cellHeight: {
                                let tallest = 0
                                for (let i = 0; i < tileRepeater.count; ++i) {
                                    const item = tileRepeater.itemAt(i)
                                    if (item)
                                        tallest = Math.max(tallest, item.implicitHeight)
                                }
                                return tallest
                            }

                            Repeater {
                                id: tileRepeater
                                // By count, so a change of the flags keeps the
                                // tiles (and the focus) where they are.
                                model: sheet.tiles.length
                                delegate: QuickActionTile {
                                    required property int index
                                    readonly property var tile: sheet.tiles[index] || ({})
                                    objectName: "quickAction_" + (tile.key || "")
                                    width: grid.cellWidth
                                    height: grid.cellHeight
                                    text: tile.label || ""
                                    sublabel: tile.sublabel || ""
                                    iconName: tile.icon || ""
                                    selected: tile.selected === true
                                    busy: tile.busy === true
                                    enabled: tile.disabled !== true
                                    onClicked: sheet.model.trigger(tile.key)
                                    Keys.onLeftPressed: sheet.focusTile(index - 1)
                                    Keys.onRightPressed: sheet.focusTile(index + 1)
                                    Keys.onUpPressed: sheet.focusTile(index - sheet.columns)
                                    Keys.onDownPressed: {
                                        if (index + sheet.columns < tileRepeater.count)
                                            sheet.focusTile(Math.min(index + sheet.columns, tileRepeater.count - 1))
                                        else if (Math.floor(index / sheet.columns)
                                                 < Math.floor((tileRepeater.count - 1) / sheet.columns))
                                            sheet.focusTile(tileRepeater.count - 1)
                                        else
                                            listsPanel.takeFocus()
                                    }
                                }
                            }
                        }
                    }

                    QuickActionsListsPanel {
                        id: listsPanel
                        width: parent.width
                        model: sheet.model
                        onLeaveUp: sheet.focusTile(tileRepeater.count - 1)
                    }
                }
            }
        }
    }

    function focusTile(index) {
        if (index < 0 || index >= tileRepeater.count)
            return
        const item = tileRepeater.itemAt(index)
        if (item)
            item.forceActiveFocus()
    }
}
