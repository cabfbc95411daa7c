import QtQuick
import Tavix

// The further-actions sheet's download entry of a film: done (no action),
// under way (its progress after the label; pressing cancels) or offered
// (pressing starts it). The sheet stays open. Not offered (series, live,
// or no download manager in the app), the sheet leaves it out.
MoreActionTile {
    id: root

    // The page's DetailPlayController.
    property QtObject controller: null
    readonly property string downloadState: controller ? controller.downloadState : "none"
    readonly property bool offered: controller !== null && controller.downloadOffered

    objectName: "detailDownloadTile"
    iconName: downloadState === "downloaded" ? "download_done" : "download"
    iconColor: downloadState === "downloaded" ? Theme.extras.success : Theme.scheme.onSurface
    label: qsTrId("detail_download")
    tapAction: offered && downloadState !== "downloaded"
               ? () => root.controller.pressDownload() : null
    trailing: downloadState === "downloading" ? progressRing : null

    Component {
        id: progressRing
        Canvas {
            objectName: "detailDownloadProgress"
            readonly property real value: root.controller ? root.controller.downloadProgress : 0
            width: 20
            height: 20
            onValueChanged: requestPaint()
            onPaint: {
                const ctx = getContext("2d")
                ctx.reset()
                ctx.lineWidth = 2
                ctx.strokeStyle = Theme.extras.textMuted
                ctx.beginPath()
                ctx.arc(10, 10, 9, 0, 2 * Math.PI)
                ctx.stroke()
                ctx.strokeStyle = Theme.scheme.primary
                ctx.beginPath()
                ctx.arc(10, 10, 9, -Math.PI / 2, -Math.PI / 2 + 2 * Math.PI * value)
                ctx.stroke()
            }
        }
    }
}
