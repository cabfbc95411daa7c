import QtQuick

// A line icon of the app's own set, drawn on a 24 x 24 grid and scaled to
// `size`. Filled icons (favorite, star) are solid, a path inside another
// cutting a hole; the rest are outlines.
Item {
    id: root

    property string name: "error_outline"
    property real size: 24
    property color color: "black"

    readonly property var paths: ({
        "subtitles": "M3 5h18v14H3zM6 11h4M12 11h6M6 15h8M16 15h2",
        "verified_user": "M12 3l7 3v5c0 4.5-3 8-7 10c-4-2-7-5.5-7-10V6zM8.5 12l2.5 2.5l4.5-4.5",
        "priority_high": "M12 4v10M12 19v0.5",
        "error_outline": "M3 12a9 9 0 1 0 18 0a9 9 0 1 0 -18 0M12 7v6M12 16.5v0.5",
        "wifi_off": "M2 9a15 15 0 0 1 20 0M5 12.5a10 10 0 0 1 14 0M8.5 16a5 5 0 0 1 7 0M12 19.5v0.5M3 3l18 18",
        "cloud_off": "M7 18h10a4 4 0 0 0 0.5-7.97A6 6 0 0 0 6.1 9.1A4.5 4.5 0 0 0 7 18zM3 3l18 18",
        "hourglass_empty": "M6 2h12M6 22h12M7 2v4l5 6l-5 6v4M17 2v4l-5 6l5 6v4",
        "build_circle_outlined": "M3 12a9 9 0 1 0 18 0a9 9 0 1 0 -18 0M8.5 15.5l4.5-4.5M13 11a2.5 2.5 0 1 1 3-3",
        "speed": "M4 17a8 8 0 1 1 16 0M12 17l4-6",
        "lock_outline": "M6 11h12v10H6zM8 11V8a4 4 0 0 1 8 0v3M12 15v2",
        "refresh": "M20 12a8 8 0 1 1-2.34-5.66M20 4v5h-5",
        "logout": "M10 4H5v16h5M14 8l4 4l-4 4M18 12H9",
        "add": "M12 5v14M5 12h14",
        "chevron_right_rounded": "M9 5l7 7l-7 7",
        "chevron_left_rounded": "M15 5l-7 7l7 7",
        "grid_view": "M4 4h7v7H4zM13 4h7v7h-7zM4 13h7v7H4zM13 13h7v7h-7z",
        "movie": "M4 5h16v14H4zM4 9h16M8 5l2 4M13 5l2 4",
        "broken_image": "M4 4h16v7l-3-2l-4 3l-3-2l-6 4zM4 15l4-3l4 3l4-3l4 3v5H4z",
        "tv": "M3 6h18v12H3zM8 21h8M9 3l3 3l3-3",
        "favorite": "M12 20s-7-4.35-9-8.5A4.8 4.8 0 0 1 12 6.5A4.8 4.8 0 0 1 21 11.5C19 15.65 12 20 12 20z",
        "favorite_border": "M12 20s-7-4.35-9-8.5A4.8 4.8 0 0 1 12 6.5A4.8 4.8 0 0 1 21 11.5C19 15.65 12 20 12 20z",
        "person": "M8 8a4 4 0 1 0 8 0a4 4 0 1 0 -8 0M4 21a8 8 0 0 1 16 0",
        "person_outline": "M8 8a4 4 0 1 0 8 0a4 4 0 1 0 -8 0M4 21a8 8 0 0 1 16 0",
        "face": "M3 12a9 9 0 1 0 18 0a9 9 0 1 0 -18 0M9 10v0.5M15 10v0.5M8.5 15a5 5 0 0 0 7 0",
        "face_2": "M3 12a9 9 0 1 0 18 0a9 9 0 1 0 -18 0M8 10h2M14 10h2M9 15h6",
        "face_3": "M3 12a9 9 0 1 0 18 0a9 9 0 1 0 -18 0M9 10v0.5M15 10v0.5M8.5 14.5a5 5 0 0 0 7 0M6 6l3 2M18 6l-3 2",
        "face_4": "M3 12a9 9 0 1 0 18 0a9 9 0 1 0 -18 0M9 10v0.5M15 10v0.5M10 15.5h4M4 9a8 8 0 0 1 16 0",
        "face_5": "M3 12a9 9 0 1 0 18 0a9 9 0 1 0 -18 0M8 10l2 1M16 10l-2 1M8.5 15a5 5 0 0 0 7 0",
        "face_6": "M3 12a9 9 0 1 0 18 0a9 9 0 1 0 -18 0M9 10v0.5M15 10v0.5M9 16a4 3 0 0 1 6 0",
        "child_care": "M5 12a7 7 0 1 0 14 0a7 7 0 1 0 -14 0M10 11v0.5M14 11v0.5M10 14.5a3 3 0 0 0 4 0M12 5a2 2 0 0 1 2 -2",
        "pets": "M5 10a1.5 2 0 1 0 3 0a1.5 2 0 1 0 -3 0M16 10a1.5 2 0 1 0 3 0a1.5 2 0 1 0 -3 0M8.5 6a1.5 2 0 1 0 3 0a1.5 2 0 1 0 -3 0M12.5 6a1.5 2 0 1 0 3 0a1.5 2 0 1 0 -3 0M8 18a4 4 0 0 1 8 0a2 2 0 0 1 -8 0",
        "sports_esports": "M6 8h12a4 4 0 0 1 4 4v2a3 3 0 0 1 -5 2l-2-2H9l-2 2a3 3 0 0 1 -5 -2v-2a4 4 0 0 1 4 -4M7 11v3M5.5 12.5h3M16 12v0.5M18 11v0.5",
        "switch_account": "M9 8a3 3 0 1 0 6 0a3 3 0 1 0 -6 0M6 18a6 6 0 0 1 12 0M3 6v12M21 6v12",
        "manage_accounts": "M6 8a4 4 0 1 0 8 0a4 4 0 1 0 -8 0M2 20a8 8 0 0 1 12 -6.9M18 15a2 2 0 1 0 0.01 0M18 12v1M18 19v1M15 16h1M20 16h1",
        "check": "M5 12.5l4.5 4.5L19 7.5",
        "hd": "M3 5h18v14H3zM7 9v6M7 12h4M11 9v6M14 9v6h2a3 3 0 0 0 0-6z",
        "download": "M12 4v11M7 10l5 5l5-5M5 20h14",
        "download_done": "M5 20h14M6 11l4 4l8-8",
        "star": "M12 3l2.6 5.6l6.1 0.7l-4.5 4.2l1.2 6L12 16.6l-5.4 2.9l1.2-6L3.3 9.3l6.1-0.7z",
        "star_border": "M12 3l2.6 5.6l6.1 0.7l-4.5 4.2l1.2 6L12 16.6l-5.4 2.9l1.2-6L3.3 9.3l6.1-0.7z",
        "schedule": "M3 12a9 9 0 1 0 18 0a9 9 0 1 0 -18 0M12 7v5l3 2",
        "replay": "M4 12a8 8 0 1 0 2.34-5.66M4 4v5h5",
        "list": "M8 6h12M8 12h12M8 18h12M4 6v0.5M4 12v0.5M4 18v0.5",
        "play_arrow": "M8 5v14l11-7z",
        "info_outline": "M3 12a9 9 0 1 0 18 0a9 9 0 1 0 -18 0M12 11v6M12 7.5v0.5",
        "keyboard_arrow_down": "M6 9l6 6l6-6",
        "home": "M3 11l9-7l9 7M5 9.5V20h5v-6h4v6h5V9.5",
        "home_filled": "M12 3.5l9 7V20.5h-6.5v-6h-5v6H3V10.5z",
        "movie_filled": "M4 5h16v14H4zM5.5 7h2v2h-2zM5.5 11h2v2h-2zM5.5 15h2v2h-2zM16.5 7h2v2h-2zM16.5 11h2v2h-2zM16.5 15h2v2h-2z",
        "tv_filled": "M3 6h18v12H3zM8 20h8v1.5H8zM8.5 2.5l3.5 3.5l3.5-3.5l0.7 0.7l-3.5 3.5h-1.4l-3.5-3.5z",
        "live_tv": "M3 7h18v12H3zM8 3l4 4l4-4M10 10.5v5l4-2.5z",
        "live_tv_filled": "M3 7h18v12H3zM10 10.5v5l4-2.5zM8.5 2.5l3.5 3.5l3.5-3.5l0.7 0.7l-4.2 4.2l-4.2-4.2z",
        "playlist": "M4 6h12M4 11h12M4 16h7M15 15v5l4-2.5z",
        "playlist_filled": "M3 5h14v2H3zM3 10h14v2H3zM3 15h8v2H3zM14 14v7l6-3.5z",
        "search": "M4 10.5a6.5 6.5 0 1 0 13 0a6.5 6.5 0 1 0 -13 0M15.5 15.5L20 20",
        "settings": "M9 12a3 3 0 1 0 6 0a3 3 0 1 0 -6 0M12 2.5v3M12 18.5v3M2.5 12h3M18.5 12h3M5.3 5.3l2.1 2.1M16.6 16.6l2.1 2.1M5.3 18.7l2.1-2.1M16.6 7.4l2.1-2.1",
        "auto_awesome": "M10 3l1.8 5.2L17 10l-5.2 1.8L10 17l-1.8-5.2L3 10l5.2-1.8zM18 14l0.9 2.1L21 17l-2.1 0.9L18 20l-0.9-2.1L15 17l2.1-0.9zM18 3l0.6 1.4L20 5l-1.4 0.6L18 7l-0.6-1.4L16 5l1.4-0.6z",
        "movie_filter": "M3 6h14v12H3zM17 10l4-2.5v9L17 14M7 10l1 2l2 1l-2 1l-1 2l-1-2l-2-1l2-1z",
        "image_search": "M3 5h12v4M3 5v14h14v-4M3 16l4-4l3 3M14 12.5a3 3 0 1 0 6 0a3 3 0 1 0 -6 0M19 15l2.5 2.5",
        "more_horiz": "M5 12h0.5M12 12h0.5M19 12h0.5",
        "share": "M15 6a3 3 0 1 0 6 0a3 3 0 1 0 -6 0M3 12a3 3 0 1 0 6 0a3 3 0 1 0 -6 0M15 18a3 3 0 1 0 6 0a3 3 0 1 0 -6 0M8.6 10.7l6.8-3.4M8.6 13.3l6.8 3.4",
        "thumb_down": "M3 4h4v10H3zM7 14l4 7a2 2 0 0 0 2-2v-4h6a2 2 0 0 0 2-2.3l-1.2-7A2 2 0 0 0 17.8 4H7",
        "thumb_up": "M3 10h4v10H3zM7 10l4-7a2 2 0 0 1 2 2v4h6a2 2 0 0 1 2 2.3l-1.2 7A2 2 0 0 1 17.8 20H7",
        "playlist_add": "M4 6h12M4 11h12M4 16h7M18 13v8M14 17h8",
        "check_circle": "M3 12a9 9 0 1 0 18 0a9 9 0 1 0 -18 0M8 12l3 3l5-6",
        "close": "M6 6l12 12M18 6L6 18",
        "history": "M4 12a8 8 0 1 0 2.34-5.66M4 4v4h4M12 8v4l3 2",
        "delete_outline": "M5 7h14M10 7V4h4v3M7 7l1 13h8l1-13M10 11v6M14 11v6",
        "search_off": "M4 10a6 6 0 1 0 12 0a6 6 0 1 0 -12 0M14.5 14.5L20 20M3 3l18 18",
        "manage_search": "M3 6h6M3 11h4M3 16h6M10 11a5 5 0 1 0 10 0a5 5 0 1 0 -10 0M18.5 14.5L22 18",
        "tune": "M4 6h9M17 6h3M4 12h3M11 12h9M4 18h11M19 18h1M13 4v4M7 10v4M15 16v4",
        "person_search": "M5 8a4 4 0 1 0 8 0a4 4 0 1 0 -8 0M2 21a7 7 0 0 1 10-6.3M13 17a3 3 0 1 0 6 0a3 3 0 1 0 -6 0M18.2 19.2L21 22",
        "event_busy": "M4 6h16v15H4zM4 10h16M8 3v4M16 3v4M9.5 13.5l5 5M14.5 13.5l-5 5",
        "reorder": "M4 6h16M4 10h16M4 14h16M4 18h16",
        "video_library": "M8 3h13v13H8zM5 6v15h13M12.5 7v5l4-2.5z",
        "drag_handle": "M4 9h16M4 15h16",
        "visibility": "M2 12s3.6-7 10-7s10 7 10 7s-3.6 7-10 7s-10-7-10-7zM9 12a3 3 0 1 0 6 0a3 3 0 1 0 -6 0",
        "visibility_off": "M2 12s3.6-7 10-7s10 7 10 7s-3.6 7-10 7s-10-7-10-7zM9 12a3 3 0 1 0 6 0a3 3 0 1 0 -6 0M3 3l18 18",
        "arrow_upward": "M12 20V4M5 11l7-7l7 7",
        "arrow_downward": "M12 4v16M5 13l7 7l7-7"
    })
    // Solid shapes: the filled variants that mark a selected item.
    readonly property bool filled: name === "favorite" || name === "star" || name === "play_arrow"
        || name.endsWith("_filled")
        || name === "auto_awesome"

    implicitWidth: size
    implicitHeight: size

    VectorIcon {
        size: root.size
        color: root.color
        filled: root.filled
        pathData: root.paths[root.name] || root.paths["error_outline"]
    }
}
