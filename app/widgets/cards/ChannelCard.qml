import QtQuick
import Tavix

// The poster card of one film, series or live channel: poster with its marks
// (new, watched, progress, source, download, not available, favourite), the
// title and one line of detail. Its rules live in ChannelCardModel; the
// item's history entries, source label and favourite come from the app's
// holders (CardInputs), so a screen hands it the item alone. `tapped` runs
// on a click and, on the TV layout, on a short press of Select or Enter;
// holding it 550 ms (or a right click, or the menu key) opens the quick
// actions instead.
Item {
    id: root

    // A ChannelValue, or the channel's backend JSON as a map.
    property var channel: null
    property bool isRowEnd: false
    property var moveLeftAction: null
    property var moveUpAction: null
    property var historyEntry: null
    property var tmdbHistoryEntry: null
    property bool hasMultipleSources: false
    property string sourceName: ""
    property bool isFavorite: false
    property var download: null
    property string language: Qt.locale().name.split("_")[0]
    // A ClockObject for the card's timers; the system clock when null.
    property QtObject clock: null
    // Off for a host that opens the quick actions itself.
    property bool opensQuickActions: true

    readonly property bool tvLayout: Responsive.isTVLayout(Window.width)
    readonly property alias model: cardModel
    property real focusValue: activeFocus ? 1 : 0
    property real pressScale: 1

    signal tapped()
    signal quickActionsRequested(var channel)
    signal favoriteToggled(real tmdbId, string type)

    implicitWidth: 150
    implicitHeight: body.implicitHeight
    activeFocusOnTab: true
    Accessible.role: Accessible.Button
    Accessible.name: cardModel.accessibleLabel

    Behavior on focusValue { NumberAnimation { duration: 200; easing.type: Easing.OutCubic } }

    ChannelCardModel {
        id: cardModel
        channel: root.channel
        language: root.language
        tvLayout: root.tvLayout
        historyEntry: root.historyEntry
        tmdbHistoryEntry: root.tmdbHistoryEntry
        hasMultipleSources: root.hasMultipleSources
        sourceName: root.sourceName
        isFavorite: root.isFavorite
        download: root.download
        isRowEnd: root.isRowEnd
        hasMoveLeft: typeof root.moveLeftAction === "function"
        hasMoveUp: typeof root.moveUpAction === "function"
        clock: root.clock
        inputsSource: CardInputs.source
        onTapped: root.tapped()
        onQuickActionsRequested: {
            pressAnimation.stop()
            root.pressScale = 1
            root.quickActionsRequested(root.channel)
            if (root.opensQuickActions)
                QuickActions.show(root.channel, root)
        }
        onMoveLeftRequested: root.moveLeftAction()
        onMoveUpRequested: root.moveUpAction()
    }

    Keys.onPressed: event => { event.accepted = cardModel.handleKey(event.key, event.modifiers, true, event.isAutoRepeat) }
    Keys.onReleased: event => { event.accepted = cardModel.handleKey(event.key, event.modifiers, false, event.isAutoRepeat) }
    onActiveFocusChanged: {
        if (activeFocus)
            TvFocus.centerTvFocusedElement(root)
        else
            cardModel.cancelHold()
    }

    NumberAnimation {
        id: pressAnimation
        target: root
        property: "pressScale"
        easing.type: Easing.InOutQuad
    }
    function animatePress(down) {
        pressAnimation.stop()
        pressAnimation.to = down ? 0.95 : 1.0
        pressAnimation.duration = down ? 100 : 200
        pressAnimation.start()
    }

    Column {
        id: body
        objectName: "cardBody"
        width: root.width
        transformOrigin: Item.Center
        scale: (root.tvLayout ? 1 : 1 + 0.05 * root.focusValue) * root.pressScale

        Item {
            id: poster
            objectName: "poster"
            width: parent.width
            height: width * 1.5

            // The poster moves into the detail page's image under the same tag.
            SharedElement {
                objectName: "posterSharedElement"
                tag: cardModel.channelId !== "" ? "channel-" + cardModel.channelId : ""
                target: posterContent
            }

            Item {
                id: posterContent
                objectName: "posterContent"
                anchors.fill: parent

                // Panel, picture, bottom shade, corners and the shadow below
                // the card in one pass.
                RoundedSurface {
                    objectName: "posterSurface"
                    anchors.fill: parent
                    radius: 12
                    picture: image
                    fill: panel.visible ? Theme.extras.surfaceRaised : "transparent"
                    shade: Theme.withAlpha("black", 0.6)
                    shadeHeight: 60
                    shadow: root.tvLayout ? "transparent" : Theme.withAlpha("black", 0.3)
                    shadowBlur: 16
                    shadowShift: -3
                    shadowOffset: 4
                }

                Item {
                    id: panel
                    objectName: "posterPanel"
                    anchors.fill: parent
                    readonly property string state: cardModel.posterUrl === "" ? "none"
                                                  : image.status === Image.Error ? "broken"
                                                  : image.status === Image.Ready ? "ready" : "loading"
                    visible: state !== "ready"
                    TavixIcon {
                        objectName: "posterPanelIcon"
                        anchors.centerIn: parent
                        size: 28
                        color: Theme.withAlpha("white", 0.12)
                        name: panel.state === "none" ? "tv" : panel.state === "broken" ? "broken_image" : "movie"
                    }
                }

                Image {
                    id: image
                    objectName: "posterImage"
                    anchors.fill: parent
                    // Painted by the surface above, with its corners.
                    opacity: 0
                    source: cardModel.posterUrl
                    asynchronous: true
                    fillMode: cardModel.isLive ? Image.PreserveAspectFit : Image.PreserveAspectCrop
                    // Decoded at the poster's width in device pixels (at most 500).
                    sourceSize.width: Responsive.imageMemCacheWidth(poster.width, Screen.devicePixelRatio)
                                      / Math.max(1, Screen.devicePixelRatio)
                    visible: status === Image.Ready
                }

                // Not available, for titles that are coming soon.
                BottomEdge {
                    objectName: "notAvailableBand"
                    visible: cardModel.comingSoon
                    anchors.left: parent.left
                    anchors.right: parent.right
                    anchors.bottom: parent.bottom
                    height: 36
                    fades: true
                    color: Theme.withAlpha("black", 0.85)
                    Text {
                        textFormat: Text.PlainText
                        anchors.centerIn: parent
                        text: qsTrId("widgets_card_not_available")
                        color: Theme.withAlpha("white", 0.7)
                        font.family: Theme.textFamily
                        font.pixelSize: 10
                        font.weight: Font.Bold
                        font.letterSpacing: 0.3
                    }
                }

                // Watched veil.
                Rectangle {
                    objectName: "watchedVeil"
                    anchors.fill: parent
                    visible: cardModel.watched
                    radius: 12
                    color: Theme.withAlpha("black", 0.5)
                }

                // Progress bar.
                BottomEdge {
                    objectName: "progressBar"
                    visible: cardModel.showProgressBar
                    anchors.left: parent.left
                    anchors.right: parent.right
                    anchors.bottom: parent.bottom
                    height: 3
                    color: Theme.withAlpha("white", 0.15)
                    BottomEdge {
                        objectName: "progressFill"
                        anchors.bottom: parent.bottom
                        height: parent.height
                        width: parent.width * cardModel.progressValue
                        boxWidth: parent.width
                        color: Theme.scheme.primary
                    }
                }

                // Download in progress.
                Rectangle {
                    objectName: "downloadOverlay"
                    anchors.fill: parent
                    visible: cardModel.showDownload
                    radius: 12
                    color: Theme.withAlpha("black", 0.5)
                    DownloadRing {
                        anchors.centerIn: parent
                        share: cardModel.downloadShare
                        percentText: cardModel.downloadPercentText
                        running: parent.visible
                    }
                }
            }

            // "NEW" (never together with the watched badge).
            Rectangle {
                objectName: "newBadge"
                visible: cardModel.showNew
                x: 6
                y: 6
                radius: 100
                color: Theme.scheme.primary
                width: newText.implicitWidth + 12
                height: newText.implicitHeight + 4
                Text {
                    id: newText
                    textFormat: Text.PlainText
                    anchors.centerIn: parent
                    text: qsTrId("widgets_card_new")
                    color: Theme.scheme.onPrimary
                    font.family: Theme.textFamily
                    font.pixelSize: 9
                    font.weight: Font.ExtraBold
                    font.letterSpacing: 0.5
                }
            }

            Rectangle {
                objectName: "watchedBadge"
                visible: cardModel.watched
                x: 6
                y: 6
                radius: 100
                color: Theme.scheme.primary
                width: watchedRow.implicitWidth + 12
                height: watchedRow.implicitHeight + 4
                Row {
                    id: watchedRow
                    anchors.centerIn: parent
                    spacing: 3
                    TavixIcon {
                        name: "check"
                        size: 12
                        color: Theme.scheme.onPrimary
                        anchors.verticalCenter: parent.verticalCenter
                    }
                    Text {
                        textFormat: Text.PlainText
                        text: qsTrId("widgets_card_watched")
                        color: Theme.scheme.onPrimary
                        font.family: Theme.textFamily
                        font.pixelSize: 9
                        font.weight: Font.ExtraBold
                        font.letterSpacing: 0.4
                        anchors.verticalCenter: parent.verticalCenter
                    }
                }
            }

            Rectangle {
                objectName: "sourceLabel"
                visible: cardModel.showSourceLabel
                anchors.left: parent.left
                anchors.leftMargin: 4
                anchors.bottom: parent.bottom
                anchors.bottomMargin: cardModel.showProgressBar ? 6 : 4
                width: Math.min(sourceText.implicitWidth + 8, parent.width - 8)
                height: sourceText.implicitHeight + 4
                radius: 4
                color: Theme.withAlpha("black", 0.65)
                Text {
                    id: sourceText
                    textFormat: Text.PlainText
                    anchors.centerIn: parent
                    width: parent.width - 8
                    elide: Text.ElideRight
                    text: cardModel.sourceLabel
                    color: Theme.withAlpha("white", 0.7)
                    font.family: Theme.textFamily
                    font.pixelSize: 8
                    font.weight: Font.DemiBold
                    font.letterSpacing: 0.2
                }
            }

            // The heart of a coming-soon title.
            Rectangle {
                objectName: "favoriteHeart"
                visible: cardModel.showHeart
                z: 2
                anchors.top: parent.top
                anchors.right: parent.right
                anchors.margins: 6
                width: 30
                height: 30
                radius: 15
                color: Theme.withAlpha("black", 0.55)
                TavixIcon {
                    anchors.centerIn: parent
                    size: 18
                    name: cardModel.favorite ? "favorite" : "favorite_border"
                    color: cardModel.favorite ? Theme.extras.danger : "white"
                }
                MouseArea {
                    anchors.fill: parent
                    cursorShape: Qt.PointingHandCursor
                    onClicked: root.favoriteToggled(cardModel.tmdbId, cardModel.type)
                }
            }

            // Focus ring.
            Rectangle {
                objectName: "focusRing"
                anchors.fill: parent
                visible: root.focusValue > 0
                radius: 12
                color: "transparent"
                border.color: Theme.withAlpha(Theme.scheme.primary, root.focusValue)
                border.width: (root.tvLayout ? 3.5 : 2.5) * root.focusValue
            }
        }

        Item { width: 1; height: 8 }
        TavixText {
            objectName: "cardTitle"
            width: parent.width
            textStyle: "titleSmall"
            text: cardModel.title
            elide: Text.ElideRight
            maximumLineCount: 1
            color: Theme.extras.textPrimary
        }
        Item { width: 1; height: 3; visible: ratingRow.visible }
        Row {
            id: ratingRow
            objectName: "ratingRow"
            visible: cardModel.ratingText !== ""
            spacing: 3
            TavixIcon {
                name: "star"
                size: 13
                color: "#FBBF24"
                anchors.verticalCenter: parent.verticalCenter
            }
            Text {
                objectName: "ratingText"
                textFormat: Text.PlainText
                text: cardModel.ratingText
                color: Theme.extras.textSecondary
                font.family: Theme.textFamily
                font.pixelSize: 13
                font.weight: Font.DemiBold
                anchors.verticalCenter: parent.verticalCenter
            }
        }
        Item { width: 1; height: 2; visible: programText.visible }
        TavixText {
            id: programText
            objectName: "programTitle"
            visible: cardModel.isLive && cardModel.programTitle !== ""
            width: parent.width
            textStyle: "labelSmall"
            text: cardModel.programTitle
            elide: Text.ElideRight
            maximumLineCount: 1
            color: Theme.extras.textSecondary
        }
    }

    MouseArea {
        objectName: "cardPointer"
        anchors.fill: body
        acceptedButtons: Qt.LeftButton | Qt.RightButton
        cursorShape: Qt.PointingHandCursor
        onPressed: mouse => { if (mouse.button === Qt.LeftButton) root.animatePress(true) }
        onReleased: mouse => {
            if (mouse.button !== Qt.LeftButton)
                return
            root.animatePress(false)
            if (containsMouse)
                root.tapped()
        }
        onCanceled: root.animatePress(false)
        onClicked: mouse => { if (mouse.button === Qt.RightButton) cardModel.secondaryClick() }
    }
}
