import QtQuick
import Tavix

// A title's synopsis: at most ten lines, then an ellipsis; nothing expands it.
TavixText {
    textStyle: "bodyLarge"
    color: Qt.rgba(Theme.scheme.onSurface.r, Theme.scheme.onSurface.g, Theme.scheme.onSurface.b, 0.7)
    wrapMode: Text.WordWrap
    maximumLineCount: 10
    elide: Text.ElideRight
    lineHeightMode: Text.ProportionalHeight
    lineHeight: 1.4
    verticalAlignment: Text.AlignTop
}
