import QtQuick
import QtTest
import Tavix

TestCase {
    id: testCase
    name: "RowsAndSkeletons"
    when: windowShown
    // TestCase is invisible by default, and so would be the views under test
    // (no pointer events reach invisible items).
    visible: true
    width: 800
    height: 800

    property int opened: 0

    Component {
        id: seeAllScene
        Item {
            property alias card: card
            anchors.fill: parent
            TvFocusable { id: before; width: 130; height: 195 }
            SeeAllCard { id: card; x: 150; cardWidth: 130; tapAction: () => testCase.opened++ }
            TvFocusable { id: after; x: 300; width: 130; height: 195 }
        }
    }

    Component {
        id: rowScene
        HorizontalScrollView {
            width: 300
            height: 100
            row: list
            ListView {
                id: list
                width: 300
                height: 100
                orientation: ListView.Horizontal
                model: 20
                delegate: Rectangle { width: 100; height: 100; color: index % 2 ? "grey" : "black" }
            }
        }
    }

    function resizeWindow(w, h) {
        testCase.width = w
        if (h !== undefined)
            testCase.height = h
        tryVerify(() => testCase.Window.width === testCase.width && testCase.Window.height === testCase.height)
    }

    function init() {
        opened = 0
        resizeWindow(800, 800)
    }

    function test_see_all_card_shape_keys_and_activation() {
        const s = createTemporaryObject(seeAllScene, testCase)
        compare(s.card.height, 195)
        s.card.forceActiveFocus()
        keyClick(Qt.Key_Right)
        verify(s.card.activeFocus, "focus never moves past the card")
        keyClick(Qt.Key_Return)
        compare(opened, 1)
        compare(findChild(s.card, "seeAllLabel").text, "See All")
        const outline = findChild(s.card, "seeAllOutline")
        compare(outline.stroke, 2.5)
        verify(!outline.dashed)
        s.card.focus = false
        testCase.forceActiveFocus()
        compare(outline.stroke, 1.4)
        verify(outline.dashed)
    }

    function test_shift_wheel_scrolls_sideways_within_the_ends() {
        const view = createTemporaryObject(rowScene, testCase)
        const list = view.row
        mouseWheel(view, 150, 50, 0, -120, Qt.NoButton, Qt.ShiftModifier)
        compare(list.contentX, 120)
        mouseWheel(view, 150, 50, 0, 240, Qt.NoButton, Qt.ShiftModifier)
        compare(list.contentX, 0, "never before the start")
        list.contentX = 1650
        mouseWheel(view, 150, 50, 0, -120, Qt.NoButton, Qt.ShiftModifier)
        compare(list.contentX, 1700, "never past the end")
        list.contentX = 0
        mouseWheel(view, 150, 50, 0, -120, Qt.NoButton, Qt.NoModifier)
        compare(list.contentX, 0, "without Shift the row stays")
    }

    Component { id: contentRow; SkeletonContentRow { width: testCase.width } }
    Component { id: categoryRow; SkeletonCategoryRow { width: testCase.width } }
    Component { id: catalogueList; SkeletonCatalogueList { width: testCase.width } }

    function test_content_row_skeleton_has_the_row_size_data() {
        return [
            { tag: "tv", width: 1300, height: 800, card: 180, strip: 332, inset: 48 },
            { tag: "phone", width: 400, height: 800, card: 130, strip: 252, inset: 16 },
        ]
    }
    function test_content_row_skeleton_has_the_row_size(data) {
        resizeWindow(data.width, data.height)
        const skeleton = createTemporaryObject(contentRow, testCase)
        const strip = findChild(skeleton, "skeletonStrip")
        tryCompare(strip, "height", data.strip)
        compare(strip.x, data.inset)
        compare(findChild(skeleton, "skeletonCard").width, data.card)
    }

    function test_one_highlight_for_the_catalogue_list() {
        const standalone = createTemporaryObject(categoryRow, testCase)
        verify(standalone.active)
        verify(findChild(standalone, "shimmerMask").visible)
        const list = createTemporaryObject(catalogueList, testCase)
        verify(list.active)
        // The rows inside stand still under the list's own band.
        const inner = findChild(list, "skeletonStrip").parent.parent
        verify(!inner.active)
        verify(!findChild(inner, "shimmerMask").visible)
    }

    function test_theme_switch_repaints_skeletons() {
        Theme.mode = "light"
        Theme.finishAnimation()
        verify(Qt.colorEqual(Theme.extras.skeletonBase, "#D9D1C1"))
        verify(Qt.colorEqual(Theme.scheme.primary, "#2F2922"))
        Theme.mode = "dark"
        Theme.finishAnimation()
        verify(Qt.colorEqual(Theme.extras.skeletonBase, "#2D2A26"))
        verify(Qt.colorEqual(Theme.extras.divider, "#9942403D"))
        compare(Theme.mode, "dark")
    }

    function test_tv_dialog_button_style_only_on_tv() {
        compare(Theme.tvDialogButtonStyle(800), undefined)
        const style = Theme.tvDialogButtonStyle(1200)
        compare(style.focusedBorderWidth, 2.5)
        fuzzyCompare(style.focusedBackground.a, 0.16, 0.01)
    }
}
