import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Tavix

// "/onboarding/profile": the first profile of an account that already has a
// source. The page shows what its OnboardingProfileViewModel holds and hands
// every action to it.
Item {
    id: page

    property QtObject viewModel: null
    readonly property bool busy: viewModel !== null && viewModel.submitting

    Flickable {
        id: scroller
        anchors.fill: parent
        contentWidth: width
        contentHeight: form.implicitHeight + 64
        clip: true
        boundsBehavior: Flickable.StopAtBounds

        ColumnLayout {
            id: form
            width: Math.min(400, scroller.width - 48)
            x: (scroller.width - width) / 2
            y: Math.max(32, (scroller.height - implicitHeight) / 2)
            spacing: 16

            TavixIcon {
                Layout.alignment: Qt.AlignHCenter
                name: "add"
                size: 40
                color: Theme.scheme.primary
            }
            Text {
                textFormat: Text.PlainText
                Layout.fillWidth: true
                horizontalAlignment: Text.AlignHCenter
                text: qsTrId("onboarding_add_profile")
                font: Theme.font("headlineSmall")
                color: Theme.extras.textPrimary
            }
            Text {
                textFormat: Text.PlainText
                Layout.fillWidth: true
                horizontalAlignment: Text.AlignHCenter
                text: qsTrId("onboarding_personalise")
                font: Theme.font("bodyMedium")
                color: Theme.extras.textSecondary
                wrapMode: Text.Wrap
            }

            TvTextField {
                id: nameField
                objectName: "profileNameField"
                Layout.fillWidth: true
                focus: true
                label: qsTrId("onboarding_name")
                text: page.viewModel ? page.viewModel.name : ""
                onTextChanged: if (page.viewModel && text !== page.viewModel.name) page.viewModel.name = text
                onAccepted: if (page.viewModel) page.viewModel.submit()
                KeyNavigation.tab: pinToggle
            }

            Text {
                textFormat: Text.PlainText
                text: qsTrId("onboarding_icon")
                font: Theme.font("labelLarge")
                color: Theme.extras.textSecondary
            }
            AvatarPicker {
                objectName: "avatarPicker"
                Layout.fillWidth: true
                value: page.viewModel ? page.viewModel.avatarValue : ""
                baseUrl: page.viewModel ? page.viewModel.avatarBaseUrl : ""
                onPicked: value => page.viewModel.avatarValue = value
            }

            WizardToggleRow {
                id: pinToggle
                objectName: "pinToggle"
                Layout.fillWidth: true
                tvLayout: Responsive.isTVLayout(page.width)
                title: qsTrId("onboarding_profile_pin")
                line: qsTrId("onboarding_profile_pin_line")
                checked: page.viewModel ? page.viewModel.pinEnabled : false
                onToggled: checked => page.viewModel.pinEnabled = checked
                KeyNavigation.tab: page.viewModel && page.viewModel.pinEnabled ? pinField : kidsToggle
            }
            TvTextField {
                id: pinField
                objectName: "pinField"
                visible: page.viewModel !== null && page.viewModel.pinEnabled
                Layout.fillWidth: true
                label: qsTrId("onboarding_pin")
                hint: qsTrId("onboarding_pin_hint")
                obscured: true
                maximumLength: 4
                inputMethodHints: Qt.ImhDigitsOnly
                validator: RegularExpressionValidator { regularExpression: /[0-9]{0,4}/ }
                text: page.viewModel ? page.viewModel.pin : ""
                onTextChanged: if (page.viewModel && text !== page.viewModel.pin) page.viewModel.pin = text
                onAccepted: if (page.viewModel) page.viewModel.submit()
                KeyNavigation.tab: kidsToggle
            }

            WizardToggleRow {
                id: kidsToggle
                objectName: "kidsToggle"
                Layout.fillWidth: true
                tvLayout: Responsive.isTVLayout(page.width)
                title: qsTrId("onboarding_kids_profile")
                line: qsTrId("onboarding_kids_line")
                checked: page.viewModel ? page.viewModel.kids : false
                onToggled: checked => page.viewModel.kids = checked
                KeyNavigation.tab: submitButton
            }
            WizardAgeStepper {
                visible: page.viewModel !== null && page.viewModel.kids
                Layout.alignment: Qt.AlignHCenter
                ageText: page.viewModel ? page.viewModel.kidsAgeText : ""
                canDecrement: page.viewModel !== null && page.viewModel.canDecrementAge
                canIncrement: page.viewModel !== null && page.viewModel.canIncrementAge
                onDecrement: page.viewModel.decrementAge()
                onIncrement: page.viewModel.incrementAge()
            }

            TavixButton {
                id: submitButton
                objectName: "getStartedButton"
                Layout.fillWidth: true
                Layout.preferredHeight: 48
                enabled: !page.busy
                text: page.busy ? "" : qsTrId("onboarding_get_started")
                onClicked: if (page.viewModel) page.viewModel.submit()
                KeyNavigation.tab: nameField

                BusyIndicator {
                    anchors.centerIn: parent
                    width: 20
                    height: 20
                    running: page.busy
                    visible: page.busy
                }
            }
        }
    }

    OnboardingNotice {
        id: notice
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 24
        onActionTriggered: if (page.viewModel) page.viewModel.submit()
    }

    Connections {
        target: page.viewModel
        ignoreUnknownSignals: true
        function onNotice(text, durationMs, actionLabel) { notice.show(text, durationMs, actionLabel) }
    }
}
