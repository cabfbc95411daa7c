import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Tavix

// The avatar chooser: a style switch over a grid of the twelve seeds. It
// never keeps the value: `picked` hands the new value to the parent, which
// sets `value` again. Arrow keys move between cells (left and right stop at
// the ends; up and down leave the grid where no cell is), Enter chooses.
ColumnLayout {
    id: picker

    property string value: ""
    property string baseUrl: ""
    property int styleIndex: ProfileAvatars.initialStyleIndex(value)
    readonly property string style: ProfileAvatars.styles[styleIndex]
    // The cell that last had the focus (-1: none).
    property int rememberedIndex: -1

    signal picked(string value)

    spacing: 8
    // Later outside changes of the value keep the chosen style.
    Component.onCompleted: styleIndex = ProfileAvatars.initialStyleIndex(value)

    RowLayout {
        objectName: "avatarStyleTabs"
        Layout.fillWidth: true
        spacing: 6
        Repeater {
            model: ProfileAvatars.styles
            delegate: TavixButton {
                required property string modelData
                required property int index
                objectName: "avatarStyle_" + modelData
                Layout.fillWidth: true
                variant: picker.styleIndex === index ? "filled" : "outlined"
                text: ProfileAvatars.styleName(modelData)
                onClicked: {
                    picker.styleIndex = index
                    picker.rememberedIndex = -1
                }
            }
        }
    }

    Flickable {
        id: scroller
        Layout.fillWidth: true
        Layout.preferredHeight: 200
        contentHeight: grid.implicitHeight
        clip: true
        boundsBehavior: Flickable.StopAtBounds

        Grid {
            id: grid
            objectName: "avatarGrid"
            columns: 6
            spacing: 8
            Repeater {
                id: cells
                model: ProfileAvatars.seeds
                delegate: Rectangle {
                    id: cell
                    required property string modelData
                    required property int index
                    readonly property string cellValue: ProfileAvatars.makeId(picker.style, modelData)
                    readonly property bool selected: cellValue === picker.value
                    objectName: "avatarCell_" + modelData
                    width: 56
                    height: 56
                    radius: 12
                    activeFocusOnTab: true
                    color: selected ? Theme.withAlpha(Theme.scheme.primary, 0.25) : "transparent"
                    border.width: activeFocus ? 2 : (selected ? 2 : 0)
                    border.color: activeFocus ? "white" : Theme.scheme.primary

                    onActiveFocusChanged: if (activeFocus) {
                        picker.rememberedIndex = index
                        const top = y, bottom = y + height
                        if (top < scroller.contentY || bottom > scroller.contentY + scroller.height)
                            scroller.contentY = Math.max(0, Math.min(scroller.contentHeight - scroller.height,
                                                                     top + height / 2 - scroller.height / 2))
                    }
                    Keys.onPressed: event => {
                        if (event.isAutoRepeat)
                            return
                        if (event.key === Qt.Key_Return || event.key === Qt.Key_Enter || event.key === Qt.Key_Select
                                || event.key === Qt.Key_Space) {
                            event.accepted = true
                            picker.picked(cell.cellValue)
                            return
                        }
                        const move = ProfileAvatars.gridMove(index, event.key)
                        event.accepted = move.consumed
                        if (move.target >= 0)
                            cells.itemAt(move.target).forceActiveFocus()
                    }

                    ProfileAvatarWidget {
                        anchors.centerIn: parent
                        size: 48
                        radius: 9.6
                        chooserCell: true
                        baseUrl: picker.baseUrl
                        value: cell.cellValue
                        fallbackName: cell.modelData
                    }
                    MouseArea {
                        anchors.fill: parent
                        onClicked: picker.picked(cell.cellValue)
                    }
                }
            }
        }
    }
}
