import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Tavix

// One file of the subtitle search: its name, its FORCED and SDH tags and its
// uploader, and the download control (a spinner while it downloads).
ItemDelegate {
    id: row

    property string title: ""
    property bool forced: false
    property bool hearingImpaired: false
    property string uploader: ""
    property bool tvLayout: false
    property bool downloading: false
    signal activated()

    enabled: !downloading
    onClicked: activated()
    Keys.onReturnPressed: activated()
    Keys.onEnterPressed: activated()
    Keys.onPressed: event => {
        if (event.key === Qt.Key_Select) {
            event.accepted = true
            activated()
        }
    }

    background: Rectangle {
        color: row.activeFocus ? Theme.withAlpha(Theme.scheme.primary, 0.18) : "transparent"
        radius: 8
    }

    contentItem: RowLayout {
        spacing: 12
        TavixIcon {
            name: row.forced ? "priority_high" : "subtitles"
            size: 22
            color: row.forced ? Theme.scheme.tertiary : Theme.scheme.onSurface
        }
        ColumnLayout {
            Layout.fillWidth: true
            spacing: 4
            Text {
                objectName: "subtitleRowTitle"
                Layout.fillWidth: true
                textFormat: Text.PlainText
                text: row.title
                elide: Text.ElideRight
                maximumLineCount: 1
                color: Theme.scheme.onSurface
                font: Theme.font("bodyLarge")
            }
            Row {
                spacing: 6
                Repeater {
                    model: (row.forced ? ["FORCED"] : []).concat(row.hearingImpaired ? ["SDH"] : [])
                    Rectangle {
                        required property string modelData
                        implicitWidth: tagText.implicitWidth + 10
                        implicitHeight: tagText.implicitHeight + 4
                        radius: 4
                        color: Theme.withAlpha(Theme.scheme.tertiary, 0.2)
                        Text {
                            id: tagText
                            anchors.centerIn: parent
                            textFormat: Text.PlainText
                            text: parent.modelData
                            color: Theme.scheme.tertiary
                            font: Theme.font("labelSmall")
                        }
                    }
                }
                Text {
                    visible: row.uploader !== ""
                    textFormat: Text.PlainText
                    text: row.uploader
                    color: Theme.palette.muted
                    font: Theme.font("labelSmall")
                }
            }
        }
        BusyIndicator {
            objectName: "subtitleRowSpinner"
            visible: row.downloading
            running: visible
            Layout.preferredWidth: 24
            Layout.preferredHeight: 24
        }
        TavixIcon {
            visible: !row.downloading && row.tvLayout
            name: "download"
            size: 22
            color: Theme.scheme.primary
        }
        TavixButton {
            visible: !row.downloading && !row.tvLayout
            variant: "outlined"
            iconName: "download"
            focusPolicy: Qt.NoFocus
            text: qsTrId("os_download")
            onClicked: row.activated()
        }
    }
}
