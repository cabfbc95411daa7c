import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Tavix

// The player's quality dialog, 360 wide: the copies of the playing title,
// the playing one marked and focused first (the first row when none is).
// Picking a row ends `request` with that copy; any other close ends it with
// none.
TavixDialog {
    id: dialog

    property QtObject request: null
    readonly property var rows: request ? request.rows : []

    objectName: "playerQualityDialog"
    width: 360
    title: request ? request.title : ""

    header: Text {
        objectName: "dialogTitle"
        textFormat: Text.PlainText
        text: dialog.title
        color: "white"
        font.family: Theme.font("headlineSmall").family
        font.pixelSize: Theme.font("headlineSmall").pixelSize
        font.bold: true
        leftPadding: 24
        rightPadding: 24
        topPadding: 24
        wrapMode: Text.Wrap
    }

    function pick(index) {
        if (request)
            request.choose(index)
        close()
    }

    onOpened: {
        if (rowList.count === 0)
            return
        rowList.currentIndex = request.initialIndex
        rowList.positionViewAtIndex(request.initialIndex, ListView.Contain)
        const item = rowList.itemAtIndex(request.initialIndex)
        if (item)
            item.forceActiveFocus()
    }
    onClosed: if (request && !request.finished) request.dismiss()
    // A request ended from elsewhere (a newer one replaced it) closes the picker.
    Connections {
        target: dialog.request
        function onFinishedChanged() { if (dialog.request.finished) dialog.close() }
    }

    contentItem: ListView {
        id: rowList
        objectName: "qualityDialogRows"
        implicitHeight: Math.min(contentHeight, dialog.parent ? dialog.parent.height * 0.6 : contentHeight)
        clip: true
        keyNavigationEnabled: true
        ScrollBar.vertical: ScrollBar {}
        model: dialog.rows
        delegate: QualityPickerRow {
            required property var modelData
            required property int index
            objectName: "qualityRow" + index
            width: rowList.width
            label: modelData.label
            marked: modelData.marked
            tapAction: () => dialog.pick(index)
            focus: ListView.isCurrentItem
        }
    }
}
