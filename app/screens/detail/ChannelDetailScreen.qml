import QtQuick
import QtQuick.Controls.Basic
import Tavix

// The page of one title: backdrop and poster, title, facts, genres and
// synopsis, the copies in the profile's sources, the seasons of a series,
// and rows of videos, cast, similar titles and the collection. Everything it
// shows and does goes through its view model (ChannelDetailScreenModel).
Item {
    id: root
    objectName: "channelDetailScreen"

    property QtObject viewModel: null
    readonly property string status: viewModel ? viewModel.status : "loading"
    property int selectedSeason: 0

    // The page covers the one below it while it slides in.
    Rectangle {
        anchors.fill: parent
        color: Theme.scheme.surface
    }

    TavixAppBar {
        id: bar
        anchors.left: parent.left
        anchors.right: parent.right
        title: root.status === "data" ? root.viewModel.title : ""
        z: 2
    }

    Loader {
        anchors.top: bar.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        sourceComponent: root.status === "error" ? errorView : root.status === "loading" ? skeleton : page
    }

    Component { id: skeleton; SkeletonDetailScreen { objectName: "detailSkeleton" } }

    Component {
        id: errorView
        Item {
            ErrorState {
                objectName: "detailError"
                anchors.centerIn: parent
                iconName: "error_outline"
                message: root.viewModel.errorText
                retryAction: () => root.viewModel.retry()
            }
        }
    }

    // A titled horizontal row; shows nothing while empty.
    component SectionRow: Column {
        id: section
        property string title: ""
        property int rowHeight: 200
        property alias model: list.model
        property Component delegate: null
        width: parent ? parent.width : 0
        spacing: 8
        visible: list.count > 0
        opacity: visible ? 1 : 0
        Behavior on opacity { NumberAnimation { duration: 400; easing.type: Easing.OutCubic } }
        Text {
            x: 16
            text: section.title
            font: Theme.font("titleMedium")
            color: Theme.scheme.onSurface
        }
        HorizontalScrollView {
            width: section.width
            height: section.rowHeight
            row: list
            ListView {
                id: list
                width: section.width
                height: section.rowHeight
                orientation: ListView.Horizontal
                leftMargin: 16
                rightMargin: 16
                spacing: 12
                clip: true
                delegate: section.delegate
            }
        }
    }

    Component {
        id: page
        Flickable {
            id: flick
            objectName: "detailPage"
            contentWidth: width
            contentHeight: body.height + 32
            boundsBehavior: Flickable.StopAtBounds
            clip: true

            Column {
                id: body
                width: flick.width
                spacing: 16

                Item {
                    width: parent.width
                    height: Math.max(240, Math.min(420, width * 0.42))
                    Image {
                        id: backdrop
                        objectName: "detailBackdrop"
                        anchors.fill: parent
                        source: root.viewModel.backdropUrl
                        fillMode: Image.PreserveAspectCrop
                        sourceSize.width: 1280
                        asynchronous: true
                        opacity: 0.55
                    }
                    Rectangle {
                        anchors.fill: parent
                        gradient: Gradient {
                            GradientStop { position: 0.4; color: "transparent" }
                            GradientStop { position: 1.0; color: Theme.scheme.surface }
                        }
                    }
                    Image {
                        id: poster
                        objectName: "detailPoster"
                        x: 16
                        anchors.bottom: parent.bottom
                        width: 130
                        height: 195
                        source: root.viewModel.posterUrl
                        fillMode: Image.PreserveAspectCrop
                        sourceSize.width: 260
                        asynchronous: true
                    }
                    SharedElement {
                        tag: root.viewModel.heroTag
                        target: poster
                    }
                    Column {
                        anchors.left: poster.right
                        anchors.leftMargin: 16
                        anchors.right: parent.right
                        anchors.rightMargin: 16
                        anchors.bottom: parent.bottom
                        spacing: 6
                        Image {
                            objectName: "detailLogo"
                            visible: root.viewModel.logoUrl !== "" && status === Image.Ready
                            source: root.viewModel.logoUrl
                            height: visible ? 60 : 0
                            fillMode: Image.PreserveAspectFit
                            sourceSize.height: 120
                            asynchronous: true
                        }
                        Text {
                            objectName: "detailTitle"
                            width: parent.width
                            text: root.viewModel.title
                            font: Theme.font("headlineMedium")
                            color: Theme.scheme.onSurface
                            wrapMode: Text.WordWrap
                        }
                        Text {
                            objectName: "detailFacts"
                            text: [root.viewModel.year, root.viewModel.certification,
                                   root.viewModel.rating !== "" ? "★ " + root.viewModel.rating : "",
                                   root.viewModel.runtime].filter(t => t !== "").join("  ·  ")
                            font: Theme.font("bodyMedium")
                            color: Theme.palette.muted
                        }
                        Text {
                            objectName: "detailGenres"
                            width: parent.width
                            visible: text !== ""
                            text: root.viewModel.genres.join(", ")
                            font: Theme.font("bodySmall")
                            color: Theme.palette.muted
                            elide: Text.ElideRight
                        }
                    }
                }

                Text {
                    objectName: "detailOverview"
                    x: 16
                    width: parent.width - 32
                    visible: text !== ""
                    text: root.viewModel.overview
                    font: Theme.font("bodyMedium")
                    color: Theme.scheme.onSurface
                    wrapMode: Text.WordWrap
                }

                Column {
                    objectName: "detailCopies"
                    x: 16
                    width: parent.width - 32
                    spacing: 8
                    visible: root.viewModel.copies.length > 0
                    Text {
                        text: qsTrId("detail_copies")
                        font: Theme.font("titleMedium")
                        color: Theme.scheme.onSurface
                    }
                    Flow {
                        width: parent.width
                        spacing: 8
                        Repeater {
                            model: root.viewModel.copies
                            TavixChip {
                                objectName: "detailCopy_" + index
                                text: modelData.label
                                selected: modelData.current
                            }
                        }
                    }
                }

                Column {
                    objectName: "detailSeasons"
                    x: 16
                    width: parent.width - 32
                    spacing: 8
                    visible: root.viewModel.seasons.length > 0
                    Flow {
                        width: parent.width
                        spacing: 8
                        Repeater {
                            model: root.viewModel.seasons
                            TavixChip {
                                objectName: "detailSeason_" + modelData.seasonNumber
                                text: qsTrId("detail_season").arg(modelData.seasonNumber)
                                selected: index === root.selectedSeason
                                onClicked: root.selectedSeason = index
                            }
                        }
                    }
                    Repeater {
                        model: root.viewModel.seasons.length > 0
                               ? root.viewModel.seasons[Math.min(root.selectedSeason,
                                                                 root.viewModel.seasons.length - 1)].episodes
                               : []
                        Row {
                            objectName: "detailEpisode_" + index
                            spacing: 12
                            width: parent.width
                            Image {
                                width: 128
                                height: 72
                                source: modelData.imageUrl
                                visible: modelData.imageUrl !== ""
                                fillMode: Image.PreserveAspectCrop
                                sourceSize.width: 256
                                asynchronous: true
                            }
                            Column {
                                width: parent.width - 140
                                anchors.verticalCenter: parent.verticalCenter
                                Text {
                                    width: parent.width
                                    text: modelData.episodeNumber + ". " + modelData.title
                                    font: Theme.font("bodyMedium")
                                    color: Theme.scheme.onSurface
                                    elide: Text.ElideRight
                                }
                                Text {
                                    visible: text !== ""
                                    text: modelData.durationLabel
                                    font: Theme.font("bodySmall")
                                    color: Theme.palette.muted
                                }
                            }
                        }
                    }
                }

                SectionRow {
                    objectName: "detailVideos"
                    title: qsTrId("detail_section_videos")
                    rowHeight: 140
                    model: root.viewModel.isLive ? [] : root.viewModel.videos
                    delegate: Column {
                        width: 220
                        spacing: 4
                        Rectangle {
                            width: 220
                            height: 110
                            radius: 8
                            color: Theme.scheme.surfaceContainerHighest
                            clip: true
                            Image {
                                anchors.fill: parent
                                source: modelData.thumbnailUrl
                                fillMode: Image.PreserveAspectCrop
                                sourceSize.width: 320
                                asynchronous: true
                            }
                            Text {
                                anchors.right: parent.right
                                anchors.top: parent.top
                                anchors.margins: 6
                                text: modelData.type
                                font: Theme.font("labelSmall")
                                color: "white"
                            }
                        }
                        Text {
                            width: 220
                            text: modelData.name
                            elide: Text.ElideRight
                            font: Theme.font("bodySmall")
                            color: Theme.scheme.onSurface
                        }
                    }
                }

                SectionRow {
                    objectName: "detailCast"
                    title: qsTrId("detail_section_cast")
                    rowHeight: 160
                    model: root.viewModel.isLive ? [] : root.viewModel.cast
                    delegate: Column {
                        objectName: "detailCastMember_" + index
                        width: 80
                        spacing: 4
                        Rectangle {
                            width: 72
                            height: 72
                            radius: 36
                            anchors.horizontalCenter: parent.horizontalCenter
                            color: Theme.scheme.surfaceContainerHighest
                            clip: true
                            Image {
                                anchors.fill: parent
                                source: modelData.profileUrl
                                fillMode: Image.PreserveAspectCrop
                                sourceSize.width: 144
                                sourceSize.height: 144
                                asynchronous: true
                            }
                        }
                        Text {
                            width: 80
                            text: modelData.name
                            horizontalAlignment: Text.AlignHCenter
                            wrapMode: Text.WordWrap
                            maximumLineCount: 2
                            elide: Text.ElideRight
                            font: Theme.font("labelSmall")
                            color: Theme.scheme.onSurface
                        }
                        Text {
                            width: 80
                            text: modelData.isDirector ? qsTrId("detail_director") : modelData.character
                            horizontalAlignment: Text.AlignHCenter
                            elide: Text.ElideRight
                            font: Theme.font("labelSmall")
                            color: modelData.isDirector ? Theme.scheme.primary : Theme.palette.muted
                        }
                        TapHandler { onTapped: root.viewModel.openCastMember(index) }
                    }
                }

                SectionRow {
                    objectName: "detailCollection"
                    title: root.viewModel.collectionName !== "" ? root.viewModel.collectionName
                                                                : qsTrId("detail_section_collection")
                    rowHeight: 230
                    model: root.viewModel.isLive ? [] : root.viewModel.collection
                    delegate: ChannelCard {
                        width: 130
                        height: 220
                        channel: modelData
                        isRowEnd: index === ListView.view.count - 1
                        onTapped: root.viewModel.openCollectionPart(index)
                    }
                }

                SkeletonCategoryRow {
                    visible: !root.viewModel.isLive && root.viewModel.similarLoading
                    width: parent.width
                }

                SectionRow {
                    objectName: "detailSimilar"
                    title: qsTrId("detail_section_similar")
                    rowHeight: 230
                    model: root.viewModel.isLive ? [] : root.viewModel.similar
                    delegate: ChannelCard {
                        width: 130
                        height: 220
                        channel: modelData
                        isRowEnd: index === ListView.view.count - 1
                        onTapped: root.viewModel.openSimilar(index)
                    }
                }
            }
        }
    }
}
