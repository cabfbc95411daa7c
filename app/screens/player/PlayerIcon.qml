import QtQuick
import Tavix

// The player's line icons, drawn on a 24-unit grid.
Item {
    id: icon

    property string name: "play"
    property real size: 24
    property color color: "white"

    readonly property var paths: ({
        "back": "M15 5l-7 7l7 7",
        "play": "M8 5v14l11-7z",
        "pause": "M7 5h3v14H7zM14 5h3v14h-3z",
        "replay10": "M12 5a7 7 0 1 1-7 7M12 5V2L8 5l4 3",
        "forward10": "M12 5a7 7 0 1 0 7 7M12 5V2l4 3l-4 3",
        "stats": "M5 19V11M10 19V5M15 19v-6M20 19V9",
        "format": "M4 7V4h3M17 4h3v3M20 17v3h-3M7 20H4v-3",
        "fullscreen": "M4 9V4h5M15 4h5v5M20 15v5h-5M9 20H4v-5",
        "fullscreen_exit": "M9 4v5H4M20 9h-5V4M15 20v-5h5M4 15h5v5",
        "quality": "M4 6h16v12H4zM8 10v4M8 12h3M11 10v4M14 10v4h2a2 2 0 0 0 0-4z",
        "skip_next": "M6 6l8 6l-8 6zM18 6v12",
        "fast_forward": "M4 6l7 6l-7 6zM13 6l7 6l-7 6z"
    })
    readonly property bool filled: name === "play" || name === "pause"

    width: size
    height: size

    VectorIcon {
        size: icon.size
        color: icon.color
        filled: icon.filled
        pathData: icon.paths[icon.name] || ""
    }
}
