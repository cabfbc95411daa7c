import QtQuick
import Tavix

// Wraps an icon and would add a dot while an application update is
// available; until the self-update exists it shows the icon alone.
Item {
    id: root

    default property alias icon: holder.data

    implicitWidth: holder.childrenRect.width
    implicitHeight: holder.childrenRect.height

    Item {
        id: holder
        anchors.fill: parent
    }
}
