import QtQuick
import QtQuick.Controls.Basic
import QtTest
import Tavix

TestCase {
    id: testCase
    name: "ProfileScreens"
    when: windowShown
    visible: true
    width: 900
    height: 700

    // Stands in for ProfilePinDialogModel: keeps what the field hands over.
    Component {
        id: pinModelComponent
        QtObject {
            property string title: "Enter PIN"
            property string prompt: "Enter the PIN for \"Ada\""
            property string pin: ""
            property bool busy: false
            property string errorText: ""
            property bool canConfirm: true
            property int submits: 0
            property int cancels: 0
            signal finished(bool unlocked)
            function submit() { submits++ }
            function cancel() { cancels++ }
        }
    }
    Component {
        id: pinDialogComponent
        ProfilePinDialog {}
    }

    Component {
        id: pickerComponent
        AvatarPicker {
            width: 420
            property var choices: []
            onPicked: value => choices.push(value)
        }
    }

    Component {
        id: pageModelComponent
        QtObject {
            property string view: "page"
            property string body: "list"
            property string title: "Who's watching?"
            property bool showManage: true
            property string avatarBaseUrl: ""
            property var profiles: [{ id: "a", name: "Ada", avatar: "face_3", kids: false, hasPin: true },
                                    { id: "k", name: "Kid", avatar: "", kids: true, hasPin: false }]
            property var picks: []
            property int quits: 0
            signal pinDialogRequested(QtObject dialog)
            signal wizardRequested(QtObject wizard)
            signal wizardClosed()
            signal manageRequested(QtObject sheet)
            function pick(id) { picks.push(id) }
            function addProfile() {}
            function manage() {}
            function retry() {}
            function signOut() {}
            function quitApplication() { quits++ }
        }
    }
    Component {
        id: pageComponent
        ProfileSelectionScreen {
            anchors.fill: parent
        }
    }

    function test_pin_field_takes_four_digits_only() {
        const model = createTemporaryObject(pinModelComponent, testCase)
        const dialog = createTemporaryObject(pinDialogComponent, testCase, { model: model })
        dialog.open()
        tryCompare(dialog, "opened", true)
        const field = findChild(dialog.contentItem, "pinField")
        tryVerify(() => field.activeFocus)
        keyClick(Qt.Key_1)
        keyClick(Qt.Key_A)
        keyClick(Qt.Key_2)
        keyClick(Qt.Key_Minus)
        keyClick(Qt.Key_3)
        keyClick(Qt.Key_4)
        keyClick(Qt.Key_5)
        compare(field.text, "1234")
        compare(model.pin, "1234")
        compare(field.echoMode, TextInput.Password)
        keyClick(Qt.Key_Return)
        compare(model.submits, 1)
        // While the model holds the profile, Confirm is off and Enter sends nothing.
        model.canConfirm = false
        model.errorText = "Too many attempts. Try again in 30 s."
        verify(!findChild(dialog.contentItem, "pinConfirm").enabled)
        compare(findChild(dialog.contentItem, "pinError").text, "Too many attempts. Try again in 30 s.")
        keyClick(Qt.Key_Return)
        compare(model.submits, 1)
        // Closing empties the field and cancels.
        dialog.close()
        tryCompare(dialog, "visible", false)
        compare(field.text, "")
        compare(model.cancels, 1)
    }

    function test_picker_opens_on_the_values_style_and_moves_by_keys() {
        const picker = createTemporaryObject(pickerComponent, testCase, { value: "dicebear:thumbs:Max" })
        compare(picker.style, "thumbs")
        const max = findChild(picker, "avatarCell_Max")
        verify(max.selected)
        const felix = findChild(picker, "avatarCell_Felix")
        felix.forceActiveFocus()
        keyClick(Qt.Key_Left)              // first cell: stays
        verify(felix.activeFocus)
        keyClick(Qt.Key_Right)
        verify(findChild(picker, "avatarCell_Mia").activeFocus)
        keyClick(Qt.Key_Down)              // 1 -> 7
        verify(findChild(picker, "avatarCell_Lily").activeFocus)
        keyClick(Qt.Key_Return)
        compare(picker.choices, ["dicebear:thumbs:Lily"])
        const finn = findChild(picker, "avatarCell_Finn")
        finn.forceActiveFocus()
        keyClick(Qt.Key_Right)             // last cell: stays
        verify(finn.activeFocus)
        // Choosing another style changes the grid, not the value.
        mouseClick(findChild(picker, "avatarStyle_lorelei"))
        compare(picker.style, "lorelei")
        compare(picker.choices.length, 1)
        verify(!findChild(picker, "avatarCell_Max").selected)
    }

    Component {
        id: avatarComponent
        ProfileAvatarWidget {}
    }

    // Without an avatar service nothing is fetched: a chooser cell shows the
    // neutral person outline, an avatar its legacy option.
    function test_avatar_without_a_service_draws_its_fallback() {
        const picker = createTemporaryObject(pickerComponent, testCase, { value: "dicebear:lorelei:Mia" })
        const cell = findChild(picker, "avatarCell_Mia")
        verify(findChild(cell, "avatarUnavailable").visible)
        verify(!findChild(cell, "avatarLegacy").visible)
        compare(findChild(cell, "avatarPicture").source.toString(), "")

        const avatar = createTemporaryObject(avatarComponent, testCase,
                                             { value: "dicebear:lorelei:Mia", fallbackName: "Ada" })
        verify(findChild(avatar, "avatarLegacy").visible)
        verify(!findChild(avatar, "avatarUnavailable").visible)
    }

    // Stands in for ManageProfilesModel.
    Component {
        id: sheetModelComponent
        QtObject {
            property string state: "list"
            property string email: "ada@example.com"
            property string avatarBaseUrl: ""
            property bool canReorder: true
            property bool canDelete: true
            property var profiles: [{ id: "a", name: "Ada", avatar: "face_3", kids: false, hasPin: true },
                                    { id: "k", name: "Kid", avatar: "", kids: true, hasPin: false }]
            signal pinDialogRequested(QtObject dialog)
            signal editRequested(QtObject editor)
            signal deleteConfirmRequested(string profileId, string title, string text)
            function edit(id) {}
            function move(from, to) {}
            function requestDelete(id) {}
            function logOut() {}
        }
    }
    Component {
        id: sheetComponent
        ManageProfilesSheet { width: 600 }
    }

    // Below the TV width a row has its handle and buttons, and no hint.
    function test_manage_rows_outside_tv_layouts() {
        const model = createTemporaryObject(sheetModelComponent, testCase)
        const sheet = createTemporaryObject(sheetComponent, testCase, { sheet: model })
        verify(!findChild(sheet, "manageHint").visible)
        const row = findChild(sheet, "manageRow_Ada")
        verify(findChild(row, "dragHandle").visible)
        verify(findChild(row, "editProfileButton").visible)
        verify(findChild(row, "deleteProfileButton").visible)
    }

    function test_back_asks_to_quit_and_cancel_keeps_the_page() {
        const model = createTemporaryObject(pageModelComponent, testCase)
        const page = createTemporaryObject(pageComponent, testCase, { viewModel: model })
        const ada = findChild(page, "profileCard_Ada")
        tryVerify(() => ada.activeFocus)
        verify(findChild(ada, "profileLockBadge").visible)
        verify(findChild(findChild(page, "profileCard_Kid"), "profileKidsLabel").visible)
        keyClick(Qt.Key_Return)
        compare(model.picks, ["a"])

        keyClick(Qt.Key_Escape)
        const quit = findChild(page, "quitDialog")
        tryCompare(quit, "opened", true)
        const cancel = findChild(quit.contentItem, "quitCancel")
        tryVerify(() => cancel.activeFocus)
        keyClick(Qt.Key_Return)
        tryCompare(quit, "visible", false)
        compare(model.quits, 0)
        verify(page.visible)

        keyClick(Qt.Key_Escape)
        tryCompare(quit, "opened", true)
        mouseClick(findChild(quit.contentItem, "quitConfirm"))
        compare(model.quits, 1)
    }
}
