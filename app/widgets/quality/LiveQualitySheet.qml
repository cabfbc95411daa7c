import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Tavix

// The live quality sheet: the copies of a station, the remembered one marked.
// Picking a row ends `request` with that copy; closing the sheet any other
// way (back, a tap outside) ends it with none. On TV layouts the first
// marked row, or the first row, takes the focus.
TavixBottomSheet {
    id: sheet

    property QtObject request: null
    readonly property bool tvLayout: Responsive.isTVLayout(parent ? parent.width : 0)
    readonly property var rows: request ? request.rows : []

    objectName: "liveQualitySheet"
    bottomPadding: 16

    function pick(index) {
        if (request)
            request.choose(index)
        close()
    }

    onOpened: {
        if (tvLayout && rowList.count > 0) {
            rowList.currentIndex = request.initialIndex
            rowList.positionViewAtIndex(request.initialIndex, ListView.Contain)
            const item = rowList.itemAtIndex(request.initialIndex)
            if (item)
                item.forceActiveFocus()
        }
    }
    onClosed: if (request && !request.finished) request.dismiss()
    // A request ended from elsewhere (a newer one replaced it) closes the picker.
    Connections {
        target: sheet.request
        function onFinishedChanged() { if (sheet.request.finished) sheet.close() }
    }

    contentItem: FocusScope {
        implicitHeight: column.implicitHeight

        ColumnLayout {
            id: column
            anchors.left: parent.left
            anchors.right: parent.right
            spacing: 8

            Text {
                objectName: "qualitySheetTitle"
                Layout.leftMargin: 24
                Layout.rightMargin: 24
                textFormat: Text.PlainText
                text: sheet.request ? sheet.request.title : ""
                color: Theme.scheme.onSurface
                font.family: Theme.font("titleLarge").family
                font.pixelSize: Theme.font("titleLarge").pixelSize
                font.bold: true
            }
            TavixDivider { Layout.fillWidth: true }

            ListView {
                id: rowList
                objectName: "qualitySheetRows"
                Layout.fillWidth: true
                Layout.leftMargin: 8
                Layout.rightMargin: 8
                // Only the height the rows need, up to most of the window.
                Layout.preferredHeight: Math.min(contentHeight, sheet.parent ? sheet.parent.height * 0.7 : contentHeight)
                clip: true
                keyNavigationEnabled: true
                model: sheet.rows
                delegate: QualityPickerRow {
                    required property var modelData
                    required property int index
                    objectName: "qualityRow" + index
                    width: rowList.width
                    label: modelData.label
                    marked: modelData.marked
                    tapAction: () => sheet.pick(index)
                    focus: ListView.isCurrentItem
                }
            }
        }
    }
}
