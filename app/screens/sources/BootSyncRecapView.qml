import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Tavix

// The recap after a boot sync with failures: one row per source in run order,
// and Continue (focused when the page opens) back to the app.
Rectangle {
    id: recap
    objectName: "bootSyncRecap"

    property QtObject viewModel: null

    color: Theme.scheme.surface

    Flickable {
        id: scroller
        anchors.fill: parent
        contentWidth: width
        contentHeight: column.implicitHeight + 64
        clip: true
        boundsBehavior: Flickable.StopAtBounds

        ColumnLayout {
            id: column
            width: Math.min(520, scroller.width - 48)
            x: (scroller.width - width) / 2
            y: Math.max(32, (scroller.height - implicitHeight) / 2)
            spacing: 16

            Rectangle {
                Layout.alignment: Qt.AlignHCenter
                width: 72
                height: 72
                radius: 36
                color: Theme.withAlpha(Theme.scheme.error, 0.12)
                SourceIcon {
                    anchors.centerIn: parent
                    name: "warning"
                    size: 36
                    color: Theme.scheme.error
                }
            }
            Text {
                objectName: "recapTitle"
                textFormat: Text.PlainText
                Layout.fillWidth: true
                horizontalAlignment: Text.AlignHCenter
                text: recap.viewModel ? recap.viewModel.recapTitle : ""
                font: Theme.font("headlineSmall")
                color: Theme.extras.textPrimary
                wrapMode: Text.Wrap
            }
            Text {
                objectName: "recapBody"
                textFormat: Text.PlainText
                Layout.fillWidth: true
                horizontalAlignment: Text.AlignHCenter
                text: recap.viewModel ? recap.viewModel.recapBody : ""
                font: Theme.font("bodyMedium")
                color: Theme.extras.textSecondary
                wrapMode: Text.Wrap
            }
            Repeater {
                objectName: "recapRows"
                model: recap.viewModel ? recap.viewModel.rows : []
                delegate: RowLayout {
                    objectName: "recapRow" + index
                    required property var modelData
                    required property int index
                    Layout.fillWidth: true
                    spacing: 12
                    SourceIcon {
                        Layout.alignment: Qt.AlignTop
                        name: modelData.outcome === "success" ? "check_circle"
                            : modelData.outcome === "error" ? "error" : "hourglass_disabled"
                        color: modelData.outcome === "success" ? Theme.scheme.primary : Theme.scheme.error
                    }
                    Column {
                        Layout.fillWidth: true
                        spacing: 2
                        Text {
                            textFormat: Text.PlainText
                            width: parent.width
                            text: modelData.name
                            font.family: Theme.font("bodyMedium").family
                            font.pixelSize: Theme.font("bodyMedium").pixelSize
                            font.bold: true
                            color: Theme.extras.textPrimary
                            elide: Text.ElideRight
                        }
                        Text {
                            objectName: "recapRowDetail"
                            textFormat: Text.PlainText
                            width: parent.width
                            text: modelData.detail
                            font: Theme.font("bodySmall")
                            color: Theme.extras.textSecondary
                            wrapMode: Text.Wrap
                        }
                    }
                }
            }
            TavixButton {
                id: continueButton
                objectName: "recapContinue"
                Layout.fillWidth: true
                focus: true
                text: recap.viewModel ? recap.viewModel.continueText : ""
                onClicked: recap.viewModel.dismissRecap()
            }
        }
    }

    Component.onCompleted: continueButton.forceActiveFocus()
}
