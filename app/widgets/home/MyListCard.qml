import QtQuick
import Tavix

// One of the user's lists as a card: its preview picture (or a gradient
// while there is none, while it loads and when it fails), darkened towards
// the bottom, with the list's name and item count.
PressScale {
    id: root

    // {id, name, itemCount}
    property var list: ({})
    // Empty: no preview.
    property string previewUrl: ""
    property real cardWidth: 130
    readonly property bool tvLayout: Responsive.isTVLayout(Window.width)
    readonly property alias focusable: focusable

    signal opened(string listId)

    width: cardWidth
    height: cardWidth * 1.25

    TvFocusable {
        id: focusable
        objectName: "myListCard"
        width: root.cardWidth
        height: root.cardWidth * 1.25
        borderRadius: 12
        customLook: true
        tapAction: () => root.opened(root.list.id)

        Item {
            id: frame
            anchors.fill: parent

            // The gradient stands in while there is no preview, while it
            // loads and when it fails; one pass draws both with the corners.
            RoundedSurface {
                objectName: "myListFallback"
                anchors.fill: parent
                radius: 12
                fill: Theme.scheme.primary
                fillEnd: Theme.extras.surfaceHighest
                picture: preview.visible ? preview : null
                pictureOpacity: 0.8
            }

            Image {
                id: preview
                objectName: "myListPreview"
                anchors.fill: parent
                visible: root.previewUrl !== "" && status === Image.Ready
                source: root.previewUrl
                // Painted by the surface above, with its corners.
                opacity: 0
                fillMode: Image.PreserveAspectCrop
                asynchronous: true
                sourceSize.width: Responsive.imageMemCacheWidth(root.cardWidth, Screen.devicePixelRatio)
            }

            Rectangle {
                anchors.fill: parent
                radius: 12
                gradient: Gradient {
                    GradientStop { position: 0.0; color: "transparent" }
                    GradientStop { position: 0.5; color: Qt.rgba(0, 0, 0, 0.4) }
                    GradientStop { position: 1.0; color: Qt.rgba(0, 0, 0, 0.85) }
                }
            }

            Column {
                x: 12
                width: parent.width - 24
                anchors.bottom: parent.bottom
                anchors.bottomMargin: 12
                spacing: 4
                TavixText {
                    objectName: "myListName"
                    width: parent.width
                    text: root.list.name || ""
                    color: "white"
                    font: Theme.displayGlyph(Font.DemiBold, root.tvLayout ? 15 : 13)
                    maximumLineCount: 2
                    wrapMode: Text.Wrap
                    elide: Text.ElideRight
                }
                TavixText {
                    objectName: "myListCount"
                    text: qsTrId("home_list_items").arg(root.list.itemCount || 0)
                    textStyle: "bodySmall"
                    color: Qt.rgba(1, 1, 1, 0.7)
                }
            }
        }

        Rectangle {
            anchors.fill: parent
            visible: focusable.focused
            radius: 12
            color: "transparent"
            border.width: 2
            border.color: Theme.scheme.primary
        }
    }
}
