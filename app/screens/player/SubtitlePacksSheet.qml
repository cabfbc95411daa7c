import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Tavix

// The subtitle search: the quota, the language and "Forced" filters, then
// the files of the chosen language. Activating a row downloads it; the
// model closes the sheet once the file is loaded into the player. The sheet
// owns its model and deletes it when it closes.
TavixBottomSheet {
    id: sheet

    property QtObject model: null
    readonly property bool tvLayout: Responsive.isTVLayout(parent ? parent.width : 0)

    objectName: "subtitlePacksSheet"
    height: parent ? parent.height * 0.75 : 0
    bottomPadding: 16

    onOpened: {
        if (tvLayout)
            languageBox.forceActiveFocus()
        else
            forcedChip.forceActiveFocus()
    }
    onClosed: {
        if (model) {
            model.close()
            model.destroy()
        }
        model = null
    }
    Connections {
        target: sheet.model
        function onCloseRequested() { sheet.close() }
    }

    contentItem: FocusScope {
        ColumnLayout {
            anchors.fill: parent
            spacing: 8

            RowLayout {
                Layout.fillWidth: true
                Layout.leftMargin: 24
                Layout.rightMargin: 24
                spacing: 12
                TavixIcon { name: "subtitles"; size: 24; color: Theme.scheme.onSurface }
                Text {
                    objectName: "subtitlePacksTitle"
                    Layout.fillWidth: true
                    textFormat: Text.PlainText
                    text: qsTrId("player_subtitle_packs")
                    color: Theme.scheme.onSurface
                    font.family: Theme.font("titleLarge").family
                    font.pixelSize: Theme.font("titleLarge").pixelSize
                    font.bold: true
                }
                Rectangle {
                    objectName: "subtitleQuotaChip"
                    readonly property color tint: sheet.model && sheet.model.quotaLow ? Theme.scheme.tertiary
                                                                                        : Theme.scheme.primary
                    implicitWidth: quotaRow.implicitWidth + 20
                    implicitHeight: quotaRow.implicitHeight + 8
                    radius: height / 2
                    color: Theme.withAlpha(tint, 0.15)
                    Row {
                        id: quotaRow
                        anchors.centerIn: parent
                        spacing: 6
                        TavixIcon {
                            name: sheet.model && sheet.model.connected ? "verified_user" : "person"
                            size: 16
                            color: parent.parent.tint
                        }
                        Text {
                            objectName: "subtitleQuotaText"
                            textFormat: Text.PlainText
                            text: sheet.model ? sheet.model.quotaRemaining + "/" + sheet.model.quotaAllowed : ""
                            color: parent.parent.tint
                            font: Theme.font("labelLarge")
                        }
                    }
                }
            }

            RowLayout {
                Layout.fillWidth: true
                Layout.leftMargin: 24
                Layout.rightMargin: 24
                spacing: 12
                TvComboBox {
                    id: languageBox
                    objectName: "subtitleLanguageBox"
                    Layout.fillWidth: true
                    model: sheet.model ? sheet.model.languages : []
                    textRole: "label"
                    valueRole: "code"
                    currentIndex: sheet.model ? sheet.model.selectedLanguageIndex : -1
                    displayText: currentIndex >= 0 ? currentText : ""
                    onActivated: index => sheet.model.selectLanguage(valueAt(index))
                    KeyNavigation.right: forcedChip
                    KeyNavigation.down: resultList
                    background: Rectangle {
                        radius: 8
                        color: "transparent"
                        border.width: languageBox.activeFocus && sheet.tvLayout ? 2.5 : 1
                        border.color: languageBox.activeFocus ? Theme.scheme.primary : Theme.withAlpha("white", 0.3)
                        Behavior on border.width { NumberAnimation { duration: 100 } }
                    }
                }
                TavixChip {
                    id: forcedChip
                    objectName: "subtitleForcedChip"
                    text: qsTrId("os_forced")
                    selected: sheet.model ? sheet.model.forcedOnly : false
                    onClicked: sheet.model.toggleForced()
                    KeyNavigation.left: languageBox
                    KeyNavigation.down: retryButton.visible ? retryButton : resultList
                }
            }
            TavixDivider { Layout.fillWidth: true }

            Item {
                Layout.fillWidth: true
                Layout.fillHeight: true

                BusyIndicator {
                    objectName: "subtitleSearchSpinner"
                    anchors.centerIn: parent
                    visible: sheet.model ? sheet.model.loading : false
                    running: visible
                }
                Column {
                    anchors.centerIn: parent
                    spacing: 12
                    visible: sheet.model ? !sheet.model.loading && sheet.model.errorText !== "" : false
                    TavixIcon { anchors.horizontalCenter: parent.horizontalCenter; name: "error_outline"; size: 40; color: Theme.scheme.error }
                    Text {
                        objectName: "subtitleSearchError"
                        textFormat: Text.PlainText
                        text: sheet.model ? sheet.model.errorText : ""
                        color: Theme.scheme.onSurface
                    }
                    TavixButton {
                        id: retryButton
                        objectName: "subtitleRetryButton"
                        anchors.horizontalCenter: parent.horizontalCenter
                        text: qsTrId("os_retry")
                        onClicked: sheet.model.retry()
                        Keys.onReturnPressed: sheet.model.retry()
                        Keys.onEnterPressed: sheet.model.retry()
                        KeyNavigation.up: forcedChip
                    }
                }
                Column {
                    anchors.centerIn: parent
                    spacing: 12
                    visible: sheet.model ? !sheet.model.loading && sheet.model.errorText === ""
                                           && resultList.count === 0 : false
                    TavixIcon { anchors.horizontalCenter: parent.horizontalCenter; name: "search_off"; size: 40; color: Theme.palette.muted }
                    Text {
                        objectName: "subtitleNoResults"
                        textFormat: Text.PlainText
                        text: qsTrId("os_no_results")
                        color: Theme.palette.muted
                    }
                }
                ListView {
                    id: resultList
                    objectName: "subtitleResults"
                    anchors.fill: parent
                    clip: true
                    keyNavigationEnabled: true
                    visible: sheet.model ? !sheet.model.loading && sheet.model.errorText === "" : false
                    model: sheet.model ? sheet.model.rows : []
                    KeyNavigation.up: languageBox
                    delegate: SubtitlePackRow {
                        required property var modelData
                        required property int index
                        objectName: "subtitleRow_" + index
                        width: resultList.width
                        title: modelData.title
                        forced: modelData.forced
                        hearingImpaired: modelData.hearingImpaired
                        uploader: modelData.uploader
                        tvLayout: sheet.tvLayout
                        downloading: sheet.model !== null && sheet.model.downloadingFileId === modelData.fileId
                        focus: ListView.isCurrentItem
                        onActivated: sheet.model.download(modelData.fileId)
                    }
                }
            }
        }
    }
}
