import QtQuick
import Tavix

// The pager of featured titles on top of the home feed. Its rules live in
// HeroSliderModel: the titles, the page, the auto-advance cycle, the focus
// catcher's keys and what opening a title does. On TV an invisible focus
// catcher over the slider takes the remote's arrows and a peek bar names the
// rows below; elsewhere the slides take focus themselves and dots mark the page.
Item {
    id: root

    property QtObject model: null
    // The shell's move-to-side-menu action (TV only).
    property var moveLeftAction: null
    property var sectionLabels: []
    // Where arrow down continues (the feed row that wraps the slider).
    property Item rowItem: null

    readonly property bool tvLayout: Responsive.isTVLayout(Window.width)
    readonly property real sidePadding: Responsive.horizontalPadding(Window.width)
    readonly property int count: model ? model.count : 0
    readonly property alias pager: pager
    readonly property alias focusCatcher: catcher

    width: parent ? parent.width : 0
    implicitHeight: count === 0 ? 0
                    : tvLayout ? Responsive.heroSliderHeight(Window.width, Window.height)
                               : (width - 2 * sidePadding) * 0.75 + 16

    function animateTo(index) {
        pagerAnimation.stop()
        pagerAnimation.from = pager.contentX
        pagerAnimation.to = pager.originX + index * pager.width
        pagerAnimation.start()
    }

    Connections {
        target: root.model
        function onPageRequested(index) { root.animateTo(index) }
        function onMoveLeftRequested() {
            if (typeof root.moveLeftAction === "function")
                root.moveLeftAction()
        }
        function onMoveDownRequested() {
            if (root.rowItem)
                TvFocus.moveToNeighbourRow(root.rowItem, Qt.Key_Down)
            else
                TvFocus.moveFocus(catcher, Qt.Key_Down)
        }
    }

    NumberAnimation {
        id: pagerAnimation
        target: pager
        property: "contentX"
        duration: 600
        easing.type: Easing.InOutCubic
    }

    ListView {
        id: pager
        objectName: "heroPager"
        x: root.tvLayout ? 0 : root.sidePadding
        width: root.tvLayout ? root.width : root.width - 2 * root.sidePadding
        height: root.tvLayout ? root.height : root.height - 16
        orientation: ListView.Horizontal
        snapMode: ListView.SnapOneItem
        boundsBehavior: Flickable.StopAtBounds
        keyNavigationEnabled: false
        clip: true
        model: root.model ? root.model.slides : []
        onMovementEnded: {
            if (root.model && width > 0)
                root.model.currentIndex = Math.round((contentX - originX) / width)
        }
        onCountChanged: {
            if (root.model && count > 0)
                positionViewAtIndex(Math.min(root.model.currentIndex, count - 1), ListView.Beginning)
        }
        delegate: HeroSlide {
            required property int index
            required property var modelData
            width: pager.width
            height: pager.height
            slide: modelData
            slideIndex: index
            model: root.model
            tvLayout: root.tvLayout
        }
    }

    // Gives the catcher the keys when it shows; whether it took them.
    function takeKeys() {
        if (!catcher.visible)
            return false
        catcher.forceActiveFocus()
        return true
    }

    // TV: the focus catcher over the whole slider.
    Item {
        id: catcher
        objectName: "heroFocusCatcher"
        anchors.fill: parent
        visible: root.tvLayout && root.count > 0
        enabled: visible
        activeFocusOnTab: visible
        Keys.onPressed: event => {
            event.accepted = root.model
                    ? root.model.handleCatcherKey(event.key, event.isAutoRepeat,
                                                  typeof root.moveLeftAction === "function")
                    : false
        }
        Keys.onReleased: event => { event.accepted = false }
        // The slider starts with the keys only when nobody below the window
        // holds them: focus inside a row, the menu or a page pushed over the
        // home stays where it is.
        onVisibleChanged: {
            if (visible && !catcher.asked) {
                catcher.asked = true
                TvFocus.takeFreeFocus(catcher)
            }
        }
        property bool asked: false
        Component.onCompleted: {
            if (visible) {
                asked = true
                TvFocus.takeFreeFocus(catcher)
            }
        }
    }

    // TV: the rows that follow.
    Row {
        id: peekBar
        objectName: "heroPeekBar"
        visible: root.tvLayout && root.count > 0 && root.sectionLabels.length > 0
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.leftMargin: root.sidePadding
        anchors.rightMargin: root.sidePadding
        anchors.bottomMargin: 18
        layoutDirection: Qt.LeftToRight
        Text {
            objectName: "heroPeekLabels"
            width: peekBar.width - explore.width - 16
            wrapMode: Text.Wrap
            textFormat: Text.StyledText
            font.pixelSize: 14
            font.weight: Font.DemiBold
            color: Theme.extras.textSecondary
            text: root.sectionLabels.slice(0, 4).map((label, i) =>
                      i === 0 ? "<font color=\"" + Theme.extras.textPrimary + "\">" + label + "</font>" : label)
                  .join("&nbsp;&nbsp;&nbsp;<font color=\"" + Theme.extras.textMuted + "\">·</font>&nbsp;&nbsp;&nbsp;")
        }
        Item { width: 16; height: 1 }
        Row {
            id: explore
            spacing: 6
            TavixIcon { name: "keyboard_arrow_down"; size: 16; color: Theme.extras.textSecondary }
            Text {
                text: root.model ? root.model.exploreText : ""
                font.pixelSize: 11
                font.bold: true
                color: Theme.extras.textSecondary
            }
        }
    }

    // Elsewhere: page dots when there are two titles or more.
    Row {
        objectName: "heroDots"
        visible: !root.tvLayout && root.count >= 2
        anchors.right: pager.right
        anchors.bottom: pager.bottom
        anchors.rightMargin: 16
        anchors.bottomMargin: 16
        Repeater {
            model: root.count
            Item {
                required property int index
                readonly property bool current: root.model && root.model.currentIndex === index
                width: dot.width + 4
                height: 12
                Rectangle {
                    id: dot
                    anchors.centerIn: parent
                    width: parent.current ? 20 : 12
                    height: 3
                    radius: 2
                    color: parent.current ? Theme.scheme.primary : Theme.extras.textMuted
                    Behavior on width { NumberAnimation { duration: 300; easing.type: Easing.OutCubic } }
                    Behavior on color { ColorAnimation { duration: 300; easing.type: Easing.OutCubic } }
                }
                MouseArea { anchors.fill: parent; onClicked: root.model.goToPage(index) }
            }
        }
    }
}
