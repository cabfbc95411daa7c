import QtQuick
import QtTest
import Tavix

TestCase {
    name: "ProviderHandle"

    Text {
        id: bound
        text: providerFixture.handle.status === "data" ? providerFixture.handle.value : ""
    }

    function test_binding_follows_the_holder() {
        compare(bound.text, "first")
        providerFixture.setText("second")
        compare(bound.text, "second")
        compare(providerFixture.handle.error, "")
        verify(!providerFixture.handle.loading)
    }
}
