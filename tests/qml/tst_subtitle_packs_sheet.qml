import QtQuick
import QtQuick.Controls.Basic
import QtTest
import Tavix
import TavixTest

// The subtitle search sheet over a real model and a subtitle service
// stand-in: the language shown first, the rows and their tags, the forced
// chip by key, a download handing the file over and closing the sheet, and
// a refused download keeping it open.
TestCase {
    id: testCase
    name: "SubtitlePacksSheet"
    when: windowShown
    visible: true
    width: 1000
    height: 800

    AppRoot {
        id: appRoot
    }

    Component {
        id: probeComponent
        SubtitlePacksProbe {}
    }
    Component {
        id: sheetComponent
        SubtitlePacksSheet {}
    }

    function openWith(language) {
        const probe = createTemporaryObject(probeComponent, testCase)
        const model = probe.create(language)
        verify(model, "the stand-in service started")
        // As the player does: one sheet made empty, handed a model per opening.
        const sheet = createTemporaryObject(sheetComponent, testCase)
        sheet.model = model
        sheet.open()
        model.open()
        tryVerify(() => sheet.opened)
        tryVerify(() => !model.loading && model.rows.length > 0, 10000)
        return { probe: probe, sheet: sheet, model: model }
    }
    function rowTitle(sheet, index) {
        const row = findChild(sheet.contentItem, "subtitleRow_" + index)
        verify(row, "row " + index)
        return findChild(row, "subtitleRowTitle").text
    }

    function test_french_first_with_tags_and_quota() {
        const s = openWith("")
        compare(s.model.selectedLanguage, "fr")
        compare(findChild(s.sheet.contentItem, "subtitlePacksTitle").text, "Subtitle packs")
        compare(findChild(s.sheet.contentItem, "subtitleLanguageBox").displayText, "Français")
        compare(rowTitle(s.sheet, 0), "francais.srt")
        compare(rowTitle(s.sheet, 1), "francais-2.srt")
        compare(findChild(s.sheet.contentItem, "subtitleQuotaText").text, "5/5")
    }

    function test_forced_chip_by_key_searches_again() {
        const s = openWith("en")
        const chip = findChild(s.sheet.contentItem, "subtitleForcedChip")
        tryVerify(() => chip.activeFocus)
        keyClick(Qt.Key_Return)
        tryVerify(() => s.model.forcedOnly)
        tryVerify(() => !s.model.loading && s.model.rows.length > 0, 10000)
        verify(chip.selected)
        // The new search emptied the language list and filled it again.
        compare(findChild(s.sheet.contentItem, "subtitleLanguageBox").displayText, "English")
    }

    function test_down_from_the_language_box_reaches_the_rows_and_up_comes_back() {
        const s = openWith("en")
        const box = findChild(s.sheet.contentItem, "subtitleLanguageBox")
        box.forceActiveFocus()
        keyClick(Qt.Key_Down)
        tryVerify(() => findChild(s.sheet.contentItem, "subtitleRow_0").activeFocus, 1000,
                  "Down from the closed box goes to the files, not to the page behind")
        verify(!box.popup.visible)
        keyClick(Qt.Key_Up)
        verify(box.activeFocus)
        compare(s.model.selectedLanguage, "en", "the walk picked no other language")
    }

    function test_a_download_hands_the_file_over_and_closes() {
        const s = openWith("en")
        compare(rowTitle(s.sheet, 0), "english.srt")
        // The rows arriving hand the box a new language list; it still names
        // the chosen language, not the first of the list or nothing.
        compare(findChild(s.sheet.contentItem, "subtitleLanguageBox").displayText, "English")
        mouseClick(findChild(s.sheet.contentItem, "subtitleRow_0"))
        tryVerify(() => s.probe.loaded.length === 1, 10000)
        verify(s.probe.loaded[0].endsWith("/subtitles/film_en.srt|en"), s.probe.loaded[0])
        tryVerify(() => !s.sheet.visible)
    }

    function test_a_refused_download_keeps_the_sheet_open() {
        const s = openWith("en")
        s.probe.refuseDownloads()
        const failed = createTemporaryObject(spyComponent, testCase, { target: s.model })
        mouseClick(findChild(s.sheet.contentItem, "subtitleRow_0"))
        tryVerify(() => failed.count === 1, 10000)
        verify(failed.signalArguments[0][0].startsWith("Download quota exceeded."))
        verify(s.sheet.visible)
        compare(s.probe.loaded.length, 0)
        compare(s.model.downloadingFileId, "")
    }

    Component {
        id: spyComponent
        SignalSpy { signalName: "downloadFailed" }
    }
}
