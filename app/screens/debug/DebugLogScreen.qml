import QtQuick
import QtQuick.Controls.Basic
import Tavix

// "/debug": the app log as it grows, a minimum-level filter, emptying, and
// the upload to support. Everything it shows and does is in its
// DebugLogViewModel.
Item {
    id: page

    // DebugLogViewModel: entries, levelFilter, levelFilters, shownCount,
    // totalCount, sending, status, statusIsError, send(), clear().
    property QtObject viewModel: null

    readonly property bool sending: viewModel !== null && viewModel.sending
    readonly property string status: viewModel ? viewModel.status : ""
    readonly property int shownCount: viewModel ? viewModel.shownCount : 0

    readonly property var levelColors: ({ "DBG": "#888888", "INF": "#4FC3F7", "WRN": "#FFB74D", "ERR": "#EF5350" })

    function escaped(text) {
        return String(text).replace(/&/g, "&amp;").replace(/</g, "&lt;").replace(/>/g, "&gt;")
                           .replace(/"/g, "&quot;").replace(/\n/g, "<br>")
    }

    // One entry as styled text: time, level (bold), tag and message, each in
    // its colour.
    function entryText(time, level, tag, message) {
        return "<font color=\"#666666\">" + escaped(time) + " </font>"
             + "<b><font color=\"" + (levelColors[level] || "#888888") + "\">" + escaped(level) + " </font></b>"
             + "<font color=\"#AAAAAA\">[" + escaped(tag) + "] </font>"
             + "<font color=\"#DDDDDD\">" + escaped(message) + "</font>"
    }

    Rectangle {
        anchors.fill: parent
        color: Theme.scheme.surface
    }

    Column {
        id: header
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top

        // Title bar.
        Item {
            width: parent.width
            height: 56

            Text {
                objectName: "debugLogTitle"
                textFormat: Text.PlainText
                anchors.left: parent.left
                anchors.leftMargin: 16
                anchors.verticalCenter: parent.verticalCenter
                text: qsTrId("debug_logs_title")
                color: Theme.scheme.onSurface
                font: Theme.font("titleLarge")
            }

            TavixButton {
                id: filterButton
                objectName: "debugLevelMenuButton"
                anchors.right: parent.right
                anchors.rightMargin: 8
                anchors.verticalCenter: parent.verticalCenter
                variant: "text"
                text: page.viewModel ? page.viewModel.levelFilter : "All"
                ToolTip.visible: hovered || activeFocus
                ToolTip.delay: 500
                ToolTip.text: qsTrId("debug_logs_filter_tooltip")
                onClicked: levelMenu.open()

                Menu {
                    id: levelMenu
                    objectName: "debugLevelMenu"
                    y: filterButton.height

                    Instantiator {
                        model: page.viewModel ? page.viewModel.levelFilters : []
                        delegate: MenuItem {
                            required property string modelData
                            objectName: "debugLevel_" + modelData
                            text: modelData
                            onTriggered: if (page.viewModel) page.viewModel.levelFilter = modelData
                        }
                        onObjectAdded: (index, object) => levelMenu.insertItem(index, object)
                        onObjectRemoved: (index, object) => levelMenu.removeItem(object)
                    }
                }
            }
        }

        // Tool row.
        Item {
            width: parent.width
            height: 52

            Row {
                anchors.left: parent.left
                anchors.leftMargin: 16
                anchors.verticalCenter: parent.verticalCenter
                spacing: 12

                TavixButton {
                    id: sendButton
                    objectName: "debugSendButton"
                    visible: !page.sending
                    variant: "filled"
                    text: qsTrId("debug_logs_send")
                    focus: true
                    onClicked: if (page.viewModel) page.viewModel.send()
                    KeyNavigation.right: clearButton
                    KeyNavigation.tab: clearButton
                }

                Row {
                    objectName: "debugSendingIndicator"
                    visible: page.sending
                    spacing: 8
                    anchors.verticalCenter: parent.verticalCenter
                    BusyIndicator {
                        width: 16
                        height: 16
                        running: page.sending
                        anchors.verticalCenter: parent.verticalCenter
                        contentItem: Item {
                            implicitWidth: 16
                            implicitHeight: 16
                            Rectangle {
                                id: ring
                                anchors.fill: parent
                                radius: 8
                                color: "transparent"
                                border.width: 2
                                border.color: Theme.scheme.primary
                                Rectangle {
                                    width: 6
                                    height: 6
                                    color: Theme.scheme.surface
                                    anchors.top: parent.top
                                    anchors.right: parent.right
                                }
                                RotationAnimation on rotation {
                                    from: 0
                                    to: 360
                                    duration: 900
                                    loops: Animation.Infinite
                                    running: page.sending
                                }
                            }
                        }
                    }
                    Text {
                        textFormat: Text.PlainText
                        // Shown only in English.
                        text: "Sending..."
                        color: Theme.scheme.onSurface
                        font: Theme.font("bodyMedium")
                        anchors.verticalCenter: parent.verticalCenter
                    }
                }

                TavixButton {
                    id: clearButton
                    objectName: "debugClearButton"
                    variant: "text"
                    text: qsTrId("debug_logs_clear")
                    onClicked: if (page.viewModel) page.viewModel.clear()
                    KeyNavigation.left: sendButton
                    KeyNavigation.tab: sendButton
                }
            }

            Text {
                objectName: "debugLogCount"
                textFormat: Text.PlainText
                anchors.right: parent.right
                anchors.rightMargin: 16
                anchors.verticalCenter: parent.verticalCenter
                text: page.shownCount + " / " + (page.viewModel ? page.viewModel.totalCount : 0)
                color: Theme.withAlpha(Theme.scheme.onSurface, 0.5)
                font: Theme.font("bodySmall")
            }
        }

        Item {
            width: parent.width
            height: statusLine.visible ? statusLine.implicitHeight + 8 : 0
            Text {
                id: statusLine
                objectName: "debugStatus"
                textFormat: Text.PlainText
                visible: page.status !== ""
                x: 16
                width: parent.width - 32
                wrapMode: Text.WordWrap
                text: page.status
                color: page.viewModel && page.viewModel.statusIsError ? Theme.scheme.error : Theme.scheme.primary
                font: Theme.font("bodyMedium")
            }
        }

        Rectangle {
            width: parent.width
            height: 1
            color: Theme.extras.divider
        }
    }

    ListView {
        id: list
        objectName: "debugLogList"
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: header.bottom
        anchors.bottom: parent.bottom
        anchors.leftMargin: 12
        anchors.rightMargin: 12
        clip: true
        visible: page.shownCount > 0
        model: page.viewModel ? page.viewModel.entries : null
        // Anchored at the bottom: a short log sits at the bottom edge, and the
        // view opens (and stays, while it is there) on the newest entry.
        // Set after the layout settles: the content height follows the margin.
        function fitToBottom() { topMargin = Math.max(0, height - contentHeight) }
        onContentHeightChanged: Qt.callLater(fitToBottom)
        onHeightChanged: Qt.callLater(fitToBottom)
        boundsBehavior: Flickable.StopAtBounds
        property bool followsEnd: true
        onMovementEnded: followsEnd = atYEnd
        onCountChanged: if (followsEnd) Qt.callLater(positionViewAtEnd)
        Component.onCompleted: positionViewAtEnd()

        delegate: Text {
            required property string time
            required property string level
            required property string tag
            required property string message
            width: ListView.view.width
            textFormat: Text.StyledText
            text: page.entryText(time, level, tag, message)
            wrapMode: Text.WrapAnywhere
            maximumLineCount: 3
            elide: Text.ElideRight
            font.family: "monospace"
            font.pixelSize: 11
            lineHeightMode: Text.ProportionalHeight
            lineHeight: 1.3
        }

        ScrollBar.vertical: ScrollBar {}
    }

    // The send button takes the focus, so a remote's select key presses it.
    Component.onCompleted: sendButton.forceActiveFocus()

    Text {
        objectName: "debugLogEmpty"
        textFormat: Text.PlainText
        anchors.centerIn: list
        visible: page.shownCount === 0
        text: qsTrId("debug_logs_empty")
        color: Theme.withAlpha(Theme.scheme.onSurface, 0.5)
        font: Theme.font("bodyMedium")
    }
}
