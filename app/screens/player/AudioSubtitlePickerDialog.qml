import QtQuick
import QtQuick.Controls.Basic
import Tavix

// The audio and subtitle picker: the audio rows (when there are any), then
// the subtitle rows with "Off" first, then "Customize subtitles". Choosing a
// row moves its group's mark and leaves the dialog open, so audio and
// subtitles can both be set in one visit.
TavixDialog {
    id: dialog

    objectName: "audioSubtitlePicker"

    // {audio: rows, subtitles: rows}; rows are maps {label, id, selected}.
    property var picker: ({ audio: [], subtitles: [] })
    property string markedAudio: ""
    property string markedSubtitle: ""
    signal audioChosen(string id)
    signal subtitleChosen(string id)
    signal customizeRequested()
    // "Subtitle packs" shows only in on-demand playback.
    property bool subtitlePacksShown: false
    signal subtitlePacksRequested()

    // Scrolls only as far as needed to show `item`.
    function ensureVisible(item) {
        if (item.y < flick.contentY)
            flick.contentY = item.y
        else if (item.y + item.height > flick.contentY + flick.height)
            flick.contentY = item.y + item.height - flick.height
    }

    function markedIn(rows) {
        for (const row of rows || []) {
            if (row.selected)
                return row.id
        }
        return ""
    }

    title: qsTrId("player_audio_subtitles")
    width: 380
    height: Math.min(implicitHeight, parent ? parent.height - 48 : implicitHeight)
    closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside

    onAboutToShow: {
        markedAudio = markedIn(picker.audio)
        markedSubtitle = markedIn(picker.subtitles)
    }
    onOpened: {
        const audio = picker.audio || []
        const group = audio.length > 0 ? audioRows : subtitleRows
        const marked = audio.length > 0 ? markedAudio : markedSubtitle
        const rows = audio.length > 0 ? audio : picker.subtitles
        for (let i = 0; i < group.count; ++i) {
            if (rows[i].id === marked) {
                group.itemAt(i).forceActiveFocus()
                return
            }
        }
        if (group.count > 0)
            group.itemAt(0).forceActiveFocus()
    }

    contentItem: Flickable {
        id: flick
        implicitHeight: column.implicitHeight
        contentHeight: column.implicitHeight
        clip: true
        boundsBehavior: Flickable.StopAtBounds

        Column {
            id: column
            width: flick.width
            spacing: 2

            // Up and Down left by the buttons below the rows go on along the
            // dialog's controls, as the rows' own do.
            Keys.onUpPressed: {
                const previous = column.Window.activeFocusItem.nextItemInFocusChain(false)
                if (previous)
                    previous.forceActiveFocus()
            }
            Keys.onDownPressed: {
                const next = column.Window.activeFocusItem.nextItemInFocusChain(true)
                if (next)
                    next.forceActiveFocus()
            }

            Text {
                objectName: "pickerAudioHeader"
                visible: audioRows.count > 0
                textFormat: Text.PlainText
                text: qsTrId("player_audio")
                color: Theme.withAlpha("white", 0.7)
                font: Theme.font("labelLarge")
                bottomPadding: 4
            }
            Repeater {
                id: audioRows
                model: dialog.picker.audio || []
                TrackPickerRow {
                    objectName: "audioRow_" + index
                    width: column.width
                    text: modelData.label
                    marked: modelData.id === dialog.markedAudio
                    onClicked: {
                        dialog.markedAudio = modelData.id
                        dialog.audioChosen(modelData.id)
                    }
                    onActiveFocusChanged: if (activeFocus) dialog.ensureVisible(this)
                }
            }
            Rectangle {
                objectName: "pickerDivider"
                visible: audioRows.count > 0
                width: column.width
                height: 1
                color: Theme.withAlpha("white", 0.12)
            }
            Text {
                textFormat: Text.PlainText
                text: qsTrId("player_subtitles")
                color: Theme.withAlpha("white", 0.7)
                font: Theme.font("labelLarge")
                topPadding: 8
                bottomPadding: 4
            }
            Repeater {
                id: subtitleRows
                model: dialog.picker.subtitles || []
                TrackPickerRow {
                    objectName: "subtitleRow_" + index
                    width: column.width
                    text: modelData.label
                    marked: modelData.id === dialog.markedSubtitle
                    onClicked: {
                        dialog.markedSubtitle = modelData.id
                        dialog.subtitleChosen(modelData.id)
                    }
                    onActiveFocusChanged: if (activeFocus) dialog.ensureVisible(this)
                }
            }
            TavixButton {
                objectName: "customizeSubtitlesButton"
                variant: "text"
                text: qsTrId("player_customize_subtitles")
                onClicked: {
                    dialog.close()
                    dialog.customizeRequested()
                }
            }
            TavixButton {
                objectName: "subtitlePacksButton"
                visible: dialog.subtitlePacksShown
                variant: "text"
                text: qsTrId("player_subtitle_packs")
                onClicked: {
                    dialog.close()
                    dialog.subtitlePacksRequested()
                }
            }
        }
    }
}
