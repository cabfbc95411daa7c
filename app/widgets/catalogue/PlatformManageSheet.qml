import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Tavix

// The platform management sheet: every platform of the strip's list (hidden
// ones included) in the user's order; hide or show with the eye, reorder by
// dragging a row's handle or, on TV layouts, with the Up and Down buttons;
// Reset brings back the server order with nothing hidden. Every press is
// stored at once and the strip behind follows. Reads a PlatformManageModel.
//
// Keys: the sheet takes them when it opens. Up and Down go from row to row
// (keeping the button column on TV), past the top to Reset; Left and Right go
// along a row's buttons. The rows are built anew on every change, so the keys
// stay with the row position and column they were on and follow a moved row.
TavixBottomSheet {
    id: sheet
    objectName: "platformManageSheet"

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

    property int cursorIndex: 0
    property string cursorColumn: "up"
    property bool cursorInList: true
    readonly property Item platformList: bodyLoader.item && bodyLoader.item.isPlatformList ? bodyLoader.item : null

    height: Math.min(windowHeight * sizeFraction, windowHeight)
    bottomPadding: 12
    focus: true
    returnKeysTo: opener

    // Gives the keys to the button at the cursor; false while no such row is built.
    function placeCursor() {
        const list = sheet.platformList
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
        const list = sheet.platformList
        if (!list)
            return
        const next = sheet.cursorIndex + step
        if (next < 0) {
            resetButton.forceActiveFocus(Qt.TabFocusReason)
        } else if (next < list.count) {
            sheet.cursorIndex = next
            sheet.placeCursor()
        }
    }

    function cursorTaken(index, column) {
        sheet.cursorIndex = index
        sheet.cursorColumn = column
        sheet.cursorInList = true
    }

    function movePlatform(index, step) {
        sheet.cursorIndex = index + step
        if (step < 0)
            sheet.model.moveUp(index)
        else
            sheet.model.moveDown(index)
    }

    onOpened: if (!sheet.placeCursor()) resetButton.forceActiveFocus(Qt.TabFocusReason)

    Connections {
        target: sheet.model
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
                objectName: "platformManageResize"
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
                objectName: "platformManageTitle"
                Layout.fillWidth: true
                //% "Manage platforms"
                text: qsTrId("platforms_manage_title")
                textStyle: "titleLarge"
                elide: Text.ElideRight
            }
            TavixButton {
                id: resetButton
                objectName: "platformManageReset"
                variant: "text"
                //% "Reset"
                text: qsTrId("platforms_reset")
                onClicked: sheet.model.reset()
                onActiveFocusChanged: if (activeFocus) sheet.cursorInList = false
                Keys.onDownPressed: {
                    sheet.cursorIndex = 0
                    sheet.cursorInList = true
                    sheet.placeCursor()
                }
            }
        }
        TavixText {
            objectName: "platformManageHint"
            Layout.fillWidth: true
            Layout.leftMargin: 20
            Layout.rightMargin: 20
            wrapMode: Text.Wrap
            textStyle: "bodySmall"
            color: Theme.extras.textMuted
            //% "Hide, show, and reorder the platforms in the slider. Hidden platforms still have their content available elsewhere."
            text: qsTrId("platforms_manage_hint")
        }

        Loader {
            id: bodyLoader
            Layout.fillWidth: true
            Layout.fillHeight: true
            sourceComponent: sheet.status === "error" ? nothingView
                           : sheet.status === "loading" ? loadingView
                           : sheet.model.rows.length === 0 ? emptyView
                           : sheet.tvLayout ? tvList : touchList
        }
    }

    Component {
        id: nothingView
        Item { objectName: "platformManageError" }
    }

    Component {
        id: loadingView
        LoadingState {
            objectName: "platformManageLoading"
            compact: true
            //% "Loading..."
            title: qsTrId("platforms_loading")
            subtitle: qsTrId("platforms_manage_title")
            iconName: "tune"
        }
    }

    Component {
        id: emptyView
        Item {
            TavixText {
                objectName: "platformManageEmpty"
                anchors.centerIn: parent
                //% "No platforms available yet"
                text: qsTrId("platforms_empty")
                color: Theme.extras.textMuted
            }
        }
    }

    // The logo box of a row: the logo fitted in 32 x 32, else a film icon.
    component LogoBox: Rectangle {
        property string logoUrl: ""
        width: 32
        height: 32
        radius: 6
        color: Theme.extras.surfaceHighest
        clip: true
        Image {
            id: logo
            anchors.fill: parent
            anchors.margins: 2
            source: parent.logoUrl
            sourceSize.height: 64
            fillMode: Image.PreserveAspectFit
            asynchronous: true
            visible: status === Image.Ready
        }
        TavixIcon {
            anchors.centerIn: parent
            name: "movie"
            size: 18
            color: Theme.extras.textMuted
            visible: logo.status !== Image.Ready
        }
    }

    // Logo, name (one line) and count of a row.
    component RowTitle: RowLayout {
        property var platform: ({})
        spacing: 10
        LogoBox { logoUrl: parent.platform.logoUrl || "" }
        TavixText {
            objectName: "platformManageName"
            Layout.fillWidth: true
            text: parent.platform.name || ""
            elide: Text.ElideRight
            maximumLineCount: 1
        }
        TavixText {
            objectName: "platformManageCount"
            text: String(parent.platform.count || 0)
            color: Theme.extras.textMuted
            textStyle: "bodySmall"
        }
    }

    // The eye: hides a shown platform, shows a hidden one.
    component EyeButton: AbstractButton {
        id: eye
        property bool platformHidden: false
        objectName: "platformManageEye"
        Layout.alignment: Qt.AlignVCenter
        implicitWidth: 40
        implicitHeight: 40
        focusPolicy: Qt.StrongFocus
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
        //% "Show"
        readonly property string showText: qsTrId("platforms_show")
        //% "Hide"
        readonly property string hideText: qsTrId("platforms_hide")
        Accessible.name: platformHidden ? showText : hideText
        TavixToolTip {
            objectName: "platformManageEyeTip"
            visible: eye.hovered
            text: eye.platformHidden ? eye.showText : eye.hideText
        }
        contentItem: TavixIcon {
            name: eye.platformHidden ? "visibility_off" : "visibility"
            color: Theme.palette.ink
        }
        background: Rectangle {
            radius: 20
            color: "transparent"
            border.width: 2
            border.color: Theme.scheme.primary
            visible: eye.activeFocus && eye.focusReason !== Qt.MouseFocusReason
        }
    }

    // Touch and desktop: drag a row by its handle; it lands where it is dropped.
    Component {
        id: touchList
        ListView {
            id: list
            objectName: "platformManageList"
            readonly property bool isPlatformList: true
            clip: true
            keyNavigationEnabled: false
            model: sheet.model.rows
            property int dragFrom: -1
            Component.onCompleted: Qt.callLater(sheet.placeCursor)
            delegate: FocusScope {
                id: rowItem
                required property var modelData
                required property int index
                objectName: "platformManageRow" + index
                width: list.width
                height: 48
                opacity: modelData.hidden ? 0.5 : 1

                function buttonFor(column) { return eyeButton }

                Keys.onUpPressed: sheet.moveCursor(-1)
                Keys.onDownPressed: sheet.moveCursor(1)

                RowLayout {
                    anchors.fill: parent
                    anchors.leftMargin: 12
                    anchors.rightMargin: 8
                    spacing: 8
                    TavixIcon {
                        objectName: "platformManageHandle"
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
                    RowTitle {
                        Layout.fillWidth: true
                        platform: rowItem.modelData
                    }
                    EyeButton {
                        id: eyeButton
                        platformHidden: rowItem.modelData.hidden
                        onActiveFocusChanged: if (activeFocus) sheet.cursorTaken(rowItem.index, "eye")
                        onClicked: sheet.model.toggle(rowItem.index)
                    }
                }
            }
        }
    }

    // TV: the row's position in a circle, then Up, Down and the eye.
    Component {
        id: tvList
        ListView {
            id: cards
            objectName: "platformManageCards"
            readonly property bool isPlatformList: true
            clip: true
            spacing: 8
            keyNavigationEnabled: false
            model: sheet.model.rows
            Component.onCompleted: Qt.callLater(sheet.placeCursor)
            delegate: FocusScope {
                id: card
                required property var modelData
                required property int index
                objectName: "platformManageRow" + index
                width: cards.width - 24
                x: 12
                height: 56
                opacity: modelData.hidden ? 0.5 : 1

                // The button of `column`, or the nearest one this row enables.
                function buttonFor(column) {
                    const order = column === "down" ? [downButton, upButton, eyeButton]
                                : column === "eye" ? [eyeButton, downButton, upButton]
                                : [upButton, downButton, eyeButton]
                    for (const button of order) {
                        if (button.enabled)
                            return button
                    }
                    return null
                }

                Keys.onUpPressed: sheet.moveCursor(-1)
                Keys.onDownPressed: sheet.moveCursor(1)

                RowLayout {
                    anchors.fill: parent
                    anchors.leftMargin: 8
                    anchors.rightMargin: 8
                    spacing: 12
                    Rectangle {
                        width: 36
                        height: 36
                        radius: 18
                        color: Theme.scheme.primaryContainer
                        TavixText {
                            objectName: "platformManagePosition"
                            anchors.centerIn: parent
                            text: card.index + 1
                            textStyle: "labelLarge"
                            color: Theme.scheme.onPrimaryContainer
                        }
                    }
                    RowTitle {
                        Layout.fillWidth: true
                        platform: card.modelData
                    }
                    TavixButton {
                        id: upButton
                        objectName: "platformManageUp"
                        opacity: enabled ? 1 : 0.38
                        variant: "outlined"
                        iconName: "arrow_upward"
                        enabled: card.modelData.upEnabled
                        //% "Up"
                        text: qsTrId("platforms_up")
                        KeyNavigation.right: downButton
                        onActiveFocusChanged: if (activeFocus) sheet.cursorTaken(card.index, "up")
                        onClicked: sheet.movePlatform(card.index, -1)
                    }
                    TavixButton {
                        id: downButton
                        objectName: "platformManageDown"
                        opacity: enabled ? 1 : 0.38
                        variant: "outlined"
                        iconName: "arrow_downward"
                        enabled: card.modelData.downEnabled
                        //% "Down"
                        text: qsTrId("platforms_down")
                        KeyNavigation.left: upButton
                        KeyNavigation.right: eyeButton
                        onActiveFocusChanged: if (activeFocus) sheet.cursorTaken(card.index, "down")
                        onClicked: sheet.movePlatform(card.index, 1)
                    }
                    EyeButton {
                        id: eyeButton
                        platformHidden: card.modelData.hidden
                        KeyNavigation.left: downButton
                        onActiveFocusChanged: if (activeFocus) sheet.cursorTaken(card.index, "eye")
                        onClicked: sheet.model.toggle(card.index)
                    }
                }
            }
        }
    }
}
