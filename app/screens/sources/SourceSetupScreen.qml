import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Tavix

// "/settings/add-source": a new source for the current profile ("New") or one
// the account already has under another profile ("Existing"). The page shows
// what its SourceSetupScreenModel holds; the model asks the router to close
// the page once a source is created or linked.
Item {
    id: page

    property QtObject viewModel: null

    readonly property bool creating: viewModel === null || viewModel.mode === "create"

    Rectangle {
        anchors.fill: parent
        color: Theme.scheme.surface
    }

    Text {
        id: title
        objectName: "sourceSetupTitle"
        textFormat: Text.PlainText
        x: 24
        y: 16
        text: qsTrId("source_setup_title")
        font: Theme.font("titleLarge")
        color: Theme.extras.textPrimary
    }

    Flickable {
        id: scroller
        anchors.fill: parent
        anchors.topMargin: title.y + title.height + 8
        contentWidth: width
        contentHeight: body.implicitHeight + 48
        clip: true
        boundsBehavior: Flickable.StopAtBounds

        ColumnLayout {
            id: body
            width: Math.min(440, scroller.width - 48)
            x: (scroller.width - width) / 2
            y: 24
            spacing: 0

            RowLayout {
                objectName: "sourceSetupModes"
                Layout.fillWidth: true
                spacing: 8
                Repeater {
                    model: [{ mode: "create", label: qsTrId("source_setup_new"), icon: "add" },
                            { mode: "existing", label: qsTrId("source_setup_existing"), icon: "library_add" }]
                    delegate: Button {
                        required property var modelData
                        objectName: "sourceSetupMode_" + modelData.mode
                        Layout.fillWidth: true
                        checkable: true
                        checked: page.viewModel !== null && page.viewModel.mode === modelData.mode
                        focus: modelData.mode === "create"
                        onClicked: if (page.viewModel) page.viewModel.mode = modelData.mode
                        contentItem: Row {
                            spacing: 8
                            SourceIcon { name: modelData.icon; size: 18; color: Theme.extras.textPrimary }
                            Text { textFormat: Text.PlainText; text: modelData.label; font: Theme.font("labelLarge"); color: Theme.extras.textPrimary }
                        }
                        background: Rectangle {
                            radius: 8
                            color: parent.checked ? Theme.withAlpha(Theme.scheme.primary, 0.24) : Theme.extras.surfaceRaised
                            border.width: parent.activeFocus ? 2 : 1
                            border.color: parent.activeFocus ? Theme.scheme.primary : Theme.extras.divider
                        }
                    }
                }
            }

            Item { Layout.preferredHeight: 24 }

            BusyIndicator {
                objectName: "sourceSetupProfileSpinner"
                Layout.alignment: Qt.AlignHCenter
                visible: page.creating && page.viewModel !== null && page.viewModel.form === null
                running: visible
            }

            SourceSetupForm {
                objectName: "sourceSetupForm"
                Layout.fillWidth: true
                visible: page.creating && viewModel !== null
                viewModel: page.viewModel ? page.viewModel.form : null
            }

            ExistingSourcePicker {
                objectName: "existingSourcePicker"
                Layout.fillWidth: true
                visible: !page.creating
                viewModel: page.viewModel ? page.viewModel.picker : null
            }
        }
    }
}
