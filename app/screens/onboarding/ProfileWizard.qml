import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Tavix

// The three-step profile creation wizard (identity, restrictions, source) on
// its ProfileWizardViewModel: a card at most 480 wide with a header, the
// step's body and a footer. Back (Escape) closes at step 1 and steps back
// otherwise.
FocusScope {
    id: wizard

    property QtObject viewModel: null
    readonly property int step: viewModel ? viewModel.step : 1
    readonly property bool busy: viewModel !== null && viewModel.submitting
    readonly property bool tvLayout: Responsive.isTVLayout(width)

    // The page's back handling asks here first.
    function handleBack() {
        if (viewModel)
            viewModel.backRequest()
        return true
    }

    // A new step starts at its first focus stop, so the keyboard never has to
    // look for where it went.
    onStepChanged: Qt.callLater(focusStep)
    function focusStep() {
        if (step === 1)
            profileNameField.forceActiveFocus(Qt.TabFocusReason)
        else if (step === 2)
            pinToggle.forceActiveFocus(Qt.TabFocusReason)
        else if (step === 3 && sourceFormLoader.item)
            sourceFormLoader.item.focusFirstStop()
    }

    Keys.onEscapePressed: event => {
        event.accepted = true
        wizard.handleBack()
    }
    Keys.onBackPressed: event => {
        event.accepted = true
        wizard.handleBack()
    }

    Rectangle {
        id: card
        anchors.centerIn: parent
        width: Math.min(480, wizard.width - 32)
        height: Math.min(wizard.height - 32, column.implicitHeight)
        radius: 20
        color: Theme.extras.surfaceRaised

        ColumnLayout {
            id: column
            anchors.fill: parent
            spacing: 0

            // Header.
            RowLayout {
                Layout.fillWidth: true
                Layout.margins: 12
                spacing: 8
                TavixButton {
                    objectName: "wizardBackButton"
                    variant: "text"
                    iconName: "chevron_right_rounded"
                    rotation: 180
                    opacity: wizard.step >= 2 ? 1 : 0
                    enabled: wizard.step >= 2 && !wizard.busy
                    onClicked: wizard.viewModel.goBack()
                    Layout.preferredWidth: 48
                }
                Text {
                    objectName: "wizardTitle"
                    textFormat: Text.PlainText
                    Layout.fillWidth: true
                    horizontalAlignment: Text.AlignHCenter
                    text: wizard.viewModel ? wizard.viewModel.title : ""
                    font: Theme.font("titleLarge")
                    color: Theme.extras.textPrimary
                }
                Item {
                    Layout.preferredWidth: 48
                    Layout.preferredHeight: 40
                    TavixButton {
                        objectName: "wizardCloseButton"
                        anchors.fill: parent
                        visible: wizard.viewModel !== null && !wizard.viewModel.onboarding
                        variant: "text"
                        text: "✕"
                        enabled: !wizard.busy
                        onClicked: wizard.viewModel.close()
                    }
                }
            }
            Rectangle { Layout.fillWidth: true; height: 1; color: Theme.extras.divider }

            Flickable {
                id: body
                Layout.fillWidth: true
                Layout.fillHeight: true
                Layout.preferredHeight: steps.implicitHeight + 40
                contentWidth: width
                contentHeight: steps.implicitHeight + 40
                clip: true
                boundsBehavior: Flickable.StopAtBounds

                StackLayout {
                    id: steps
                    x: 20
                    y: 20
                    width: body.width - 40
                    currentIndex: wizard.step - 1

                    // Step 1: identity.
                    ColumnLayout {
                        spacing: 12
                        Text {
                            textFormat: Text.PlainText
                            text: qsTrId("wizard_identity")
                            font: Theme.font("headlineSmall")
                            color: Theme.extras.textPrimary
                        }
                        Text {
                            textFormat: Text.PlainText
                            Layout.fillWidth: true
                            text: qsTrId("wizard_identity_line")
                            font: Theme.font("bodyMedium")
                            color: Theme.extras.textSecondary
                            wrapMode: Text.Wrap
                        }
                        Text {
                            textFormat: Text.PlainText
                            text: qsTrId("onboarding_name")
                            font: Theme.font("labelLarge")
                            color: Theme.extras.textSecondary
                        }
                        TvTextField {
                            id: profileNameField
                            objectName: "profileNameField"
                            Layout.fillWidth: true
                            focus: wizard.step === 1
                            hint: qsTrId("onboarding_name")
                            text: wizard.viewModel ? wizard.viewModel.name : ""
                            onTextChanged: if (wizard.viewModel && text !== wizard.viewModel.name) wizard.viewModel.name = text
                            onAccepted: wizard.viewModel.goNext()
                            KeyNavigation.tab: nextButton
                        }
                        Text {
                            textFormat: Text.PlainText
                            text: "Avatar"
                            font: Theme.font("labelLarge")
                            color: Theme.extras.textSecondary
                        }
                        AvatarPicker {
                            objectName: "avatarPicker"
                            Layout.fillWidth: true
                            value: wizard.viewModel ? wizard.viewModel.avatarValue : ""
                            baseUrl: wizard.viewModel ? wizard.viewModel.avatarBaseUrl : ""
                            onPicked: value => wizard.viewModel.avatarValue = value
                        }
                    }

                    // Step 2: restrictions.
                    ColumnLayout {
                        spacing: 12
                        Text {
                            textFormat: Text.PlainText
                            text: qsTrId("wizard_restrictions")
                            font: Theme.font("headlineSmall")
                            color: Theme.extras.textPrimary
                        }
                        Text {
                            textFormat: Text.PlainText
                            Layout.fillWidth: true
                            text: qsTrId("wizard_restrictions_line")
                            font: Theme.font("bodyMedium")
                            color: Theme.extras.textSecondary
                            wrapMode: Text.Wrap
                        }
                        WizardToggleRow {
                            id: pinToggle
                            objectName: "pinToggle"
                            Layout.fillWidth: true
                            tvLayout: wizard.tvLayout
                            title: qsTrId("onboarding_profile_pin")
                            line: qsTrId("onboarding_profile_pin_line")
                            checked: wizard.viewModel ? wizard.viewModel.pinEnabled : false
                            onToggled: checked => wizard.viewModel.pinEnabled = checked
                        }
                        Text {
                            textFormat: Text.PlainText
                            visible: wizard.viewModel !== null && wizard.viewModel.pinEnabled
                            text: qsTrId("onboarding_pin")
                            font: Theme.font("labelLarge")
                            color: Theme.extras.textSecondary
                        }
                        WizardPinBoxes {
                            objectName: "pinBoxes"
                            visible: wizard.viewModel !== null && wizard.viewModel.pinEnabled
                            text: wizard.viewModel ? wizard.viewModel.pin : ""
                            onEdited: text => wizard.viewModel.pin = text
                            onDone: confirmBoxes.input.forceActiveFocus()
                        }
                        Text {
                            textFormat: Text.PlainText
                            visible: wizard.viewModel !== null && wizard.viewModel.pinEnabled
                            text: qsTrId("wizard_confirm")
                            font: Theme.font("labelLarge")
                            color: Theme.extras.textSecondary
                        }
                        WizardPinBoxes {
                            id: confirmBoxes
                            objectName: "pinConfirmationBoxes"
                            visible: wizard.viewModel !== null && wizard.viewModel.pinEnabled
                            text: wizard.viewModel ? wizard.viewModel.pinConfirmation : ""
                            onEdited: text => wizard.viewModel.pinConfirmation = text
                            onDone: wizard.viewModel.goNext()
                        }
                        Rectangle { Layout.fillWidth: true; height: 1; color: Theme.extras.divider }
                        WizardToggleRow {
                            objectName: "kidsToggle"
                            Layout.fillWidth: true
                            tvLayout: wizard.tvLayout
                            title: qsTrId("onboarding_kids_profile")
                            line: qsTrId("onboarding_kids_line")
                            checked: wizard.viewModel ? wizard.viewModel.kids : false
                            onToggled: checked => wizard.viewModel.kids = checked
                        }
                        WizardAgeStepper {
                            visible: wizard.viewModel !== null && wizard.viewModel.kids
                            ageText: wizard.viewModel ? wizard.viewModel.kidsAgeText : ""
                            canDecrement: wizard.viewModel !== null && wizard.viewModel.canDecrementAge
                            canIncrement: wizard.viewModel !== null && wizard.viewModel.canIncrementAge
                            onDecrement: wizard.viewModel.decrementAge()
                            onIncrement: wizard.viewModel.incrementAge()
                        }
                    }

                    // Step 3: source.
                    ColumnLayout {
                        spacing: 12
                        Text {
                            textFormat: Text.PlainText
                            text: qsTrId("wizard_source")
                            font: Theme.font("headlineSmall")
                            color: Theme.extras.textPrimary
                        }
                        Text {
                            textFormat: Text.PlainText
                            Layout.fillWidth: true
                            text: qsTrId("wizard_source_line")
                            font: Theme.font("bodyMedium")
                            color: Theme.extras.textSecondary
                            wrapMode: Text.Wrap
                        }
                        // Dialog mode: an existing source of the account or a new one.
                        ColumnLayout {
                            Layout.fillWidth: true
                            visible: wizard.viewModel !== null && !wizard.viewModel.onboarding
                            spacing: 8
                            WizardSourceCard {
                                objectName: "existingSourceCard"
                                Layout.fillWidth: true
                                title: qsTrId("wizard_existing_source")
                                line: qsTrId("wizard_existing_source_line")
                                selected: wizard.viewModel !== null && wizard.viewModel.useExistingSource
                                onChosen: wizard.viewModel.useExistingSource = true
                                ComboBox {
                                    objectName: "existingSourceChoice"
                                    width: parent.width
                                    visible: wizard.viewModel !== null && wizard.viewModel.knownSources.length > 0
                                    model: wizard.viewModel ? wizard.viewModel.knownSources : []
                                    textRole: "name"
                                    valueRole: "id"
                                    displayText: currentIndex < 0 ? qsTrId("wizard_choose_source") : currentText
                                    currentIndex: wizard.viewModel ? indexOfValue(wizard.viewModel.chosenSourceId) : -1
                                    onActivated: index => wizard.viewModel.chosenSourceId = valueAt(index)
                                }
                                Text {
                                    textFormat: Text.PlainText
                                    visible: wizard.viewModel !== null && wizard.viewModel.knownSources.length === 0
                                    text: qsTrId("wizard_no_source")
                                    color: Theme.extras.textSecondary
                                }
                            }
                            WizardSourceCard {
                                objectName: "newSourceCard"
                                Layout.fillWidth: true
                                title: qsTrId("wizard_new_source")
                                line: qsTrId("wizard_new_source_line")
                                selected: wizard.viewModel !== null && !wizard.viewModel.useExistingSource
                                onChosen: wizard.viewModel.useExistingSource = false
                            }
                        }
                        Loader {
                            id: sourceFormLoader
                            Layout.fillWidth: true
                            active: wizard.step === 3 && wizard.viewModel !== null
                                    && (wizard.viewModel.onboarding || !wizard.viewModel.useExistingSource)
                            visible: active
                            sourceComponent: SourceFormWidget {
                                form: wizard.viewModel.sourceForm
                            }
                        }
                    }
                }
            }

            Rectangle { Layout.fillWidth: true; height: 1; color: Theme.extras.divider }

            // Footer.
            RowLayout {
                Layout.fillWidth: true
                Layout.margins: 16
                spacing: 12
                TavixButton {
                    objectName: "wizardPreviousButton"
                    visible: wizard.step >= 2
                    Layout.fillWidth: true
                    variant: "outlined"
                    text: qsTrId("wizard_previous")
                    enabled: !wizard.busy
                    onClicked: wizard.viewModel.goBack()
                }
                TavixButton {
                    id: nextButton
                    objectName: "wizardNextButton"
                    visible: wizard.step < 3
                    Layout.fillWidth: true
                    text: qsTrId("wizard_continue")
                    enabled: wizard.step !== 1 || (wizard.viewModel !== null && wizard.viewModel.canContinue)
                    onClicked: wizard.viewModel.goNext()
                }
                TavixButton {
                    objectName: "createProfileButton"
                    visible: wizard.step === 3
                    Layout.fillWidth: true
                    iconName: wizard.busy ? "" : "check"
                    text: wizard.busy ? "" : qsTrId("wizard_create_profile")
                    enabled: wizard.viewModel !== null && wizard.viewModel.canCreate
                    onClicked: wizard.viewModel.submit()

                    BusyIndicator {
                        anchors.centerIn: parent
                        width: 20
                        height: 20
                        running: wizard.busy
                        visible: wizard.busy
                    }
                }
            }
        }
    }
}
