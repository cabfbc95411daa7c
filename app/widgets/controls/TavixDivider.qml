import QtQuick
import Tavix

// The themed horizontal divider, one pixel in the divider colour.
Rectangle {
    implicitWidth: 100
    implicitHeight: Theme.metrics.dividerThickness
    color: Theme.extras.divider
}
