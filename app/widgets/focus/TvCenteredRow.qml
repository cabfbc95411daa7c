import QtQuick
import Tavix

// One row of a TV feed (the hero, a content row). Focus entering it centres
// the row in the feed; an arrow up or down that nothing inside handled moves
// the focus to the nearest element of the next row, or goes on to the
// enclosing handlers when there is none. Off the TV layout it does nothing.
// It never takes the focus itself.
FocusScope {
    id: row

    activeFocusOnTab: false
    implicitWidth: childrenRect.width
    implicitHeight: childrenRect.height

    onActiveFocusChanged: {
        if (activeFocus)
            TvFocus.centerRow(row)
    }

    Keys.onPressed: event => {
        if (event.key === Qt.Key_Down || event.key === Qt.Key_Up)
            event.accepted = TvFocus.moveToNeighbourRow(row, event.key)
    }
}
