import QtQuick
import Tavix

// The guide's grid: the time ruler over one 64 px row per channel, each a
// 200 px channel column and the programme cells inside the two-hour window.
// Rows report focus and scrolling to the controller and take the keys when
// it asks.
Rectangle {
    id: root
    objectName: "guideChannelGrid"

    property QtObject controller: null
    readonly property alias list: rows
    readonly property int rowHeight: 64
    readonly property int channelColumn: 200
    readonly property real slotAreaWidth: Math.max(0, width - channelColumn)

    color: Theme.palette.background

    onSlotAreaWidthChanged: if (controller) controller.timelineWidth = slotAreaWidth - 1
    onControllerChanged: if (controller) controller.timelineWidth = slotAreaWidth - 1

    // Centres row `row` and gives it the keys once it is built.
    function focusRow(row) {
        if (row < 0 || row >= rows.count)
            return
        scrollTo(row, false)
        Qt.callLater(() => {
            const item = rows.itemAtIndex(row)
            if (item)
                item.forceActiveFocus()
        })
    }

    function scrollTo(row, animate) {
        if (!root.controller || rows.height <= 0)
            return
        const target = rows.originY + root.controller.gridScrollOffset(row, rows.height,
                                                                      Math.max(0, rows.contentHeight - rows.height))
        scroll.stop()
        if (animate) {
            scroll.to = target
            scroll.start()
        } else {
            rows.contentY = target
        }
    }

    function reportView() {
        if (!root.controller || rows.count === 0)
            return
        const offset = rows.contentY - rows.originY
        root.controller.rowsInView(Math.floor(offset / root.rowHeight),
                                   Math.floor((offset + rows.height) / root.rowHeight))
        root.controller.gridScrolled(offset, Math.max(0, rows.contentHeight - rows.height))
    }

    // The ruler.
    Item {
        id: ruler
        objectName: "guideTimeRuler"
        width: parent.width
        height: 36
        Rectangle {
            anchors.fill: parent
            color: Theme.extras.surfaceRaised
        }
        Repeater {
            model: root.controller ? root.controller.rulerSlots : []
            delegate: TavixText {
                required property int index
                required property var modelData
                objectName: "guideRulerSlot" + index
                x: root.channelColumn + index * (root.slotAreaWidth / Math.max(1, root.controller.rulerSlots.length)) + 8
                anchors.verticalCenter: parent.verticalCenter
                text: modelData.label
                textStyle: "labelMedium"
                color: modelData.now ? Theme.scheme.primary : Theme.extras.textSecondary
            }
        }
        Rectangle {
            objectName: "guideNowLine"
            visible: root.controller !== null && root.controller.nowLine >= 0
            x: root.channelColumn + (root.controller ? root.controller.nowLine : 0) * root.slotAreaWidth
            width: 2
            height: parent.height
            color: Theme.scheme.primary
        }
    }

    TavixText {
        objectName: "guideNoChannels"
        anchors.centerIn: rows
        visible: rows.count === 0
        text: qsTrId("catalogue_no_live_channels")
        textStyle: "titleMedium"
        color: Theme.extras.textSecondary
    }

    ListView {
        id: rows
        objectName: "guideRows"
        y: ruler.height
        width: parent.width
        height: parent.height - y
        clip: true
        model: root.controller ? root.controller.rows : null
        boundsBehavior: Flickable.StopAtBounds
        keyNavigationEnabled: false
        cacheBuffer: root.rowHeight * 4

        onContentYChanged: root.reportView()
        onHeightChanged: root.reportView()
        onCountChanged: root.reportView()

        NumberAnimation {
            id: scroll
            target: rows
            property: "contentY"
            duration: 200
            easing.type: Easing.OutCubic
        }

        delegate: Item {
            id: row
            required property int index
            required property int number
            required property string title
            required property string logoUrl
            required property bool archive
            required property var cells

            objectName: "guideRow" + index
            width: ListView.view.width
            height: root.rowHeight

            onActiveFocusChanged: {
                if (!activeFocus) {
                    root.controller.cancelHold()
                    return
                }
                root.controller.rowFocused(index)
                root.scrollTo(index, true)
            }
            Keys.onPressed: event => { event.accepted = root.controller.gridKey(event.key, true, event.isAutoRepeat) }
            Keys.onReleased: event => { event.accepted = root.controller.gridKey(event.key, false, event.isAutoRepeat) }

            Rectangle {
                anchors.fill: parent
                color: row.activeFocus ? Theme.withAlpha(Theme.scheme.primary, 0.12) : "transparent"
                border.width: row.activeFocus ? 2 : 0
                border.color: Theme.scheme.primary
            }
            Rectangle {
                visible: !row.activeFocus
                y: parent.height - 1
                width: parent.width
                height: 1
                color: Theme.extras.divider
            }

            Item {
                id: channelColumn
                width: root.channelColumn
                height: parent.height
                TavixText {
                    id: numberText
                    x: 8
                    width: 32
                    anchors.verticalCenter: parent.verticalCenter
                    text: String(row.number)
                    textStyle: "labelMedium"
                    color: Theme.extras.textSecondary
                }
                Item {
                    id: logoBox
                    anchors.left: numberText.right
                    anchors.verticalCenter: parent.verticalCenter
                    width: 44
                    height: 36
                    Image {
                        id: logo
                        anchors.fill: parent
                        source: row.logoUrl
                        sourceSize.width: 72
                        fillMode: Image.PreserveAspectFit
                        asynchronous: true
                        visible: status === Image.Ready
                    }
                    TavixIcon {
                        anchors.centerIn: parent
                        visible: logo.status !== Image.Ready
                        name: "live_tv"
                        size: 20
                        color: Theme.palette.muted
                    }
                }
                TavixText {
                    objectName: "guideRowTitle"
                    anchors.left: logoBox.right
                    anchors.leftMargin: 8
                    anchors.right: marks.left
                    anchors.rightMargin: 4
                    anchors.verticalCenter: parent.verticalCenter
                    text: row.title
                    textStyle: row.activeFocus ? "titleSmall" : "bodySmall"
                    wrapMode: Text.Wrap
                    maximumLineCount: 2
                    elide: Text.ElideRight
                }
                Row {
                    id: marks
                    anchors.right: parent.right
                    anchors.rightMargin: 6
                    anchors.verticalCenter: parent.verticalCenter
                    spacing: 2
                    TavixIcon {
                        visible: row.archive
                        name: "replay"
                        size: 14
                        color: Theme.extras.textSecondary
                    }
                    TavixIcon {
                        visible: row.activeFocus
                        name: "play_arrow"
                        size: 16
                        color: Theme.scheme.primary
                    }
                }
            }
            Rectangle {
                x: root.channelColumn
                width: 1
                height: parent.height
                color: Theme.extras.divider
            }

            Item {
                id: timeline
                x: root.channelColumn + 1
                width: parent.width - x
                height: parent.height

                TavixText {
                    anchors.centerIn: parent
                    visible: row.cells.length === 0
                    //% "No programs available"
                    text: qsTrId("guide_no_programs")
                    textStyle: "bodySmall"
                    color: Theme.extras.textSecondary
                }
                Repeater {
                    model: row.cells
                    delegate: Rectangle {
                        required property var modelData
                        objectName: "guideCell"
                        x: modelData.x
                        y: 4
                        width: modelData.width
                        height: timeline.height - 8
                        radius: 4
                        clip: true
                        color: modelData.focused ? Theme.withAlpha(Theme.scheme.primary, 0.45)
                                                 : modelData.current ? Theme.withAlpha(Theme.scheme.primary, 0.14)
                                                                     : Theme.withAlpha(Theme.palette.ink, 0.06)
                        border.width: modelData.focused ? 2 : 0
                        border.color: "white"
                        Rectangle {
                            visible: modelData.current
                            width: parent.width * modelData.progress
                            height: parent.height
                            color: Theme.withAlpha(Theme.scheme.primary, 0.22)
                        }
                        Rectangle {
                            visible: modelData.focused || modelData.current
                            width: 3
                            height: parent.height
                            color: modelData.focused ? "white" : Theme.scheme.primary
                        }
                        TavixText {
                            x: 8
                            width: parent.width - 12
                            anchors.verticalCenter: parent.verticalCenter
                            text: modelData.title
                            textStyle: modelData.focused || modelData.current ? "titleSmall" : "bodySmall"
                            elide: Text.ElideRight
                            maximumLineCount: 1
                        }
                    }
                }
            }

            MouseArea {
                anchors.fill: parent
                acceptedButtons: Qt.LeftButton | Qt.RightButton
                cursorShape: Qt.PointingHandCursor
                onClicked: mouse => {
                    if (mouse.button === Qt.RightButton)
                        root.controller.rowSecondaryTapped(row.index)
                    else
                        root.controller.rowTapped(row.index)
                }
                onPressAndHold: root.controller.rowSecondaryTapped(row.index)
            }
        }
    }
}
