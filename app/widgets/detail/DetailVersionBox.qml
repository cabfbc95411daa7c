import QtQuick
import QtQuick.Controls.Basic
import Tavix

// The "Version" box of the detail page: which copy of the title plays. Its
// menu is as wide as the widest label plus 48, at least 172 and at most the
// window less 32.
FocusScope {
    id: root

    // The page's DetailPlayController.
    property QtObject controller: null
    property real size: 48

    readonly property var items: controller ? controller.qualityItems : []
    readonly property bool tvLayout: Responsive.isTVLayout(Window.width)

    signal focusGained()

    visible: items.length >= 2
    width: visible ? 172 : 0
    height: visible ? size : 0
    activeFocusOnTab: false
    onActiveFocusChanged: if (activeFocus) root.focusGained()

    function indexOfValue(value) {
        for (let i = 0; i < items.length; ++i) {
            const v = items[i].value
            if ((v === null || v === undefined) ? (value === null || value === undefined) : v === value)
                return i
        }
        return -1
    }

    // Measured once per list of items, in the label style at weight 600.
    property real menuWidth: 172
    function measureMenu() {
        const style = Theme.font("labelMedium")
        style.weight = Font.DemiBold
        measure.font = style
        let widest = 0
        for (let i = 0; i < items.length; ++i) {
            measure.text = items[i].label
            widest = Math.max(widest, measure.advanceWidth)
        }
        menuWidth = Math.max(172, Math.min(Math.ceil(widest) + 48, Window.width - 32))
    }
    onItemsChanged: measureMenu()
    Component.onCompleted: measureMenu()
    TextMetrics { id: measure }

    Rectangle {
        anchors.fill: parent
        radius: 8
        color: "transparent"
        border.width: combo.activeFocus && root.tvLayout ? 2 : 1
        border.color: combo.activeFocus && root.tvLayout ? "white" : Theme.scheme.outline
    }

    Row {
        anchors.fill: parent
        anchors.leftMargin: 12
        spacing: 8
        TavixText {
            id: caption
            anchors.verticalCenter: parent.verticalCenter
            text: qsTrId("detail_version")
            textStyle: "labelMedium"
            color: Theme.extras.textSecondary
        }
        TvComboBox {
            id: combo
            objectName: "detailVersionCombo"
            focus: true
            width: parent.width - caption.width - 8
            height: parent.height
            model: root.items
            textRole: "label"
            currentIndex: root.indexOfValue(root.controller ? root.controller.selectedQualityValue : null)
            font: Theme.font("labelMedium")
            onActivated: index => {
                if (index >= 0 && index < root.items.length)
                    root.controller.chooseQuality(root.items[index].value)
            }
            background: Item { }
            contentItem: TavixText {
                leftPadding: 0
                rightPadding: 24
                text: combo.displayText
                textStyle: "labelMedium"
                font.weight: Font.DemiBold
                color: Theme.scheme.onSurface
                elide: Text.ElideRight
                maximumLineCount: 1
                verticalAlignment: Text.AlignVCenter
            }
            indicator: TavixIcon {
                x: combo.width - width - 4
                anchors.verticalCenter: parent.verticalCenter
                name: "chevron_left_rounded"
                rotation: -90
                size: 16
                color: Theme.scheme.onSurface
            }
            delegate: ItemDelegate {
                objectName: "detailVersionItem_" + index
                width: root.menuWidth
                height: 48
                highlighted: combo.highlightedIndex === index
                contentItem: TavixText {
                    text: modelData.label
                    textStyle: "labelMedium"
                    font.weight: Font.DemiBold
                    color: Theme.scheme.onSurface
                    elide: Text.ElideRight
                    maximumLineCount: 1
                    verticalAlignment: Text.AlignVCenter
                }
                background: Rectangle {
                    color: parent.highlighted || parent.activeFocus ? Theme.extras.surfaceHighest : "transparent"
                }
            }
            popup: Popup {
                objectName: "detailVersionMenu"
                y: combo.height
                width: root.menuWidth
                implicitHeight: Math.min(list.contentHeight, 48 * 6)
                padding: 0
                contentItem: ListView {
                    id: list
                    clip: true
                    model: combo.popup.visible ? combo.delegateModel : null
                    currentIndex: combo.highlightedIndex
                }
                background: Rectangle {
                    radius: 8
                    color: Theme.extras.surfaceRaised
                    border.width: 1
                    border.color: Theme.scheme.outline
                }
            }
        }
    }
}
