import QtQuick
import Tavix

// The live tab: the programme guide on the TV layout, the category rows of
// live channels elsewhere.
Item {
    id: root
    objectName: "liveTab"

    property QtObject appRoot: null
    property bool active: false
    property var moveLeftAction: null

    readonly property bool tvLayout: Responsive.isTVLayout(Window.width > 0 ? Window.width : width)
    readonly property Item content: loader.item

    function takeKeys() {
        return loader.item && typeof loader.item.takeKeys === "function" ? loader.item.takeKeys() : false
    }

    Loader {
        id: loader
        anchors.fill: parent
        sourceComponent: root.tvLayout ? guide : rows
    }

    Component {
        id: guide
        TvEpgGuide {
            objectName: "tv-epg-guide"
            appRoot: root.appRoot
            active: root.active
            moveLeftAction: root.moveLeftAction
        }
    }

    Component {
        id: rows
        CatalogueCategoryList {
            id: catalogueList
            Component.onCompleted: {
                if (root.appRoot)
                    viewModel = root.appRoot.createViewModel("CatalogueCategoryList", { type: "live" },
                                                             catalogueList)
            }
        }
    }
}
