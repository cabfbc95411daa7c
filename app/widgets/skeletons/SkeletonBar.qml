import QtQuick
import Tavix

// A grey bar of a skeleton (corner radius 8).
Rectangle {
    radius: 8
    color: Theme.extras.skeletonBase
}
