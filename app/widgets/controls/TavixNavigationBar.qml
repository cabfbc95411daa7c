import QtQuick
import Tavix

// The themed navigation bar: 64 high on the page background, no shadow. One
// destination per entry of `model` (a list of { label, icon } maps, the icon
// a TavixIcon name); the current one sits on the indicator (radius 12) with
// its 24 px icon and labelSmall label in the strong colour, the label at
// weight 600; the others are in the navigation muted colour. Left and Right
// move the focus between destinations; Select or Enter (key-down only) and a
// click emit `activated`. The bar never sets `currentIndex` itself: the owner
// answers `activated`, so a binding to the owner's state stays in force.
FocusScope {
    id: control

    property var model: []
    property int currentIndex: 0

    readonly property int count: destinations.count

    signal activated(int index)

    implicitWidth: 360
    implicitHeight: Theme.metrics.navigationBarHeight

    function destinationAt(index) {
        return destinations.itemAt(index)
    }

    // Moves the focus to the neighbouring destination; an arrow at either end
    // is left to the surrounding focus traversal.
    Keys.onPressed: event => {
        const step = event.key === Qt.Key_Left ? -1 : event.key === Qt.Key_Right ? 1 : 0
        if (step === 0)
            return
        let from = -1
        for (let i = 0; i < destinations.count; ++i) {
            if (destinations.itemAt(i).activeFocus)
                from = i
        }
        const next = destinations.itemAt(from + step)
        if (from < 0 || !next)
            return
        next.forceActiveFocus(step < 0 ? Qt.BacktabFocusReason : Qt.TabFocusReason)
        event.accepted = true
    }

    Rectangle {
        objectName: "navigationBarBackground"
        anchors.fill: parent
        color: Theme.palette.background
    }

    Row {
        anchors.fill: parent

        Repeater {
            id: destinations
            model: control.model

            delegate: TvFocusable {
                id: destination

                required property int index
                required property var modelData
                readonly property bool selected: index === control.currentIndex
                readonly property color foreground: selected ? Theme.palette.strong : Theme.palette.navigationMuted

                objectName: "navigationDestination" + index
                width: control.width / Math.max(1, destinations.count)
                height: control.height
                focus: selected
                tapAction: () => control.activated(destination.index)
                Accessible.role: Accessible.PageTab
                Accessible.name: modelData.label || ""
                Accessible.selected: selected

                Column {
                    anchors.centerIn: parent
                    spacing: 4

                    Rectangle {
                        objectName: "navigationIndicator"
                        anchors.horizontalCenter: parent.horizontalCenter
                        width: 64
                        height: 32
                        radius: Theme.metrics.navigationIndicatorRadius
                        color: destination.selected ? Theme.palette.indicator : "transparent"

                        TavixIcon {
                            objectName: "navigationIcon"
                            anchors.centerIn: parent
                            name: destination.modelData.icon || ""
                            size: Theme.metrics.navigationIconSize
                            color: destination.foreground
                        }
                    }

                    Text {
                        objectName: "navigationLabel"
                        textFormat: Text.PlainText
                        readonly property font baseFont: Theme.font("labelSmall")
                        anchors.horizontalCenter: parent.horizontalCenter
                        width: Math.min(implicitWidth, destination.width - 8)
                        text: destination.modelData.label || ""
                        color: destination.foreground
                        font.family: baseFont.family
                        font.pixelSize: baseFont.pixelSize
                        font.letterSpacing: baseFont.letterSpacing
                        font.weight: destination.selected ? Font.DemiBold : baseFont.weight
                        lineHeightMode: Text.FixedHeight
                        lineHeight: Theme.lineHeight("labelSmall")
                        verticalAlignment: Text.AlignVCenter
                        elide: Text.ElideRight
                    }
                }
            }
        }
    }
}
