import QtQuick
import QtTest
import Tavix

TestCase {
    id: testCase
    name: "SyncProgressView"
    when: windowShown
    visible: true
    width: 400
    height: 200

    Component {
        id: viewComponent
        SyncProgressView {
            width: 320
            language: "en"
        }
    }

    function test_counts_fill_the_bar() {
        const view = createTemporaryObject(viewComponent, testCase,
                                           { phase: "storing", current: 120, total: 450 })
        verify(view)
        compare(view.objectName, "syncProgressView")
        const bar = findChild(view, "syncProgressBar")
        verify(!bar.indeterminate)
        fuzzyCompare(bar.value, 120 / 450, 0.0001)
        compare(findChild(view, "syncProgressStep").text, "Step 3/4")
        compare(findChild(view, "syncProgressLabel").text, "Saving channels")
        const counts = findChild(view, "syncProgressCounts")
        verify(counts.visible)
        compare(counts.text, "120 / 450")
    }

    function test_without_total_the_bar_runs_without_value() {
        const view = createTemporaryObject(viewComponent, testCase, { phase: "cleanup", current: 5 })
        const bar = findChild(view, "syncProgressBar")
        verify(bar.indeterminate)
        verify(!findChild(view, "syncProgressCounts").visible)
        compare(findChild(view, "syncProgressLabel").text, "Finishing up")
        view.total = 40
        view.current = 60
        verify(!bar.indeterminate)
        compare(bar.value, 1)
        compare(findChild(view, "syncProgressCounts").text, "60 / 40")
    }
}
