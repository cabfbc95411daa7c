import QtQuick
import Tavix

// The sheet of a title that is announced but in none of the user's sources:
// poster, title, year and rating, a "Not Available" pill and the
// description. It has no action; it closes the usual ways.
TavixBottomSheet {
    id: sheet

    property var channel: null
    property string language: Qt.locale().name.split("_")[0]
    readonly property alias facts: facts

    height: Math.min(content.implicitHeight + topPadding + 20, parent ? parent.height * 0.9 : 600)
    modal: true

    ComingSoonSheetModel {
        id: facts
        channel: sheet.channel
        language: sheet.language
    }

    Column {
        id: content
        x: 20
        width: sheet.width - 40
        spacing: 0

        Row {
            width: parent.width
            spacing: 16

            Item {
                objectName: "comingSoonPoster"
                visible: facts.posterUrl !== ""
                width: 80
                height: 120
                Image {
                    anchors.fill: parent
                    source: facts.posterUrl
                    fillMode: Image.PreserveAspectCrop
                    sourceSize: Qt.size(160, 240)
                    asynchronous: true
                    // A failed load leaves the empty box.
                    visible: status === Image.Ready
                    layer.enabled: true
                }
            }

            Column {
                width: parent.width - (facts.posterUrl !== "" ? 96 : 0)
                spacing: 4
                TavixText {
                    objectName: "comingSoonTitle"
                    width: parent.width
                    text: facts.title
                    textStyle: "titleLarge"
                    font.bold: true
                    maximumLineCount: 2
                    wrapMode: Text.Wrap
                    elide: Text.ElideRight
                }
                Row {
                    objectName: "comingSoonFacts"
                    visible: facts.yearText !== "" || facts.ratingText !== ""
                    spacing: 0
                    TavixText {
                        objectName: "comingSoonYear"
                        visible: facts.yearText !== ""
                        text: facts.yearText
                        textStyle: "bodySmall"
                        color: Theme.extras.textSecondary
                        rightPadding: 12
                    }
                    TavixIcon {
                        visible: facts.ratingText !== ""
                        name: "star"
                        size: 16
                        color: "#FFB300"
                    }
                    TavixText {
                        objectName: "comingSoonRating"
                        visible: facts.ratingText !== ""
                        text: facts.ratingText
                        textStyle: "bodySmall"
                        color: Theme.extras.textSecondary
                        leftPadding: 2
                    }
                }
                Item { width: 1; height: 4 }
                Rectangle {
                    objectName: "comingSoonPill"
                    width: pillText.implicitWidth + 20
                    height: pillText.implicitHeight + 8
                    radius: 8
                    color: Theme.withAlpha(Theme.extras.warning, 0.15)
                    TavixText {
                        id: pillText
                        anchors.centerIn: parent
                        text: qsTrId("home_not_available")
                        font.weight: Font.DemiBold
                        color: Theme.extras.warning
                    }
                }
            }
        }

        Item { width: 1; height: facts.description !== "" ? 16 : 0 }
        TavixText {
            objectName: "comingSoonDescription"
            visible: facts.description !== ""
            width: parent.width
            text: facts.description
            color: Theme.extras.textSecondary
            maximumLineCount: 4
            wrapMode: Text.Wrap
            elide: Text.ElideRight
        }
        Item { width: 1; height: 16 }
    }
}
