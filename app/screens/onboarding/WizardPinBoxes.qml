import QtQuick
import Tavix

// Four boxes for a 4-digit PIN: box i shows a bullet once more than i digits
// are typed; the filled boxes and the next one are outlined in the primary
// colour. An invisible field over the boxes takes the input (digits only, at
// most 4).
Item {
    id: root

    property string text: ""
    property alias input: entry
    signal edited(string text)
    signal done()

    implicitWidth: 4 * 48 + 3 * 12
    implicitHeight: 56
    activeFocusOnTab: false

    Row {
        spacing: 12
        Repeater {
            model: 4
            Rectangle {
                required property int index
                width: 48
                height: 56
                radius: 12
                color: Theme.extras.surfaceRaised
                border.width: index <= root.text.length ? 2 : 1
                border.color: index <= root.text.length ? Theme.scheme.primary : Theme.extras.divider
                Text {
                    textFormat: Text.PlainText
                    anchors.centerIn: parent
                    visible: root.text.length > index
                    text: "•"
                    font.pixelSize: 28
                    color: Theme.extras.textPrimary
                }
            }
        }
    }

    TextInput {
        id: entry
        anchors.fill: parent
        opacity: 0
        cursorVisible: false
        maximumLength: 4
        inputMethodHints: Qt.ImhDigitsOnly
        validator: RegularExpressionValidator { regularExpression: /[0-9]{0,4}/ }
        text: root.text
        onTextEdited: root.edited(text)
        onAccepted: root.done()
    }
}
