import QtQuick
import Tavix

// The duration and rating line of an episode: "45 min · ★ 7.2"; the dot only
// when both show, the star and rating only above 0.
Row {
    id: root

    property string durationLabel: ""
    property real rating: 0

    visible: durationLabel !== "" || rating > 0
    spacing: 4
    TavixText {
        objectName: "episodeDuration"
        visible: root.durationLabel !== ""
        text: root.durationLabel
        textStyle: "bodySmall"
        color: Theme.extras.textSecondary
    }
    TavixText {
        visible: root.durationLabel !== "" && root.rating > 0
        text: " · "
        textStyle: "bodySmall"
        color: Theme.extras.textSecondary
    }
    TavixIcon {
        visible: root.rating > 0
        name: "star"
        size: 12
        color: "#F5C518"
        anchors.verticalCenter: parent.verticalCenter
    }
    TavixText {
        objectName: "episodeRating"
        visible: root.rating > 0
        text: root.rating.toFixed(1)
        textStyle: "bodySmall"
        color: Theme.extras.textSecondary
    }
}
