import QtQuick
import Tavix

// The films or series tab of the main shell: genre chips and the platform
// strip above either the category list (Popular, favourites, continue
// watching, recommendations, one row per category, more categories loaded at
// the end) or, while a genre or platform is chosen, the browse grid; the two
// cross-fade. The header takes the focus only while the content is scrolled
// to its start. Pull past the top, or press F5, to reload. Rules:
// CatalogueTabViewModel.
FocusScope {
    id: tab
    objectName: "catalogueTab"

    property QtObject appRoot: null
    property QtObject viewModel: null
    // "movie" or "series".
    property string type: "movie"
    // The shell's action that moves focus to the side menu (TV layouts).
    property var moveLeftAction: null

    readonly property bool tvLayout: Responsive.isTVLayout(Window.width)
    readonly property bool browseMode: viewModel ? viewModel.browseMode : false
    readonly property bool headerFocusable: viewModel ? viewModel.headerFocusable : true
    readonly property real rowExtent: Responsive.contentRowHeight(Window.width, Window.height) + 72
    readonly property Item categoryList: categoriesLoader.item ? categoriesLoader.item.list : null
    readonly property Item browseView: browseLoader.item

    Component.onCompleted: {
        if (!viewModel && appRoot)
            viewModel = appRoot.createViewModel("CatalogueTab", { type: tab.type }, tab)
    }

    Keys.onPressed: event => {
        if (event.key === Qt.Key_F5 || event.key === Qt.Key_Refresh) {
            if (tab.browseMode && tab.browseView)
                tab.browseView.refresh()
            else if (viewModel)
                viewModel.refresh()
            event.accepted = true
        }
    }

    // Scrolling of any list or row inside the content: the header may take
    // the focus only while that scrollable sits at its start.
    function reportOffset(flickable) {
        if (!viewModel || !flickable)
            return
        const offset = flickable.orientation === ListView.Horizontal
                       ? flickable.contentX - flickable.originX + (flickable.leftMargin || 0)
                       : flickable.contentY - flickable.originY + (flickable.topMargin || 0)
        viewModel.reportScrollOffset(offset)
    }

    // The content comes first in the focus chain: the keys start in the
    // rows, and reach the header by Up.
    Item {
        id: content
        objectName: "catalogueContent"
        anchors.top: header.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom

        Loader {
            id: categoriesLoader
            objectName: "categories"
            anchors.fill: parent
            focus: !tab.browseMode
            active: opacity > 0 || !tab.browseMode
            opacity: tab.browseMode ? 0 : 1
            visible: opacity > 0
            Behavior on opacity {
                NumberAnimation { duration: 300; easing.type: tab.browseMode ? Easing.InCubic : Easing.OutCubic }
            }
            sourceComponent: categoryListComponent
        }

        Loader {
            id: browseLoader
            objectName: "browse"
            anchors.fill: parent
            focus: tab.browseMode
            active: opacity > 0 || tab.browseMode
            opacity: tab.browseMode ? 1 : 0
            visible: opacity > 0
            Behavior on opacity {
                NumberAnimation { duration: 300; easing.type: tab.browseMode ? Easing.OutCubic : Easing.InCubic }
            }
            sourceComponent: BrowseView {
                focus: true
                appRoot: tab.appRoot
                type: tab.type
                moveLeftAction: tab.moveLeftAction
                backAction: () => tab.viewModel.clearFilter()
                scrollAction: flickable => tab.reportOffset(flickable)
            }
        }
    }

    Column {
        id: header
        objectName: "catalogueHeader"
        width: tab.width
        z: 1

        // Genre chips: "All", then one per genre; nothing while none are known.
        Item {
            id: chipsBar
            objectName: "genreChipsBar"
            width: parent.width
            height: visible ? 46 : 0
            visible: tab.viewModel !== null && tab.viewModel.genres.length > 0

            HorizontalScrollView {
                anchors.fill: parent
                row: chips
                ListView {
                    id: chips
                    objectName: "genreChips"
                    width: chipsBar.width
                    height: chipsBar.height
                    orientation: ListView.Horizontal
                    spacing: 6
                    keyNavigationEnabled: false
                    leftMargin: Responsive.horizontalPadding(Window.width)
                    rightMargin: Responsive.horizontalPadding(Window.width)
                    model: tab.viewModel ? [""].concat(tab.viewModel.genres) : []
                    delegate: TvFocusable {
                        id: chipStop
                        required property int index
                        required property string modelData
                        readonly property bool selected: tab.viewModel
                                                         && tab.viewModel.selectedGenre === modelData
                        objectName: "genreChip"
                        y: (chips.height - height) / 2
                        width: chip.implicitWidth
                        height: chip.implicitHeight
                        activeFocusOnTab: tab.headerFocusable
                        customLook: !tab.tvLayout
                        borderRadius: height / 2
                        tapAction: () => tab.viewModel.selectGenre(
                                       chipStop.index === 0 || chipStop.selected ? "" : chipStop.modelData)
                        TavixChip {
                            id: chip
                            objectName: "genreChipLabel"
                            text: chipStop.index === 0 ? qsTrId("catalogue_all") : chipStop.modelData
                            selected: chipStop.selected
                            font.bold: chipStop.selected
                            focusPolicy: Qt.NoFocus
                            onClicked: chipStop.activate()
                        }
                    }
                }
            }
        }

        // The platform strip: nothing until the platform list exists.
        PlatformCardsSlider {
            id: platformStrip
            width: parent.width
            appRoot: tab.appRoot
            type: tab.type
            focusable: tab.headerFocusable
            selectedId: tab.viewModel ? tab.viewModel.selectedProviderId : -1
            selectionAction: platformId => {
                if (tab.viewModel)
                    tab.viewModel.selectProvider(platformId)
            }
        }
    }

    Component {
        id: categoryListComponent
        CatalogueCategoryRows {
            focus: true
            viewModel: tab.viewModel
            moveLeftAction: tab.moveLeftAction
            scrollAction: flickable => tab.reportOffset(flickable)
        }
    }
}
