import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Tavix

// The category management sheet of one content type: reorder by dragging a
// row's handle (touch) or with Up and Down cards (TV), hide or show with the
// eye, save the order, or reset it after a confirmation. Reads a
// ManageCategoriesModel; closes itself after a successful save.
TavixBottomSheet {
    id: sheet
    objectName: "manageCategoriesSheet"

    property QtObject model: null
    property Item opener: null
    readonly property bool tvLayout: Responsive.isTVLayout(parent ? parent.width : 0)
    readonly property string status: model ? model.status : "loading"

    height: (parent ? parent.height : 0) * 0.85
    bottomPadding: 12

    Connections {
        target: sheet.model
        function onSaved() { sheet.close() }
    }

    contentItem: ColumnLayout {
        spacing: 8

        RowLayout {
            Layout.fillWidth: true
            Layout.leftMargin: 20
            Layout.rightMargin: 12
            TavixText {
                objectName: "manageCategoriesTitle"
                Layout.fillWidth: true
                text: sheet.model ? sheet.model.title : ""
                textStyle: "titleLarge"
                elide: Text.ElideRight
            }
            TavixButton {
                objectName: "manageCategoriesReset"
                variant: "text"
                //% "Reset to Default"
                text: qsTrId("manage_categories_reset")
                onClicked: resetDialog.open()
            }
        }
        TavixText {
            objectName: "manageCategoriesHint"
            Layout.fillWidth: true
            Layout.leftMargin: 20
            Layout.rightMargin: 20
            wrapMode: Text.Wrap
            textStyle: "bodySmall"
            color: Theme.extras.textMuted
            text: sheet.tvLayout
                  //% "Use the Up and Down buttons to reorder sections with your remote."
                  ? qsTrId("manage_categories_hint_tv")
                  //% "Drag to reorder categories. Tap the eye icon to show or hide."
                  : qsTrId("manage_categories_hint_touch")
        }

        Loader {
            Layout.fillWidth: true
            Layout.fillHeight: true
            sourceComponent: sheet.status === "error" ? errorView
                           : sheet.status === "loading" ? spinner
                           : sheet.tvLayout ? tvList : touchList
        }

        TavixButton {
            objectName: "manageCategoriesSave"
            visible: sheet.model !== null && sheet.model.dirty
            enabled: sheet.model !== null && !sheet.model.saving
            Layout.fillWidth: true
            Layout.leftMargin: 20
            Layout.rightMargin: 20
            //% "Save"
            text: sheet.model && sheet.model.saving ? "" : qsTrId("manage_categories_save")
            onClicked: sheet.model.save()
            BusyIndicator {
                anchors.centerIn: parent
                width: 20
                height: 20
                visible: sheet.model !== null && sheet.model.saving
                running: visible
            }
        }
    }

    // A line through a hidden category's name.
    component StrikeLine: Rectangle {
        anchors.verticalCenter: parent.verticalCenter
        width: Math.min(parent.paintedWidth, parent.width)
        height: 1
        color: Theme.extras.textMuted
    }

    Component {
        id: spinner
        Item {
            BusyIndicator { anchors.centerIn: parent; running: true }
        }
    }

    Component {
        id: errorView
        ErrorState {
            objectName: "manageCategoriesError"
            message: sheet.model.errorText
            type: ErrorStates.Generic
            retryAction: () => sheet.model.retry()
        }
    }

    // Touch: drag a row by its handle; it lands where it is dropped.
    Component {
        id: touchList
        ListView {
            id: list
            objectName: "manageCategoriesList"
            clip: true
            model: sheet.model.rows
            property int dragFrom: -1
            delegate: Item {
                id: rowItem
                required property var modelData
                required property int index
                objectName: "manageCategoryRow" + index
                width: list.width
                height: 48

                RowLayout {
                    anchors.fill: parent
                    anchors.leftMargin: 12
                    anchors.rightMargin: 8
                    spacing: 8
                    TavixIcon {
                        id: handle
                        objectName: "manageCategoryHandle"
                        name: "drag_handle"
                        color: Theme.extras.textMuted
                        DragHandler {
                            target: null
                            xAxis.enabled: false
                            onActiveChanged: {
                                if (active) {
                                    list.dragFrom = rowItem.index
                                } else if (list.dragFrom >= 0) {
                                    const to = Math.max(0, Math.min(list.count - 1,
                                        rowItem.index + Math.round(translation.y / rowItem.height)))
                                    const from = list.dragFrom
                                    list.dragFrom = -1
                                    sheet.model.move(from, to)
                                }
                            }
                        }
                    }
                    TavixText {
                        objectName: "manageCategoryName"
                        Layout.fillWidth: true
                        text: rowItem.modelData.name
                        color: rowItem.modelData.hidden ? Theme.extras.textMuted : Theme.palette.ink
                        elide: Text.ElideRight
                        StrikeLine { visible: rowItem.modelData.hidden }
                    }
                    AbstractButton {
                        objectName: "manageCategoryEye"
                        implicitWidth: 40
                        implicitHeight: 40
                        Accessible.name: rowItem.modelData.hidden ? qsTrId("manage_categories_show")
                                                                  : qsTrId("manage_categories_hide")
                        onClicked: sheet.model.toggleVisibility(rowItem.index)
                        contentItem: TavixIcon {
                            name: rowItem.modelData.hidden ? "visibility_off" : "visibility"
                            color: rowItem.modelData.hidden ? Theme.extras.textMuted : Theme.palette.ink
                        }
                    }
                }
            }
        }
    }

    // TV: a card per category with its position and Up, Down and Hide buttons.
    Component {
        id: tvList
        ListView {
            id: cards
            objectName: "manageCategoriesCards"
            clip: true
            spacing: 8
            model: sheet.model.rows
            delegate: Rectangle {
                id: card
                required property var modelData
                required property int index
                objectName: "manageCategoryCard" + index
                width: cards.width - 24
                x: 12
                height: 72
                radius: 12
                color: Theme.extras.surfaceHigh

                RowLayout {
                    anchors.fill: parent
                    anchors.margins: 12
                    spacing: 12
                    Rectangle {
                        width: 36
                        height: 36
                        radius: 18
                        color: Theme.scheme.primaryContainer
                        TavixText {
                            anchors.centerIn: parent
                            text: card.index + 1
                            textStyle: "labelLarge"
                        }
                    }
                    ColumnLayout {
                        Layout.fillWidth: true
                        spacing: 2
                        TavixText {
                            Layout.fillWidth: true
                            text: card.modelData.name
                            color: card.modelData.hidden ? Theme.extras.textMuted : Theme.palette.ink
                            elide: Text.ElideRight
                            StrikeLine { visible: card.modelData.hidden }
                        }
                        TavixText {
                            objectName: "manageCategoryPosition"
                            textStyle: "bodySmall"
                            color: Theme.extras.textMuted
                            text: card.index === 0
                                  //% "Shown first on home"
                                  ? qsTrId("manage_categories_first")
                                  //% "Position %1"
                                  : qsTrId("manage_categories_position").arg(card.index + 1)
                        }
                    }
                    TavixButton {
                        objectName: "manageCategoryUp"
                        variant: "outlined"
                        iconName: "arrow_upward"
                        enabled: card.index > 0
                        //% "Up"
                        text: qsTrId("manage_categories_up")
                        onClicked: sheet.model.moveUp(card.index)
                    }
                    TavixButton {
                        objectName: "manageCategoryDown"
                        variant: "outlined"
                        iconName: "arrow_downward"
                        enabled: card.index < cards.count - 1
                        //% "Down"
                        text: qsTrId("manage_categories_down")
                        onClicked: sheet.model.moveDown(card.index)
                    }
                    TavixButton {
                        objectName: "manageCategoryHide"
                        variant: "outlined"
                        iconName: card.modelData.hidden ? "visibility_off" : "visibility"
                        text: card.modelData.hidden
                              //% "Show"
                              ? qsTrId("manage_categories_show")
                              //% "Hide"
                              : qsTrId("manage_categories_hide")
                        onClicked: sheet.model.toggleVisibility(card.index)
                    }
                }
            }
        }
    }

    TavixDialog {
        id: resetDialog
        objectName: "manageCategoriesResetDialog"
        parent: sheet.parent
        //% "Reset to Default"
        title: qsTrId("manage_categories_reset")
        contentItem: TavixText {
            //% "This will remove your custom category order. Continue?"
            text: qsTrId("manage_categories_reset_text")
            wrapMode: Text.Wrap
        }
        footer: RowLayout {
            spacing: 8
            Item { Layout.fillWidth: true }
            TavixButton {
                objectName: "manageCategoriesResetCancel"
                variant: "text"
                //% "Cancel"
                text: qsTrId("manage_categories_cancel")
                onClicked: resetDialog.close()
            }
            TavixButton {
                objectName: "manageCategoriesResetConfirm"
                Layout.rightMargin: 16
                Layout.bottomMargin: 16
                //% "Reset to Default"
                text: qsTrId("manage_categories_reset")
                onClicked: {
                    resetDialog.close()
                    sheet.model.reset()
                }
            }
        }
    }
}
