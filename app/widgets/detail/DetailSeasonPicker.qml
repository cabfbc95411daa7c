import QtQuick
import QtQuick.Controls.Basic
import Tavix

// The season picker of the episode strip and panel: a drop-down of "Season N"
// when the series has more than one season, else a plain pill with the same
// text. Select or Enter open the menu on their release, as in the "Version"
// box, so the release cannot pick the highlighted entry at once.
FocusScope {
    id: root

    // The season shown and the series' season numbers, in order.
    property var seasonNumbers: []
    property var seasonNumber: 0

    signal seasonChosen(var seasonNumber)

    readonly property bool tvLayout: Responsive.isTVLayout(Window.width)
    readonly property bool choosable: seasonNumbers.length > 1
    readonly property string currentLabel: qsTrId("detail_season").arg(seasonNumber)
    // The menu's entries change only with the seasons themselves: a new
    // list from the controller would otherwise close an open menu.
    property var labels: []
    function takeLabels() {
        const next = root.seasonNumbers.map(n => qsTrId("detail_season").arg(n))
        if (JSON.stringify(next) !== JSON.stringify(root.labels))
            root.labels = next
    }
    onSeasonNumbersChanged: takeLabels()
    Component.onCompleted: takeLabels()

    implicitWidth: label.implicitWidth + (choosable ? 48 : 28)
    implicitHeight: 36
    width: implicitWidth
    height: implicitHeight
    activeFocusOnTab: false

    Rectangle {
        anchors.fill: parent
        radius: height / 2
        color: Theme.extras.surfaceHigh
        border.width: combo.activeFocus && root.tvLayout ? 2 : 1
        border.color: combo.activeFocus && root.tvLayout ? "white" : Theme.scheme.outline
    }

    TavixText {
        id: label
        objectName: "seasonPickerLabel"
        x: 14
        anchors.verticalCenter: parent.verticalCenter
        text: root.currentLabel
        textStyle: "labelLarge"
        font.weight: Font.DemiBold
        color: Theme.scheme.onSurface
    }

    TvComboBox {
        id: combo
        objectName: "seasonPickerCombo"
        visible: root.choosable
        enabled: root.choosable
        activeFocusOnTab: root.choosable
        focus: true
        anchors.fill: parent
        model: root.labels
        currentIndex: root.seasonNumbers.indexOf(root.seasonNumber)
        onActivated: index => {
            if (index >= 0 && index < root.seasonNumbers.length)
                root.seasonChosen(root.seasonNumbers[index])
        }
        background: Item { }
        contentItem: Item { }
        indicator: TavixIcon {
            x: combo.width - width - 12
            anchors.verticalCenter: parent.verticalCenter
            name: "chevron_left_rounded"
            rotation: -90
            size: 16
            color: Theme.scheme.onSurface
        }
        delegate: ItemDelegate {
            objectName: "seasonPickerItem_" + index
            width: Math.max(combo.width, 160)
            height: 44
            highlighted: combo.highlightedIndex === index
            contentItem: TavixText {
                text: modelData
                textStyle: "labelLarge"
                color: Theme.scheme.onSurface
                verticalAlignment: Text.AlignVCenter
            }
            background: Rectangle {
                color: parent.highlighted || parent.activeFocus ? Theme.extras.surfaceHighest : "transparent"
            }
        }
        popup: Popup {
            objectName: "seasonPickerMenu"
            y: combo.height + 4
            width: Math.max(combo.width, 160)
            implicitHeight: Math.min(list.contentHeight, 44 * 7)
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
