import QtQuick
import QtTest
import Tavix

// The category management sheet by keys: where they start, Up and Down
// between categories and past the ends to Reset and Save, the keys following
// a moved category, hide keeping its place, save closing the sheet only on
// success; the touch rows' eye buttons; the sheet's height and its drag.
TestCase {
    id: testCase
    name: "ManageCategoriesSheet"
    when: windowShown
    visible: true
    width: 1280
    height: 800

    // Stands in for ManageCategoriesModel: rows in a working order, moves,
    // hide and show, save answered by `saveFails`.
    Component {
        id: modelComponent
        QtObject {
            property string type: "movie"
            property string title: "Manage Movies Categories"
            property string status: "ready"
            property string errorText: ""
            property var rows: []
            property bool dirty: false
            property bool saving: false
            property bool saveFails: false
            property var toggled: []
            property int saves: 0
            signal changed()
            signal saved()
            function publish(next) { rows = next; changed() }
            function move(from, to) {
                const next = rows.slice()
                const moved = next.splice(from, 1)[0]
                next.splice(to, 0, moved)
                dirty = true
                publish(next)
            }
            function moveUp(index) { if (index > 0) move(index, index - 1) }
            function moveDown(index) { if (index < rows.length - 1) move(index, index + 1) }
            function toggleVisibility(index) {
                toggled = toggled.concat([index])
                const next = rows.map(row => Object.assign({}, row))
                next[index].hidden = !next[index].hidden
                publish(next)
            }
            function retry() {}
            function reset() {}
            function save() {
                saves++
                if (saveFails) {
                    changed()
                    return
                }
                dirty = false
                changed()
                saved()
            }
        }
    }

    Component {
        id: sheetComponent
        ManageCategoriesSheet {}
    }

    Item {
        id: narrow
        width: 900
        height: 700
    }

    function names(model) { return model.rows.map(row => row.name) }

    function openSheet(host, count) {
        const rows = []
        for (let i = 0; i < (count || 3); ++i)
            rows.push({ id: "c" + i, name: "Category " + i, sourceId: "s1", type: "movie", hidden: false })
        const model = createTemporaryObject(modelComponent, testCase, { rows: rows })
        const sheet = createTemporaryObject(sheetComponent, testCase, { parent: host || testCase, model: model })
        verify(sheet)
        sheet.open()
        tryCompare(sheet, "opened", true)
        return sheet
    }

    function focused() { return testCase.Window.activeFocusItem }
    function focusedName() { return focused() ? focused().objectName : "" }
    function card(sheet, index) { return findChild(sheet.contentItem, "manageCategoryCard" + index) }
    function button(sheet, index, name) { return findChild(card(sheet, index), name) }
    function inCard(sheet, index, name) {
        const item = button(sheet, index, name)
        return item !== null && item.activeFocus
    }

    function test_tvKeysStartOnTheFirstCardAndWalkTheColumn() {
        const sheet = openSheet()
        tryVerify(() => inCard(sheet, 0, "manageCategoryDown"), 2000,
                  "the first card's Up is disabled: its Down takes the keys, not " + focusedName())
        keyClick(Qt.Key_Down)
        tryVerify(() => inCard(sheet, 1, "manageCategoryDown"))
        keyClick(Qt.Key_Left)
        verify(inCard(sheet, 1, "manageCategoryUp"), "Left along the card")
        keyClick(Qt.Key_Down)
        tryVerify(() => inCard(sheet, 2, "manageCategoryUp"), 2000, "the column stays")
        keyClick(Qt.Key_Right)
        keyClick(Qt.Key_Right)
        verify(inCard(sheet, 2, "manageCategoryHide"))
        keyClick(Qt.Key_Down)
        verify(inCard(sheet, 2, "manageCategoryHide"), "nothing to save: Down stays on the last card")
        for (let i = 0; i < 3; ++i)
            keyClick(Qt.Key_Up)
        tryVerify(() => focusedName() === "manageCategoriesReset", 2000, "past the first card: " + focusedName())
        keyClick(Qt.Key_Down)
        tryVerify(() => inCard(sheet, 0, "manageCategoryHide"))
    }

    function test_tvMovedCategoryKeepsTheKeysAndSaveIsReachable() {
        const sheet = openSheet()
        const model = sheet.model
        tryVerify(() => inCard(sheet, 0, "manageCategoryDown"))
        keyClick(Qt.Key_Return)
        compare(names(model), ["Category 1", "Category 0", "Category 2"])
        verify(model.dirty)
        tryVerify(() => inCard(sheet, 1, "manageCategoryDown"), 2000, "the keys follow the category: " + focusedName())
        keyClick(Qt.Key_Return)
        compare(names(model), ["Category 1", "Category 2", "Category 0"])
        tryVerify(() => inCard(sheet, 2, "manageCategoryUp"), 2000,
                  "at the end Down is disabled: Up takes the keys, not " + focusedName())
        compare(findChild(card(sheet, 2), "manageCategoryPosition").text, "Position 3")
        compare(findChild(card(sheet, 0), "manageCategoryPosition").text, "Shown first on home")

        keyClick(Qt.Key_Down)
        tryVerify(() => focusedName() === "manageCategoriesSave", 2000, "Save after the last card: " + focusedName())
        keyClick(Qt.Key_Up)
        tryVerify(() => inCard(sheet, 2, "manageCategoryUp"))
        keyClick(Qt.Key_Down)
        tryVerify(() => focusedName() === "manageCategoriesSave")

        model.saveFails = true
        keyClick(Qt.Key_Return)
        compare(model.saves, 1)
        verify(sheet.opened, "a failed save keeps the sheet open")
        verify(findChild(sheet.contentItem, "manageCategoriesSave").visible)
        verify(focusedName() === "manageCategoriesSave", "and the keys on Save: " + focusedName())
        model.saveFails = false
        keyClick(Qt.Key_Return)
        compare(model.saves, 2)
        tryCompare(sheet, "opened", false)
    }

    function test_tvHideKeepsThePlaceAndTheUnsavedOrder() {
        const sheet = openSheet()
        const model = sheet.model
        tryVerify(() => inCard(sheet, 0, "manageCategoryDown"))
        keyClick(Qt.Key_Return)
        tryVerify(() => inCard(sheet, 1, "manageCategoryDown"))
        keyClick(Qt.Key_Down)
        tryVerify(() => inCard(sheet, 2, "manageCategoryUp"))
        keyClick(Qt.Key_Right)
        verify(inCard(sheet, 2, "manageCategoryHide"))
        compare(button(sheet, 2, "manageCategoryHide").text, "Hide")
        keyClick(Qt.Key_Return)
        compare(model.toggled, [2])
        tryVerify(() => inCard(sheet, 2, "manageCategoryHide"), 2000, "the keys stay: " + focusedName())
        compare(button(sheet, 2, "manageCategoryHide").text, "Show")
        compare(names(model), ["Category 1", "Category 0", "Category 2"])
        verify(findChild(sheet.contentItem, "manageCategoriesSave").visible, "still dirty")
    }

    function test_touchRowsTakeTheKeysOnTheirEyes() {
        const sheet = openSheet(narrow)
        verify(!sheet.tvLayout)
        const eye = index => findChild(findChild(sheet.contentItem, "manageCategoryRow" + index), "manageCategoryEye")
        tryVerify(() => eye(0) !== null && eye(0).activeFocus, 2000, "the keys start on the first eye: " + focusedName())
        keyClick(Qt.Key_Down)
        tryVerify(() => eye(1).activeFocus)
        keyClick(Qt.Key_Space)
        compare(sheet.model.toggled, [], "Space presses nothing")
        keyClick(Qt.Key_Return)
        compare(sheet.model.toggled, [1])
        tryVerify(() => eye(1) !== null && eye(1).activeFocus, 2000, "the rebuilt row keeps the keys: " + focusedName())
        compare(eye(1).Accessible.name, "Show")
        keyClick(Qt.Key_Up)
        keyClick(Qt.Key_Up)
        tryVerify(() => focusedName() === "manageCategoriesReset")
    }

    function test_heightStartsAtSeventyPercentAndDragsBetweenItsBounds() {
        const sheet = openSheet()
        compare(sheet.height, testCase.height * 0.7)
        const title = findChild(sheet.contentItem, "manageCategoriesTitle")
        mouseDrag(title, 10, 10, 0, -600)
        tryCompare(sheet, "sizeFraction", 0.9)
        mouseDrag(title, 10, 10, 0, 700)
        tryCompare(sheet, "sizeFraction", 0.4)
    }
}
