import QtQuick
import QtQuick.Controls.Basic
import Tavix

// The discovery wizard as a dialog over the page: three steps of choices,
// then a grid of picks. Its choices and answers live in its view model
// (DiscoverWizardModel); open() makes a fresh one, so every opening starts
// at step 1. A back request (back key, a click on the barrier) goes one step
// back and closes the dialog only from step 1.
Item {
    id: root
    objectName: "discoverWizard"

    // Makes the wizard's model for this opening, given the dialog.
    property var makeModel: null
    property QtObject model: null
    readonly property bool opened: model !== null
    readonly property int columns: Responsive.gridCrossAxisCount(Window.width, 5)

    visible: opened
    anchors.fill: parent
    z: 100

    function open() {
        if (root.model)
            return
        root.model = root.makeModel(root)
        root.forceActiveFocus()
    }

    function close() {
        if (!root.model)
            return
        const gone = root.model
        root.model = null
        gone.destroy()
    }

    // True when the request was taken (the dialog is open).
    function handleBack() {
        if (!root.model)
            return false
        if (root.model.backRequest())
            root.close()
        return true
    }

    Keys.onEscapePressed: handleBack()
    Keys.onBackPressed: handleBack()

    // The barrier: 55 % black over everything.
    Rectangle {
        objectName: "discoverBarrier"
        anchors.fill: parent
        color: Qt.rgba(0, 0, 0, 0.55)
        MouseArea {
            anchors.fill: parent
            onClicked: root.handleBack()
        }
    }

    Rectangle {
        id: panel
        objectName: "discoverPanel"
        anchors.centerIn: parent
        width: Math.min(560, parent.width - 32)
        height: Math.min(parent.height - 48, 720)
        radius: 20
        color: Theme.extras.surfaceRaised
        // Clicks inside the dialog stay there.
        MouseArea { anchors.fill: parent }

        // Header: back chevron, title, close.
        Item {
            id: header
            width: parent.width
            height: 56
            TvFocusable {
                objectName: "discoverHeaderBack"
                x: 8
                anchors.verticalCenter: parent.verticalCenter
                width: 40
                height: 40
                customLook: true
                readonly property bool active: root.model && root.model.step > 1 && !root.model.resultsShown
                opacity: active ? 1 : 0
                enabled: active
                tapAction: () => root.model.previous()
                TavixIcon { anchors.centerIn: parent; name: "chevron_left_rounded"; color: Theme.scheme.onSurface }
            }
            TavixText {
                objectName: "discoverTitle"
                anchors.centerIn: parent
                text: root.model && root.model.resultsShown ? qsTrId("discover_title_picks")
                                                            : qsTrId("discover_title")
                textStyle: "titleMedium"
                color: Theme.scheme.onSurface
            }
            TvFocusable {
                objectName: "discoverClose"
                anchors.right: parent.right
                anchors.rightMargin: 8
                anchors.verticalCenter: parent.verticalCenter
                width: 40
                height: 40
                customLook: true
                tapAction: () => root.close()
                TavixIcon { anchors.centerIn: parent; name: "close"; color: Theme.scheme.onSurface }
            }
        }
        TavixDivider { id: topDivider; anchors.top: header.bottom; width: parent.width }

        Loader {
            id: bodyLoader
            objectName: "discoverBody"
            anchors.top: topDivider.bottom
            anchors.bottom: footer.top
            width: parent.width
            sourceComponent: !root.model ? null
                             : root.model.resultsShown ? resultsView
                             : root.model.step === 1 ? typeStep
                             : root.model.step === 2 ? moodStep : refineStep
        }

        // Footer, by step, while the results are not shown.
        Item {
            id: footer
            anchors.bottom: parent.bottom
            width: parent.width
            height: root.model && !root.model.resultsShown ? 72 : 0
            visible: height > 0
            TavixDivider { width: parent.width }
            Row {
                anchors.centerIn: parent
                spacing: 12
                readonly property real buttonWidth: root.model && root.model.step > 1 ? (footer.width - 44) / 2 : 200
                WizardButton {
                    objectName: "discoverBackButton"
                    visible: root.model && root.model.step > 1
                    width: parent.buttonWidth
                    primary: false
                    label: "‹ " + qsTrId("discover_back")
                    action: () => root.model.previous()
                }
                WizardButton {
                    objectName: "discoverNext"
                    width: parent.buttonWidth
                    label: root.model && root.model.step === 3 ? qsTrId("discover_see_results") + " ›"
                           : qsTrId("discover_continue") + (root.model && root.model.step === 1 ? " ›" : "")
                    action: () => {
                        if (root.model.step === 3)
                            root.model.seeResults()
                        else
                            root.model.next()
                    }
                }
            }
        }
    }

    component WizardButton: TvFocusable {
        id: button
        property bool primary: true
        property string label: ""
        property var action: null
        height: 44
        borderRadius: 22
        customLook: true
        tapAction: () => button.action()
        Rectangle {
            anchors.fill: parent
            radius: 22
            color: button.primary ? Theme.scheme.primary : "transparent"
            border.width: button.focused ? 3 : (button.primary ? 0 : 1)
            border.color: button.focused ? Theme.scheme.onSurface : Theme.extras.divider
        }
        TavixText {
            anchors.centerIn: parent
            text: button.label
            color: button.primary ? Theme.scheme.onPrimary : Theme.scheme.onSurface
        }
    }

    // A choice with the three looks: selected, focused, neither.
    component ChoicePill: TvFocusable {
        id: pill
        property bool selected: false
        property string label: ""
        property var choose: null
        width: pillText.implicitWidth + 28
        height: 40
        borderRadius: 20
        customLook: true
        tapAction: () => pill.choose()
        onActiveFocusChanged: if (activeFocus) TvFocus.ensureVerticalFocusVisible(pill)
        Rectangle {
            anchors.fill: parent
            radius: 20
            color: pill.selected ? Theme.withAlpha(Theme.scheme.primary, 0.18) : "transparent"
            border.width: pill.selected || pill.focused ? 2 : 1
            border.color: pill.selected ? Theme.scheme.primary
                          : pill.focused ? Theme.withAlpha(Theme.scheme.primary, 0.6) : Theme.extras.divider
            Behavior on color { ColorAnimation { duration: 120 } }
        }
        TavixText {
            id: pillText
            anchors.centerIn: parent
            text: pill.label
            font.bold: pill.selected
            color: Theme.scheme.onSurface
        }
    }

    component StepTitle: Column {
        property string title: ""
        property string helper: ""
        spacing: 4
        TavixText { text: parent.title; textStyle: "titleLarge"; color: Theme.scheme.onSurface }
        TavixText { text: parent.helper; color: Theme.extras.textSecondary }
    }

    Component {
        id: typeStep
        Flickable {
            contentHeight: typeColumn.height + 32
            clip: true
            Column {
                id: typeColumn
                x: 16
                y: 16
                width: parent.width - 32
                spacing: 12
                StepTitle { title: qsTrId("discover_step_type"); helper: qsTrId("discover_step_type_helper") }
                Repeater {
                    model: [
                        { value: "movie", icon: "movie", label: qsTrId("discover_type_movie") },
                        { value: "series", icon: "tv", label: qsTrId("discover_type_series") },
                        { value: "any", icon: "auto_awesome", label: qsTrId("discover_type_any") }
                    ]
                    TvFocusable {
                        id: typeCard
                        objectName: "discoverType_" + modelData.value
                        readonly property bool selected: root.model.type === modelData.value
                        width: typeColumn.width
                        height: 56
                        borderRadius: 14
                        customLook: true
                        tapAction: () => root.model.chooseType(modelData.value)
                        Rectangle {
                            anchors.fill: parent
                            radius: 14
                            color: typeCard.selected ? Theme.withAlpha(Theme.scheme.primary, 0.14) : "transparent"
                            border.width: typeCard.selected || typeCard.focused ? 2 : 1
                            border.color: typeCard.selected ? Theme.scheme.primary
                                          : typeCard.focused ? Theme.withAlpha(Theme.scheme.primary, 0.6)
                                                             : Theme.extras.divider
                        }
                        Row {
                            x: 16
                            anchors.verticalCenter: parent.verticalCenter
                            spacing: 12
                            TavixIcon { name: modelData.icon; color: Theme.scheme.onSurface }
                            TavixText {
                                text: modelData.label
                                font.bold: typeCard.selected
                                color: Theme.scheme.onSurface
                            }
                        }
                        TavixIcon {
                            anchors.right: parent.right
                            anchors.rightMargin: 16
                            anchors.verticalCenter: parent.verticalCenter
                            visible: typeCard.selected
                            name: "check_circle"
                            color: Theme.scheme.primary
                        }
                    }
                }
            }
        }
    }

    Component {
        id: moodStep
        Flickable {
            contentHeight: moodColumn.height + 32
            clip: true
            Column {
                id: moodColumn
                x: 16
                y: 16
                width: parent.width - 32
                spacing: 12
                StepTitle { title: qsTrId("discover_step_mood"); helper: qsTrId("discover_step_mood_helper") }
                Flow {
                    width: parent.width
                    spacing: 8
                    Repeater {
                        model: root.model.moods
                        ChoicePill {
                            objectName: "discoverMood_" + modelData.id
                            selected: modelData.selected
                            label: modelData.emoji + "  " + modelData.label
                            choose: () => root.model.toggleMood(modelData.id)
                        }
                    }
                }
            }
        }
    }

    component Picker: Flow {
        property string name: ""
        property var options: []
        property string current: ""
        property var choose: null
        width: parent ? parent.width : 0
        spacing: 8
        Repeater {
            model: parent.options
            ChoicePill {
                objectName: "discover_" + parent.name + "_" + (modelData.value === "" ? "any" : modelData.value)
                selected: parent.current === modelData.value
                label: modelData.label
                choose: () => parent.choose(modelData.value)
            }
        }
    }

    component ToggleRow: TvFocusable {
        id: toggle
        property string name: ""
        property string title: ""
        property string line: ""
        property bool value: false
        width: parent ? parent.width : 0
        height: 60
        borderRadius: 12
        customLook: true
        tapAction: () => root.model.setToggle(toggle.name, !toggle.value)
        onActiveFocusChanged: if (activeFocus) TvFocus.ensureVerticalFocusVisible(toggle)
        Rectangle {
            anchors.fill: parent
            radius: 12
            color: "transparent"
            border.width: toggle.focused ? 2 : 0
            border.color: Theme.scheme.primary
        }
        Column {
            x: 8
            anchors.verticalCenter: parent.verticalCenter
            width: parent.width - 80
            TavixText { text: toggle.title; color: Theme.scheme.onSurface }
            TavixText { text: toggle.line; textStyle: "labelSmall"; color: Theme.extras.textSecondary; width: parent.width; elide: Text.ElideRight }
        }
        TavixSwitch {
            anchors.right: parent.right
            anchors.rightMargin: 8
            anchors.verticalCenter: parent.verticalCenter
            checked: toggle.value
            focusPolicy: Qt.NoFocus
            onToggled: root.model.setToggle(toggle.name, checked)
        }
    }

    Component {
        id: refineStep
        Flickable {
            contentHeight: refineColumn.height + 32
            clip: true
            Column {
                id: refineColumn
                x: 16
                y: 16
                width: parent.width - 32
                spacing: 10
                StepTitle { title: qsTrId("discover_step_refine"); helper: qsTrId("discover_step_refine_helper") }
                TavixText { visible: root.model.type === "movie"; text: qsTrId("discover_length"); color: Theme.extras.textSecondary }
                Picker {
                    visible: root.model.type === "movie"
                    name: "runtime"
                    current: root.model.runtime
                    choose: value => root.model.chooseRuntime(value)
                    options: [
                        { value: "any", label: qsTrId("discover_any") },
                        { value: "short", label: qsTrId("discover_length_short") },
                        { value: "standard", label: qsTrId("discover_length_standard") },
                        { value: "long", label: qsTrId("discover_length_long") }
                    ]
                }
                TavixText { text: qsTrId("discover_era"); color: Theme.extras.textSecondary }
                Picker {
                    name: "era"
                    current: root.model.era
                    choose: value => root.model.chooseEra(value)
                    options: [
                        { value: "any", label: qsTrId("discover_any") },
                        { value: "recent", label: qsTrId("discover_era_recent") },
                        { value: "classic", label: qsTrId("discover_era_classic") }
                    ]
                }
                TavixText { text: qsTrId("discover_origin"); color: Theme.extras.textSecondary }
                Picker {
                    name: "origin"
                    current: root.model.language
                    choose: value => root.model.chooseLanguage(value)
                    options: [
                        { value: "", label: qsTrId("discover_any") },
                        { value: "en", label: "EN" },
                        { value: "fr", label: "FR" },
                        { value: "ja", label: "JA" },
                        { value: "ko", label: "KO" }
                    ]
                }
                ToggleRow {
                    objectName: "discoverToggle_goodOnly"
                    name: "goodOnly"; value: root.model.goodOnly
                    title: qsTrId("discover_good_only"); line: qsTrId("discover_good_only_line")
                }
                ToggleRow {
                    objectName: "discoverToggle_excludeWatched"
                    name: "excludeWatched"; value: root.model.excludeWatched
                    title: qsTrId("discover_hide_watched"); line: qsTrId("discover_hide_watched_line")
                }
                ToggleRow {
                    objectName: "discoverToggle_recoBoost"
                    name: "recoBoost"; value: root.model.recoBoost
                    title: qsTrId("discover_habits"); line: qsTrId("discover_habits_line")
                }
                ToggleRow {
                    objectName: "discoverToggle_hideAnimation"
                    name: "hideAnimation"; value: root.model.hideAnimation
                    title: qsTrId("discover_hide_animation"); line: qsTrId("discover_hide_animation_line")
                }
            }
        }
    }

    Component {
        id: resultsView
        Item {
            LoadingState {
                objectName: "discoverLoading"
                anchors.fill: parent
                visible: root.model.resultsStatus === "loading"
                compact: true
                title: qsTrId("discover_loading")
                iconName: "auto_awesome"
            }
            Column {
                objectName: "discoverEmpty"
                anchors.centerIn: parent
                width: parent.width - 48
                spacing: 16
                visible: root.model.resultsStatus === "empty"
                TavixIcon { anchors.horizontalCenter: parent.horizontalCenter; name: "movie_filter"; size: 48; color: Theme.extras.textMuted }
                TavixText {
                    width: parent.width
                    horizontalAlignment: Text.AlignHCenter
                    wrapMode: Text.WordWrap
                    text: qsTrId("discover_empty")
                    color: Theme.extras.textSecondary
                }
                WizardButton {
                    objectName: "discoverEmptyRefine"
                    anchors.horizontalCenter: parent.horizontalCenter
                    width: 160
                    label: qsTrId("discover_refine")
                    action: () => root.model.refine()
                }
            }
            Item {
                anchors.fill: parent
                visible: root.model.resultsStatus === "data"
                Item {
                    id: picksHead
                    width: parent.width
                    height: 52
                    TavixText {
                        objectName: "discoverPickCount"
                        x: 16
                        anchors.verticalCenter: parent.verticalCenter
                        text: qsTrId("discover_pick_count").arg(root.model.picks.length)
                        color: Theme.scheme.onSurface
                    }
                    Row {
                        anchors.right: parent.right
                        anchors.rightMargin: 16
                        anchors.verticalCenter: parent.verticalCenter
                        spacing: 8
                        IconAction { objectName: "discoverRefine"; icon: "tune"; label: qsTrId("discover_refine"); action: () => root.model.refine() }
                        IconAction { objectName: "discoverNewPicks"; icon: "refresh"; label: qsTrId("discover_new_picks"); action: () => root.model.newPicks() }
                    }
                }
                GridView {
                    objectName: "discoverGrid"
                    anchors.top: picksHead.bottom
                    anchors.bottom: parent.bottom
                    x: 16
                    width: parent.width - 22
                    clip: true
                    // Each cell holds its card and the 10 px gap after it.
                    cellWidth: width / root.columns
                    cellHeight: cellWidth / 0.52
                    model: root.model.picks
                    delegate: Item {
                        width: GridView.view.cellWidth
                        height: GridView.view.cellHeight
                        ChannelCard {
                            objectName: "discoverPick_" + index
                            width: parent.width - 10
                            channel: modelData
                            isRowEnd: (index + 1) % root.columns === 0 || index === root.model.picks.length - 1
                            onTapped: root.model.openPick(index)
                        }
                    }
                }
            }
        }
    }

    component IconAction: TvFocusable {
        id: action
        property string icon: ""
        property string label: ""
        property var action: null
        width: actionRow.implicitWidth + 20
        height: 32
        borderRadius: 16
        customLook: true
        tapAction: () => action.action()
        Rectangle {
            anchors.fill: parent
            radius: 16
            color: action.focused ? Theme.withAlpha(Theme.scheme.primary, 0.16) : "transparent"
            border.width: 1
            border.color: action.focused ? Theme.scheme.primary : Theme.extras.divider
        }
        Row {
            id: actionRow
            anchors.centerIn: parent
            spacing: 4
            TavixIcon { name: action.icon; size: 16; color: Theme.scheme.onSurface }
            TavixText { text: action.label; textStyle: "labelMedium"; color: Theme.scheme.onSurface }
        }
    }
}
