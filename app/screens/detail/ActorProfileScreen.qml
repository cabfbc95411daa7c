import QtQuick
import Tavix

// One person's page: a collapsing header with the portrait and name, fact
// chips, then grids of the films and series of their filmography that the
// profile can open. Everything goes through its view model
// (ActorProfileScreenModel).
Item {
    id: root
    objectName: "actorProfileScreen"

    property QtObject viewModel: null
    property QtObject appRoot: null
    readonly property string status: viewModel ? viewModel.status : "loading"

    readonly property int columns: Responsive.gridCrossAxisCount(width)
    readonly property real sidePadding: Responsive.horizontalPadding(width)
    readonly property real cellWidth: (width - 2 * sidePadding - (columns - 1) * 12) / columns

    function back() {
        if (root.appRoot && root.appRoot.router)
            root.appRoot.router.pop()
    }

    Rectangle {
        anchors.fill: parent
        color: Theme.palette.background
    }

    Loader {
        anchors.fill: parent
        sourceComponent: root.status === "error" ? errorView : root.status === "loading" ? loadingView : page
    }

    component BackControl: TvFocusable {
        objectName: "actorBack"
        x: 8
        y: 8
        width: 40
        height: 40
        customLook: true
        activeFocusOnTab: false
        tapAction: () => root.back()
        Rectangle {
            anchors.fill: parent
            radius: 20
            color: Theme.withAlpha("black", 0.35)
            TavixIcon { anchors.centerIn: parent; name: "chevron_left_rounded"; size: 24; color: "white" }
        }
    }

    Component {
        id: loadingView
        Item {
            LoadingState { objectName: "actorLoading"; anchors.fill: parent }
            BackControl { }
        }
    }

    Component {
        id: errorView
        Item {
            ErrorState {
                objectName: "actorError"
                anchors.fill: parent
                iconName: "error_outline"
                message: root.viewModel.errorText
                retryAction: () => root.viewModel.retry()
            }
            BackControl { }
        }
    }

    // A titled grid of cards; the last card of each row keeps the right arrow.
    component FilmographyGrid: Column {
        id: grid
        property string title: ""
        property var titles: []
        property var openAction: null
        width: parent ? parent.width : 0
        spacing: 12
        visible: titles.length > 0
        TavixText {
            x: root.sidePadding
            text: grid.title
            textStyle: "titleLarge"
            color: Theme.scheme.onSurface
        }
        Grid {
            x: root.sidePadding
            columns: root.columns
            columnSpacing: 12
            rowSpacing: 12
            Repeater {
                model: grid.titles
                Item {
                    width: root.cellWidth
                    height: root.cellWidth / 0.52
                    ChannelCard {
                        id: filmCard
                        objectName: grid.objectName + "Card_" + index
                        anchors.horizontalCenter: parent.horizontalCenter
                        width: Math.min(130, root.cellWidth)
                        channel: modelData
                        isRowEnd: root.viewModel.keepsRight(index, grid.titles.length, root.columns)
                        onTapped: grid.openAction(index)
                        onActiveFocusChanged: if (activeFocus) TvFocus.ensureVerticalFocusVisible(filmCard)
                    }
                }
            }
        }
    }

    Component {
        id: page
        Item {
            readonly property real collapse: Math.max(0, Math.min(244, flick.contentY - flick.originY))

            Flickable {
                id: flick
                objectName: "actorPage"
                anchors.fill: parent
                contentWidth: width
                contentHeight: body.height
                boundsBehavior: Flickable.DragOverBounds

                // Pull-to-refresh: let go after pulling the top 80 px down.
                property bool pulled: false
                onContentYChanged: if (dragging && contentY < originY - 80) pulled = true
                onDraggingChanged: {
                    if (!dragging && pulled) {
                        pulled = false
                        root.viewModel.retry()
                    }
                }

                Column {
                    id: body
                    width: flick.width
                    spacing: 16

                    Item { width: 1; height: 300 }

                    Flow {
                        objectName: "actorChips"
                        x: root.sidePadding
                        width: parent.width - 2 * root.sidePadding
                        spacing: 8
                        visible: root.viewModel.chips.length > 0
                        Repeater {
                            model: root.viewModel.chips
                            Rectangle {
                                width: chipText.implicitWidth + 20
                                height: 30
                                radius: 15
                                color: Theme.extras.surfaceHigh
                                TavixText {
                                    id: chipText
                                    anchors.centerIn: parent
                                    text: modelData
                                    textStyle: "labelMedium"
                                    color: Theme.scheme.onSurface
                                }
                            }
                        }
                    }

                    FilmographyGrid {
                        objectName: "actorMovies"
                        title: qsTrId("actor_movies")
                        titles: root.viewModel.movies
                        openAction: index => root.viewModel.openMovie(index)
                    }
                    FilmographyGrid {
                        objectName: "actorSeries"
                        title: qsTrId("actor_series")
                        titles: root.viewModel.series
                        openAction: index => root.viewModel.openSeries(index)
                    }
                    TavixText {
                        objectName: "actorEmpty"
                        visible: root.viewModel.movies.length === 0 && root.viewModel.series.length === 0
                        x: root.sidePadding
                        width: parent.width - 2 * root.sidePadding
                        horizontalAlignment: Text.AlignHCenter
                        wrapMode: Text.WordWrap
                        text: qsTrId("actor_no_content")
                        color: Theme.extras.textSecondary
                    }
                    Item { width: 1; height: 32 }
                }
            }

            // The header: 300 high, collapsing to 56 as the page scrolls.
            Item {
                id: header
                objectName: "actorHeader"
                width: parent.width
                height: 300 - parent.collapse
                clip: true
                Rectangle { anchors.fill: parent; color: Theme.extras.surfaceRaised }
                TavixIcon {
                    anchors.centerIn: parent
                    visible: portrait.status !== Image.Ready
                    name: "person"
                    size: 96
                    color: Theme.extras.textSecondary
                    opacity: header.height > 140 ? 1 : 0
                }
                Image {
                    id: portrait
                    objectName: "actorPortrait"
                    width: parent.width
                    height: 300
                    anchors.bottom: parent.bottom
                    source: root.viewModel.portraitUrl
                    fillMode: Image.PreserveAspectCrop
                    verticalAlignment: Image.AlignTop
                    sourceSize.width: 780
                    asynchronous: true
                }
                Rectangle {
                    anchors.fill: parent
                    gradient: Gradient {
                        GradientStop { position: 0.3; color: "transparent" }
                        GradientStop { position: 1.0; color: Theme.withAlpha(Theme.palette.background, 0.95) }
                    }
                }
                TavixText {
                    objectName: "actorName"
                    x: header.height > 100 ? root.sidePadding : 60
                    anchors.bottom: parent.bottom
                    anchors.bottomMargin: header.height > 100 ? 16 : 8
                    width: parent.width - x - 16
                    text: root.viewModel.name
                    textStyle: header.height > 100 ? "headlineLarge" : "titleLarge"
                    color: Theme.scheme.onSurface
                    elide: Text.ElideRight
                    maximumLineCount: 1
                }
                BackControl { }
            }
        }
    }
}
