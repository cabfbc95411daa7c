import QtQuick
import QtQuick.Controls.Basic
import Tavix

// One featured title: its backdrop, a darkening gradient, and the text block
// (the "Featured" line, genres on TV, logo or title, description; on TV the
// "Play" and "Info" buttons and the page markers). A tap opens the title.
Item {
    id: root

    property var slide: ({})
    property int slideIndex: 0
    property QtObject model: null
    property bool tvLayout: false

    readonly property bool focused: activeFocus || playButton.activeFocus || infoButton.activeFocus
    readonly property int count: model ? model.count : 0

    // On TV the focus catcher stands in for the slide.
    activeFocusOnTab: !tvLayout
    Keys.onPressed: event => {
        const open = event.key === Qt.Key_Return || event.key === Qt.Key_Enter || event.key === Qt.Key_Select
        if (open && !root.tvLayout && root.model) {
            root.model.open(root.slideIndex)
            event.accepted = true
        } else {
            event.accepted = false
        }
    }

    PressScale {
        id: press
        anchors.fill: parent
        anchors.leftMargin: root.tvLayout ? 0 : 4
        anchors.rightMargin: root.tvLayout ? 0 : 4

        Item {
            id: content
            anchors.fill: parent
            clip: true

            Rectangle {
                anchors.fill: parent
                radius: root.tvLayout ? 0 : 16
                color: Theme.extras.surfaceRaised
            }
            Image {
                id: backdrop
                objectName: "heroBackdrop"
                anchors.fill: parent
                source: root.slide.backdropUrl || ""
                fillMode: Image.PreserveAspectCrop
                asynchronous: true
                // Decoded at the size it covers, at most 1920 px wide on TV
                // and 1280 px elsewhere.
                sourceSize.width: Responsive.backdropDecodeWidth(width, height, Screen.devicePixelRatio,
                                                                 root.tvLayout ? 1920 : 1280)
                visible: status === Image.Ready
            }
            Rectangle {
                anchors.fill: parent
                gradient: Gradient {
                    GradientStop { position: 0.0; color: Theme.withAlpha("black", 0.3) }
                    GradientStop { position: root.tvLayout ? 0.15 : 0.5; color: root.tvLayout ? "transparent" : Theme.withAlpha("black", 0.3) }
                    GradientStop { position: root.tvLayout ? 0.35 : 0.5; color: root.tvLayout ? "transparent" : Theme.withAlpha("black", 0.3) }
                    GradientStop { position: root.tvLayout ? 0.65 : 0.75; color: Theme.withAlpha("black", root.tvLayout ? 0.6 : 0.55) }
                    GradientStop { position: root.tvLayout ? 0.85 : 0.9; color: Theme.withAlpha("black", root.tvLayout ? 0.85 : 0.75) }
                    GradientStop { position: 1.0; color: Theme.withAlpha("black", root.tvLayout ? 0.95 : 0.85) }
                }
            }

            Column {
                id: textBlock
                anchors.left: parent.left
                anchors.right: parent.right
                anchors.bottom: parent.bottom
                anchors.leftMargin: root.tvLayout ? 24 : 16
                anchors.rightMargin: root.tvLayout ? 24 : 16
                anchors.bottomMargin: root.tvLayout ? 84 : 32

                Text {
                    objectName: "heroFeatured"
                    text: root.model ? root.model.featuredText : ""
                    font.pixelSize: 12
                    font.bold: true
                    font.letterSpacing: 2
                    color: root.tvLayout ? Theme.withAlpha("white", 0.8) : Theme.scheme.primary
                }
                Item { width: 1; height: root.tvLayout ? 12 : 4 }
                Row {
                    visible: root.tvLayout && (root.slide.genres || []).length > 0
                    spacing: 8
                    height: visible ? implicitHeight + 10 : 0
                    Repeater {
                        model: root.slide.genres || []
                        Rectangle {
                            required property string modelData
                            radius: 10
                            height: 22
                            width: genreText.implicitWidth + 16
                            color: Theme.withAlpha("white", 0.15)
                            Text {
                                id: genreText
                                anchors.centerIn: parent
                                text: parent.modelData
                                font.pixelSize: 12
                                color: "white"
                            }
                        }
                    }
                }
                Item {
                    id: logoBox
                    width: root.tvLayout ? Math.min(480, textBlock.width) : Math.min(textBlock.width, Window.width * 0.8)
                    height: root.tvLayout ? 88 : 84
                    Image {
                        id: logo
                        objectName: "heroLogo"
                        anchors.fill: parent
                        source: root.slide.logoUrl || ""
                        fillMode: Image.PreserveAspectFit
                        horizontalAlignment: Image.AlignLeft
                        asynchronous: true
                        sourceSize.width: root.tvLayout ? 960 : Math.round(0.8 * Window.width)
                        opacity: status === Image.Ready ? 1 : 0
                        Behavior on opacity { NumberAnimation { duration: 150; easing.type: Easing.OutCubic } }
                    }
                    Text {
                        objectName: "heroTitle"
                        anchors.left: parent.left
                        anchors.right: parent.right
                        anchors.bottom: parent.bottom
                        visible: !root.slide.logoUrl || logo.status === Image.Error
                        text: root.slide.title || ""
                        wrapMode: Text.Wrap
                        maximumLineCount: 2
                        elide: Text.ElideRight
                        color: "white"
                        font.family: root.tvLayout ? Theme.textFamily : Theme.displayFamily
                        font.pixelSize: root.tvLayout ? 32 : 22
                        font.weight: root.tvLayout ? Font.ExtraBold : Font.Bold
                    }
                }
                Item { width: 1; height: root.slide.description ? (root.tvLayout ? 8 : 4) : 0 }
                Text {
                    width: textBlock.width
                    visible: !!root.slide.description
                    text: root.slide.description || ""
                    wrapMode: Text.Wrap
                    maximumLineCount: 2
                    elide: Text.ElideRight
                    color: Theme.withAlpha("white", 0.85)
                    font.pixelSize: root.tvLayout ? 15 : 13
                }
                Item { width: 1; height: root.tvLayout ? 16 : 4 }
                Row {
                    visible: root.tvLayout
                    spacing: 12
                    TavixButton {
                        id: playButton
                        objectName: "heroPlay"
                        text: root.model ? root.model.playText : ""
                        iconName: "play_arrow"
                        focusPolicy: Qt.NoFocus
                        onClicked: root.model.open(root.slideIndex)
                    }
                    TavixButton {
                        id: infoButton
                        objectName: "heroInfo"
                        variant: "outlined"
                        text: root.model ? root.model.infoText : ""
                        iconName: "info_outline"
                        focusPolicy: Qt.NoFocus
                        onClicked: root.model.openInfo(root.slideIndex)
                    }
                    Item { width: 12; height: 1; visible: root.count >= 2 }
                    Row {
                        objectName: "heroMarkers"
                        visible: root.count >= 2
                        anchors.verticalCenter: parent.verticalCenter
                        Repeater {
                            model: root.count
                            Item {
                                required property int index
                                readonly property bool current: root.model && root.model.currentIndex === index
                                width: marker.width + 6
                                height: 12
                                Rectangle {
                                    id: marker
                                    anchors.centerIn: parent
                                    width: parent.current ? 22 : 12
                                    height: 3
                                    radius: 2
                                    color: parent.current ? "white" : Theme.withAlpha("white", 0.3)
                                    Behavior on width { NumberAnimation { duration: 300; easing.type: Easing.OutCubic } }
                                }
                                MouseArea { anchors.fill: parent; onClicked: root.model.goToPage(index) }
                            }
                        }
                    }
                }
            }
        }
        MouseArea {
            anchors.fill: parent
            z: -1
            onClicked: root.model.open(root.slideIndex)
        }
    }
}
