import QtQuick
import Tavix

// Text in one of the theme's styles ("titleSmall", "bodyMedium", …): the
// style's font and line height, in the ink colour unless told otherwise.
// Always plain text: names, titles and messages come from providers and
// servers, and as rich text they could restyle the page or load images.
Text {
    property string textStyle: "bodyMedium"

    textFormat: Text.PlainText
    font: Theme.font(textStyle)
    color: Theme.palette.ink
    lineHeightMode: Text.FixedHeight
    lineHeight: Theme.lineHeight(textStyle)
    verticalAlignment: Text.AlignVCenter
}
