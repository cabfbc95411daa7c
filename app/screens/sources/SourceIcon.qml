import QtQuick
import Tavix

// The line icons of the source pages, drawn on a 24 x 24 grid like the app's
// own set and scaled to `size`.
Item {
    id: root

    property string name: "server"
    property real size: 24
    property color color: "black"

    readonly property var paths: ({
        "cloud_sync": "M7 18h10a4 4 0 0 0 0.5-7.97A6 6 0 0 0 6.1 9.1A4.5 4.5 0 0 0 7 18zM10 12.5a2.5 2.5 0 0 1 4.3-1.7M14.5 10v1.5H13M14 14.5a2.5 2.5 0 0 1-4.3 1.7M9.5 17v-1.5H11",
        "server": "M4 4h16v6H4zM4 14h16v6H4zM7.5 7v0.5M7.5 17v0.5",
        "link": "M10 14a4 4 0 0 0 5.66 0l3-3a4 4 0 0 0-5.66-5.66l-1 1M14 10a4 4 0 0 0-5.66 0l-3 3a4 4 0 0 0 5.66 5.66l1-1",
        "label": "M4 6h11l5 6l-5 6H4z",
        "schedule": "M3 12a9 9 0 1 0 18 0a9 9 0 1 0 -18 0M12 7v5l3 2",
        "person": "M8 8a4 4 0 1 0 8 0a4 4 0 1 0 -8 0M4 21a8 8 0 0 1 16 0",
        "lock": "M6 11h12v10H6zM8 11V8a4 4 0 0 1 8 0v3M12 15v2",
        "eye": "M2 12s3.5-7 10-7s10 7 10 7s-3.5 7-10 7s-10-7-10-7zM9 12a3 3 0 1 0 6 0a3 3 0 1 0 -6 0",
        "eye_off": "M2 12s3.5-7 10-7s10 7 10 7s-3.5 7-10 7s-10-7-10-7zM9 12a3 3 0 1 0 6 0a3 3 0 1 0 -6 0M3 3l18 18",
        "calendar": "M4 6h16v14H4zM4 10h16M8 3v5M16 3v5",
        "add": "M12 5v14M5 12h14",
        "library_add": "M7 3h14v14H7zM3 7v14h14M14 7v6M11 10h6",
        "check_circle": "M3 12a9 9 0 1 0 18 0a9 9 0 1 0 -18 0M8 12.5l3 3l5-6",
        "error": "M3 12a9 9 0 1 0 18 0a9 9 0 1 0 -18 0M12 7v6M12 16.5v0.5",
        "hourglass_disabled": "M6 2h12M6 22h12M7 2v4l5 6l-5 6v4M17 2v4l-5 6l5 6v4M3 3l18 18",
        "warning": "M12 3l10 18H2zM12 10v5M12 18v0.5"
    })

    implicitWidth: size
    implicitHeight: size

    VectorIcon {
        size: root.size
        color: root.color
        pathData: root.paths[root.name] || root.paths["error"]
    }
}
