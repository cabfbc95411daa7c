import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Templates as T
import QtQuick.Layouts
import Tavix

// "/profiles", "Who's watching?": the account's profiles as cards over the
// sign-in mosaic, the add card, "Manage profiles", and the dialogs the page
// model asks for (PIN, wizard, management sheet). Back asks whether to quit.
FocusScope {
    id: page

    property QtObject viewModel: null
    readonly property string view: viewModel ? viewModel.view : "loading"
    readonly property string body: viewModel ? viewModel.body : "loading"
    readonly property string avatarBase: viewModel ? viewModel.avatarBaseUrl : ""

    objectName: "profileSelectionScreen"

    // The first card takes the initial focus once the page is on screen (the
    // page stack settles after its transition, so this retries until it
    // holds).
    property bool initialFocusDone: false
    function focusFirst() {
        const first = repeater.count > 0 ? repeater.itemAt(0) : addCard
        if (first)
            first.forceActiveFocus()
        return first !== null && first.activeFocus
    }
    Timer {
        interval: 100
        repeat: true
        running: !page.initialFocusDone && page.view === "page" && (page.body === "list" || page.body === "empty")
        onTriggered: if (!pinDialog.visible && !wizardPopup.visible) page.initialFocusDone = page.focusFirst()
    }

    function handleBack() {
        quitDialog.open()
        return true
    }

    Keys.onEscapePressed: event => {
        event.accepted = true
        page.handleBack()
    }
    Keys.onBackPressed: event => {
        event.accepted = true
        page.handleBack()
    }

    Connections {
        target: page.viewModel
        function onPinDialogRequested(dialog) {
            pinDialog.model = dialog
            pinDialog.open()
        }
        function onWizardRequested(wizard) {
            wizardPopup.wizard = wizard
            wizardPopup.open()
        }
        function onWizardClosed() { wizardPopup.close() }
        function onManageRequested(sheet) {
            managePopup.sheet = sheet
            managePopup.open()
        }
    }

    AuthMosaicBackground {
        anchors.fill: parent
        columns: 3
    }

    LoadingState {
        objectName: "profilesLoading"
        anchors.centerIn: parent
        visible: page.view === "loading"
        title: qsTrId("profiles_select")
        subtitle: qsTrId("profiles_loading")
        iconName: "switch_account"
    }

    BusyIndicator {
        objectName: "profilesRedirecting"
        anchors.centerIn: parent
        visible: page.view === "spinner"
        running: visible
    }

    Flickable {
        id: scroller
        anchors.fill: parent
        visible: page.view === "page"
        contentWidth: width
        contentHeight: Math.max(height, content.implicitHeight + 96)
        boundsBehavior: Flickable.StopAtBounds

        ColumnLayout {
            id: content
            width: Math.min(scroller.width - 48, 960)
            x: (scroller.width - width) / 2
            y: Math.max(48, (scroller.height - implicitHeight) / 2)
            spacing: 24

            AuthLogoLockup {
                size: 28
                Layout.alignment: Qt.AlignHCenter
            }
            Text {
                objectName: "profilesTitle"
                textFormat: Text.PlainText
                Layout.alignment: Qt.AlignHCenter
                text: page.viewModel ? page.viewModel.title : ""
                font: Theme.font("headlineMedium")
                color: Theme.extras.textPrimary
            }

            LoadingState {
                Layout.alignment: Qt.AlignHCenter
                visible: page.body === "loading"
                compact: true
                title: qsTrId("profiles_select")
                subtitle: qsTrId("profiles_loading")
                iconName: "switch_account"
            }
            ErrorState {
                objectName: "profilesError"
                Layout.alignment: Qt.AlignHCenter
                visible: page.body === "error"
                message: qsTrId("profiles_load_failed")
                iconName: "manage_accounts"
                retryAction: () => page.viewModel.retry()
                logOutAction: () => page.viewModel.signOut()
            }
            Text {
                objectName: "profilesEmptyText"
                textFormat: Text.PlainText
                Layout.alignment: Qt.AlignHCenter
                Layout.maximumWidth: 520
                visible: page.body === "empty"
                text: qsTrId("profiles_start_creating")
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.Wrap
                font: Theme.font("bodyLarge")
                color: Theme.extras.textSecondary
            }

            Flow {
                id: cards
                objectName: "profileCards"
                Layout.alignment: Qt.AlignHCenter
                Layout.preferredWidth: Math.min(content.width, implicitCardsWidth)
                readonly property real cardWidth: 140
                readonly property int count: page.body === "list" ? repeater.count + 1 : (page.body === "empty" ? 1 : 0)
                readonly property real implicitCardsWidth: count * cardWidth + Math.max(0, count - 1) * spacing
                spacing: 24
                visible: page.body === "list" || page.body === "empty"

                Repeater {
                    id: repeater
                    model: page.body === "list" && page.viewModel ? page.viewModel.profiles : []
                    delegate: ProfileCard {
                        required property var modelData
                        required property int index
                        width: cards.cardWidth
                        profile: modelData
                        avatarBaseUrl: page.avatarBase
                        focus: index === 0
                        onActivated: page.viewModel.pick(modelData.id)
                        Component.onCompleted: if (index === 0) forceActiveFocus()
                    }
                }
                ProfileAddCard {
                    id: addCard
                    width: cards.cardWidth
                    onActivated: page.viewModel.addProfile()
                    Component.onCompleted: if (page.body === "empty") forceActiveFocus()
                }
            }

            TavixButton {
                objectName: "manageProfilesButton"
                Layout.alignment: Qt.AlignHCenter
                visible: page.viewModel !== null && page.viewModel.showManage && page.body === "list"
                variant: "text"
                iconName: "manage_accounts"
                text: qsTrId("profiles_manage")
                onClicked: page.viewModel.manage()
            }
        }
    }

    ProfilePinDialog {
        id: pinDialog
        parent: T.Overlay.overlay
        onClosed: page.forceActiveFocus()
    }

    Popup {
        id: wizardPopup
        objectName: "profileWizardDialog"
        property QtObject wizard: null
        parent: T.Overlay.overlay
        anchors.centerIn: parent
        width: parent ? parent.width : 0
        height: parent ? parent.height : 0
        modal: true
        focus: true
        padding: 0
        closePolicy: Popup.NoAutoClose
        T.Overlay.modal: Rectangle { color: Qt.rgba(0, 0, 0, 0.55) }
        background: Item {}
        onClosed: {
            wizard = null
            page.forceActiveFocus()
        }
        contentItem: ProfileWizard {
            objectName: "dialogProfileWizard"
            focus: true
            viewModel: wizardPopup.wizard
        }
    }

    Popup {
        id: managePopup
        objectName: "manageProfilesPopup"
        property QtObject sheet: null
        parent: T.Overlay.overlay
        x: (parent ? parent.width - width : 0) / 2
        y: parent ? parent.height - height : 0
        width: parent ? Math.min(parent.width, 720) : 0
        height: parent ? Math.min(parent.height * 0.85, sheetView.implicitHeight + 48) : 0
        modal: true
        focus: true
        padding: 24
        T.Overlay.modal: Rectangle { color: Qt.rgba(0, 0, 0, 0.45) }
        background: Rectangle {
            color: Theme.extras.surfaceHigh
            radius: 16
        }
        onClosed: {
            if (sheet)
                sheet.close()
            sheet = null
            page.forceActiveFocus()
        }
        contentItem: ManageProfilesSheet {
            id: sheetView
            focus: true
            sheet: managePopup.sheet
            onCloseRequested: managePopup.close()
        }
    }

    TavixDialog {
        id: quitDialog
        objectName: "quitDialog"
        parent: T.Overlay.overlay
        title: qsTrId("profiles_quit_title")
        width: Math.min(420, parent ? parent.width - 32 : 420)
        onOpened: quitCancel.forceActiveFocus()
        onClosed: page.forceActiveFocus()
        contentItem: ColumnLayout {
            spacing: 16
            Text {
                textFormat: Text.PlainText
                Layout.fillWidth: true
                text: qsTrId("profiles_quit_text")
                wrapMode: Text.Wrap
                font: Theme.font("bodyMedium")
                color: Theme.extras.textSecondary
            }
            RowLayout {
                Layout.alignment: Qt.AlignRight
                spacing: 8
                TavixButton {
                    id: quitCancel
                    objectName: "quitCancel"
                    variant: "text"
                    text: qsTrId("profiles_cancel")
                    onClicked: quitDialog.close()
                    KeyNavigation.tab: quitConfirm
                    KeyNavigation.right: quitConfirm
                }
                TavixButton {
                    id: quitConfirm
                    objectName: "quitConfirm"
                    text: qsTrId("profiles_quit")
                    onClicked: page.viewModel.quitApplication()
                    KeyNavigation.tab: quitCancel
                    KeyNavigation.left: quitCancel
                }
            }
        }
    }
}
