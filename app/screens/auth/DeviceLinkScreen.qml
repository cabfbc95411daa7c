import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Tavix

// "/link-device": the signed-in user confirms the code a TV shows, which
// signs that TV in to this account. A code that came in the page's link is
// sent only after the user agreed in the question shown first. The model's
// linked(message) tells the page's owner to show the message and close it.
Item {
    id: page

    property QtObject viewModel: null

    readonly property bool busy: viewModel !== null && viewModel.loading

    Rectangle {
        anchors.fill: parent
        color: Theme.palette.background
    }

    Rectangle {
        id: topBar
        anchors.left: parent.left
        anchors.right: parent.right
        height: 56
        color: Theme.extras.surfaceLowest
        Text {
            textFormat: Text.PlainText
            anchors.verticalCenter: parent.verticalCenter
            x: 16
            text: qsTrId("signin_link_title")
            font: Theme.font("titleLarge")
            color: Theme.extras.textPrimary
        }
    }

    ColumnLayout {
        anchors.top: topBar.bottom
        anchors.topMargin: 32
        anchors.horizontalCenter: parent.horizontalCenter
        width: Math.min(400, page.width - 64)
        spacing: 16

        TavixIcon {
            Layout.alignment: Qt.AlignHCenter
            name: "tv"
            size: 64
            color: Theme.scheme.primary
        }
        Text {
            textFormat: Text.PlainText
            Layout.alignment: Qt.AlignHCenter
            text: qsTrId("signin_link_heading")
            font.bold: true
            font.pixelSize: 20
            color: Theme.extras.textPrimary
        }
        Text {
            textFormat: Text.PlainText
            Layout.fillWidth: true
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            text: qsTrId("signin_link_instruction")
            color: Theme.extras.textMuted
            font: Theme.font("bodyMedium")
        }

        TvTextField {
            id: codeField
            objectName: "codeField"
            Layout.fillWidth: true
            horizontalAlignment: TextInput.AlignHCenter
            maximumLength: 6
            inputMethodHints: Qt.ImhUppercaseOnly | Qt.ImhNoPredictiveText
            font.pixelSize: 28
            font.weight: 800
            font.letterSpacing: 6
            hint: "ABC123"
            text: page.viewModel ? page.viewModel.code : ""
            onTextEdited: if (page.viewModel) page.viewModel.code = text
            onAccepted: page.confirm()
        }

        Text {
            objectName: "linkError"
            textFormat: Text.PlainText
            visible: text !== ""
            Layout.fillWidth: true
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            text: page.viewModel ? page.viewModel.error : ""
            color: Theme.scheme.error
            font: Theme.font("bodyMedium")
        }

        TavixButton {
            objectName: "confirmButton"
            Layout.fillWidth: true
            Layout.preferredHeight: 48
            enabled: !page.busy
            text: page.busy ? "" : qsTrId("signin_link_confirm")
            onClicked: page.confirm()
            BusyIndicator {
                anchors.centerIn: parent
                width: 20
                height: 20
                running: page.busy
                visible: page.busy
            }
        }
    }

    Dialog {
        id: approval
        objectName: "linkApproval"
        anchors.centerIn: parent
        modal: true
        width: Math.min(420, page.width - 48)
        title: qsTrId("signin_link_ask_title")
        closePolicy: Popup.CloseOnEscape
        onRejected: if (page.viewModel) page.viewModel.declineLink()

        contentItem: ColumnLayout {
            spacing: 12
            Text {
                textFormat: Text.PlainText
                Layout.fillWidth: true
                wrapMode: Text.Wrap
                text: qsTrId("signin_link_ask_body")
                color: Theme.extras.textPrimary
                font: Theme.font("bodyMedium")
            }
            Text {
                textFormat: Text.PlainText
                Layout.alignment: Qt.AlignHCenter
                text: page.viewModel ? page.viewModel.code.trim().toUpperCase() : ""
                font.pixelSize: 24
                font.weight: 800
                font.letterSpacing: 6
                color: Theme.extras.textPrimary
            }
        }
        footer: DialogButtonBox {
            TavixButton {
                variant: "text"
                text: qsTrId("signin_link_ask_cancel")
                DialogButtonBox.buttonRole: DialogButtonBox.RejectRole
            }
            TavixButton {
                text: qsTrId("signin_link_ask_accept")
                DialogButtonBox.buttonRole: DialogButtonBox.AcceptRole
                onClicked: if (page.viewModel) page.viewModel.approveLink()
            }
        }
    }

    Connections {
        target: page.viewModel
        ignoreUnknownSignals: true
        function onStateChanged() {
            if (page.viewModel.approvalPending && !approval.opened)
                approval.open()
            else if (!page.viewModel.approvalPending && approval.opened)
                approval.close()
        }
    }

    function confirm() {
        if (page.viewModel && !page.busy)
            page.viewModel.confirm()
    }
}
