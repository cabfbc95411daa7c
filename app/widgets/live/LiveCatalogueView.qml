import QtQuick
import Tavix

// The Live mode of the live tab outside TV layouts: the chip row (Favorites,
// then the live categories), the title row, and the selected category's
// channels or the favourites feed. State, paging, the refresh and the
// favourites' order live in the LiveCatalogueViewModel; this view lays them
// out and moves the keys.
FocusScope {
    id: root
    objectName: "liveCatalogueView"

    property QtObject appRoot: null
    property QtObject viewModel: null
    // The live tab is the shell's selected tab.
    property bool active: false
    // Moves the keys to the main shell's side menu; null when there is none.
    property var moveLeftAction: null

    readonly property string status: viewModel ? viewModel.status : "loading"
    readonly property real sidePadding: Responsive.horizontalPadding(Window.width)
    readonly property alias chipList: chips
    readonly property Item feed: feedLoader.item

    // Up from the chip row: the owner's controls above (the mode switch).
    signal upFromChips()

    Component.onCompleted: {
        if (!viewModel && appRoot)
            viewModel = appRoot.createViewModel("LiveCatalogueView", { active: root.active }, root)
        // The refresh of a view created active waits for its first frame.
        if (viewModel)
            Qt.callLater(() => {
                if (!root.viewModel)
                    return
                root.viewModel.firstFrameShown()
                // A selection kept from an earlier visit starts in the middle of the row.
                if (root.viewModel.selectedIndex > 0)
                    chips.positionViewAtIndex(root.viewModel.selectedIndex, ListView.Center)
            })
    }
    onActiveChanged: if (viewModel) viewModel.active = active

    // The shell hands the keys over: the selected chip takes them.
    function takeKeys() {
        if (status !== "ready")
            return false
        focusChip(Math.max(0, viewModel.selectedIndex))
        return true
    }

    function focusChip(index) {
        if (index < 0 || index >= chips.count)
            return false
        chips.positionViewAtIndex(index, ListView.Contain)
        const chip = chips.itemAtIndex(index)
        if (!chip)
            return false
        chip.forceActiveFocus()
        return true
    }

    // Down from the chips: the reorder control of the favourites, else the list.
    function focusBelowChips() {
        if (viewModel.favoritesSelected && titleAction.item && titleAction.item.visible) {
            titleAction.item.forceActiveFocus()
            return true
        }
        return focusFeed()
    }

    function focusFeed() {
        return feedLoader.item && typeof feedLoader.item.takeKeys === "function" && feedLoader.item.takeKeys()
    }

    function centreChip(index) {
        const chip = chips.itemAtIndex(index)
        if (!chip)
            return
        const minX = chips.originX - chips.leftMargin
        const maxX = Math.max(minX, chips.originX + chips.contentWidth + chips.rightMargin - chips.width)
        centring.to = Math.max(minX, Math.min(maxX, chip.x + chip.width / 2 - chips.width / 2))
        centring.restart()
    }

    function reportChipsShown() {
        if (!viewModel || chips.count === 0)
            return
        let last = chips.indexAt(chips.contentX + chips.width - chips.rightMargin - 1, chips.height / 2)
        if (last < 0)
            last = chips.contentX + chips.width >= chips.originX + chips.contentWidth ? chips.count - 1 : 0
        viewModel.chipsShownUpTo(last)
    }

    Connections {
        target: root.viewModel
        function onCentreChipRequested(index) { Qt.callLater(root.centreChip, index) }
        function onChipsChanged() { Qt.callLater(root.reportChipsShown) }
    }

    Loader {
        objectName: "liveCatalogueState"
        anchors.fill: parent
        active: root.status !== "ready"
        sourceComponent: root.status === "loading" ? loadingState
                         : root.status === "error" ? errorState
                         : root.status === "waiting" ? waitingState : emptyState
    }

    Component {
        id: loadingState
        SkeletonCatalogueList { objectName: "liveCatalogueLoading" }
    }
    Component {
        id: errorState
        ErrorState {
            objectName: "liveCatalogueError"
            type: ErrorStates.Generic
            iconName: "error_outline"
            //% "Failed to load content"
            message: qsTrId("catalogue_load_failed")
            retryAction: () => root.viewModel.retry()
        }
    }
    Component {
        id: waitingState
        LiveSyncWaitingState {
            contentSyncing: root.viewModel.contentSyncing
            liveSyncing: root.viewModel.liveSyncing
            texts: root.viewModel.waitingTexts
        }
    }
    Component {
        id: emptyState
        EmptyState {
            objectName: "liveCatalogueEmpty"
            iconName: "live_tv"
            //% "No live channels"
            title: qsTrId("catalogue_no_live_channels")
            //% "Add a source with live TV content to get started"
            subtitle: qsTrId("catalogue_no_live_channels_hint")
        }
    }

    Item {
        id: content
        anchors.fill: parent
        visible: root.status === "ready"

        HorizontalScrollView {
            id: chipRow
            width: parent.width
            height: 54
            row: chips
            ListView {
                id: chips
                objectName: "liveCategoryChips"
                y: 8
                width: chipRow.width
                height: 46
                orientation: ListView.Horizontal
                spacing: 8
                keyNavigationEnabled: false
                leftMargin: root.sidePadding
                rightMargin: root.sidePadding
                model: root.viewModel ? root.viewModel.chips : []
                onContentXChanged: root.reportChipsShown()
                onWidthChanged: root.reportChipsShown()

                NumberAnimation {
                    id: centring
                    target: chips
                    property: "contentX"
                    duration: 250
                    easing.type: Easing.OutCubic
                }

                delegate: TvFocusable {
                    id: chip
                    required property int index
                    required property var modelData
                    readonly property bool selected: root.viewModel !== null && root.viewModel.selectedIndex === index
                    objectName: "liveCategoryChip" + index
                    y: (chips.height - height) / 2
                    width: chipLabel.implicitWidth + 28 + (modelData.favorites ? 22 : 0)
                    height: 34
                    customLook: true
                    borderRadius: height / 2
                    tapAction: () => root.viewModel.selectCategory(chip.modelData.id)
                    // Keys it leaves ("") fall to TvFocusable: Enter chooses the chip.
                    keyHandler: (event, pressed) => {
                        if (!pressed)
                            return ""
                        switch (event.key) {
                        case Qt.Key_Left:
                            if (chip.index > 0) {
                                root.focusChip(chip.index - 1)
                                return "handled"
                            }
                            if (typeof root.moveLeftAction !== "function")
                                return ""
                            root.moveLeftAction()
                            return "handled"
                        case Qt.Key_Right:
                            root.focusChip(chip.index + 1)
                            return "handled"
                        case Qt.Key_Down:
                            root.focusBelowChips()
                            return "handled"
                        case Qt.Key_Up:
                            root.upFromChips()
                            return "handled"
                        }
                        return ""
                    }
                    onActiveFocusChanged: if (activeFocus) root.reportChipsShown()

                    Rectangle {
                        anchors.fill: parent
                        radius: height / 2
                        color: chip.selected ? Theme.withAlpha(Theme.scheme.primary, 0.16) : "transparent"
                        border.width: chip.activeFocus ? 2 : 1
                        border.color: chip.selected || chip.activeFocus ? Theme.scheme.primary : Theme.extras.divider
                    }
                    Row {
                        anchors.centerIn: parent
                        spacing: 6
                        TavixIcon {
                            visible: chip.modelData.favorites
                            anchors.verticalCenter: parent.verticalCenter
                            name: chip.selected ? "star" : "star_border"
                            size: 16
                            color: chip.selected ? Theme.scheme.primary : Theme.withAlpha(Theme.scheme.onSurface, 0.7)
                        }
                        Text {
                            id: chipLabel
                            objectName: "liveCategoryChipLabel"
                            anchors.verticalCenter: parent.verticalCenter
                            textFormat: Text.PlainText
                            //% "Favorites"
                            text: chip.modelData.favorites ? qsTrId("guide_favorites") : chip.modelData.label
                            font.family: Theme.font("labelLarge").family
                            font.pixelSize: Theme.font("labelLarge").pixelSize
                            font.weight: chip.selected ? Font.Bold : Font.Medium
                            color: chip.selected ? Theme.scheme.primary : Theme.withAlpha(Theme.scheme.onSurface, 0.7)
                        }
                    }
                }
            }
        }

        Item {
            id: titleRow
            anchors.top: chipRow.bottom
            anchors.left: parent.left
            anchors.right: parent.right
            height: Math.max(titleText.implicitHeight, 40) + 16

            TavixText {
                id: titleText
                objectName: "liveFeedTitle"
                anchors.left: parent.left
                anchors.leftMargin: root.sidePadding
                anchors.right: titleAction.left
                anchors.rightMargin: 8
                y: 12
                text: root.viewModel ? root.viewModel.title : ""
                textStyle: "headlineLarge"
                font.pixelSize: 26
                font.weight: Font.ExtraBold
                font.letterSpacing: -0.4
                elide: Text.ElideRight
            }

            Loader {
                id: titleAction
                anchors.right: parent.right
                anchors.rightMargin: root.sidePadding
                anchors.verticalCenter: titleText.verticalCenter
                active: root.viewModel !== null && root.viewModel.favoritesSelected
                sourceComponent: root.viewModel && root.viewModel.reorderMode ? okButton : reorderButton
            }
        }

        Component {
            id: reorderButton
            TvFocusable {
                id: reorder
                objectName: "liveReorderButton"
                width: 40
                height: 40
                customLook: true
                borderRadius: 20
                tapAction: () => { root.viewModel.reorderMode = true }
                keyHandler: (event, pressed) => root.titleActionKey(event, pressed)
                Accessible.role: Accessible.Button
                //% "Reorder"
                Accessible.name: qsTrId("live_favorites_reorder")
                Rectangle {
                    anchors.fill: parent
                    radius: 20
                    color: reorder.activeFocus || reorderHover.hovered ? Theme.withAlpha(Theme.scheme.primary, 0.16)
                                                                       : "transparent"
                    border.width: reorder.activeFocus ? 2 : 0
                    border.color: Theme.scheme.primary
                }
                TavixIcon { anchors.centerIn: parent; name: "reorder"; size: 20; color: Theme.scheme.onSurface }
                HoverHandler { id: reorderHover }
                TavixToolTip {
                    visible: reorderHover.hovered || reorder.activeFocus
                    delay: 500
                    text: qsTrId("live_favorites_reorder")
                }
            }
        }
        Component {
            id: okButton
            TavixButton {
                objectName: "liveReorderDone"
                variant: "text"
                //% "OK"
                text: qsTrId("player_ok")
                onClicked: root.viewModel.reorderMode = false
                Keys.onPressed: event => {
                    if (event.key === Qt.Key_Return || event.key === Qt.Key_Enter || event.key === Qt.Key_Select) {
                        root.viewModel.reorderMode = false
                        event.accepted = true
                        return
                    }
                    event.accepted = root.titleActionKey(event, true) === "handled"
                }
            }
        }

        Item {
            id: feedArea
            objectName: "liveFeedArea"
            anchors.top: titleRow.bottom
            anchors.topMargin: 4
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.bottom: parent.bottom

            property real swipeVelocity: 0

            FocusScope {
                anchors.fill: parent
                Loader {
                    id: feedLoader
                    anchors.fill: parent
                    focus: true
                    sourceComponent: root.viewModel && root.viewModel.favoritesSelected ? favoritesFeed
                                                                                        : categoryFeed
                }
            }

            // A quick sideways swipe over the feed moves to the adjacent chip.
            DragHandler {
                objectName: "liveFeedSwipe"
                target: null
                yAxis.enabled: false
                onCentroidChanged: if (active) feedArea.swipeVelocity = centroid.velocity.x
                onActiveChanged: {
                    if (active)
                        feedArea.swipeVelocity = 0
                    else if (root.viewModel)
                        root.viewModel.swipe(feedArea.swipeVelocity)
                }
            }
        }
    }

    function titleActionKey(event, pressed) {
        if (!pressed)
            return ""
        if (event.key === Qt.Key_Up) {
            focusChip(viewModel.selectedIndex)
            return "handled"
        }
        if (event.key === Qt.Key_Down) {
            focusFeed()
            return "handled"
        }
        if (event.key === Qt.Key_Left && typeof moveLeftAction === "function") {
            moveLeftAction()
            return "handled"
        }
        return ""
    }

    function leaveFeedUp() {
        if (!focusBelowChipsAbove())
            focusChip(Math.max(0, viewModel.selectedIndex))
    }
    // Up from the favourites list: their title control first.
    function focusBelowChipsAbove() {
        if (viewModel.favoritesSelected && titleAction.item) {
            titleAction.item.forceActiveFocus()
            return true
        }
        return false
    }

    Component {
        id: categoryFeed
        Item {
            id: categoryItem
            objectName: "liveCategoryFeed"
            readonly property string feedStatus: root.viewModel ? root.viewModel.feedStatus : "list"
            property string shownId: ""

            function takeKeys() { return feedStatus === "list" && list.focusCurrent() }
            function keepPosition() {
                if (root.viewModel && categoryItem.shownId !== "")
                    root.viewModel.keepScrollPosition(categoryItem.shownId, list.contentY)
            }

            Connections {
                target: root.viewModel
                function onSelectionChanged() {
                    // Each category comes back at its own scroll position.
                    categoryItem.shownId = root.viewModel.selectedId
                    list.currentIndex = 0
                    const y = root.viewModel.scrollPositionOf(categoryItem.shownId)
                    Qt.callLater(() => { list.contentY = Math.min(y, Math.max(list.originY, list.contentHeight - list.height)) })
                }
            }
            Component.onCompleted: shownId = root.viewModel ? root.viewModel.selectedId : ""

            LiveChannelsList {
                id: list
                anchors.fill: parent
                visible: categoryItem.feedStatus === "list"
                focus: true
                channels: root.viewModel ? root.viewModel.channels : []
                liveCategoryId: root.viewModel ? root.viewModel.liveCategoryId : ""
                hasMore: root.viewModel ? root.viewModel.hasMore : false
                onPlayRequested: index => root.viewModel.play(index)
                onRefreshRequested: root.viewModel.pullToRefresh()
                onScrollEnded: remaining => { if (root.viewModel) root.viewModel.listScrolled(remaining) }
                onMovementEnded: categoryItem.keepPosition()
                onCurrentIndexChanged: Qt.callLater(categoryItem.keepPosition)
                leftAction: root.moveLeftAction
                onLeftTop: root.focusChip(Math.max(0, root.viewModel.selectedIndex))
            }
            ErrorState {
                objectName: "liveCategoryError"
                anchors.fill: parent
                visible: categoryItem.feedStatus === "error"
                type: ErrorStates.Generic
                iconName: "error_outline"
                //% "Failed to load category"
                message: qsTrId("catalogue_category_failed")
                retryAction: () => root.viewModel.retryPage()
            }
            Loader {
                anchors.fill: parent
                active: categoryItem.feedStatus === "waiting"
                sourceComponent: waitingState
            }
            Loader {
                anchors.fill: parent
                active: categoryItem.feedStatus === "empty"
                sourceComponent: emptyState
            }
        }
    }

    Component {
        id: favoritesFeed
        LiveFavoritesFeed {
            model: root.viewModel ? root.viewModel.favoritesFeed : null
            leftAction: root.moveLeftAction
            onLeftTop: root.leaveFeedUp()
        }
    }
}
