import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Tavix

// The "Existing" tab: the account's sources this profile does not have yet;
// a tap links one. Rows take no taps while a link runs.
Item {
    id: picker

    property QtObject viewModel: null

    readonly property string status: viewModel ? viewModel.status : "loading"

    implicitHeight: status === "ready" ? (list.count > 0 ? rows.implicitHeight : emptyLabel.implicitHeight + 48)
                                       : (status === "error" ? errorLabel.implicitHeight : 72)

    BusyIndicator {
        objectName: "pickerSpinner"
        anchors.horizontalCenter: parent.horizontalCenter
        y: 24
        visible: picker.status === "loading"
        running: visible
    }

    Text {
        id: errorLabel
        objectName: "pickerError"
        textFormat: Text.PlainText
        width: parent.width
        visible: picker.status === "error"
        text: picker.viewModel ? picker.viewModel.errorText : ""
        color: Theme.scheme.error
        font: Theme.font("bodyMedium")
        wrapMode: Text.Wrap
    }

    Text {
        id: emptyLabel
        objectName: "pickerEmpty"
        textFormat: Text.PlainText
        width: parent.width
        y: 24
        visible: picker.status === "ready" && list.count === 0
        horizontalAlignment: Text.AlignHCenter
        text: picker.viewModel ? picker.viewModel.emptyText : ""
        color: Theme.extras.textMuted
        font: Theme.font("bodyMedium")
        wrapMode: Text.Wrap
    }

    Column {
        id: rows
        width: parent.width
        visible: picker.status === "ready"
        spacing: 4

        Repeater {
            id: list
            model: picker.viewModel ? picker.viewModel.candidates : []
            delegate: ItemDelegate {
                required property var modelData
                required property int index
                objectName: "pickerRow" + index
                width: rows.width
                enabled: !(picker.viewModel && picker.viewModel.linking)
                onClicked: picker.viewModel.link(modelData.id)
                contentItem: RowLayout {
                    spacing: 12
                    SourceIcon {
                        name: modelData.xtream ? "server" : "link"
                        color: Theme.scheme.primary
                    }
                    ColumnLayout {
                        Layout.fillWidth: true
                        spacing: 2
                        Text {
                            textFormat: Text.PlainText
                            Layout.fillWidth: true
                            text: modelData.name
                            font: Theme.font("bodyMedium")
                            color: Theme.extras.textPrimary
                            elide: Text.ElideRight
                        }
                        Text {
                            textFormat: Text.PlainText
                            text: modelData.xtream ? "Xtream" : "M3U"
                            font: Theme.font("bodySmall")
                            color: Theme.extras.textSecondary
                        }
                    }
                    Item {
                        implicitWidth: 24
                        implicitHeight: 24
                        BusyIndicator {
                            anchors.centerIn: parent
                            width: 20
                            height: 20
                            visible: picker.viewModel !== null && picker.viewModel.linking
                            running: visible
                        }
                        SourceIcon {
                            anchors.centerIn: parent
                            visible: !(picker.viewModel && picker.viewModel.linking)
                            name: "add"
                            color: Theme.extras.textSecondary
                        }
                    }
                }
            }
        }
    }
}
