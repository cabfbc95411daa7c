import QtQuick
import Tavix

// Stands in for the home hero slider.
Shimmer {
    implicitWidth: Window.width
    implicitHeight: Responsive.heroSliderHeight(Window.width, Window.height)
    Rectangle {
        width: parent.width
        height: parent.height
        color: Theme.extras.skeletonBase
    }
}
