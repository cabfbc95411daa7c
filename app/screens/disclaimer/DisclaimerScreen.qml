import QtQuick
import Tavix

// "/disclaimer": the first-run notice. One button records the acceptance
// (DisclaimerViewModel.accept) and leads on to sign-in.
Item {
    id: page

    // DisclaimerViewModel: accept().
    property QtObject viewModel: null

    Rectangle {
        anchors.fill: parent
        color: Theme.scheme.surface
    }

    Flickable {
        id: scroller
        anchors.fill: parent
        contentWidth: width
        contentHeight: column.implicitHeight + 64
        boundsBehavior: Flickable.StopAtBounds
        clip: true

        Column {
            id: column
            width: Math.min(480, scroller.width - 48)
            x: (scroller.width - width) / 2
            y: Math.max(32, (scroller.height - implicitHeight) / 2)
            spacing: 20

            Item {
                objectName: "disclaimerIcon"
                width: 48
                height: 48
                anchors.horizontalCenter: parent.horizontalCenter
                VectorIcon {
                    size: 48
                    color: Theme.scheme.primary
                    strokeWidth: 1.8
                    pathData: "M3 12a9 9 0 1 0 18 0a9 9 0 1 0 -18 0M12 11v6M12 7.5v0.5"
                }
            }

            Text {
                objectName: "disclaimerTitle"
                textFormat: Text.PlainText
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.WordWrap
                text: qsTrId("disclaimer_title")
                color: Theme.extras.textPrimary
                font: Theme.font("headlineSmall")
            }

            Rectangle {
                objectName: "disclaimerPoints"
                width: parent.width
                height: points.implicitHeight + 32
                radius: 12
                color: Theme.extras.surfaceRaised
                border.width: 1
                border.color: Theme.extras.divider

                Column {
                    id: points
                    x: 16
                    y: 16
                    width: parent.width - 32
                    spacing: 12

                    Repeater {
                        model: [qsTrId("disclaimer_point_player"), qsTrId("disclaimer_point_no_content"),
                                qsTrId("disclaimer_point_own_content"), qsTrId("disclaimer_point_responsibility")]
                        delegate: Row {
                            required property string modelData
                            width: points.width
                            spacing: 10
                            Rectangle {
                                width: 6
                                height: 6
                                radius: 3
                                y: pointText.font.pixelSize * 0.6
                                color: Theme.scheme.primary
                            }
                            Text {
                                id: pointText
                                textFormat: Text.PlainText
                                width: parent.width - 16
                                wrapMode: Text.WordWrap
                                text: modelData
                                color: Theme.extras.textPrimary
                                font: Theme.font("bodyMedium")
                            }
                        }
                    }
                }
            }

            Text {
                objectName: "disclaimerNote"
                textFormat: Text.PlainText
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.WordWrap
                text: qsTrId("disclaimer_note")
                color: Theme.extras.textSecondary
                font: Theme.font("bodySmall")
            }

            TavixButton {
                id: acceptButton
                objectName: "disclaimerAcceptButton"
                width: parent.width
                variant: "filled"
                focus: true
                text: qsTrId("disclaimer_accept")
                // A full-width button with its label in the middle.
                contentItem: Text {
                    textFormat: Text.PlainText
                    text: acceptButton.text
                    font: acceptButton.font
                    color: acceptButton.foreground
                    horizontalAlignment: Text.AlignHCenter
                    verticalAlignment: Text.AlignVCenter
                    elide: Text.ElideRight
                }
                // Stays enabled: a second press repeats the same steps.
                onClicked: if (page.viewModel) page.viewModel.accept()
            }
        }
    }

    // The only control takes the focus, so a remote's select key presses it.
    Component.onCompleted: acceptButton.forceActiveFocus()
}
