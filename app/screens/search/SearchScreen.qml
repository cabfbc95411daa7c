import QtQuick
import QtQuick.Controls.Basic
import Tavix

// The search page: the field in the top bar, then either the idle view
// (recent searches) or the results (filter chips, count, results area).
// The pause before searching, the recent list and every choice live in the
// view model (SearchScreenModel); the page only shows them.
Item {
    id: root
    objectName: "searchScreen"

    property QtObject viewModel: null
    property QtObject appRoot: null

    readonly property bool idle: !viewModel || viewModel.view === "idle"
    readonly property real sidePadding: Responsive.horizontalPadding(width)
    readonly property int columns: Responsive.gridCrossAxisCount(width)
    readonly property string language: Qt.locale().name.split("_")[0]
    readonly property bool tvLayout: Responsive.isTVLayout(Window.width)
    // A ClockObject for the timers of the page's items; the system clock when
    // null.
    property QtObject clock: null

    function back() {
        if (root.appRoot && root.appRoot.router)
            root.appRoot.router.pop()
    }

    // A chip of the idle view: the query goes into the field, caret at its
    // end, and is searched at once.
    function searchRecent(query) {
        field.text = query
        field.cursorPosition = query.length
        field.forceActiveFocus()
        root.viewModel.chooseRecent(query)
    }

    Component.onDestruction: if (viewModel) viewModel.close()

    // The back key closes the discovery wizard's steps first.
    function handleBack() {
        return wizard.handleBack()
    }

    Keys.onPressed: event => {
        if (event.key === Qt.Key_F5 && root.viewModel && !root.idle) {
            root.viewModel.repeatSearch()
            event.accepted = true
        }
    }

    Rectangle {
        anchors.fill: parent
        color: Theme.palette.background
    }

    // Top bar: back, then the field filling the width.
    Item {
        id: topBar
        width: parent.width
        height: 72

        TvFocusable {
            id: backButton
            objectName: "searchBack"
            x: 8
            anchors.verticalCenter: parent.verticalCenter
            width: 40
            height: 40
            customLook: true
            activeFocusOnTab: false
            tapAction: () => root.back()
            TavixIcon {
                anchors.centerIn: parent
                name: "chevron_left_rounded"
                size: 24
                color: Theme.scheme.onSurface
            }
        }

        TvTextField {
            id: field
            objectName: "searchField"
            anchors.left: backButton.right
            anchors.leftMargin: 8
            anchors.right: parent.right
            anchors.rightMargin: root.sidePadding
            anchors.verticalCenter: parent.verticalCenter
            hint: qsTrId("search_hint")
            focus: true
            rightPadding: clearButton.visible ? 44 : Theme.metrics.inputPaddingH
            background: Rectangle {
                color: Theme.extras.surfaceRaised
                radius: Theme.metrics.inputRadius
            }
            onChanged: text => root.viewModel.textEdited(text)
            Component.onCompleted: forceActiveFocus()

            TvFocusable {
                id: clearButton
                objectName: "searchClear"
                visible: field.text.length > 0
                anchors.right: parent.right
                anchors.rightMargin: 8
                anchors.verticalCenter: parent.verticalCenter
                width: 32
                height: 32
                customLook: true
                activeFocusOnTab: false
                tapAction: () => {
                    field.text = ""
                    root.viewModel.clearField()
                    field.forceActiveFocus()
                }
                TavixIcon {
                    anchors.centerIn: parent
                    name: "close"
                    size: 18
                    color: Theme.extras.textMuted
                }
            }
        }
    }

    Item {
        id: body
        anchors.top: topBar.bottom
        anchors.bottom: parent.bottom
        width: parent.width

        IdleView {
            anchors.fill: parent
            opacity: root.idle ? 1 : 0
            visible: opacity > 0
            Behavior on opacity { NumberAnimation { duration: 250 } }
        }
        ResultsView {
            anchors.fill: parent
            opacity: root.idle ? 0 : 1
            visible: opacity > 0
            Behavior on opacity { NumberAnimation { duration: 250 } }
        }
    }

    // ---- Idle view: the recent searches ----

    component IdleView: Flickable {
        objectName: "searchIdleView"
        contentWidth: width
        contentHeight: idleColumn.height + 32
        clip: true

        Column {
            id: idleColumn
            x: root.sidePadding
            y: 16
            width: parent.width - 2 * root.sidePadding
            spacing: 12

            DiscoverCard { objectName: "searchDiscoverCard" }

            // Nothing searched yet: an invitation.
            Column {
                objectName: "searchIdleEmpty"
                visible: root.viewModel && root.viewModel.recents.length === 0
                width: parent.width
                topPadding: 64
                spacing: 12
                TavixIcon {
                    anchors.horizontalCenter: parent.horizontalCenter
                    name: "search"
                    size: 64
                    color: Theme.extras.textMuted
                }
                TavixText {
                    anchors.horizontalCenter: parent.horizontalCenter
                    text: qsTrId("search_idle_title")
                    color: Theme.extras.textSecondary
                }
            }

            Item {
                objectName: "searchRecentHeader"
                visible: root.viewModel && root.viewModel.recents.length > 0
                width: parent.width
                height: 40
                Row {
                    anchors.verticalCenter: parent.verticalCenter
                    spacing: 8
                    TavixIcon { name: "history"; size: 20; color: Theme.extras.textMuted }
                    TavixText {
                        text: qsTrId("search_recent_title")
                        textStyle: "titleMedium"
                        color: Theme.scheme.onSurface
                    }
                }
                TvFocusable {
                    objectName: "searchRecentClear"
                    anchors.right: parent.right
                    anchors.verticalCenter: parent.verticalCenter
                    width: clearRow.implicitWidth + 16
                    height: 36
                    borderRadius: 8
                    tapAction: () => root.viewModel.clearRecents()
                    Row {
                        id: clearRow
                        anchors.centerIn: parent
                        spacing: 4
                        TavixIcon { name: "delete_outline"; size: 18; color: Theme.scheme.primary }
                        TavixText { text: qsTrId("search_recent_clear"); color: Theme.scheme.primary }
                    }
                }
            }

            Flow {
                objectName: "searchRecentChips"
                width: parent.width
                spacing: 8
                Repeater {
                    model: root.viewModel ? root.viewModel.recents : []
                    RecentChip {
                        objectName: "searchRecent_" + index
                        query: modelData
                    }
                }
            }
        }
    }

    // The entry of the discovery wizard.
    component DiscoverCard: TvFocusable {
        id: card
        width: parent ? parent.width : 0
        height: 84
        borderRadius: 16
        customLook: true
        tapAction: () => wizard.open()
        Rectangle {
            anchors.fill: parent
            radius: 16
            color: Theme.extras.surfaceRaised
            border.width: card.focused ? 2 : 1
            border.color: card.focused ? Theme.scheme.primary : Theme.extras.divider
        }
        Rectangle {
            id: badge
            x: 16
            anchors.verticalCenter: parent.verticalCenter
            width: 48
            height: 48
            radius: 24
            color: Theme.withAlpha(Theme.scheme.primary, 0.16)
            TavixIcon { anchors.centerIn: parent; name: "auto_awesome"; color: Theme.scheme.primary }
        }
        Column {
            anchors.left: badge.right
            anchors.leftMargin: 16
            anchors.right: chevron.left
            anchors.rightMargin: 8
            anchors.verticalCenter: parent.verticalCenter
            spacing: 2
            TavixText {
                width: parent.width
                text: qsTrId("search_discover_title")
                textStyle: "titleMedium"
                elide: Text.ElideRight
                color: Theme.scheme.onSurface
            }
            TavixText {
                width: parent.width
                text: qsTrId("search_discover_line")
                wrapMode: Text.WordWrap
                maximumLineCount: 2
                elide: Text.ElideRight
                color: Theme.extras.textSecondary
            }
        }
        TavixIcon {
            id: chevron
            anchors.right: parent.right
            anchors.rightMargin: 16
            anchors.verticalCenter: parent.verticalCenter
            name: "chevron_right_rounded"
            color: Theme.extras.textMuted
        }
    }

    // One recent search: a tap searches it again, a long press (holding
    // Select on a TV layout, or Delete) forgets it.
    component RecentChip: TvFocusable {
        id: chip
        property string query: ""
        width: chipRow.implicitWidth + 24
        height: 36
        borderRadius: 18
        customLook: true
        tapAction: () => root.searchRecent(chip.query)
        keyHandler: (event, pressed) => {
            if (pressed && (event.key === Qt.Key_Delete || event.key === Qt.Key_Menu)) {
                root.viewModel.removeRecent(chip.query)
                return "handled"
            }
            if (root.tvLayout && hold.handleKey(event.key, event.modifiers, pressed, event.isAutoRepeat))
                return "handled"
            return ""
        }
        onActiveFocusChanged: if (!activeFocus) hold.cancel()
        SelectHold {
            id: hold
            clock: root.clock
            onTapped: chip.activate()
            onLongPressed: root.viewModel.removeRecent(chip.query)
        }
        Rectangle {
            anchors.fill: parent
            radius: 18
            color: chip.focused ? Theme.extras.surfaceHigh : Theme.extras.surfaceRaised
            border.width: chip.focused ? 2 : 1
            border.color: chip.focused ? Theme.scheme.primary : Theme.extras.divider
        }
        Row {
            id: chipRow
            anchors.centerIn: parent
            spacing: 6
            TavixIcon { name: "search"; size: 16; color: Theme.extras.textMuted; anchors.verticalCenter: parent.verticalCenter }
            TavixText {
                anchors.verticalCenter: parent.verticalCenter
                text: chip.query
                elide: Text.ElideRight
                width: Math.min(implicitWidth, 240)
                color: Theme.scheme.onSurface
            }
        }
        MouseArea {
            anchors.fill: parent
            cursorShape: Qt.PointingHandCursor
            onClicked: chip.activate()
            onPressAndHold: root.viewModel.removeRecent(chip.query)
        }
    }

    // ---- Results view ----

    component ResultsView: Item {
        Column {
            id: resultsHead
            width: parent.width
            spacing: 8

            // The kind filter.
            Flickable {
                objectName: "searchFilterBar"
                width: parent.width
                height: 40
                contentWidth: chips.width + 2 * root.sidePadding
                clip: true
                Row {
                    id: chips
                    x: root.sidePadding
                    spacing: 8
                    Repeater {
                        model: [
                            { value: "", label: qsTrId("search_filter_all") },
                            { value: "movie", label: qsTrId("search_filter_movies") },
                            { value: "series", label: qsTrId("search_filter_series") },
                            { value: "live", label: qsTrId("search_filter_live") },
                            { value: "actors", label: qsTrId("search_filter_cast") }
                        ]
                        TavixChip {
                            objectName: "searchFilter_" + (modelData.value === "" ? "all" : modelData.value)
                            text: modelData.label
                            selected: root.viewModel && root.viewModel.typeFilter === modelData.value
                            onClicked: root.viewModel.chooseFilter(modelData.value)
                        }
                    }
                }
            }

            TavixText {
                objectName: "searchCount"
                x: root.sidePadding
                visible: root.viewModel && root.viewModel.total > 0
                text: root.viewModel && root.viewModel.total === 1 ? qsTrId("search_count_one")
                      : qsTrId("search_count_many").arg(root.viewModel ? root.viewModel.total : 0)
                color: Theme.extras.textSecondary
            }

            Row {
                objectName: "searchLocalNote"
                x: root.sidePadding
                spacing: 6
                visible: root.viewModel && root.viewModel.isLocalSearch && root.viewModel.total > 0
                TavixIcon { name: "cloud_off"; size: 16; color: Theme.extras.textMuted }
                TavixText { text: qsTrId("search_local_note"); color: Theme.extras.textSecondary }
            }
        }

        Loader {
            objectName: "searchResultsArea"
            anchors.top: resultsHead.bottom
            anchors.topMargin: 8
            anchors.bottom: parent.bottom
            width: parent.width
            readonly property string view: root.viewModel ? root.viewModel.resultsView : "loading"
            sourceComponent: view === "loading" ? loadingView
                             : view === "actorsLoading" ? actorsLoadingView
                             : view === "noResults" ? noResultsView
                             : view === "grid" ? gridView : sectionsView
            // "sections" without a filter; the Cast filter's "actors" shows
            // the same list, holding only its Cast row.
        }
    }

    Component {
        id: loadingView
        LoadingState {
            objectName: "searchLoading"
            title: qsTrId("search_loading")
            subtitle: root.viewModel ? root.viewModel.query : ""
            iconName: "manage_search"
        }
    }

    Component {
        id: actorsLoadingView
        LoadingState {
            objectName: "searchActorsLoading"
            title: qsTrId("search_loading")
            subtitle: root.viewModel ? root.viewModel.query : ""
            iconName: "person_search"
        }
    }

    Component {
        id: noResultsView
        Column {
            objectName: "searchNoResults"
            topPadding: 64
            spacing: 12
            TavixIcon {
                anchors.horizontalCenter: parent.horizontalCenter
                name: "search_off"
                size: 64
                color: Theme.extras.textMuted
            }
            TavixText {
                objectName: "searchNoResultsText"
                width: root.width - 2 * root.sidePadding
                x: root.sidePadding
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.WordWrap
                text: qsTrId("search_no_results").arg("\u201C" + (root.viewModel ? root.viewModel.query : "") + "\u201D")
                color: Theme.extras.textSecondary
            }
        }
    }

    Component {
        id: sectionsView
        Flickable {
            id: sectionsFlick
            objectName: "searchSections"
            contentWidth: width
            contentHeight: sections.height + 32
            clip: true
            // Pulled down past its top: the same search again.
            PullToRefresh {
                target: sectionsFlick
                onRefresh: root.viewModel.repeatSearch()
            }
            Column {
                id: sections
                width: parent.width
                spacing: 16
                ResultSection {
                    objectName: "searchSection_movies"
                    order: 0
                    title: qsTrId("search_section_movies")
                    iconName: "movie"
                    list: "movies"
                    titles: root.viewModel ? root.viewModel.movies : []
                }
                ResultSection {
                    objectName: "searchSection_series"
                    order: 1
                    title: qsTrId("search_section_series")
                    iconName: "tv"
                    list: "series"
                    titles: root.viewModel ? root.viewModel.series : []
                }
                ActorSection {
                    objectName: "searchSection_cast"
                    visible: root.viewModel && (root.viewModel.isLoadingActors || root.viewModel.actors.length > 0)
                }
                ResultSection {
                    objectName: "searchSection_live"
                    order: 3
                    title: qsTrId("search_section_live")
                    iconName: "live_tv"
                    list: "live"
                    titles: root.viewModel ? root.viewModel.live : []
                }
            }
        }
    }

    // A titled row of cards, fading in after the sections above it.
    component ResultSection: Column {
        id: section
        property int order: 0
        property string title: ""
        property string iconName: ""
        property string list: ""
        property var titles: []
        width: parent ? parent.width : 0
        spacing: 8
        visible: titles.length > 0
        opacity: 0
        Component.onCompleted: fade.start()
        NumberAnimation on opacity { id: fade; running: false; to: 1; duration: 300 + 80 * section.order }

        Row {
            x: root.sidePadding
            spacing: 8
            TavixIcon { name: section.iconName; size: 22; color: Theme.scheme.onSurface; anchors.verticalCenter: parent.verticalCenter }
            TavixText {
                text: section.title + " (" + section.titles.length + ")"
                textStyle: "headlineSmall"
                color: Theme.scheme.onSurface
            }
        }
        HorizontalScrollView {
            width: section.width
            height: Responsive.contentRowHeight(Window.width, Window.height)
            row: cards
            ListView {
                id: cards
                objectName: section.objectName + "_cards"
                width: section.width
                height: parent.height
                orientation: ListView.Horizontal
                spacing: 12
                leftMargin: root.sidePadding
                rightMargin: root.sidePadding
                model: section.titles
                delegate: ChannelCard {
                    objectName: section.objectName + "_card_" + index
                    width: Responsive.cardWidth(Window.width, Window.height)
                    channel: modelData
                    language: root.language
                    isRowEnd: index === section.titles.length - 1
                    onTapped: root.viewModel.openTitle(section.list, index)
                    onActiveFocusChanged: if (activeFocus) TvFocus.ensureVerticalFocusVisible(this)
                }
            }
        }
    }

    // The actors found: photo, name and what they are known for.
    component ActorSection: Column {
        id: actorSection
        width: parent ? parent.width : 0
        spacing: 8
        Row {
            x: root.sidePadding
            spacing: 8
            TavixIcon { name: "person"; size: 22; color: Theme.scheme.onSurface; anchors.verticalCenter: parent.verticalCenter }
            TavixText {
                text: qsTrId("search_section_cast") + " (" + (root.viewModel ? root.viewModel.actors.length : 0) + ")"
                textStyle: "headlineSmall"
                color: Theme.scheme.onSurface
            }
            BusyIndicator {
                objectName: "searchActorsSpinner"
                visible: root.viewModel && root.viewModel.isLoadingActors
                running: visible
                width: 20
                height: 20
            }
        }
        ListView {
            objectName: "searchActorRow"
            width: actorSection.width
            height: 190
            orientation: ListView.Horizontal
            spacing: 12
            leftMargin: root.sidePadding
            rightMargin: root.sidePadding
            interactive: !(root.viewModel && root.viewModel.isLoadingActors)
            model: root.viewModel && root.viewModel.isLoadingActors ? 5 : (root.viewModel ? root.viewModel.actors : [])
            delegate: TvFocusable {
                id: tile
                objectName: "searchActor_" + index
                readonly property bool placeholder: typeof modelData !== "object"
                width: 110
                height: 190
                borderRadius: 12
                tapAction: placeholder ? null : () => root.viewModel.openActor(index)
                Column {
                    width: tile.width
                    spacing: 6
                    Rectangle {
                        anchors.horizontalCenter: parent.horizontalCenter
                        width: 96
                        height: 96
                        radius: 48
                        clip: true
                        color: Theme.extras.surfaceHigh
                        TavixIcon {
                            objectName: "searchActorPlaceholder"
                            anchors.centerIn: parent
                            visible: tile.placeholder || photo.status !== Image.Ready
                            name: "person"
                            size: 36
                            color: Theme.extras.textMuted
                        }
                        Image {
                            id: photo
                            anchors.fill: parent
                            visible: status === Image.Ready
                            source: tile.placeholder ? "" : modelData.photo
                            sourceSize.width: 144
                            fillMode: Image.PreserveAspectCrop
                        }
                    }
                    TavixText {
                        width: tile.width
                        visible: !tile.placeholder
                        horizontalAlignment: Text.AlignHCenter
                        maximumLineCount: 2
                        wrapMode: Text.WordWrap
                        elide: Text.ElideRight
                        text: tile.placeholder ? "" : modelData.name
                        color: Theme.scheme.onSurface
                    }
                    TavixText {
                        objectName: "searchActorKnownFor"
                        width: tile.width
                        visible: !tile.placeholder
                        horizontalAlignment: Text.AlignHCenter
                        maximumLineCount: 2
                        wrapMode: Text.WordWrap
                        elide: Text.ElideRight
                        textStyle: "labelSmall"
                        text: tile.placeholder ? "" : modelData.knownFor
                        color: Theme.extras.textSecondary
                    }
                }
            }
        }
    }

    Component {
        id: gridView
        Item {
            GridView {
                id: resultsGrid
                objectName: "searchGrid"
                anchors.fill: parent
                anchors.leftMargin: root.sidePadding
                anchors.rightMargin: root.sidePadding
                // Each cell holds its card and the 10 px gap after it.
                cellWidth: width / root.columns
                cellHeight: cellWidth / 0.52
                clip: true
                model: root.viewModel ? root.viewModel.results : []
                PullToRefresh {
                    objectName: "searchGridRefresh"
                    target: resultsGrid
                    onRefresh: root.viewModel.repeatSearch()
                }
                delegate: Item {
                    width: GridView.view.cellWidth
                    height: GridView.view.cellHeight
                    ChannelCard {
                        objectName: "searchGrid_card_" + index
                        width: parent.width - 10
                        channel: modelData
                        language: root.language
                        isRowEnd: (index + 1) % root.columns === 0 || index === root.viewModel.results.length - 1
                        onTapped: root.viewModel.openTitle("results", index)
                    }
                }
            }
        }
    }

    DiscoverWizard {
        id: wizard
        makeModel: dialog => root.viewModel.newDiscoverWizard(dialog)
    }
}
