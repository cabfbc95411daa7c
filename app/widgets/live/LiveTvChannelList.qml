import QtQuick
import Tavix

// The channel list the player lays over a live stream: a frosted panel at the
// left edge with a header and one 72-pixel row per channel, the playing one
// highlighted and kept in the middle. Choosing a row hands its index to
// `selectAction`; the player decides when the list closes.
FrostedContainer {
    id: root

    objectName: "liveTvChannelList"

    // Rows with the roles number, title, programTitle and imageUrl
    // (LiveChannelListModel, or any model of the same roles).
    property var channels: null
    property int currentIndex: 0
    // Called with the chosen row's index.
    property var selectAction: null

    readonly property int rowHeight: 72
    readonly property alias list: rows

    function select(index) {
        if (typeof selectAction === "function")
            selectAction(index)
    }

    // The row's middle at the list's middle, where the ends allow it.
    function scrollToIndex(index, animate) {
        if (rows.count === 0 || rows.height <= 0)
            return
        const highest = Math.max(0, rows.contentHeight - rows.height)
        const target = Math.max(0, Math.min(highest, index * rowHeight - rows.height / 2 + rowHeight / 2))
        scrollAnimation.stop()
        if (animate) {
            scrollAnimation.to = rows.originY + target
            scrollAnimation.start()
        } else {
            rows.contentY = rows.originY + target
        }
    }

    width: 380
    radius: 16
    fill: Theme.withAlpha(Theme.extras.surfaceRaised, 0.82)
    outline: Theme.withAlpha(Theme.palette.ink, 0.08)
    outlineWidth: 1

    onCurrentIndexChanged: {
        rows.currentIndex = currentIndex
        scrollToIndex(currentIndex, true)
    }
    Component.onCompleted: Qt.callLater(() => {
        root.scrollToIndex(root.currentIndex, false)
        if (rows.currentItem)
            rows.currentItem.forceActiveFocus()
    })

    Item {
        id: header
        objectName: "liveTvChannelListHeader"
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        height: 56

        TavixIcon {
            id: headerIcon
            x: 16
            anchors.verticalCenter: parent.verticalCenter
            name: "live_tv"
            size: 22
            color: Theme.scheme.primary
        }
        TavixText {
            anchors.left: headerIcon.right
            anchors.leftMargin: 12
            anchors.right: countText.left
            anchors.rightMargin: 12
            anchors.verticalCenter: parent.verticalCenter
            //% "Channel list"
            text: qsTrId("player_channel_list")
            textStyle: "titleMedium"
            elide: Text.ElideRight
        }
        TavixText {
            id: countText
            objectName: "liveTvChannelListCount"
            anchors.right: parent.right
            anchors.rightMargin: 16
            anchors.verticalCenter: parent.verticalCenter
            text: String(rows.count)
            textStyle: "bodyMedium"
            color: Theme.palette.muted
        }
    }

    ListView {
        id: rows
        objectName: "liveTvChannelRows"
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: header.bottom
        anchors.bottom: parent.bottom
        clip: true
        model: root.channels
        // The keyboard's cursor; starts on the playing row.
        Component.onCompleted: currentIndex = root.currentIndex
        highlightFollowsCurrentItem: false
        keyNavigationEnabled: true
        focus: true
        boundsBehavior: Flickable.StopAtBounds

        NumberAnimation {
            id: scrollAnimation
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
            required property string programTitle
            required property string imageUrl
            readonly property bool current: index === root.currentIndex

            objectName: "liveTvChannelRow" + index
            width: ListView.view.width
            height: root.rowHeight
            activeFocusOnTab: true

            Keys.onPressed: event => {
                if (event.isAutoRepeat)
                    return
                if (event.key === Qt.Key_Select || event.key === Qt.Key_Return || event.key === Qt.Key_Enter) {
                    root.select(row.index)
                    event.accepted = true
                }
            }

            Rectangle {
                anchors.fill: parent
                color: row.current ? Theme.withAlpha(Theme.scheme.primary, 0.18)
                                   : row.activeFocus ? Theme.withAlpha(Theme.palette.ink, 0.08) : "transparent"
            }
            Rectangle {
                visible: row.current
                width: 4
                height: parent.height
                color: Theme.scheme.primary
            }
            TavixText {
                id: numberText
                x: 16
                width: 36
                anchors.verticalCenter: parent.verticalCenter
                text: String(row.number)
                textStyle: "titleSmall"
                color: row.current ? Theme.scheme.primary : Theme.palette.muted
            }
            Rectangle {
                id: imageBox
                anchors.left: numberText.right
                anchors.leftMargin: 8
                anchors.verticalCenter: parent.verticalCenter
                width: 56
                height: 40
                radius: 8
                color: Theme.withAlpha(Theme.palette.ink, 0.06)
                Image {
                    id: logo
                    objectName: "liveTvChannelLogo"
                    anchors.fill: parent
                    anchors.margins: 4
                    source: row.imageUrl
                    fillMode: Image.PreserveAspectFit
                    asynchronous: true
                    sourceSize.width: 80
                    visible: status === Image.Ready
                }
                TavixIcon {
                    objectName: "liveTvChannelFallbackIcon"
                    anchors.centerIn: parent
                    name: "live_tv"
                    size: 22
                    visible: logo.status !== Image.Ready
                    color: Theme.palette.muted
                }
            }
            Column {
                anchors.left: imageBox.right
                anchors.leftMargin: 12
                anchors.right: parent.right
                anchors.rightMargin: 16
                anchors.verticalCenter: parent.verticalCenter
                spacing: 2
                TavixText {
                    width: parent.width
                    text: row.title
                    textStyle: "titleSmall"
                    color: row.current ? Theme.scheme.primary : Theme.palette.ink
                    elide: Text.ElideRight
                    maximumLineCount: 1
                }
                TavixText {
                    width: parent.width
                    visible: row.programTitle !== ""
                    text: row.programTitle
                    textStyle: "bodySmall"
                    color: Theme.palette.muted
                    elide: Text.ElideRight
                    maximumLineCount: 1
                }
            }
            MouseArea {
                anchors.fill: parent
                cursorShape: Qt.PointingHandCursor
                onClicked: root.select(row.index)
            }
        }
    }
}
