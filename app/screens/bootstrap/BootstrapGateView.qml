import QtQuick
import Tavix

// Wraps the boot-sync gate and the page stack. While the one-time migration
// runs it shows a full-screen progress view, after a failure a full-screen
// error view; otherwise its child. The child stays alive behind either view,
// so the pages keep their state.
Item {
    id: gate

    // BootstrapGateModel: state, showsContent, message, phase, retry(),
    // continueAnyway(). Without one the child shows.
    property QtObject viewModel: null
    default property alias content: body.data

    readonly property string gateState: viewModel ? viewModel.state : "idle"
    readonly property bool showsContent: viewModel === null || viewModel.showsContent
    readonly property color onSurfaceVariant: Theme.scheme.onSurface

    // An outlined glyph on the 24 x 24 grid, scaled to `size`.
    component GateGlyph: Item {
        id: glyph
        property string path: ""
        property real size: 24
        property color color: "black"
        implicitWidth: size
        implicitHeight: size
        VectorIcon {
            size: glyph.size
            color: glyph.color
            strokeWidth: 1.8
            pathData: glyph.path
        }
    }

    // The page frame both views share: the surface, and a centred column at
    // most 460 wide.
    component GatePage: Rectangle {
        default property alias column: column.data
        color: Theme.scheme.surface
        Flickable {
            anchors.fill: parent
            contentWidth: width
            contentHeight: Math.max(height, column.implicitHeight + 48)
            boundsBehavior: Flickable.StopAtBounds
            clip: true
            Column {
                id: column
                width: Math.min(460, parent.width - 56)
                x: (parent.width - width) / 2
                y: Math.max(24, (parent.height - implicitHeight) / 2)
            }
        }
    }

    FocusScope {
        id: body
        objectName: "bootstrapGateBody"
        anchors.fill: parent
        focus: true
        visible: gate.showsContent
        // Back from a gate view: the keys go to the pages again.
        onVisibleChanged: if (visible) forceActiveFocus()
    }

    // Each view is made the first time its state comes and kept from then
    // on: nearly every start needs neither, and the two full-screen views
    // would otherwise be built and laid out before the first page shows.
    Loader {
        objectName: "bootstrapProgressSlot"
        anchors.fill: parent
        active: gate.gateState === "inProgress" || item !== null
        sourceComponent: progressPage
    }

    Loader {
        objectName: "bootstrapErrorSlot"
        anchors.fill: parent
        active: gate.gateState === "errored" || item !== null
        sourceComponent: errorPage
    }

    Component {
        id: progressPage
        GatePage {
            id: progressView
            objectName: "bootstrapProgressView"
            anchors.fill: parent
            visible: gate.gateState === "inProgress"

            Rectangle {
                width: 88
                height: 88
                radius: 44
                anchors.horizontalCenter: parent.horizontalCenter
                color: Theme.withAlpha(Theme.scheme.primary, 0.12)
                GateGlyph {
                    anchors.centerIn: parent
                    size: 44
                    color: Theme.scheme.primary
                    // A film frame with a spark: the catalogue being prepared.
                    path: "M4 4h16v16H4zM4 8h2M4 12h2M4 16h2M18 8h2M18 12h2M18 16h2M12 8.5l1.1 2.4l2.4 1.1l-2.4 1.1l-1.1 2.4l-1.1-2.4l-2.4-1.1l2.4-1.1z"
                }
            }
            Item { width: 1; height: 28 }
            Text {
                objectName: "bootstrapProgressTitle"
                textFormat: Text.PlainText
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.WordWrap
                text: qsTrId("bootstrap_preparing")
                color: Theme.scheme.onSurface
                font.family: Theme.font("headlineSmall").family
                font.pixelSize: Theme.font("headlineSmall").pixelSize
                font.weight: 800
                font.letterSpacing: -0.4
            }
            Item { width: 1; height: 6 }
            Text {
                objectName: "bootstrapPhase"
                textFormat: Text.PlainText
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                // The phase word is shown as the step reports it, untranslated.
                text: gate.viewModel ? gate.viewModel.phase : ""
                color: Theme.withAlpha(gate.onSurfaceVariant, 0.8)
                font: Theme.font("bodySmall")
            }
            Item { width: 1; height: 28 }
            Rectangle {
                id: track
                objectName: "bootstrapProgressBar"
                width: parent.width
                height: 8
                radius: 4
                clip: true
                color: Theme.withAlpha(Theme.scheme.onSurface, 0.08)
                Rectangle {
                    id: bar
                    width: track.width * 0.35
                    height: parent.height
                    radius: 4
                    color: Theme.scheme.primary
                    NumberAnimation on x {
                        from: -bar.width
                        to: track.width
                        duration: 1400
                        loops: Animation.Infinite
                        running: progressView.visible
                        easing.type: Easing.InOutQuad
                    }
                }
            }
            Item { width: 1; height: 24 }
            Text {
                objectName: "bootstrapNote"
                textFormat: Text.PlainText
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.WordWrap
                text: qsTrId("bootstrap_note")
                color: Theme.withAlpha(gate.onSurfaceVariant, 0.7)
                font: Theme.font("bodySmall")
                lineHeightMode: Text.ProportionalHeight
                lineHeight: 1.4
            }
        }

    }

    Component {
        id: errorPage
        GatePage {
            id: errorView
            objectName: "bootstrapErrorView"
            anchors.fill: parent
            visible: gate.gateState === "errored"

            // Each time the view appears the remote's select key lands on Retry.
            onVisibleChanged: if (visible) retryButton.forceActiveFocus()
            Component.onCompleted: if (visible) retryButton.forceActiveFocus()

            Rectangle {
                width: 88
                height: 88
                radius: 44
                anchors.horizontalCenter: parent.horizontalCenter
                color: Theme.withAlpha(Theme.scheme.error, 0.12)
                GateGlyph {
                    anchors.centerIn: parent
                    size: 48
                    color: Theme.scheme.error
                    path: "M12 3.5L22 20.5H2zM12 10v5M12 17.6v0.4"
                }
            }
            Item { width: 1; height: 28 }
            Text {
                objectName: "bootstrapErrorTitle"
                textFormat: Text.PlainText
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.WordWrap
                text: qsTrId("bootstrap_sync_failed")
                color: Theme.scheme.onSurface
                font.family: Theme.font("headlineSmall").family
                font.pixelSize: Theme.font("headlineSmall").pixelSize
                font.weight: 800
                font.letterSpacing: -0.4
            }
            Item { width: 1; height: 14 }
            Text {
                objectName: "bootstrapErrorMessage"
                textFormat: Text.PlainText
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.WordWrap
                text: gate.viewModel ? gate.viewModel.message : ""
                color: gate.onSurfaceVariant
                font: Theme.font("bodyMedium")
            }
            Item { width: 1; height: 28 }
            TavixButton {
                id: retryButton
                objectName: "bootstrapRetryButton"
                anchors.horizontalCenter: parent.horizontalCenter
                variant: "filled"
                iconName: "refresh"
                text: qsTrId("bootstrap_retry")
                onClicked: if (gate.viewModel) gate.viewModel.retry()
                KeyNavigation.down: continueButton
                KeyNavigation.tab: continueButton
            }
            Item { width: 1; height: 10 }
            TavixButton {
                id: continueButton
                objectName: "bootstrapContinueButton"
                anchors.horizontalCenter: parent.horizontalCenter
                variant: "text"
                text: qsTrId("bootstrap_continue_anyway")
                onClicked: if (gate.viewModel) gate.viewModel.continueAnyway()
                KeyNavigation.up: retryButton
                KeyNavigation.tab: retryButton
            }
        }
    }
}
