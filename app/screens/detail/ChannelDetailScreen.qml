import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Templates as T
import Qt5Compat.GraphicalEffects
import Tavix

// The page of one title. On the TV layout the hero fills the window and holds
// the header (logo or title, facts, genres, synopsis, actions); elsewhere the
// hero is half the window and the header follows it, with a sticky title bar
// once the header has scrolled away. Below: the copies and seasons, then the
// rows of videos, cast, the collection and similar titles. Everything it
// shows and does goes through its view model (ChannelDetailScreenModel).
//
// Places filled by the play decisions (DetailPlayController): the play /
// resume button and the series button (`primaryActionSlot`), the "Version"
// box (`versionSlot`), the phone episode strip and the TV episode panel
// (`episodeStripSlot`, `episodePanelSlot`) with their action sheet, and the
// sheet's mark-watched and download tiles. The add-to-list button and tile
// (`addToListSlot`, `addToListTile`) open the add-to-list sheet.
Item {
    id: root
    objectName: "channelDetailScreen"

    property QtObject viewModel: null
    property QtObject appRoot: null
    readonly property string status: viewModel ? viewModel.status : "loading"
    property int selectedSeason: 0

    readonly property bool tvLayout: Responsive.isTVLayout(width)
    readonly property real buttonSize: tvLayout || width >= 360 ? 48 : 40
    readonly property real buttonSpacing: tvLayout || width >= 360 ? 8 : 6
    readonly property bool isSeries: viewModel !== null && viewModel.type === "series"

    // The play decisions' views, once the page's decisions exist.
    readonly property QtObject playController: viewModel && viewModel.playController ? viewModel.playController : null
    property Component primaryActionSlot: playController ? primaryActionView : null
    property Component versionSlot: playController ? versionView : null
    property Component episodeStripSlot: playController ? episodeStripView : null
    property Component episodePanelSlot: playController ? episodePanelView : null
    property Component markWatchedTile: playController ? markWatchedView : null
    property Component downloadTile: playController ? downloadView : null
    Component {
        id: primaryActionView
        DetailPrimaryAction {
            controller: root.playController
            kind: root.viewModel ? root.viewModel.primaryAction : "play"
            onFocusGained: if (root.tvLayout) root.scrollToTop(250)
        }
    }
    Component {
        id: versionView
        DetailVersionBox {
            controller: root.playController
            size: root.buttonSize
            onFocusGained: if (root.tvLayout) root.scrollToTop(250)
        }
    }
    Component {
        id: episodeStripView
        DetailEpisodeStrip {
            controller: root.playController
            onActionsRequested: (episodeId, opener) => episodeSheet.openFor(episodeId, opener)
        }
    }
    Component {
        id: episodePanelView
        DetailEpisodePanel {
            controller: root.playController
            onActionsRequested: (episodeId, opener) => episodeSheet.openFor(episodeId, opener)
            onPlayButtonRequested: root.focusPlayButton()
            onFocusGained: root.scrollToTop(250)
        }
    }
    Component { id: markWatchedView; DetailMarkWatchedTile { controller: root.playController } }
    Component { id: downloadView; DetailDownloadTile { controller: root.playController } }
    property Component addToListSlot: addToListButtonView
    property Component addToListTile: addToListTileView
    Component {
        id: addToListButtonView
        AddToListButton {
            channel: root.viewModel ? root.viewModel.channel : null
            appRoot: root.appRoot
            size: root.buttonSize
        }
    }
    Component {
        id: addToListTileView
        AddToListButton {
            channel: root.viewModel ? root.viewModel.channel : null
            appRoot: root.appRoot
            label: qsTrId("detail_add_to_list")
        }
    }

    // The page's scroll view once its content is built.
    property Flickable page: null
    property Item playButtonItem: null
    property Item firstActionItem: null
    // The More button the further actions give the keys back to: the one of
    // the layout shown, as a change of layout builds the action row anew.
    property Item moreButtonItem: null

    function back() {
        if (root.appRoot && root.appRoot.router)
            root.appRoot.router.pop()
    }

    function scrollToTop(duration) {
        if (!root.page)
            return
        // Already there: an animation to where the page is would draw a
        // frame every vsync for nothing while the keys move along the row.
        if (!scrollAnimation.running && root.page.contentY === root.page.originY)
            return
        scrollAnimation.stop()
        scrollAnimation.duration = duration
        scrollAnimation.to = root.page.originY
        scrollAnimation.start()
    }

    // Back to the top of the page on the TV layout: the play button when the
    // page has one, else the first button of the action row. Asked again
    // after the next frame and after 260 ms, as a page still building can
    // take the focus back.
    function focusPlayButton() {
        if (!root.tvLayout)
            return
        requestPlayFocus()
        if (root.page)
            root.scrollToTop(250)
        Qt.callLater(requestPlayFocus)
        playFocusRetry.restart()
    }
    // Only while the keys are still on this page: once Back has handed them
    // to the page below, a late retry must not pull them onto a page that
    // is leaving.
    function requestPlayFocus() {
        if (!root.visible || root.status !== "data" || !TvFocus.mayPlaceFocus(root))
            return
        const target = root.playButtonItem || root.firstActionItem
        if (target)
            target.forceActiveFocus()
    }
    Timer { id: playFocusRetry; interval: 260; onTriggered: root.requestPlayFocus() }
    // True while the page still takes the focus back to the top.
    readonly property bool settlingFocus: playFocusRetry.running

    onStatusChanged: if (status === "data") Qt.callLater(root.focusPlayButton)
    // The stack gives the keys back to the page when the page above goes
    // (Back from the player), and they land on a holder inside it that is
    // no button: no arrow would move them on from there.
    // Looked at once the stack has placed them.
    onActiveFocusChanged: if (activeFocus) returnedKeys.restart()
    Timer {
        id: returnedKeys
        interval: 0
        onTriggered: {
            const item = root.Window.activeFocusItem
            if (root.activeFocus && item && !item.activeFocusOnTab)
                root.focusPlayButton()
        }
    }
    // The decisions swap copies only off the TV layout.
    Binding {
        target: root.viewModel
        property: "tvLayout"
        value: root.tvLayout
        when: root.playController !== null
    }
    onStickyPlayRequested: if (root.playController) root.playController.play()
    onFirstActionItemChanged: if (firstActionItem && status === "data") Qt.callLater(root.focusPlayButton)

    NumberAnimation {
        id: scrollAnimation
        target: root.page
        property: "contentY"
        easing.type: Easing.OutCubic
    }

    // The page covers the one below it while it slides in.
    Rectangle {
        anchors.fill: parent
        color: Theme.palette.background
    }

    Loader {
        anchors.fill: parent
        sourceComponent: root.status === "error" ? errorView : root.status === "loading" ? skeleton : content
    }

    Component {
        id: skeleton
        Item {
            SkeletonDetailScreen { objectName: "detailSkeleton"; anchors.fill: parent }
            BackControl { }
        }
    }

    Component {
        id: errorView
        Item {
            TavixAppBar {
                id: plainBar
                anchors.left: parent.left
                anchors.right: parent.right
                leftPadding: 64
            }
            BackControl { }
            ErrorState {
                objectName: "detailError"
                anchors.top: plainBar.bottom
                anchors.left: parent.left
                anchors.right: parent.right
                anchors.bottom: parent.bottom
                iconName: "error_outline"
                message: root.viewModel.errorText
                retryAction: () => root.viewModel.retry()
            }
        }
    }

    // The back control of the top bar.
    component BackControl: TvFocusable {
        objectName: "detailBack"
        x: 8
        y: 8
        width: 40
        height: 40
        customLook: true
        activeFocusOnTab: false
        tapAction: () => root.back()
        Rectangle {
            anchors.fill: parent
            radius: 20
            color: Theme.withAlpha("black", 0.35)
            TavixIcon {
                anchors.centerIn: parent
                name: "chevron_left_rounded"
                size: 24
                color: "white"
            }
        }
    }

    // The title, or the logo in its place once it has loaded.
    component TitleBlock: Item {
        id: titleBlock
        property bool centred: false
        width: parent ? parent.width : 0
        height: root.viewModel.logoUrl !== "" && logo.status !== Image.Error ? (root.tvLayout ? 110 : 92)
                                                                              : titleText.implicitHeight
        Image {
            id: logo
            objectName: "detailLogo"
            visible: root.viewModel.logoUrl !== ""
            source: root.viewModel.logoUrl
            width: Math.min(parent.width, root.tvLayout ? 560 : Window.width * 0.72)
            height: parent.height
            x: titleBlock.centred ? (parent.width - width) / 2 : 0
            fillMode: Image.PreserveAspectFit
            horizontalAlignment: titleBlock.centred ? Image.AlignHCenter : Image.AlignLeft
            sourceSize.width: Math.round(width * Screen.devicePixelRatio)
            asynchronous: true
            opacity: status === Image.Ready ? 1 : 0
            Behavior on opacity { NumberAnimation { duration: 150 } }
        }
        TavixText {
            id: titleText
            objectName: "detailTitle"
            width: parent.width
            visible: root.viewModel.logoUrl === "" || logo.status === Image.Error
            text: root.viewModel.title
            textStyle: root.tvLayout ? "displaySmall" : "headlineLarge"
            color: Theme.scheme.onSurface
            wrapMode: Text.WordWrap
            horizontalAlignment: titleBlock.centred ? Text.AlignHCenter : Text.AlignLeft
            lineHeightMode: Text.ProportionalHeight
            lineHeight: 1.1
        }
    }

    // Year, runtime, certification badge and rating, separated by dots.
    component FactLine: Row {
        spacing: 8
        readonly property var parts: [root.viewModel.year, root.viewModel.runtime].filter(t => t !== "")
        visible: root.viewModel.year !== "" || root.viewModel.runtime !== ""
                 || root.viewModel.certification !== "" || root.viewModel.rating !== ""
        TavixText {
            objectName: "detailFacts"
            visible: text !== ""
            text: parent.parts.join("  ·  ")
            textStyle: "bodyMedium"
            color: Theme.extras.textSecondary
        }
        TavixText {
            visible: parent.parts.length > 0 && root.viewModel.certification !== ""
            text: "·"
            color: Theme.extras.textSecondary
        }
        Rectangle {
            objectName: "detailCertification"
            visible: root.viewModel.certification !== ""
            width: certText.implicitWidth + 10
            height: 20
            radius: 4
            color: "transparent"
            border.width: 1
            border.color: Theme.extras.textSecondary
            anchors.verticalCenter: parent.verticalCenter
            TavixText {
                id: certText
                anchors.centerIn: parent
                text: root.viewModel.certification
                textStyle: "labelSmall"
                color: Theme.extras.textSecondary
            }
        }
        TavixText {
            visible: root.viewModel.rating !== ""
                     && (parent.parts.length > 0 || root.viewModel.certification !== "")
            text: "·"
            color: Theme.extras.textSecondary
        }
        Row {
            visible: root.viewModel.rating !== ""
            spacing: 4
            anchors.verticalCenter: parent.verticalCenter
            TavixIcon { name: "star"; size: 16; color: "#F5C518"; anchors.verticalCenter: parent.verticalCenter }
            TavixText {
                objectName: "detailRating"
                text: root.viewModel.rating
                textStyle: "bodyMedium"
                color: Theme.extras.textSecondary
            }
        }
    }

    component GenreChips: Flow {
        objectName: "detailGenres"
        spacing: 6
        visible: root.viewModel.genres.length > 0
        Repeater {
            model: root.viewModel.genres
            Rectangle {
                width: genreText.implicitWidth + 20
                height: 28
                radius: 14
                color: Theme.extras.surfaceHigh
                TavixText {
                    id: genreText
                    anchors.centerIn: parent
                    text: modelData
                    textStyle: "labelMedium"
                    color: Theme.scheme.onSurface
                }
            }
        }
    }

    // The favourite: a heart that fills while the title is a favourite.
    component FavoriteButton: AnimatedOutlinedActionButton {
        objectName: "detailFavorite"
        size: root.buttonSize
        label: root.viewModel.isFavorite ? qsTrId("detail_remove_favorite") : qsTrId("detail_add_favorite")
        pressAction: () => root.viewModel.toggleFavorite()
        onFocusGained: if (root.tvLayout) root.scrollToTop(250)
        iconContent: Item {
            width: root.buttonSize * 0.5
            height: width
            TavixIcon {
                anchors.fill: parent
                name: "favorite"
                size: parent.width
                color: Theme.scheme.error
                opacity: root.viewModel.isFavorite ? 1 : 0
                Behavior on opacity { NumberAnimation { duration: 200 } }
            }
            TavixIcon {
                anchors.fill: parent
                name: "favorite_border"
                size: parent.width
                color: Theme.scheme.onSurface
                opacity: root.viewModel.isFavorite ? 0 : 1
                Behavior on opacity { NumberAnimation { duration: 200 } }
            }
        }
    }

    component MoreButton: AnimatedOutlinedActionButton {
        id: moreButton
        objectName: "detailMore"
        size: root.buttonSize
        iconName: "more_horiz"
        label: qsTrId("detail_more")
        pressAction: () => moreSheet.open()
        onFocusGained: if (root.tvLayout) root.scrollToTop(250)
        Component.onCompleted: root.moreButtonItem = moreButton
    }

    // Favourite, the "Version" box and more; a TMDB-only title has favourite
    // and add to list only.
    component SecondaryActions: Row {
        spacing: root.buttonSpacing
        FavoriteButton {
            id: favoriteButton
            Component.onCompleted: root.firstActionItem = favoriteButton
        }
        Loader {
            objectName: "detailAddToListSlot"
            active: root.viewModel.tmdbOnly
            sourceComponent: root.addToListSlot
        }
        Loader {
            objectName: "detailVersionSlot"
            active: !root.viewModel.tmdbOnly && root.viewModel.hasOtherCopies
            sourceComponent: root.versionSlot
        }
        MoreButton { visible: root.viewModel.showsMoreButton }
    }

    component PrimaryAction: Loader {
        property bool forTv: false
        objectName: "detailPrimaryActionSlot"
        active: forTv === root.tvLayout && root.viewModel.primaryAction !== "none" && root.primaryActionSlot !== null
        sourceComponent: root.primaryActionSlot
        onLoaded: root.playButtonItem = item
    }

    component ActionRow: Item {
        objectName: "detailActionRow"
        width: parent ? parent.width : 0
        height: root.tvLayout ? tvRow.height : phoneColumn.height
        Flow {
            id: tvRow
            visible: root.tvLayout
            width: parent.width
            spacing: root.buttonSpacing
            PrimaryAction { forTv: true; width: item ? Math.min(320, item.implicitWidth) : 0 }
            Loader { active: root.tvLayout; sourceComponent: SecondaryActions { } }
        }
        Column {
            id: phoneColumn
            visible: !root.tvLayout
            width: parent.width
            spacing: 16
            PrimaryAction { width: parent.width }
            Loader {
                active: !root.tvLayout
                anchors.right: parent.right
                sourceComponent: SecondaryActions { }
            }
        }
    }

    // Title, facts, genres, (TV: synopsis), actions, (elsewhere: synopsis).
    component HeaderColumn: Column {
        id: header
        property bool centred: false
        spacing: 0
        TitleBlock { centred: header.centred }
        Item { width: 1; height: 12 }
        FactLine { anchors.horizontalCenter: header.centred ? parent.horizontalCenter : undefined }
        Item { width: 1; height: 12; visible: root.viewModel.genres.length > 0 }
        GenreChips { width: parent.width }
        Item { width: 1; height: 16; visible: root.tvLayout && root.viewModel.overview !== "" }
        DetailSynopsis {
            objectName: "detailOverview"
            width: parent.width
            visible: root.tvLayout && text !== ""
            text: root.viewModel.overview
            maximumLineCount: 4
        }
        Item { width: 1; height: 16 }
        ActionRow { }
        Item { width: 1; height: 16; visible: !root.tvLayout && !root.isSeries && root.viewModel.overview !== "" }
        DetailSynopsis {
            objectName: "detailOverviewPhone"
            width: parent.width
            visible: !root.tvLayout && !root.isSeries && text !== ""
            text: root.viewModel.overview
        }
    }

    // A titled row of cards; shows nothing while empty. It fades in and
    // slides up when it first has cards.
    component SectionRow: Column {
        id: section
        property string title: ""
        property string rowKey: ""
        property int rowHeight: 200
        property alias model: list.model
        property Component delegate: null
        readonly property alias view: list
        width: parent ? parent.width : 0
        spacing: 8
        visible: list.count > 0
        opacity: visible ? 1 : 0
        transform: Translate { y: section.visible ? 0 : 16; Behavior on y { NumberAnimation { duration: 400; easing.type: Easing.OutCubic } } }
        Behavior on opacity { NumberAnimation { duration: 400; easing.type: Easing.OutCubic } }
        TavixText {
            x: Responsive.horizontalPadding(root.width)
            text: section.title
            textStyle: "titleLarge"
            color: Theme.scheme.onSurface
        }
        HorizontalScrollView {
            width: section.width
            height: section.rowHeight
            row: list
            ListView {
                id: list
                width: section.width
                height: section.rowHeight
                orientation: ListView.Horizontal
                leftMargin: Responsive.horizontalPadding(root.width)
                rightMargin: Responsive.horizontalPadding(root.width)
                spacing: 12
                clip: true
                cacheBuffer: 600
                delegate: section.delegate
            }
        }
    }


    // Videos, cast and the collection for a title with a TMDB id that is not
    // live; similar titles for any title that is not live. Similar and
    // collection cards send Up to the play button; the last card keeps Right.
    component DetailSections: Column {
        objectName: "detailSections"
        width: parent ? parent.width : 0
        spacing: 24

        SectionRow {
            objectName: "detailVideos"
            title: qsTrId("detail_section_videos")
            rowKey: "videos:" + root.viewModel.channelId
            rowHeight: 140
            model: root.viewModel.showsTmdbSections ? root.viewModel.videos : []
            delegate: TvFocusable {
                id: videoCard
                objectName: "detailVideo_" + index
                width: 220
                height: 140
                customLook: true
                tapAction: () => root.viewModel.openVideo(index, false)
                onActiveFocusChanged: if (activeFocus) root.cardFocused(videoCard, "videos:" + root.viewModel.channelId, index)
                keyHandler: (event, pressed) => (pressed && event.key === Qt.Key_Right
                                                 && index === videoCard.ListView.view.count - 1) ? "handled" : "ignored"
                TapHandler {
                    acceptedButtons: Qt.RightButton
                    onTapped: root.viewModel.openVideo(index, true)
                }
                Column {
                    width: 220
                    spacing: 6
                    scale: !videoCard.tvLayout && videoCard.focused ? 1.05 : 1
                    Behavior on scale { NumberAnimation { duration: 200 } }
                    Rectangle {
                        width: 220
                        height: 110
                        radius: 8
                        color: Theme.extras.surfaceHigh
                        border.width: videoCard.tvLayout && videoCard.focused ? 2.5 : 0
                        border.color: "white"
                        clip: true
                        TavixIcon {
                            anchors.centerIn: parent
                            visible: thumb.status !== Image.Ready
                            name: "play_arrow"
                            size: 36
                            color: Theme.extras.textSecondary
                        }
                        Image {
                            id: thumb
                            anchors.fill: parent
                            anchors.margins: parent.border.width
                            source: modelData.thumbnailUrl
                            fillMode: Image.PreserveAspectCrop
                            sourceSize.width: 320
                            asynchronous: true
                        }
                        Rectangle {
                            anchors.centerIn: parent
                            width: 40
                            height: 40
                            radius: 20
                            color: Theme.withAlpha("black", 0.6)
                            TavixIcon { anchors.centerIn: parent; name: "play_arrow"; size: 22; color: "white" }
                        }
                        Rectangle {
                            anchors.right: parent.right
                            anchors.top: parent.top
                            anchors.margins: 6
                            width: typeLabel.implicitWidth + 8
                            height: 18
                            radius: 4
                            color: Theme.withAlpha("black", 0.6)
                            TavixText {
                                id: typeLabel
                                anchors.centerIn: parent
                                text: modelData.type
                                textStyle: "labelSmall"
                                color: "white"
                            }
                        }
                    }
                    TavixText {
                        width: 220
                        text: modelData.name
                        elide: Text.ElideRight
                        maximumLineCount: 1
                        textStyle: "bodySmall"
                        color: Theme.scheme.onSurface
                    }
                }
            }
        }

        SectionRow {
            objectName: "detailCast"
            title: qsTrId("detail_section_cast")
            rowKey: "cast:" + root.viewModel.channelId
            rowHeight: 160
            model: root.viewModel.showsTmdbSections ? root.viewModel.cast : []
            delegate: TvFocusable {
                id: castCard
                objectName: "detailCastMember_" + index
                width: 80
                height: 160
                customLook: true
                tapAction: () => root.viewModel.openCastMember(index)
                onActiveFocusChanged: if (activeFocus) root.cardFocused(castCard, "cast:" + root.viewModel.channelId, index)
                keyHandler: (event, pressed) => (pressed && event.key === Qt.Key_Right
                                                 && index === castCard.ListView.view.count - 1) ? "handled" : "ignored"
                Column {
                    width: 80
                    spacing: 4
                    Item {
                        width: 80
                        height: 80
                        scale: !castCard.tvLayout && castCard.focused ? 1.1 : 1
                        Behavior on scale { NumberAnimation { duration: 200 } }
                        Rectangle {
                            anchors.centerIn: parent
                            width: 78
                            height: 78
                            radius: 39
                            color: "transparent"
                            border.width: 3
                            border.color: "white"
                            opacity: castCard.tvLayout && castCard.focused ? 1 : 0
                            Behavior on opacity { NumberAnimation { duration: 200 } }
                        }
                        Rectangle {
                            anchors.centerIn: parent
                            width: 72
                            height: 72
                            radius: 36
                            color: Theme.extras.surfaceHigh
                            clip: true
                            TavixIcon {
                                anchors.centerIn: parent
                                visible: portrait.status !== Image.Ready
                                name: "person"
                                size: 32
                                color: Theme.extras.textSecondary
                            }
                            Image {
                                id: portrait
                                objectName: "detailCastPortrait"
                                anchors.fill: parent
                                source: modelData.profileUrl
                                fillMode: Image.PreserveAspectCrop
                                sourceSize.width: 144
                                sourceSize.height: 144
                                asynchronous: true
                                layer.enabled: true
                                layer.effect: OpacityMask {
                                    maskSource: Rectangle { width: 72; height: 72; radius: 36 }
                                }
                            }
                        }
                    }
                    TavixText {
                        width: 80
                        text: modelData.name
                        horizontalAlignment: Text.AlignHCenter
                        wrapMode: Text.WordWrap
                        maximumLineCount: 2
                        elide: Text.ElideRight
                        textStyle: "labelSmall"
                        color: Theme.scheme.onSurface
                        lineHeightMode: Text.ProportionalHeight
                        lineHeight: 1.0
                    }
                    TavixText {
                        width: 80
                        visible: text !== ""
                        text: modelData.isDirector ? qsTrId("detail_director") : modelData.character
                        horizontalAlignment: Text.AlignHCenter
                        elide: Text.ElideRight
                        maximumLineCount: 1
                        textStyle: "labelSmall"
                        color: modelData.isDirector ? Theme.scheme.primary : Theme.extras.textSecondary
                    }
                }
            }
        }

        SkeletonCategoryRow {
            visible: root.viewModel.showsTmdbSections && root.viewModel.collectionLoading
            width: parent.width
        }
        SectionRow {
            objectName: "detailCollection"
            title: root.viewModel.collectionName !== "" ? root.viewModel.collectionName
                                                        : qsTrId("detail_section_collection")
            rowKey: "collection:" + root.viewModel.channelId
            rowHeight: Responsive.contentRowHeight(root.width, root.height)
            model: root.viewModel.showsTmdbSections ? root.viewModel.collection : []
            delegate: ChannelCard {
                id: collectionCard
                objectName: "detailCollectionCard_" + index
                width: 130
                channel: modelData
                isRowEnd: index === ListView.view.count - 1
                moveUpAction: () => root.focusPlayButton()
                onTapped: root.viewModel.openCollectionPart(index)
                onActiveFocusChanged: if (activeFocus) root.cardFocused(collectionCard, "collection:" + root.viewModel.channelId, index)
            }
        }

        SkeletonCategoryRow {
            visible: root.viewModel.showsSimilar && root.viewModel.similarLoading
            width: parent.width
        }
        SectionRow {
            objectName: "detailSimilar"
            title: qsTrId("detail_section_similar")
            rowKey: "similar:" + root.viewModel.channelId
            rowHeight: Responsive.contentRowHeight(root.width, root.height)
            model: root.viewModel.showsSimilar ? root.viewModel.similar : []
            delegate: ChannelCard {
                id: similarCard
                objectName: "detailSimilarCard_" + index
                width: 130
                channel: modelData
                isRowEnd: index === ListView.view.count - 1
                moveUpAction: () => root.focusPlayButton()
                onTapped: root.viewModel.openSimilar(index)
                onActiveFocusChanged: if (activeFocus) root.cardFocused(similarCard, "similar:" + root.viewModel.channelId, index)
            }
        }
    }

    // Remembers the focused card of a row and, on the TV layout, centres it.
    function cardFocused(item, rowKey, index) {
        TvFocus.rememberRowFocus(rowKey, index)
        TvFocus.centerTvFocusedElement(item)
        TvFocus.ensureVerticalFocusVisible(item)
    }

    Component {
        id: content
        Item {
            id: contentRoot

            Flickable {
                id: flick
                objectName: "detailPage"
                anchors.fill: parent
                contentWidth: width
                contentHeight: body.height
                boundsBehavior: Flickable.DragOverBounds
                clip: true
                Component.onCompleted: root.page = flick

                // Pull-to-refresh: let go after pulling the top 80 px down.
                property bool pulled: false
                onContentYChanged: if (dragging && contentY < originY - 80) pulled = true
                onDraggingChanged: {
                    if (!dragging && pulled) {
                        pulled = false
                        root.viewModel.refreshPage()
                    }
                }

                Column {
                    id: body
                    width: flick.width

                    // The hero: the backdrop, and on the TV layout the header,
                    // the episode panel and the hint row.
                    Item {
                        id: hero
                        objectName: "detailHero"
                        width: parent.width
                        height: root.tvLayout ? root.height : root.height / 2
                        clip: true

                        Rectangle {
                            anchors.fill: parent
                            color: Theme.extras.surfaceRaised
                        }
                        Image {
                            id: backdrop
                            objectName: "detailBackdrop"
                            anchors.fill: parent
                            source: root.viewModel.backdropUrl
                            fillMode: Image.PreserveAspectCrop
                            sourceSize.width: root.viewModel.heroDecodeWidth(width, height, Screen.devicePixelRatio)
                            asynchronous: true
                        }
                        SharedElement {
                            tag: root.viewModel.heroTag
                            target: backdrop
                        }
                        // Gradients towards the page keep the texts readable.
                        // Each covers only where it is not clear: blending a
                        // clear stretch over the whole hero costs every frame.
                        Rectangle {
                            y: Math.round(parent.height * (root.tvLayout ? 0.5 : 0.35))
                            width: parent.width
                            height: parent.height - y
                            gradient: Gradient {
                                GradientStop { position: 0.0; color: "transparent" }
                                GradientStop { position: 1.0; color: Theme.palette.background }
                            }
                        }
                        Rectangle {
                            id: leftShade
                            visible: root.tvLayout
                            width: Math.round(parent.width * (root.isSeries ? 0.45 : 0.65))
                            height: parent.height
                            gradient: Gradient {
                                orientation: Gradient.Horizontal
                                GradientStop { position: 0.0; color: Theme.withAlpha(Theme.palette.background, 0.95) }
                                GradientStop { position: 1.0; color: "transparent" }
                            }
                        }
                        Rectangle {
                            visible: root.tvLayout && root.isSeries
                            x: leftShade.width
                            width: parent.width - x
                            height: parent.height
                            gradient: Gradient {
                                orientation: Gradient.Horizontal
                                GradientStop { position: 0.0; color: "transparent" }
                                GradientStop { position: 1.0; color: Theme.withAlpha(Theme.palette.background, 0.85) }
                            }
                        }

                        Loader {
                            active: root.tvLayout
                            x: 32
                            width: Math.min(root.width * (root.isSeries ? 7 / 12 : 0.58), 700) - 32
                            anchors.verticalCenter: parent.verticalCenter
                            sourceComponent: HeaderColumn { objectName: "detailHeader" }
                        }

                        Loader {
                            objectName: "detailEpisodePanelSlot"
                            active: root.tvLayout && root.viewModel.kind === "xtreamSeries"
                                    && root.episodePanelSlot !== null
                            x: root.width * 7 / 12 + 24
                            y: 48
                            width: root.width * 5 / 12 - 24 - 48
                            height: hero.height - 96
                            sourceComponent: root.episodePanelSlot
                        }

                        Row {
                            objectName: "detailHintRow"
                            visible: root.tvLayout
                            x: 32
                            anchors.bottom: parent.bottom
                            anchors.bottomMargin: 20
                            spacing: 8
                            Repeater {
                                model: [qsTrId("detail_section_videos"), "·", qsTrId("detail_section_cast"), "·",
                                        qsTrId("detail_section_similar")]
                                TavixText { text: modelData; textStyle: "labelLarge"; color: Theme.extras.textSecondary }
                            }
                        }
                        TavixText {
                            visible: root.tvLayout
                            anchors.right: parent.right
                            anchors.rightMargin: 32
                            anchors.bottom: parent.bottom
                            anchors.bottomMargin: 20
                            text: "▼"
                            color: Theme.extras.textSecondary
                        }
                    }

                    // Elsewhere the header follows the hero, fading and sliding in.
                    Loader {
                        active: !root.tvLayout
                        x: 16
                        width: parent.width - 32
                        sourceComponent: Item {
                            height: phoneHeader.height + 32
                            HeaderColumn {
                                id: phoneHeader
                                objectName: "detailHeader"
                                width: parent.width
                                y: 16 + (1 - entrance.progress) * phoneHeader.height * 0.05
                                opacity: entrance.progress
                                centred: true
                            }
                            QtObject {
                                id: entrance
                                property real progress: 0
                                Component.onCompleted: entranceAnimation.start()
                            }
                            // 80 % of the page's 500 ms content animation.
                            NumberAnimation {
                                id: entranceAnimation
                                target: entrance
                                property: "progress"
                                from: 0
                                to: 1
                                duration: 400
                                easing.type: Easing.OutCubic
                            }
                        }
                    }

                    // A series elsewhere: its episode strip, then the synopsis.
                    Loader {
                        objectName: "detailEpisodeStripSlot"
                        active: !root.tvLayout && root.viewModel.kind === "xtreamSeries"
                                && root.episodeStripSlot !== null
                        width: parent.width
                        sourceComponent: root.episodeStripSlot
                    }
                    Item {
                        visible: !root.tvLayout && root.isSeries && root.viewModel.overview !== ""
                        width: parent.width
                        height: visible ? seriesSynopsis.height + 32 : 0
                        DetailSynopsis {
                            id: seriesSynopsis
                            objectName: "detailSeriesOverview"
                            x: 16
                            y: 16
                            width: parent.width - 32
                            text: root.viewModel.overview
                        }
                    }

                    // The copies and seasons as the catalogue has them, until the
                    // "Version" box and the episode views take their places.
                    Column {
                        x: Responsive.horizontalPadding(root.width)
                        width: parent.width - 2 * x
                        spacing: 16
                        topPadding: 16
                        bottomPadding: 16

                        Column {
                            objectName: "detailCopies"
                            width: parent.width
                            spacing: 8
                            visible: root.versionSlot === null && root.viewModel.copies.length > 0
                            TavixText {
                                text: qsTrId("detail_copies")
                                textStyle: "titleMedium"
                                color: Theme.scheme.onSurface
                            }
                            Flow {
                                width: parent.width
                                spacing: 8
                                Repeater {
                                    model: root.viewModel.copies
                                    TavixChip {
                                        objectName: "detailCopy_" + index
                                        text: modelData.label
                                        selected: modelData.current
                                    }
                                }
                            }
                        }

                        Column {
                            objectName: "detailSeasons"
                            width: parent.width
                            spacing: 8
                            visible: root.episodeStripSlot === null && root.episodePanelSlot === null
                                     && root.viewModel.seasons.length > 0
                            Flow {
                                width: parent.width
                                spacing: 8
                                Repeater {
                                    model: root.viewModel.seasons
                                    TavixChip {
                                        objectName: "detailSeason_" + modelData.seasonNumber
                                        text: qsTrId("detail_season").arg(modelData.seasonNumber)
                                        selected: index === root.selectedSeason
                                        onClicked: root.selectedSeason = index
                                    }
                                }
                            }
                            Repeater {
                                model: root.viewModel.seasons.length > 0
                                       ? root.viewModel.seasons[Math.min(root.selectedSeason,
                                                                         root.viewModel.seasons.length - 1)].episodes
                                       : []
                                Row {
                                    objectName: "detailEpisode_" + index
                                    spacing: 12
                                    width: parent.width
                                    Image {
                                        width: 128
                                        height: 72
                                        source: modelData.imageUrl
                                        visible: modelData.imageUrl !== ""
                                        fillMode: Image.PreserveAspectCrop
                                        sourceSize.width: 256
                                        asynchronous: true
                                    }
                                    Column {
                                        width: parent.width - 140
                                        anchors.verticalCenter: parent.verticalCenter
                                        TavixText {
                                            width: parent.width
                                            text: modelData.episodeNumber + ". " + modelData.title
                                            textStyle: "bodyMedium"
                                            color: Theme.scheme.onSurface
                                            elide: Text.ElideRight
                                        }
                                        TavixText {
                                            visible: text !== ""
                                            text: modelData.durationLabel
                                            textStyle: "bodySmall"
                                            color: Theme.palette.muted
                                        }
                                    }
                                }
                            }
                        }
                    }

                    DetailSections { }

                    Item { width: 1; height: 32 }
                }
            }

            // The top bar: back, and elsewhere the sticky title bar once the
            // header has scrolled away.
            Rectangle {
                id: topBar
                objectName: "detailTopBar"
                anchors.left: parent.left
                anchors.right: parent.right
                height: 56
                color: Theme.withAlpha(Theme.palette.background,
                                       Math.max(0, Math.min(1, (flick.contentY - flick.originY) / Math.max(1, hero.height - 56))))
                BackControl { }

                Item {
                    id: stickyBar
                    objectName: "detailStickyBar"
                    visible: !root.tvLayout
                    anchors.left: parent.left
                    anchors.leftMargin: 56
                    anchors.right: parent.right
                    anchors.rightMargin: 8
                    height: parent.height
                    readonly property bool shown: root.viewModel.stickyBarVisible(flick.contentY - flick.originY, root.height)
                    opacity: shown ? 1 : 0
                    enabled: shown
                    Behavior on opacity { NumberAnimation { duration: 160 } }

                    Rectangle {
                        id: stickyPlay
                        objectName: "detailStickyPlay"
                        width: 36
                        height: 36
                        radius: 18
                        anchors.verticalCenter: parent.verticalCenter
                        color: Theme.scheme.primary
                        TavixIcon { anchors.centerIn: parent; name: "play_arrow"; size: 20; color: Theme.scheme.onPrimary }
                        TapHandler { onTapped: root.stickyPlay() }
                    }
                    Column {
                        anchors.left: stickyPlay.right
                        anchors.leftMargin: 12
                        anchors.right: parent.right
                        anchors.verticalCenter: parent.verticalCenter
                        TavixText {
                            objectName: "detailStickyTitle"
                            width: parent.width
                            text: root.viewModel.title
                            textStyle: "titleMedium"
                            color: Theme.scheme.onSurface
                            elide: Text.ElideRight
                            maximumLineCount: 1
                        }
                        TavixText {
                            objectName: "detailStickyResume"
                            visible: text !== ""
                            text: root.viewModel.stickyResumeText
                            textStyle: "labelSmall"
                            color: Theme.extras.textSecondary
                        }
                    }
                }
            }
        }
    }

    // The sticky bar's play: a series or live channel goes back to the top,
    // where its own buttons are; a film plays through the play decisions.
    signal stickyPlayRequested()
    function stickyPlay() {
        if (root.viewModel.type === "series" || root.viewModel.isLive)
            root.scrollToTop(300)
        else
            root.stickyPlayRequested()
    }

    // The further actions, in the order the view model lists them.
    TavixBottomSheet {
        id: moreSheet
        objectName: "detailMoreSheet"
        parent: T.Overlay.overlay
        returnKeysTo: root.moreButtonItem
        height: Math.min(sheetColumn.implicitHeight + 56, root.height * 0.8)
        onOpened: {
            for (let i = 0; i < sheetColumn.children.length; ++i) {
                const tile = sheetColumn.children[i].item
                if (tile && tile.visible && tile.activeFocusOnTab) {
                    tile.forceActiveFocus()
                    return
                }
            }
        }
        Column {
            id: sheetColumn
            width: parent.width
            spacing: 4
            Repeater {
                model: root.viewModel ? root.viewModel.moreEntries : []
                Loader {
                    width: sheetColumn.width
                    // An entry that says it is not offered takes no room.
                    visible: !item || item.offered !== false
                    sourceComponent: modelData === "markWatched" ? (root.markWatchedTile || markWatchedPlace)
                                   : modelData === "addToList" ? (root.addToListTile || addToListPlace)
                                   : modelData === "download" ? (root.downloadTile || downloadPlace)
                                   : modelData === "share" ? shareTile
                                   : notInterestedTile
                }
            }
        }
    }

    // An episode's actions, and the question about the episodes before it.
    // Once both have closed the keys go back to the episode that opened them.
    DetailEpisodeActionSheet {
        id: episodeSheet
        parent: T.Overlay.overlay
        controller: root.playController
        onClosed: Qt.callLater(root.returnFocusToEpisode)
    }
    DetailMarkPreviousDialog {
        id: markPreviousDialog
        parent: T.Overlay.overlay
        controller: root.playController
        onClosed: Qt.callLater(root.returnFocusToEpisode)
    }
    function returnFocusToEpisode() {
        if (episodeSheet.visible || markPreviousDialog.visible)
            return
        const opener = episodeSheet.returnKeysTo
        if (opener && opener.visible && root.visible && TvFocus.mayPlaceFocus(root))
            opener.forceActiveFocus()
    }

    // Entries whose actions come with their own features; shown, not usable.
    Component { id: markWatchedPlace; MoreActionTile { objectName: "detailMarkWatchedTile"; iconName: "check_circle"; label: qsTrId("detail_mark_watched") } }
    Component { id: addToListPlace; MoreActionTile { objectName: "detailAddToListTile"; iconName: "playlist_add"; label: qsTrId("detail_add_to_list") } }
    Component { id: downloadPlace; MoreActionTile { objectName: "detailDownloadTile"; iconName: "download"; label: qsTrId("detail_download") } }
    Component {
        id: shareTile
        MoreActionTile {
            objectName: "detailShareTile"
            iconName: "share"
            label: qsTrId("detail_share")
            tapAction: () => root.viewModel.share()
        }
    }
    Component {
        id: notInterestedTile
        MoreActionTile {
            objectName: "detailNotInterestedTile"
            readonly property bool dismissed: root.viewModel !== null && root.viewModel.isDismissed
            visible: root.viewModel !== null && root.viewModel.notInterestedApplies
            height: visible ? 62 : 0
            iconName: dismissed ? "thumb_up" : "thumb_down"
            iconColor: dismissed ? Theme.scheme.primary : Theme.scheme.onSurface
            label: dismissed ? qsTrId("detail_undo") : qsTrId("detail_not_interested")
            tapAction: () => root.viewModel.toggleNotInterested()
        }
    }
}
