import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Tavix

// "/tv-login": sign-in of this TV by a code confirmed from a phone. The page
// shows its TvLoginViewModel's phase; the model polls and emits navigate()
// once the code is confirmed. Built for the remote: Enter and Select act on
// the focused button.
Item {
    id: page

    property QtObject viewModel: null
    property var posters: []

    readonly property string phase: viewModel ? viewModel.phase : "loading"

    Component.onCompleted: if (viewModel) viewModel.generateCode()

    AuthMosaicBackground {
        anchors.fill: parent
        columns: 6
        posters: page.posters
    }

    Flickable {
        id: scroller
        anchors.fill: parent
        contentWidth: width
        contentHeight: body.implicitHeight + 96
        clip: true
        boundsBehavior: Flickable.StopAtBounds

        ColumnLayout {
            id: body
            width: scroller.width - 96
            x: 48
            y: Math.max(48, (scroller.height - implicitHeight) / 2)
            spacing: 24

            AuthLogoLockup {
                size: 36
                Layout.alignment: Qt.AlignHCenter
            }

            Text {
                textFormat: Text.PlainText
                Layout.fillWidth: true
                horizontalAlignment: Text.AlignHCenter
                text: qsTrId("signin_tv_title")
                font: Theme.font("headlineLarge")
                color: Theme.extras.textPrimary
                wrapMode: Text.Wrap
            }

            LoadingState {
                objectName: "tvLoading"
                visible: page.phase === "loading"
                Layout.alignment: Qt.AlignHCenter
                Layout.fillWidth: true
                title: qsTrId("signin_tv_loading")
                subtitle: qsTrId("signin_tv_title")
                iconName: "tv"
            }

            ErrorState {
                objectName: "tvError"
                visible: page.phase === "error"
                Layout.alignment: Qt.AlignHCenter
                Layout.fillWidth: true
                type: ErrorStates.Custom
                message: page.viewModel ? page.viewModel.error : ""
                retryAction: function() { page.viewModel.generateCode() }
            }

            ColumnLayout {
                objectName: "tvExpired"
                visible: page.phase === "expired"
                Layout.alignment: Qt.AlignHCenter
                spacing: 16
                TavixIcon {
                    Layout.alignment: Qt.AlignHCenter
                    name: "hourglass_empty"
                    size: 64
                    color: Theme.extras.textMuted
                }
                Text {
                    textFormat: Text.PlainText
                    Layout.alignment: Qt.AlignHCenter
                    text: qsTrId("signin_tv_expired")
                    font: Theme.font("titleMedium")
                    color: Theme.extras.textPrimary
                }
                TavixButton {
                    id: newCodeButton
                    objectName: "newCodeButton"
                    Layout.alignment: Qt.AlignHCenter
                    iconName: "refresh"
                    text: qsTrId("signin_tv_new_code")
                    onClicked: page.viewModel.generateCode()
                    background: Rectangle {
                        radius: Theme.metrics.filledButtonRadius
                        color: Theme.scheme.primary
                        border.width: newCodeButton.activeFocus ? 2 : 0
                        border.color: Theme.extras.textPrimary
                    }
                }
            }

            ColumnLayout {
                objectName: "tvCode"
                visible: page.phase === "code"
                Layout.alignment: Qt.AlignHCenter
                spacing: 16

                Rectangle {
                    Layout.alignment: Qt.AlignHCenter
                    implicitWidth: codeText.implicitWidth + 64
                    implicitHeight: codeText.implicitHeight + 40
                    radius: 16
                    color: Theme.extras.surfaceRaised
                    border.width: 1
                    border.color: Theme.extras.divider
                    Text {
                        id: codeText
                        objectName: "codeText"
                        textFormat: Text.PlainText
                        anchors.centerIn: parent
                        text: page.viewModel ? page.viewModel.code : ""
                        font.family: Theme.displayFamily
                        font.pixelSize: 48
                        font.bold: true
                        font.letterSpacing: 10
                        color: Theme.extras.textPrimary
                    }
                }
                Text {
                    textFormat: Text.PlainText
                    Layout.alignment: Qt.AlignHCenter
                    Layout.maximumWidth: 560
                    horizontalAlignment: Text.AlignHCenter
                    wrapMode: Text.Wrap
                    text: qsTrId("signin_tv_instruction")
                    color: Theme.extras.textSecondary
                    font: Theme.font("bodyMedium")
                }
                Row {
                    Layout.alignment: Qt.AlignHCenter
                    spacing: 8
                    BusyIndicator {
                        width: 18
                        height: 18
                        running: page.phase === "code"
                    }
                    Text {
                        textFormat: Text.PlainText
                        text: qsTrId("signin_tv_waiting")
                        color: Theme.extras.textSecondary
                        font: Theme.font("bodySmall")
                        anchors.verticalCenter: parent.verticalCenter
                    }
                }
            }

            RowLayout {
                Layout.alignment: Qt.AlignHCenter
                Layout.preferredWidth: 320
                spacing: 12
                Rectangle { Layout.fillWidth: true; height: 1; color: Theme.extras.divider }
                Text {
                    textFormat: Text.PlainText
                    text: qsTrId("signin_tv_or").toLocaleUpperCase()
                    color: Theme.extras.textMuted
                    font: Theme.font("labelSmall")
                }
                Rectangle { Layout.fillWidth: true; height: 1; color: Theme.extras.divider }
            }

            TavixButton {
                id: emailButton
                objectName: "emailButton"
                Layout.alignment: Qt.AlignHCenter
                variant: "outlined"
                text: qsTrId("signin_tv_email_button")
                onClicked: if (page.viewModel) page.viewModel.navigate("/login")
                background: Rectangle {
                    radius: Theme.metrics.outlinedButtonRadius
                    color: "transparent"
                    border.width: emailButton.activeFocus ? 2.5 : 1
                    border.color: emailButton.activeFocus ? Theme.scheme.primary : Theme.extras.divider
                }
            }
        }
    }

    // Initial focus: "Get new code" when the code expired, the e-mail button
    // after a failure, none while a code is shown.
    onPhaseChanged: {
        if (phase === "expired")
            newCodeButton.forceActiveFocus()
        else if (phase === "error")
            emailButton.forceActiveFocus()
    }
}
