import QtQuick
import Tavix

// The themed card: surfaceRaised, corner radius 16, no shadow, no margin.
Rectangle {
    radius: Theme.metrics.cardRadius
    color: Theme.extras.surfaceRaised
}
