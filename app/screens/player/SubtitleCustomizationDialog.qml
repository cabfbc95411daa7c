import QtQuick
import QtQuick.Controls.Basic
import Tavix

// How subtitles look: a preview, then one row of chips per choice. Every tap
// is shown, saved and applied at once; "Reset" goes back to the default
// style, "Back" closes.
TavixDialog {
    id: dialog

    objectName: "subtitleCustomizationDialog"

    // SubtitleCustomization.
    property QtObject model: null

    // The chips; which one is highlighted comes from currentOf(), so a
    // choice never rebuilds them (the focused chip keeps the keys).
    readonly property var groups: [
        { name: "size", caption: qsTrId("subtitle_size"),
          chips: (model ? model.sizeKeys : []).map(key => ({ value: key, label: key })) },
        { name: "color", caption: qsTrId("subtitle_color"),
          chips: [{ value: "white", label: qsTrId("subtitle_color_white") },
                  { value: "yellow", label: qsTrId("subtitle_color_yellow") },
                  { value: "green", label: qsTrId("subtitle_color_green") },
                  { value: "cyan", label: qsTrId("subtitle_color_cyan") },
                  { value: "magenta", label: qsTrId("subtitle_color_magenta") },
                  { value: "black", label: qsTrId("subtitle_color_black") }] },
        { name: "background", caption: qsTrId("subtitle_background"),
          chips: [{ value: "none", label: qsTrId("subtitle_none") },
                  { value: "light", label: qsTrId("subtitle_background_light") },
                  { value: "strong", label: qsTrId("subtitle_background_strong") },
                  { value: "solid", label: qsTrId("subtitle_background_solid") }] },
        { name: "edge", caption: qsTrId("subtitle_edge_style"),
          chips: [{ value: "none", label: qsTrId("subtitle_none") },
                  { value: "outline", label: qsTrId("subtitle_edge_outline") },
                  { value: "shadow", label: qsTrId("subtitle_edge_shadow") }] },
        { name: "font", caption: qsTrId("subtitle_font"),
          chips: [{ value: "default", label: qsTrId("subtitle_font_default") },
                  { value: "sans-serif", label: "Sans-serif" },
                  { value: "serif", label: "Serif" },
                  { value: "monospace", label: "Monospace" }] },
    ]

    function currentOf(group) {
        if (!model)
            return ""
        return group === "size" ? model.sizeKey
             : group === "color" ? model.textColor
             : group === "background" ? model.background
             : group === "edge" ? model.edgeType
             : group === "font" ? model.fontFamily : ""
    }

    function choose(group, value) {
        if (!model)
            return
        if (group === "size") model.chooseSize(value)
        else if (group === "color") model.chooseTextColor(value)
        else if (group === "background") model.chooseBackground(value)
        else if (group === "edge") model.chooseEdgeType(value)
        else if (group === "font") model.chooseFontFamily(value)
    }

    title: qsTrId("player_customize_subtitles")
    width: 420 + leftPadding + rightPadding
    height: Math.min(implicitHeight, parent ? parent.height - 48 : implicitHeight)
    closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside

    onOpened: resetButton.forceActiveFocus()

    contentItem: Flickable {
        id: flick
        implicitHeight: column.implicitHeight
        contentHeight: column.implicitHeight
        clip: true
        boundsBehavior: Flickable.StopAtBounds

        Column {
            id: column
            width: flick.width
            spacing: 16

            // The sample line in the chosen style.
            Rectangle {
                objectName: "subtitlePreview"
                width: parent.width
                height: 96
                radius: 8
                color: "#202124"
                clip: true

                Rectangle {
                    anchors.centerIn: sample
                    visible: dialog.model !== null && dialog.model.paintsBackground
                    width: sample.implicitWidth + 12
                    height: sample.implicitHeight + 4
                    color: dialog.model ? dialog.model.backgroundValue : "transparent"
                }
                Repeater {
                    model: dialog.model && !dialog.model.paintsBackground
                           ? (dialog.model.edgeType === "outline" ? [[-1.5, -1.5], [1.5, -1.5], [-1.5, 1.5], [1.5, 1.5]]
                              : dialog.model.edgeType === "none" ? [] : [[2, 2]])
                           : []
                    Text {
                        x: sample.x + modelData[0]
                        y: sample.y + modelData[1]
                        textFormat: Text.PlainText
                        text: sample.text
                        font: sample.font
                        lineHeight: sample.lineHeight
                        color: dialog.model.edgeType === "outline" ? dialog.model.outlineColor : Qt.rgba(0, 0, 0, 0.85)
                    }
                }
                Text {
                    id: sample
                    objectName: "subtitlePreviewText"
                    anchors.centerIn: parent
                    textFormat: Text.PlainText
                    text: qsTrId("subtitle_preview_sample")
                    color: dialog.model ? dialog.model.textColorValue : "white"
                    lineHeight: 1.2
                    font.pixelSize: dialog.model ? dialog.model.previewFontSize : 18
                    font.family: dialog.model && dialog.model.previewFontFamily !== "" ? dialog.model.previewFontFamily
                                                                                        : Theme.font("bodyMedium").family
                }
            }

            Repeater {
                model: dialog.groups
                Column {
                    width: column.width
                    spacing: 8
                    readonly property var group: modelData
                    Text {
                        textFormat: Text.PlainText
                        text: group.caption
                        color: Theme.palette.strong
                        font: Theme.font("labelLarge")
                    }
                    Flow {
                        width: parent.width
                        spacing: 8
                        Repeater {
                            model: group.chips
                            AbstractButton {
                                id: chip
                                objectName: "chip_" + group.name + "_" + modelData.value
                                readonly property bool current: dialog.currentOf(group.name) === modelData.value
                                focusPolicy: Qt.StrongFocus
                                text: modelData.label
                                Accessible.name: text
                                Accessible.checkable: true
                                Accessible.checked: current
                                implicitWidth: chipText.implicitWidth + 24
                                implicitHeight: 32
                                onClicked: dialog.choose(group.name, modelData.value)
                                Keys.onReturnPressed: clicked()
                                Keys.onEnterPressed: clicked()
                                background: Rectangle {
                                    radius: height / 2
                                    color: chip.current ? Theme.scheme.primary : Theme.withAlpha(Theme.palette.strong, 0.08)
                                    border.width: chip.activeFocus ? 2 : 0
                                    border.color: Theme.palette.strong
                                }
                                contentItem: Text {
                                    id: chipText
                                    horizontalAlignment: Text.AlignHCenter
                                    verticalAlignment: Text.AlignVCenter
                                    textFormat: Text.PlainText
                                    text: chip.text
                                    color: chip.current ? Theme.scheme.onPrimary : Theme.palette.strong
                                    font: Theme.font("labelMedium")
                                }
                            }
                        }
                    }
                }
            }
        }
    }

    footer: Row {
        layoutDirection: Qt.RightToLeft
        spacing: 8
        padding: 16
        TavixButton {
            objectName: "subtitleBackButton"
            text: qsTrId("subtitle_back")
            onClicked: dialog.close()
        }
        TavixButton {
            id: resetButton
            objectName: "subtitleResetButton"
            variant: "text"
            text: qsTrId("subtitle_reset")
            onClicked: if (dialog.model) dialog.model.reset()
        }
    }
}
