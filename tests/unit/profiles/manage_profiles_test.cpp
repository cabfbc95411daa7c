/*
 * Drives the profile management sheet against a fake backend: reordering, deleting and editing
 * profiles, with the PIN checks in front of them. The sheet answers through signals that carry a
 * notice, a PIN dialog, an editor or a confirmation; the tests record these and act as the user by
 * submitting PINs or saving. Results are read from the recorded requests and the backend's stored
 * profiles. Saves run asynchronously, hence the waits before those checks.
 */
#include <gtest/gtest.h>
#include <QJsonArray>
#include <QSignalSpy>

#include "core/profiles/edit_profile_model.h"
#include "core/profiles/manage_profiles_model.h"
#include "core/profiles/profile_pin_dialog_model.h"
#include "profile_screen_harness.h"
#include "providers/profile_providers.h"
#include "wait_for.h"

namespace tavix {
namespace {

using fakes::InjectedFailure;
using test::ProfileScreenHarness;

// Profiles must be added before open(), which loads the list and hands that result to the sheet.
struct SheetFixture {
    void open() {
        auto loading = h.container->future(profilesProvider);
        test::waitFor(loading);
        sheet = std::make_unique<ManageProfilesModel>(h.services());
        // The future has finished by now, so read() passes a loaded list. The spies are attached
        // afterwards and therefore count nothing emitted during this setup.
        sheet->setProfiles(h.container->read(profilesProvider));
        notices = std::make_unique<QSignalSpy>(sheet.get(), &ManageProfilesModel::notice);
        pinDialogs = std::make_unique<QSignalSpy>(sheet.get(), &ManageProfilesModel::pinDialogRequested);
        editors = std::make_unique<QSignalSpy>(sheet.get(), &ManageProfilesModel::editRequested);
        confirmations =
            std::make_unique<QSignalSpy>(sheet.get(), &ManageProfilesModel::deleteConfirmRequested);
    }
    // Gives the ids of the latest reorder request, or an empty list if none was sent, so it can
    // serve as a wait condition.
    QStringList lastReorder() const {
        const auto puts = h.requests("PUT", QStringLiteral("/profiles/reorder"));
        QStringList ids;
        if (!puts.isEmpty()) {
            for (const QJsonValue& id :
                 puts.last().json().object().value(QLatin1String("profile_ids")).toArray())
                ids.append(id.toString());
        }
        return ids;
    }
    ProfilePinDialogModel* lastPinDialog() const {
        // The signal carries the dialog as a QObject pointer in its first argument. The result is
        // null when no dialog was requested or the object has another type.
        return pinDialogs->isEmpty()
                   ? nullptr
                   : qobject_cast<ProfilePinDialogModel*>(pinDialogs->last().at(0).value<QObject*>());
    }
    EditProfileModel* lastEditor() const {
        return editors->isEmpty() ? nullptr
                                  : qobject_cast<EditProfileModel*>(editors->last().at(0).value<QObject*>());
    }
    // Submits and waits for the result, so callers can check signals right after. A failed
    // ASSERT_NE returns from this helper, not from the calling test, which goes on.
    void unlock(ProfilePinDialogModel* dialog, const QString& pin) {
        ASSERT_NE(dialog, nullptr);
        dialog->setPin(pin);
        auto task = dialog->handleSubmit();
        test::waitFor(task);
    }

    // Members are destroyed in reverse order: the spies go first, then the sheet, and the harness
    // whose services the sheet was given goes last.
    ProfileScreenHarness h;
    std::unique_ptr<ManageProfilesModel> sheet;
    std::unique_ptr<QSignalSpy> notices;
    std::unique_ptr<QSignalSpy> pinDialogs;
    std::unique_ptr<QSignalSpy> editors;
    std::unique_ptr<QSignalSpy> confirmations;
};

TEST(ManageProfiles, MovesAreSavedAfterEachOneAndAFailedSaveKeepsTheOrder) {
    SheetFixture f;
    const QString a = f.h.addProfile(QStringLiteral("A"));
    const QString b = f.h.addProfile(QStringLiteral("B"));
    const QString c = f.h.addProfile(QStringLiteral("C"));
    f.open();
    // The first dragged below the last: its drop index counts without it.
    f.sheet->move(0, 2);
    // Taking A out of [A, B, C] leaves [B, C], and inserting at 2 puts it at the end. An index
    // counted with A still in place would give [B, A, C].
    EXPECT_EQ(f.sheet->orderIds(), (QStringList{b, c, a}));
    ASSERT_TRUE(ProfileScreenHarness::waitUntil([&] { return !f.lastReorder().isEmpty(); }));
    EXPECT_EQ(f.lastReorder(), (QStringList{b, c, a}));
    // Waits until the reloaded list with B first has arrived, so the failing second move starts
    // from a settled order.
    ASSERT_TRUE(ProfileScreenHarness::waitUntil([&] {
        const auto list = f.h.container->read(profilesProvider);
        return list.hasValue() && !list.isLoading() && list.value().first().id() == b;
    }));

    f.h.backend->injectFailure("PUT", QStringLiteral("/profiles/reorder"), InjectedFailure::status(500));
    f.sheet->move(2, 1);  // TV "Move up" on the last row
    ASSERT_TRUE(ProfileScreenHarness::waitUntil([&] { return !f.notices->isEmpty(); }));
    EXPECT_EQ(f.notices->last().at(0).toString(), QStringLiteral("Failed to reorder profiles"));
    // The failed save does not roll back: [B, C, A] became [B, A, C] and stays that way on the
    // sheet.
    EXPECT_EQ(f.sheet->orderIds(), (QStringList{b, a, c}));
    EXPECT_EQ(f.h.requests("PUT", QStringLiteral("/profiles/reorder")).size(), 2) << "no retry";
}

TEST(ManageProfiles, TvActionsByIndex) {
    SheetFixture f;
    f.h.addProfile(QStringLiteral("A"));
    f.h.addProfile(QStringLiteral("B"));
    f.h.addProfile(QStringLiteral("C"));
    f.open();
    // The first and last rows lack the move that would leave the list: no moveUp at 0, no moveDown
    // at 2.
    EXPECT_EQ(f.sheet->actionsFor(0), (QStringList{"edit", "moveDown", "delete"}));
    EXPECT_EQ(f.sheet->actionsFor(1), (QStringList{"edit", "moveUp", "moveDown", "delete"}));
    EXPECT_EQ(f.sheet->actionsFor(2), (QStringList{"edit", "moveUp", "delete"}));
    EXPECT_TRUE(f.sheet->canDelete());

    SheetFixture single;
    single.h.addProfile(QStringLiteral("Only"));
    single.open();
    // A lone profile cannot be deleted, and it has no neighbour to change places with, so edit is
    // all that is left.
    EXPECT_EQ(single.sheet->actionsFor(0), (QStringList{"edit"}));
    EXPECT_FALSE(single.sheet->canDelete());
}

TEST(ManageProfiles, DeletingAsksThePinAsEditingDoes) {
    SheetFixture f;
    const QString parent = f.h.addProfile(QStringLiteral("Parent"), QStringLiteral("1234"));
    const QString kid = f.h.addProfile(QStringLiteral("Kid"), {}, true, 6);
    f.open();

    // A profile with a PIN: its own PIN, then the confirmation.
    f.sheet->requestDelete(parent);
    ASSERT_EQ(f.pinDialogs->size(), 1);
    EXPECT_EQ(f.lastPinDialog()->target().profileId, parent);
    // A wrong PIN must not lead on to the confirmation. The dialog is then cancelled and pending
    // events are run before the next request.
    f.unlock(f.lastPinDialog(), QStringLiteral("0000"));
    EXPECT_TRUE(f.confirmations->isEmpty());
    f.lastPinDialog()->cancel();
    QCoreApplication::processEvents();

    // A profile without a PIN while an adult has one: the adult's PIN.
    f.sheet->requestDelete(kid);
    ASSERT_EQ(f.pinDialogs->size(), 2);
    EXPECT_EQ(f.lastPinDialog()->target().profileId, parent);
    EXPECT_TRUE(f.lastPinDialog()->target().parentCheck);
    f.unlock(f.lastPinDialog(), QStringLiteral("1234"));
    ASSERT_EQ(f.confirmations->size(), 1);
    EXPECT_EQ(f.confirmations->last().at(2).toString(),
              QStringLiteral("Delete \"Kid\"? This will remove all associated data."));
    // requestDelete stops at the confirmation; the test plays the consenting user by calling
    // deleteProfile itself.
    auto deleting = f.sheet->deleteProfile(kid);
    test::waitFor(deleting);
    EXPECT_TRUE(f.h.backend->profile(kid).isEmpty());

    // Nobody has a PIN: only the confirmation.
    SheetFixture plain;
    plain.h.addProfile(QStringLiteral("A"));
    const QString b = plain.h.addProfile(QStringLiteral("B"));
    plain.open();
    plain.sheet->requestDelete(b);
    EXPECT_TRUE(plain.pinDialogs->isEmpty());
    EXPECT_EQ(plain.confirmations->size(), 1);
    plain.h.backend->injectFailure("DELETE", QStringLiteral("/profiles/{p}"), InjectedFailure::status(500));
    auto failing = plain.sheet->deleteProfile(b);
    test::waitFor(failing);
    EXPECT_EQ(plain.notices->last().at(0).toString(), QStringLiteral("Failed to delete"));
}

TEST(ManageProfiles, EditBehindThePinAndItsBodies) {
    SheetFixture f;
    const QString ada = f.h.addProfile(QStringLiteral("Ada"), QStringLiteral("1234"));
    f.h.addProfile(QStringLiteral("Bo"));
    f.open();
    f.sheet->edit(ada);
    ASSERT_EQ(f.pinDialogs->size(), 1);
    f.unlock(f.lastPinDialog(), QStringLiteral("9999"));
    EXPECT_TRUE(f.editors->isEmpty()) << "a wrong PIN keeps the editor closed";
    // The same dialog is used again: after a wrong PIN it accepts another try.
    f.unlock(f.lastPinDialog(), QStringLiteral("1234"));
    ASSERT_EQ(f.editors->size(), 1);
    EditProfileModel* editor = f.lastEditor();
    QSignalSpy editorNotices(editor, &EditProfileModel::notice);
    QSignalSpy finished(editor, &EditProfileModel::finished);
    EXPECT_TRUE(editor->pinEnabled());
    EXPECT_TRUE(editor->pin().isEmpty());
    // The age starts at 8 even though this is not a kids profile, yet the saved body below sends
    // null for it.
    EXPECT_EQ(editor->kidsAge(), 8);

    // Keeping the PIN means typing it again.
    editor->save();
    // The stored PIN is not filled in, so saving with the PIN switched on fails the local check
    // and no request is sent.
    ASSERT_EQ(editorNotices.size(), 1);
    EXPECT_EQ(editorNotices.last().at(0).toString(), QStringLiteral("PIN must be exactly 4 digits"));
    EXPECT_TRUE(f.h.requests("PUT", QStringLiteral("/profiles/") + ada).isEmpty());

    // With the PIN off the four-digit check no longer stops the save, and the backend then reports
    // has_pin false. The name is sent trimmed.
    editor->setPinEnabled(false);
    editor->setName(QStringLiteral("  Ada L.  "));
    editor->save();
    ASSERT_TRUE(ProfileScreenHarness::waitUntil([&] { return !finished.isEmpty(); }));
    const QJsonObject body = f.h.requests("PUT", QStringLiteral("/profiles/") + ada).last().json().object();
    EXPECT_EQ(body, (QJsonObject{{"name", "Ada L."},
                                 {"avatar_url", "dicebear:lorelei:Ada"},
                                 {"is_kids", false},
                                 {"kids_age", QJsonValue::Null},
                                 {"pin", ""}}));
    EXPECT_FALSE(f.h.backend->profile(ada).value(QLatin1String("has_pin")).toBool());
    // The PIN stays on the backend's side.
    EXPECT_FALSE(f.h.backend->profile(ada).contains(QLatin1String("pin")));
}

TEST(ManageProfiles, WideningAKidsProfileNeedsAParentsPin) {
    const QString kidName = QStringLiteral("Kid");
    Profile kid(Profile::Fields{.id = "k", .name = kidName, .isKids = true, .kidsAge = 8});
    struct Case {
        bool kids;
        std::optional<int> age;
        bool widens;
    };
    // Measured against a kids profile of age 8: leaving kids mode or raising the age to 9 widens
    // access, while the same or a lower age does not.
    const Case cases[] = {{false, std::nullopt, true}, {true, 9, true}, {true, 8, false}, {true, 5, false}};
    for (const Case& c : cases) {
        ProfileEdit edit;
        edit.name = kidName;
        edit.isKids = c.kids;
        edit.kidsAge = c.age;
        EXPECT_EQ(widensKidsProfile(kid, edit), c.widens) << c.kids << " " << c.age.value_or(-1);
    }
    Profile adult(Profile::Fields{.id = "a", .name = "A"});
    ProfileEdit toKids;
    toKids.isKids = true;
    toKids.kidsAge = 12;
    EXPECT_FALSE(widensKidsProfile(adult, toKids));

    SheetFixture f;
    f.h.addProfile(QStringLiteral("Parent"), QStringLiteral("2468"));
    const QString child = f.h.addProfile(kidName, {}, true, 8);
    f.open();
    // Editing opens without a PIN here although the parent has one; the check comes at save, once
    // the change turns out to widen access.
    f.sheet->edit(child);
    EditProfileModel* editor = f.lastEditor();
    ASSERT_NE(editor, nullptr);
    QSignalSpy finished(editor, &EditProfileModel::finished);
    editor->setKids(false);
    editor->save();
    ASSERT_EQ(f.pinDialogs->size(), 1);
    EXPECT_TRUE(f.lastPinDialog()->target().parentCheck);
    EXPECT_TRUE(f.h.requests("PUT", QStringLiteral("/profiles/") + child).isEmpty());
    // The parent's PIN lets the held save go on; save() is not called a second time.
    f.unlock(f.lastPinDialog(), QStringLiteral("2468"));
    ASSERT_TRUE(ProfileScreenHarness::waitUntil([&] { return !finished.isEmpty(); }));
    EXPECT_FALSE(f.h.backend->profile(child).value(QLatin1String("is_kids")).toBool());
}

TEST(ManageProfiles, EditFailureKeepsTheDialog) {
    SheetFixture f;
    const QString ada = f.h.addProfile(QStringLiteral("Ada"));
    f.open();
    f.sheet->edit(ada);
    EditProfileModel* editor = f.lastEditor();
    ASSERT_NE(editor, nullptr);
    QSignalSpy notices(editor, &EditProfileModel::notice);
    QSignalSpy finished(editor, &EditProfileModel::finished);
    // The age stops at 17 and at 3: from 8, twenty steps up would reach 28, and twenty down from
    // 17 would fall below zero.
    for (int i = 0; i < 20; ++i)
        editor->incrementAge();
    EXPECT_EQ(editor->kidsAge(), 17);
    for (int i = 0; i < 20; ++i)
        editor->decrementAge();
    EXPECT_EQ(editor->kidsAge(), 3);
    f.h.backend->injectFailure("PUT", QStringLiteral("/profiles/{p}"), InjectedFailure::status(500));
    editor->save();
    ASSERT_TRUE(ProfileScreenHarness::waitUntil([&] { return !notices.isEmpty(); }));
    EXPECT_EQ(notices.last().at(0).toString(), QStringLiteral("Failed to update profile"));
    // Without the finished signal the dialog has no cue to close, and busy is false again so
    // another save can be tried.
    EXPECT_TRUE(finished.isEmpty());
    EXPECT_FALSE(editor->busy());
}

}  // namespace
}  // namespace tavix
