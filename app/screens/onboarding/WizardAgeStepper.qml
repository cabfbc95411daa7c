import QtQuick
import QtQuick.Layouts
import Tavix

// Minus, the age as "N ans", plus.
RowLayout {
    id: stepper

    property string ageText: ""
    property bool canDecrement: true
    property bool canIncrement: true
    signal decrement()
    signal increment()

    spacing: 16
    TavixButton {
        objectName: "ageMinusButton"
        variant: "outlined"
        text: "−"
        enabled: stepper.canDecrement
        onClicked: stepper.decrement()
    }
    Text {
        objectName: "ageText"
        textFormat: Text.PlainText
        text: stepper.ageText
        font: Theme.font("titleMedium")
        color: Theme.extras.textPrimary
    }
    TavixButton {
        objectName: "agePlusButton"
        variant: "outlined"
        text: "+"
        enabled: stepper.canIncrement
        onClicked: stepper.increment()
    }
}
