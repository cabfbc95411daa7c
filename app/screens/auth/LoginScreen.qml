import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Tavix

// "/login": sign-in and registration in one form. The page shows what its
// LoginViewModel holds and hands every action to it; the model emits
// navigate() once the account is signed in.
Item {
    id: page

    property QtObject viewModel: null
    // The poster wall's addresses (showcasePostersProvider).
    property var posters: []
    // Height of the on-screen keyboard, kept free below the form.
    property real keyboardHeight: 0

    readonly property bool registering: viewModel !== null && viewModel.registrationMode
    readonly property bool busy: viewModel !== null && viewModel.loading

    AuthMosaicBackground {
        anchors.fill: parent
        columns: 3
        posters: page.posters
    }

    Flickable {
        id: scroller
        anchors.fill: parent
        contentWidth: width
        contentHeight: form.implicitHeight + 64 + page.keyboardHeight
        clip: true
        boundsBehavior: Flickable.StopAtBounds

        ColumnLayout {
            id: form
            width: Math.min(400, scroller.width - 48)
            x: (scroller.width - width) / 2
            y: Math.max(32, (scroller.height - implicitHeight) / 2)
            spacing: 16

            AuthLogoLockup {
                size: 28
                Layout.alignment: Qt.AlignHCenter
            }

            Text {
                objectName: "loginTitle"
                textFormat: Text.PlainText
                Layout.fillWidth: true
                horizontalAlignment: Text.AlignHCenter
                text: page.registering ? qsTrId("signin_title_register") : qsTrId("signin_title_login")
                font: Theme.font("headlineSmall")
                color: Theme.extras.textPrimary
                wrapMode: Text.Wrap
            }

            TvTextField {
                id: emailField
                objectName: "emailField"
                Layout.fillWidth: true
                focus: true
                hint: qsTrId("signin_email_hint")
                inputMethodHints: Qt.ImhEmailCharactersOnly | Qt.ImhNoAutoUppercase
                text: page.viewModel ? page.viewModel.email : ""
                onTextEdited: if (page.viewModel) page.viewModel.email = text
                onAccepted: passwordField.forceActiveFocus()
                KeyNavigation.tab: passwordField
            }

            TvTextField {
                id: passwordField
                objectName: "passwordField"
                Layout.fillWidth: true
                hint: qsTrId("signin_password_hint")
                obscured: page.viewModel ? page.viewModel.obscure : true
                rightPadding: eye.width + 8
                text: page.viewModel ? page.viewModel.password : ""
                onTextEdited: if (page.viewModel) page.viewModel.password = text
                onAccepted: {
                    if (page.registering)
                        confirmationField.forceActiveFocus()
                    else
                        page.submit()
                }
                KeyNavigation.tab: page.registering ? confirmationField : submitButton

                Text {
                    id: eye
                    objectName: "obscureToggle"
                    textFormat: Text.PlainText
                    anchors.right: parent.right
                    anchors.rightMargin: 12
                    anchors.verticalCenter: parent.verticalCenter
                    text: passwordField.obscured ? "◡̸" : "◉"
                    color: Theme.palette.muted
                    font.pixelSize: 18
                    MouseArea {
                        anchors.fill: parent
                        anchors.margins: -8
                        cursorShape: Qt.PointingHandCursor
                        onClicked: if (page.viewModel) page.viewModel.toggleObscure()
                    }
                }
            }

            ColumnLayout {
                objectName: "strengthMeter"
                visible: page.registering
                Layout.fillWidth: true
                spacing: 6

                readonly property int level: page.viewModel ? page.viewModel.passwordStrength : 0
                readonly property color levelColor: {
                    const role = page.viewModel ? page.viewModel.strengthRole : ""
                    return role === "error" ? Theme.scheme.error
                         : role === "warning" ? Theme.extras.warning
                         : role === "success" ? Theme.extras.success : Theme.extras.divider
                }

                Row {
                    id: bars
                    Layout.fillWidth: true
                    spacing: 4
                    Repeater {
                        model: 4
                        Rectangle {
                            required property int index
                            width: (bars.width - 3 * bars.spacing) / 4
                            height: 3
                            radius: 1.5
                            color: index < bars.parent.level ? bars.parent.levelColor : Theme.extras.divider
                        }
                    }
                }
                Text {
                    textFormat: Text.PlainText
                    visible: text !== ""
                    text: page.viewModel ? page.viewModel.strengthLabel : ""
                    font: Theme.font("labelSmall")
                    color: parent.levelColor
                }
            }

            TvTextField {
                id: confirmationField
                objectName: "confirmationField"
                visible: page.registering
                Layout.fillWidth: true
                hint: qsTrId("signin_confirm_hint")
                obscured: page.viewModel ? page.viewModel.obscure : true
                text: page.viewModel ? page.viewModel.confirmation : ""
                onTextEdited: if (page.viewModel) page.viewModel.confirmation = text
                onAccepted: page.submit()
                KeyNavigation.tab: submitButton
            }

            Rectangle {
                objectName: "errorBox"
                visible: page.viewModel !== null && page.viewModel.error !== ""
                Layout.fillWidth: true
                implicitHeight: errorText.implicitHeight + 24
                radius: 12
                color: Theme.withAlpha(Theme.scheme.error, 0.12)
                border.width: 1
                border.color: Theme.withAlpha(Theme.scheme.error, 0.35)
                Text {
                    id: errorText
                    textFormat: Text.PlainText
                    anchors.fill: parent
                    anchors.margins: 12
                    text: page.viewModel ? page.viewModel.error : ""
                    color: Theme.scheme.error
                    wrapMode: Text.Wrap
                    font: Theme.font("bodyMedium")
                }
            }

            TavixButton {
                id: submitButton
                objectName: "submitButton"
                Layout.fillWidth: true
                Layout.preferredHeight: 52
                enabled: !page.busy
                text: page.busy ? "" : page.registering ? qsTrId("signin_create_account") : qsTrId("signin_log_in")
                onClicked: page.submit()
                KeyNavigation.tab: modeButton

                BusyIndicator {
                    objectName: "submitProgress"
                    anchors.centerIn: parent
                    width: 20
                    height: 20
                    running: page.busy
                    visible: page.busy
                }
            }

            Text {
                textFormat: Text.PlainText
                Layout.fillWidth: true
                horizontalAlignment: Text.AlignHCenter
                text: page.registering ? qsTrId("signin_prompt_register") : qsTrId("signin_prompt_login")
                color: Theme.extras.textSecondary
                font: Theme.font("bodySmall")
                wrapMode: Text.Wrap
            }

            TavixButton {
                id: modeButton
                objectName: "modeButton"
                Layout.alignment: Qt.AlignHCenter
                variant: "text"
                enabled: !page.busy
                text: page.registering ? qsTrId("signin_log_in") : qsTrId("signin_create_account")
                onClicked: page.toggleMode()
                KeyNavigation.tab: emailField
            }
        }
    }

    // The "servers are having trouble" notice: it stays until dismissed.
    Rectangle {
        id: notice
        objectName: "serversNotice"
        property string message: ""
        property string actionLabel: ""
        visible: message !== ""
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 24 + page.keyboardHeight
        width: Math.min(560, page.width - 32)
        height: noticeRow.implicitHeight + 24
        radius: 12
        color: Theme.extras.surfaceHighest

        RowLayout {
            id: noticeRow
            anchors.fill: parent
            anchors.margins: 12
            spacing: 8
            Text {
                textFormat: Text.PlainText
                Layout.fillWidth: true
                text: notice.message
                color: Theme.extras.textPrimary
                wrapMode: Text.Wrap
                font: Theme.font("bodyMedium")
            }
            TavixButton {
                visible: notice.actionLabel !== ""
                variant: "text"
                text: notice.actionLabel
                onClicked: if (page.viewModel) page.viewModel.openCommunity()
            }
            TavixButton {
                variant: "text"
                text: "✕"
                onClicked: notice.message = ""
            }
        }
    }

    Connections {
        target: page.viewModel
        ignoreUnknownSignals: true
        function onServersUnreachable(message, actionLabel) {
            notice.message = message
            notice.actionLabel = actionLabel
        }
    }

    function submit() {
        if (page.viewModel && !page.busy)
            page.viewModel.submit()
    }

    function toggleMode() {
        if (!page.viewModel || page.busy)
            return
        page.viewModel.toggleMode()
    }
}
