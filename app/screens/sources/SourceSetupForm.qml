import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Tavix

// The "New" tab of the add-source page: the fields of an Xtream account or an
// M3U playlist, the guide address and the auto-sync interval. Everything it
// shows comes from its SourceSetupFormModel, which does the checks, the
// connection test and the creation.
Item {
    id: form

    property QtObject viewModel: null

    readonly property bool busy: viewModel !== null && viewModel.submitting
    readonly property bool xtream: viewModel === null || viewModel.xtreamMode

    implicitHeight: busy ? loading.implicitHeight : fields.implicitHeight

    function submit() {
        if (viewModel)
            viewModel.submit()
    }

    LoadingState {
        id: loading
        objectName: "sourceFormLoading"
        width: parent.width
        visible: form.busy
        compact: true
        title: form.viewModel ? form.viewModel.progressText : ""
        subtitle: qsTrId("source_setup_loading_subtitle")
        iconName: form.xtream ? "tv" : "download"
    }

    ColumnLayout {
        id: fields
        objectName: "sourceFormFields"
        width: parent.width
        visible: !form.busy
        spacing: 12

        RowLayout {
            objectName: "sourceFormModes"
            Layout.fillWidth: true
            spacing: 8
            Repeater {
                model: [{ xtream: true, label: "Xtream", icon: "server" }, { xtream: false, label: "M3U", icon: "link" }]
                delegate: Button {
                    required property var modelData
                    objectName: "sourceFormMode" + modelData.label
                    Layout.fillWidth: true
                    checkable: true
                    checked: form.xtream === modelData.xtream
                    text: modelData.label
                    onClicked: if (form.viewModel) form.viewModel.xtreamMode = modelData.xtream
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

        TvTextField {
            id: nameField
            objectName: "sourceNameField"
            Layout.fillWidth: true
            label: qsTrId("source_setup_name")
            text: form.viewModel ? form.viewModel.name : ""
            onTextEdited: if (form.viewModel) form.viewModel.name = text
            onAccepted: nextItemInFocusChain().forceActiveFocus()
            // The switch sits at the row's far end: measured from the middle
            // of this full-width field, the field below is nearer.
            KeyNavigation.down: autoSyncSwitch
        }

        RowLayout {
            Layout.fillWidth: true
            ColumnLayout {
                Layout.fillWidth: true
                spacing: 2
                Text {
                    textFormat: Text.PlainText
                    Layout.fillWidth: true
                    text: qsTrId("source_setup_auto_sync")
                    font: Theme.font("bodyMedium")
                    color: Theme.extras.textPrimary
                    wrapMode: Text.Wrap
                }
                Text {
                    textFormat: Text.PlainText
                    Layout.fillWidth: true
                    text: qsTrId("source_setup_auto_sync_subtitle")
                    font: Theme.font("bodySmall")
                    color: Theme.extras.textSecondary
                    wrapMode: Text.Wrap
                }
            }
            Switch {
                id: autoSyncSwitch
                objectName: "autoSyncSwitch"
                KeyNavigation.up: nameField
                KeyNavigation.down: daysField.visible ? daysField : (form.xtream ? serverField : m3uField)
                checked: form.viewModel !== null && form.viewModel.autoSync
                onToggled: if (form.viewModel) form.viewModel.autoSync = checked
            }
        }

        TvTextField {
            id: daysField
            objectName: "autoSyncDaysField"
            KeyNavigation.up: autoSyncSwitch
            Layout.fillWidth: true
            visible: form.viewModel !== null && form.viewModel.autoSync
            label: qsTrId("source_setup_days")
            inputMethodHints: Qt.ImhDigitsOnly
            validator: RegularExpressionValidator { regularExpression: /[0-9]*/ }
            text: form.viewModel ? form.viewModel.autoSyncDays : ""
            onTextEdited: if (form.viewModel) form.viewModel.autoSyncDays = text
            onAccepted: nextItemInFocusChain().forceActiveFocus()
        }
        Text {
            textFormat: Text.PlainText
            Layout.fillWidth: true
            visible: form.viewModel !== null && form.viewModel.autoSync
            text: qsTrId("source_setup_days_help")
            font: Theme.font("bodySmall")
            color: Theme.extras.textSecondary
            wrapMode: Text.Wrap
        }

        TvTextField {
            id: serverField
            objectName: "serverField"
            KeyNavigation.up: daysField.visible ? daysField : autoSyncSwitch
            Layout.fillWidth: true
            visible: form.xtream
            label: qsTrId("source_setup_server")
            hint: qsTrId("source_setup_server_hint")
            inputMethodHints: Qt.ImhUrlCharactersOnly | Qt.ImhNoAutoUppercase
            text: form.viewModel ? form.viewModel.host : ""
            onTextEdited: if (form.viewModel) form.viewModel.host = text
            onAccepted: nextItemInFocusChain().forceActiveFocus()
        }
        TvTextField {
            objectName: "usernameField"
            Layout.fillWidth: true
            visible: form.xtream
            label: qsTrId("source_setup_username")
            inputMethodHints: Qt.ImhNoAutoUppercase
            text: form.viewModel ? form.viewModel.username : ""
            onTextEdited: if (form.viewModel) form.viewModel.username = text
            onAccepted: nextItemInFocusChain().forceActiveFocus()
        }
        TvTextField {
            id: passwordField
            objectName: "passwordField"
            Layout.fillWidth: true
            visible: form.xtream
            label: qsTrId("source_setup_password")
            obscured: form.viewModel === null || form.viewModel.passwordHidden
            rightPadding: eye.width + 8
            text: form.viewModel ? form.viewModel.password : ""
            onTextEdited: if (form.viewModel) form.viewModel.password = text
            onAccepted: form.submit()

            ToolButton {
                id: eye
                objectName: "passwordEye"
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                focusPolicy: Qt.NoFocus
                onClicked: if (form.viewModel) form.viewModel.togglePasswordHidden()
                contentItem: SourceIcon {
                    name: passwordField.obscured ? "eye_off" : "eye"
                    size: 20
                    color: Theme.extras.textSecondary
                }
                background: Item {}
            }
        }
        TvTextField {
            id: m3uField
            objectName: "m3uField"
            KeyNavigation.up: daysField.visible ? daysField : autoSyncSwitch
            Layout.fillWidth: true
            visible: !form.xtream
            label: "M3U"
            hint: qsTrId("source_setup_m3u_hint")
            inputMethodHints: Qt.ImhUrlCharactersOnly | Qt.ImhNoAutoUppercase
            text: form.viewModel ? form.viewModel.m3uUrl : ""
            onTextEdited: if (form.viewModel) form.viewModel.m3uUrl = text
            onAccepted: form.submit()
        }

        TvTextField {
            objectName: "epgField"
            Layout.fillWidth: true
            label: qsTrId("source_setup_epg")
            inputMethodHints: Qt.ImhUrlCharactersOnly | Qt.ImhNoAutoUppercase
            text: form.viewModel ? form.viewModel.epgUrl : ""
            onTextEdited: if (form.viewModel) form.viewModel.epgUrl = text
            onAccepted: form.submit()
        }
        Text {
            textFormat: Text.PlainText
            Layout.fillWidth: true
            text: qsTrId("source_setup_epg_help")
            font: Theme.font("bodySmall")
            color: Theme.extras.textSecondary
            wrapMode: Text.Wrap
            maximumLineCount: 2
            elide: Text.ElideRight
        }

        Rectangle {
            objectName: "sourceFormError"
            Layout.fillWidth: true
            visible: form.viewModel !== null && form.viewModel.errorText !== ""
            implicitHeight: errorLabel.implicitHeight + 24
            radius: 8
            color: Theme.withAlpha(Theme.scheme.error, 0.10)
            border.width: 1
            border.color: Theme.withAlpha(Theme.scheme.error, 0.30)
            Text {
                id: errorLabel
                textFormat: Text.PlainText
                anchors.fill: parent
                anchors.margins: 12
                text: form.viewModel ? form.viewModel.errorText : ""
                font.pixelSize: 13
                font.family: Theme.textFamily
                color: Theme.scheme.error
                wrapMode: Text.Wrap
            }
        }

        TavixButton {
            objectName: "addAndSyncButton"
            Layout.fillWidth: true
            Layout.preferredHeight: 48
            text: qsTrId("source_setup_submit")
            onClicked: form.submit()
        }
    }

    // The user decides whether a provider without HTTPS on its port is
    // reached over plain HTTP; nothing switches without the answer.
    Rectangle {
        objectName: "httpFallbackQuestion"
        anchors.fill: parent
        visible: form.viewModel !== null && form.viewModel.awaitingHttpConsent
        color: Theme.withAlpha(Theme.scheme.surface, 0.92)
        radius: 12

        ColumnLayout {
            anchors.centerIn: parent
            width: Math.min(420, parent.width - 32)
            spacing: 16
            Text {
                textFormat: Text.PlainText
                Layout.fillWidth: true
                text: form.viewModel ? form.viewModel.httpQuestion : ""
                font: Theme.font("bodyMedium")
                color: Theme.extras.textPrimary
                wrapMode: Text.Wrap
            }
            RowLayout {
                Layout.alignment: Qt.AlignRight
                spacing: 8
                TavixButton {
                    objectName: "httpFallbackDecline"
                    variant: "text"
                    text: qsTrId("source_setup_http_decline")
                    onClicked: form.viewModel.answerHttpFallback(false)
                }
                TavixButton {
                    objectName: "httpFallbackAccept"
                    text: qsTrId("source_setup_http_accept")
                    onClicked: form.viewModel.answerHttpFallback(true)
                }
            }
        }
    }
}
