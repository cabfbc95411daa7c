import QtQuick
import QtQuick.Controls.Basic
import Tavix

// The boot sync's full-screen progress page: which source of how many, its
// phase, a running bar without a value, and Cancel only in a bounded run.
Rectangle {
    id: banner
    objectName: "syncBanner"

    property QtObject viewModel: null

    color: Theme.scheme.surface

    Column {
        id: column
        objectName: "syncBannerColumn"
        width: Math.min(460, banner.width - 48)
        anchors.centerIn: parent
        spacing: 16

        Rectangle {
            anchors.horizontalCenter: parent.horizontalCenter
            width: 72
            height: 72
            radius: 36
            color: Theme.withAlpha(Theme.scheme.primary, 0.12)
            SourceIcon {
                anchors.centerIn: parent
                name: "cloud_sync"
                size: 36
                color: Theme.scheme.primary
            }
        }
        Text {
            objectName: "syncBannerTitle"
            textFormat: Text.PlainText
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            text: banner.viewModel ? banner.viewModel.title : ""
            font: Theme.font("headlineSmall")
            color: Theme.extras.textPrimary
            wrapMode: Text.Wrap
        }
        Text {
            objectName: "syncBannerSource"
            textFormat: Text.PlainText
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            text: banner.viewModel ? banner.viewModel.sourceLabel : ""
            font: Theme.font("titleMedium")
            color: Theme.extras.textPrimary
            elide: Text.ElideRight
        }
        Text {
            objectName: "syncBannerPhase"
            textFormat: Text.PlainText
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            text: banner.viewModel ? banner.viewModel.phaseLabel : ""
            font: Theme.font("bodySmall")
            color: Theme.extras.textMuted
        }
        ProgressBar {
            objectName: "syncBannerBar"
            width: parent.width
            indeterminate: true
        }
        Text {
            objectName: "syncBannerExplanation"
            textFormat: Text.PlainText
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            text: banner.viewModel ? banner.viewModel.explanation : ""
            font: Theme.font("bodyMedium")
            color: Theme.extras.textSecondary
            wrapMode: Text.Wrap
        }
        TavixButton {
            objectName: "syncBannerCancel"
            anchors.horizontalCenter: parent.horizontalCenter
            visible: banner.viewModel !== null && banner.viewModel.showCancel
            variant: "text"
            text: banner.viewModel ? banner.viewModel.cancelText : ""
            onClicked: banner.viewModel.cancel()
        }
    }
}
