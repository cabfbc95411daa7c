import QtQuick
import Tavix

// The strip over the guide: the focused channel and programme, with a live
// badge or the programme's start time, its time span, description and,
// while live, its progress. `facts` is the controller's banner map.
Rectangle {
    id: root
    objectName: "guidePreviewBanner"

    property var facts: ({})
    readonly property bool hasChannel: facts.hasChannel === true

    color: Theme.extras.surfaceRaised

    TavixText {
        objectName: "guideBannerEmpty"
        anchors.centerIn: parent
        visible: !root.hasChannel
        //% "Select a channel"
        text: qsTrId("guide_select_channel")
        textStyle: "titleMedium"
        color: Theme.extras.textSecondary
    }

    Row {
        visible: root.hasChannel
        anchors.fill: parent
        anchors.margins: 16
        spacing: 16

        Item {
            width: logo.visible ? 88 : 0
            height: parent.height
            Image {
                id: logo
                anchors.fill: parent
                visible: root.facts.logoUrl !== undefined && root.facts.logoUrl !== "" && status === Image.Ready
                source: root.facts.logoUrl || ""
                sourceSize.width: 144
                sourceSize.height: 144
                fillMode: Image.PreserveAspectFit
                asynchronous: true
            }
        }

        Column {
            width: parent.width - x
            anchors.verticalCenter: parent.verticalCenter
            spacing: 4

            Row {
                spacing: 12
                width: parent.width
                TavixText {
                    objectName: "guideBannerTitle"
                    width: Math.min(implicitWidth, parent.width - badge.width - 12)
                    text: root.facts.title || ""
                    textStyle: "titleLarge"
                    elide: Text.ElideRight
                    maximumLineCount: 1
                }
                Rectangle {
                    id: badge
                    objectName: "guideBannerBadge"
                    anchors.verticalCenter: parent.verticalCenter
                    height: 24
                    width: badgeRow.implicitWidth + 16
                    radius: 6
                    color: root.facts.live ? Theme.scheme.error : Theme.scheme.primary
                    Row {
                        id: badgeRow
                        anchors.centerIn: parent
                        spacing: 6
                        Rectangle {
                            visible: root.facts.live === true
                            anchors.verticalCenter: parent.verticalCenter
                            width: 8
                            height: 8
                            radius: 4
                            color: "white"
                        }
                        TavixIcon {
                            visible: root.facts.live !== true
                            anchors.verticalCenter: parent.verticalCenter
                            name: "schedule"
                            size: 14
                            color: "white"
                        }
                        TavixText {
                            objectName: "guideBannerBadgeText"
                            text: root.facts.badge || ""
                            textStyle: "labelMedium"
                            color: "white"
                        }
                    }
                }
            }
            TavixText {
                objectName: "guideBannerProgramme"
                width: parent.width
                text: root.facts.hasProgram ? root.facts.programTitle + "  " + root.facts.timeSpan
                                            : qsTrId("player_live_broadcast")
                textStyle: "bodyLarge"
                elide: Text.ElideRight
                maximumLineCount: 1
            }
            TavixText {
                objectName: "guideBannerDescription"
                width: parent.width
                visible: root.facts.hasProgram === true && text !== ""
                text: root.facts.description || ""
                textStyle: "bodySmall"
                color: Theme.extras.textSecondary
                elide: Text.ElideRight
                maximumLineCount: 1
            }
            Rectangle {
                objectName: "guideBannerProgress"
                visible: root.facts.progress !== undefined && root.facts.progress >= 0
                width: Math.min(parent.width, 320)
                height: 4
                radius: 2
                color: Theme.withAlpha(Theme.palette.ink, 0.12)
                Rectangle {
                    width: parent.width * Math.max(0, root.facts.progress || 0)
                    height: parent.height
                    radius: 2
                    color: Theme.scheme.primary
                }
            }
        }
    }
}
