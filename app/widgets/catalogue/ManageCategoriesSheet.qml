import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Tavix

// The category management sheet of one content type: reorder by dragging a
// row's handle (touch) or with Up and Down cards (TV), hide or show with the
// eye, save the order, or reset it after a confirmation. Reads a
// ManageCategoriesModel; closes itself after a successful save.
//
// Keys: the sheet takes them when it opens. Up and Down go from category to
// category (keeping the Up, Down or Hide column on TV), past the ends to
// Reset and Save; Left and Right go along a card's buttons. The list is
// built anew on every change of the model, so the keys stay with the
// category position and column they were on, and follow a moved category.
TavixBottomSheet {
    id: sheet
    objectName: "manageCategoriesSheet"

    property QtObject model: null
    property Item opener: null
    // Share of the window the sheet takes; dragging the header moves it
    // between the minimum and the maximum.
    property real sizeFraction: 0.7
    readonly property real minFraction: 0.4
    readonly property real maxFraction: 0.9
    readonly property real windowHeight: parent ? parent.height : 0
    readonly property bool tvLayout: Responsive.isTVLayout(parent ? parent.width : 0)
    readonly property string status: model ? model.status : "loading"

    // Where the keys are in the list: a category position and, on TV, the
    // button column ("up", "down" or "hide"; touch rows have their eye only).
    property int cursorIndex: 0
    property string cursorColumn: "up"
    // Whether the keys belong in the list (rather than on Reset or Save).
    property bool cursorInList: true
    readonly property Item categoryList: bodyLoader.item && bodyLoader.item.isCategoryList ? bodyLoader.item : null

    height: Math.min(windowHeight * sizeFraction, windowHeight)
    bottomPadding: 12
    focus: true

    // Gives the keys to the button at the cursor; false while the list has
    // no such category built.
    function placeCursor() {
        const list = sheet.categoryList
        if (!sheet.opened || !list || list.count === 0)
            return false
        sheet.cursorIndex = Math.max(0, Math.min(list.count - 1, sheet.cursorIndex))
        list.positionViewAtIndex(sheet.cursorIndex, ListView.Contain)
        const row = list.itemAtIndex(sheet.cursorIndex)
        const button = row ? row.buttonFor(sheet.cursorColumn) : null
        if (!button)
            return false
        button.forceActiveFocus(Qt.TabFocusReason)
        return true
    }

    function moveCursor(step) {
        const list = sheet.categoryList
        if (!list)
            return
        const next = sheet.cursorIndex + step
        if (next < 0) {
            resetButton.forceActiveFocus(Qt.TabFocusReason)
        } else if (next >= list.count) {
            if (saveButton.visible && saveButton.enabled)
                saveButton.forceActiveFocus(Qt.TabFocusReason)
        } else {
            sheet.cursorIndex = next
            sheet.placeCursor()
        }
    }

    // A button of the list took the keys (by an arrow, Tab or a click).
    function cursorTaken(index, column) {
        sheet.cursorIndex = index
        sheet.cursorColumn = column
        sheet.cursorInList = true
    }

    // A category moves: the keys go with it.
    function moveCategory(index, step) {
        sheet.cursorIndex = index + step
        if (step < 0)
            sheet.model.moveUp(index)
        else
            sheet.model.moveDown(index)
    }

    onOpened: sheet.placeCursor()

    Connections {
        target: sheet.model
        function onSaved() { sheet.close() }
        function onChanged() {
            if (sheet.cursorInList)
                Qt.callLater(sheet.placeCursor)
        }
    }

    contentItem: ColumnLayout {
        spacing: 8

        RowLayout {
            Layout.fillWidth: true
            Layout.leftMargin: 20
            Layout.rightMargin: 12

            DragHandler {
                objectName: "manageCategoriesResize"
                target: null
                xAxis.enabled: false
                property real startFraction: sheet.sizeFraction
                onActiveChanged: if (active) startFraction = sheet.sizeFraction
                onTranslationChanged: {
                    if (!active || sheet.windowHeight <= 0)
                        return
                    const next = startFraction - translation.y / sheet.windowHeight
                    sheet.sizeFraction = Math.max(sheet.minFraction, Math.min(sheet.maxFraction, next))
                }
            }

            TavixText {
                objectName: "manageCategoriesTitle"
                Layout.fillWidth: true
                text: sheet.model ? sheet.model.title : ""
                textStyle: "titleLarge"
                elide: Text.ElideRight
            }
            TavixButton {
                id: resetButton
                objectName: "manageCategoriesReset"
                variant: "text"
                //% "Reset to Default"
                text: qsTrId("manage_categories_reset")
                onClicked: resetDialog.open()
                onActiveFocusChanged: if (activeFocus) sheet.cursorInList = false
                Keys.onDownPressed: {
                    sheet.cursorIndex = 0
                    sheet.cursorInList = true
                    sheet.placeCursor()
                }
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
            id: bodyLoader
            Layout.fillWidth: true
            Layout.fillHeight: true
            sourceComponent: sheet.status === "error" ? errorView
                           : sheet.status === "loading" ? spinner
                           : sheet.tvLayout ? tvList : touchList
        }

        TavixButton {
            id: saveButton
            objectName: "manageCategoriesSave"
            visible: sheet.model !== null && sheet.model.dirty
            enabled: sheet.model !== null && !sheet.model.saving
            Layout.fillWidth: true
            Layout.leftMargin: 20
            Layout.rightMargin: 20
            //% "Save"
            text: sheet.model && sheet.model.saving ? "" : qsTrId("manage_categories_save")
            onClicked: sheet.model.save()
            onActiveFocusChanged: if (activeFocus) sheet.cursorInList = false
            Keys.onUpPressed: {
                sheet.cursorIndex = sheet.categoryList ? sheet.categoryList.count - 1 : 0
                sheet.cursorInList = true
                sheet.placeCursor()
            }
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
            readonly property bool isCategoryList: true
            clip: true
            keyNavigationEnabled: false
            model: sheet.model.rows
            property int dragFrom: -1
            Component.onCompleted: Qt.callLater(sheet.placeCursor)
            delegate: FocusScope {
                id: rowItem
                required property var modelData
                required property int index
                objectName: "manageCategoryRow" + index
                width: list.width
                height: 48

                function buttonFor(column) { return eyeButton }

                Keys.onUpPressed: sheet.moveCursor(-1)
                Keys.onDownPressed: sheet.moveCursor(1)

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
                        id: eyeButton
                        objectName: "manageCategoryEye"
                        implicitWidth: 40
                        implicitHeight: 40
                        focusPolicy: Qt.StrongFocus
                        onActiveFocusChanged: if (activeFocus) sheet.cursorTaken(rowItem.index, "eye")
                        // As the themed buttons: Select and Enter press it, Space does not.
                        Keys.onPressed: event => {
                            if (event.key === Qt.Key_Space) {
                                event.accepted = true
                            } else if ((event.key === Qt.Key_Return || event.key === Qt.Key_Select)
                                       && !(event.modifiers & Qt.KeypadModifier)) {
                                event.accepted = true
                                if (!event.isAutoRepeat)
                                    clicked()
                            }
                        }
                        Keys.onReleased: event => { if (event.key === Qt.Key_Space) event.accepted = true }
                        Accessible.name: rowItem.modelData.hidden ? qsTrId("manage_categories_show")
                                                                  : qsTrId("manage_categories_hide")
                        onClicked: sheet.model.toggleVisibility(rowItem.index)
                        contentItem: TavixIcon {
                            name: rowItem.modelData.hidden ? "visibility_off" : "visibility"
                            color: rowItem.modelData.hidden ? Theme.extras.textMuted : Theme.palette.ink
                        }
                        background: Rectangle {
                            radius: 20
                            color: "transparent"
                            border.width: 2
                            border.color: Theme.scheme.primary
                            visible: eyeButton.activeFocus && eyeButton.focusReason !== Qt.MouseFocusReason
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
            readonly property bool isCategoryList: true
            clip: true
            spacing: 8
            keyNavigationEnabled: false
            model: sheet.model.rows
            Component.onCompleted: Qt.callLater(sheet.placeCursor)
            delegate: FocusScope {
                id: card
                required property var modelData
                required property int index
                objectName: "manageCategoryCard" + index
                width: cards.width - 24
                x: 12
                height: 72

                // The button of `column`, or the nearest one this card enables.
                function buttonFor(column) {
                    const order = column === "down" ? [downButton, upButton, hideButton]
                                : column === "hide" ? [hideButton, downButton, upButton]
                                : [upButton, downButton, hideButton]
                    for (const button of order) {
                        if (button.enabled)
                            return button
                    }
                    return null
                }

                Keys.onUpPressed: sheet.moveCursor(-1)
                Keys.onDownPressed: sheet.moveCursor(1)

                Rectangle {
                    anchors.fill: parent
                    radius: 12
                    color: Theme.extras.surfaceHigh
                }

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
                            objectName: "manageCategoryNumber"
                            anchors.centerIn: parent
                            text: card.index + 1
                            textStyle: "labelLarge"
                            color: Theme.scheme.onPrimaryContainer
                        }
                    }
                    ColumnLayout {
                        Layout.fillWidth: true
                        spacing: 2
                        TavixText {
                            objectName: "manageCategoryName"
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
                        id: upButton
                        opacity: enabled ? 1 : 0.38
                        objectName: "manageCategoryUp"
                        variant: "outlined"
                        iconName: "arrow_upward"
                        enabled: card.index > 0
                        //% "Up"
                        text: qsTrId("manage_categories_up")
                        KeyNavigation.right: downButton
                        onActiveFocusChanged: if (activeFocus) sheet.cursorTaken(card.index, "up")
                        onClicked: sheet.moveCategory(card.index, -1)
                    }
                    TavixButton {
                        id: downButton
                        opacity: enabled ? 1 : 0.38
                        objectName: "manageCategoryDown"
                        variant: "outlined"
                        iconName: "arrow_downward"
                        enabled: card.index < cards.count - 1
                        //% "Down"
                        text: qsTrId("manage_categories_down")
                        KeyNavigation.left: upButton
                        KeyNavigation.right: hideButton
                        onActiveFocusChanged: if (activeFocus) sheet.cursorTaken(card.index, "down")
                        onClicked: sheet.moveCategory(card.index, 1)
                    }
                    TavixButton {
                        id: hideButton
                        objectName: "manageCategoryHide"
                        variant: "outlined"
                        iconName: card.modelData.hidden ? "visibility_off" : "visibility"
                        text: card.modelData.hidden
                              //% "Show"
                              ? qsTrId("manage_categories_show")
                              //% "Hide"
                              : qsTrId("manage_categories_hide")
                        KeyNavigation.left: downButton
                        onActiveFocusChanged: if (activeFocus) sheet.cursorTaken(card.index, "hide")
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
        focus: true
        onOpened: resetCancel.forceActiveFocus(Qt.TabFocusReason)
        // Back on the sheet's Reset button, unless the reset rebuilt the list.
        onClosed: if (sheet.opened && !sheet.cursorInList) resetButton.forceActiveFocus(Qt.TabFocusReason)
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
                id: resetCancel
                objectName: "manageCategoriesResetCancel"
                KeyNavigation.right: resetConfirm
                variant: "text"
                //% "Cancel"
                text: qsTrId("manage_categories_cancel")
                onClicked: resetDialog.close()
            }
            TavixButton {
                id: resetConfirm
                objectName: "manageCategoriesResetConfirm"
                KeyNavigation.left: resetCancel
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
