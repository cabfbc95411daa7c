import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Tavix

// The wizard's source form, without a submit button: after every change the
// form model reports the complete source or none (`form.data`, null while
// invalid). No keyboard action submits anything; Enter moves to the next field.
ColumnLayout {
    id: root

    property QtObject form: SourceFormModel {}
    // Emitted with form.data after every report.
    signal sourceChanged(var data)

    spacing: 12

    Connections {
        target: root.form
        function onReported() { root.sourceChanged(root.form.data) }
    }

    Component.onCompleted: Qt.callLater(() => { if (root.form) root.form.report() })

    function focusFirstStop() {
        modeXtream.forceActiveFocus(Qt.TabFocusReason)
    }

    RowLayout {
        Layout.fillWidth: true
        spacing: 8
        TavixButton {
            id: modeXtream
            objectName: "modeXtream"
            Layout.fillWidth: true
            text: "Xtream"
            iconName: "tv"
            variant: root.form.xtreamMode ? "filled" : "outlined"
            onClicked: root.form.xtreamMode = true
            KeyNavigation.right: modeM3u
            KeyNavigation.tab: modeM3u
        }
        TavixButton {
            id: modeM3u
            objectName: "modeM3u"
            Layout.fillWidth: true
            text: "M3U"
            iconName: "add"
            variant: root.form.xtreamMode ? "outlined" : "filled"
            onClicked: root.form.xtreamMode = false
            KeyNavigation.tab: sourceNameField
        }
    }

    TvTextField {
        id: sourceNameField
        objectName: "sourceNameField"
        Layout.fillWidth: true
        label: qsTrId("source_form_name")
        text: root.form.sourceName
        onTextChanged: if (text !== root.form.sourceName) root.form.sourceName = text
        onAccepted: autoSyncSwitch.forceActiveFocus()
        KeyNavigation.tab: autoSyncSwitch
        // The switch sits at the row's far end: measured from the middle of
        // this full-width field, the field below is nearer, so arrows name it.
        KeyNavigation.down: autoSyncSwitch
    }

    RowLayout {
        Layout.fillWidth: true
        spacing: 12
        ColumnLayout {
            Layout.fillWidth: true
            spacing: 2
            Text {
                textFormat: Text.PlainText
                Layout.fillWidth: true
                text: qsTrId("source_form_auto_sync")
                font: Theme.font("bodyLarge")
                color: Theme.extras.textPrimary
                wrapMode: Text.Wrap
            }
            Text {
                textFormat: Text.PlainText
                Layout.fillWidth: true
                text: qsTrId("source_form_auto_sync_line")
                font: Theme.font("bodySmall")
                color: Theme.extras.textSecondary
                wrapMode: Text.Wrap
            }
        }
        Switch {
            id: autoSyncSwitch
            objectName: "autoSyncSwitch"
            checked: root.form.autoSync
            onToggled: root.form.autoSync = checked
            Keys.onReturnPressed: { toggle(); root.form.autoSync = checked }
            KeyNavigation.tab: root.form.autoSync ? daysField : (root.form.xtreamMode ? serverUrlField : m3uUrlField)
            KeyNavigation.down: root.form.autoSync ? daysField : (root.form.xtreamMode ? serverUrlField : m3uUrlField)
            KeyNavigation.up: sourceNameField
        }
    }

    TvTextField {
        id: daysField
        objectName: "autoSyncDaysField"
        visible: root.form.autoSync
        Layout.fillWidth: true
        label: qsTrId("source_form_days")
        inputMethodHints: Qt.ImhDigitsOnly
        validator: RegularExpressionValidator { regularExpression: /[0-9]*/ }
        text: root.form.autoSyncDays
        onTextChanged: if (text !== root.form.autoSyncDays) root.form.autoSyncDays = text
        onAccepted: (root.form.xtreamMode ? serverUrlField : m3uUrlField).forceActiveFocus()
        KeyNavigation.tab: root.form.xtreamMode ? serverUrlField : m3uUrlField
        KeyNavigation.up: autoSyncSwitch
    }
    Text {
        textFormat: Text.PlainText
        visible: daysField.visible
        Layout.fillWidth: true
        text: qsTrId("source_form_days_help")
        font: Theme.font("bodySmall")
        color: Theme.extras.textSecondary
        wrapMode: Text.Wrap
        maximumLineCount: 3
        elide: Text.ElideRight
    }

    TvTextField {
        id: serverUrlField
        objectName: "serverUrlField"
        visible: root.form.xtreamMode
        Layout.fillWidth: true
        label: qsTrId("source_form_server")
        hint: "http://provider.example:8080"
        inputMethodHints: Qt.ImhUrlCharactersOnly | Qt.ImhNoAutoUppercase
        text: root.form.serverUrl
        onTextChanged: if (text !== root.form.serverUrl) root.form.serverUrl = text
        onAccepted: usernameField.forceActiveFocus()
        KeyNavigation.tab: usernameField
        KeyNavigation.up: root.form.autoSync ? daysField : autoSyncSwitch
    }
    TvTextField {
        id: usernameField
        objectName: "usernameField"
        visible: root.form.xtreamMode
        Layout.fillWidth: true
        label: qsTrId("source_form_username")
        inputMethodHints: Qt.ImhNoAutoUppercase
        text: root.form.username
        onTextChanged: if (text !== root.form.username) root.form.username = text
        onAccepted: passwordField.forceActiveFocus()
        KeyNavigation.tab: passwordField
    }
    TvTextField {
        id: passwordField
        objectName: "passwordField"
        visible: root.form.xtreamMode
        Layout.fillWidth: true
        label: qsTrId("source_form_password")
        obscured: root.form.passwordHidden
        rightPadding: eye.width + 16
        text: root.form.password
        onTextChanged: if (text !== root.form.password) root.form.password = text
        onAccepted: epgUrlField.forceActiveFocus()
        KeyNavigation.tab: epgUrlField

        Text {
            id: eye
            objectName: "passwordVisibilityToggle"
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
                onClicked: root.form.togglePasswordHidden()
            }
        }
    }
    TvTextField {
        id: m3uUrlField
        objectName: "m3uUrlField"
        visible: !root.form.xtreamMode
        Layout.fillWidth: true
        label: "M3U"
        hint: "http://provider.example/playlist.m3u"
        inputMethodHints: Qt.ImhUrlCharactersOnly | Qt.ImhNoAutoUppercase
        text: root.form.m3uUrl
        onTextChanged: if (text !== root.form.m3uUrl) root.form.m3uUrl = text
        onAccepted: epgUrlField.forceActiveFocus()
        KeyNavigation.tab: epgUrlField
        KeyNavigation.up: root.form.autoSync ? daysField : autoSyncSwitch
    }

    TvTextField {
        id: epgUrlField
        objectName: "epgUrlField"
        Layout.fillWidth: true
        label: qsTrId("source_form_epg")
        inputMethodHints: Qt.ImhUrlCharactersOnly | Qt.ImhNoAutoUppercase
        text: root.form.epgUrl
        onTextChanged: if (text !== root.form.epgUrl) root.form.epgUrl = text
    }
    Text {
        textFormat: Text.PlainText
        Layout.fillWidth: true
        text: qsTrId("source_form_epg_help")
        font: Theme.font("bodySmall")
        color: Theme.extras.textSecondary
        wrapMode: Text.Wrap
        maximumLineCount: 2
        elide: Text.ElideRight
    }
}
