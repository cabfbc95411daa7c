import QtQuick
import Tavix

// A poster-shaped block of a skeleton: 2 wide by 3 high, corner radius 12.
Rectangle {
    height: width * 1.5
    radius: 12
    color: Theme.extras.skeletonBase
}
