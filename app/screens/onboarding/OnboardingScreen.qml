import QtQuick
import QtQuick.Controls.Basic
import Tavix

// "/onboarding": a centred progress indicator while the account's sources
// are checked again, then the profile wizard in onboarding mode, full page.
Item {
    id: page

    property QtObject viewModel: null
    readonly property bool ready: viewModel !== null && viewModel.ready

    onViewModelChanged: if (viewModel) Qt.callLater(() => { if (page.viewModel) page.viewModel.start() })

    function handleBack() {
        return ready ? wizard.handleBack() : true
    }

    BusyIndicator {
        objectName: "onboardingProgress"
        anchors.centerIn: parent
        visible: !page.ready
        running: !page.ready
    }

    ProfileWizard {
        id: wizard
        objectName: "profileWizard"
        anchors.fill: parent
        visible: page.ready
        focus: page.ready
        viewModel: page.viewModel ? page.viewModel.wizard : null
    }
}
