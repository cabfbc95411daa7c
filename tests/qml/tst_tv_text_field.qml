import QtQuick
import QtTest
import Tavix

TestCase {
    id: testCase
    name: "TvTextField"
    when: windowShown
    // TestCase is invisible by default, and so would be the views under test.
    visible: true
    width: 400
    height: 200

    property var changes: []
    property var submits: []

    Component {
        id: fieldComponent
        TvTextField {
            width: 300
            label: "Password"
            onChanged: text => testCase.changes.push(text)
            onSubmitted: text => testCase.submits.push(text)
        }
    }

    function init() {
        changes = []
        submits = []
    }

    function test_obscured_text_shows_bullets_and_keeps_hyphens() {
        const field = createTemporaryObject(fieldComponent, testCase, { obscured: true })
        field.forceActiveFocus()
        keyClick(Qt.Key_A)
        keyClick(Qt.Key_Minus)
        keyClick(Qt.Key_Minus)
        compare(field.text, "a--")
        compare(field.displayText, "•••")
        compare(changes, ["a", "a-", "a--"])
        keyClick(Qt.Key_Return)
        compare(submits, ["a--"])
    }

    function test_label_floats_with_focus_or_text() {
        const field = createTemporaryObject(fieldComponent, testCase)
        const label = findChild(field, "fieldLabel")
        verify(!field.floating)
        field.forceActiveFocus()
        verify(field.floating)
        tryCompare(label, "y", 6)
        testCase.forceActiveFocus()
        verify(!field.floating)
        field.text = "x"
        verify(field.floating)
    }
}
