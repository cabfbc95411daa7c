import QtQuick
import Tavix

// Text in one of the theme's styles ("titleSmall", "bodyMedium", …): the
// style's font and line height, in the ink colour unless told otherwise.
Text {
    property string textStyle: "bodyMedium"

    font: Theme.font(textStyle)
    color: Theme.palette.ink
    lineHeightMode: Text.FixedHeight
    lineHeight: Theme.lineHeight(textStyle)
    verticalAlignment: Text.AlignVCenter
}
