/*
 * Holds the form for editing one profile and sends it to the server. Setters change the form state
 * and emit formChanged; save() turns that state into a ProfileEdit, checks it, asks for a
 * guardian's PIN if the edit loosens a kids profile, and hands it to submit(). Two flags steer the
 * flow: m_busy covers a running request, and m_done marks the form as closed for good. Both saving
 * and cancelling end in finish(), which reports the outcome once.
 */
#include "core/profiles/edit_profile_model.h"

#include <QJsonObject>

#include "base/async/spawn.h"
#include "core/api/http_client.h"
#include "core/api/path_segment.h"
#include "core/onboarding/onboarding_texts.h"
#include "core/onboarding/profile_creation.h"
#include "core/profiles/profile_items.h"
#include "core/profiles/profile_pin_dialog_model.h"
#include "core/profiles/profile_texts.h"

namespace tavix {

QJsonObject ProfileEdit::toJson() const {
    return {
        {QStringLiteral("name"), name},
        {QStringLiteral("avatar_url"), avatarUrl},
        {QStringLiteral("is_kids"), isKids},
        {QStringLiteral("kids_age"), kidsAge ? QJsonValue(*kidsAge) : QJsonValue(QJsonValue::Null)},
        {QStringLiteral("pin"), pin},
    };
}

// Widening means leaving kids mode or raising the age. From age 7, an edit to 9 widens and one to
// 5 does not. A kids profile without a stored age is compared as if it had the default age, the
// same one the form shows for it.
bool widensKidsProfile(const Profile& before, const ProfileEdit& edit) {
    if (!before.isKids())
        return false;
    if (!edit.isKids)
        return true;
    const qint64 oldAge = before.kidsAge().value_or(EditProfileModel::kDefaultKidsAge);
    return edit.kidsAge.value_or(0) > oldAge;
}

// The form fields are filled from m_profile, because the parameter `profile` has been moved from
// by then.
EditProfileModel::EditProfileModel(ProfileScreenServices services, Profile profile, QList<Profile> siblings,
                                   QObject* parent)
    : QObject(parent),
      m_services(std::move(services)),
      m_profile(std::move(profile)),
      m_siblings(std::move(siblings)),
      m_name(m_profile.name()),
      m_pinEnabled(m_profile.hasPin()),
      m_avatar(m_profile.avatarUrl().value_or(QString::fromLatin1(kDefaultAvatarValue))),
      m_kids(m_profile.isKids()),
      m_kidsAge(int(m_profile.kidsAge().value_or(kDefaultKidsAge))) {
    // value_or covers only an absent avatar; a present but empty one is replaced here.
    if (m_avatar.isEmpty())
        m_avatar = QString::fromLatin1(kDefaultAvatarValue);
}

EditProfileModel::~EditProfileModel() = default;

QString EditProfileModel::title() const {
    return profile_texts::editProfile();
}

void EditProfileModel::setName(const QString& name) {
    if (name == m_name)
        return;
    m_name = name;
    Q_EMIT formChanged();
}

void EditProfileModel::setPinEnabled(bool enabled) {
    if (enabled == m_pinEnabled)
        return;
    m_pinEnabled = enabled;
    // Turning the PIN off forgets the typed digits, so turning it on again starts with an empty
    // entry.
    if (!enabled)
        m_pin.clear();
    Q_EMIT formChanged();
}

void EditProfileModel::setPin(const QString& pin) {
    const QString accepted = profilePinInput(pin);
    if (accepted != m_pin)
        m_pin = accepted;
    // Emitted even when the filtered text equals the old one: an input field that shows a refused
    // character must read the accepted text back.
    Q_EMIT formChanged();
}

void EditProfileModel::setAvatarValue(const QString& value) {
    if (value == m_avatar)
        return;
    m_avatar = value;
    Q_EMIT formChanged();
}

void EditProfileModel::setKids(bool kids) {
    if (kids == m_kids)
        return;
    m_kids = kids;
    Q_EMIT formChanged();
}

QString EditProfileModel::kidsAgeText() const {
    return onboarding_texts::kidsAge(m_kidsAge);
}

void EditProfileModel::decrementAge() {
    if (!canDecrementAge())
        return;
    --m_kidsAge;
    Q_EMIT formChanged();
}

void EditProfileModel::incrementAge() {
    if (!canIncrementAge())
        return;
    ++m_kidsAge;
    Q_EMIT formChanged();
}

// None when the name is blank after trimming. The age is left out for a non-kids profile, although
// m_kidsAge keeps its value in case kids mode is switched back on.
std::optional<ProfileEdit> EditProfileModel::edit() const {
    const QString name = m_name.trimmed();
    if (name.isEmpty())
        return std::nullopt;
    ProfileEdit edit;
    edit.name = name;
    edit.avatarUrl = m_avatar;
    edit.isKids = m_kids;
    if (m_kids)
        edit.kidsAge = m_kidsAge;
    edit.pin = m_pinEnabled ? m_pin.trimmed() : QString();
    return edit;
}

void EditProfileModel::save() {
    if (m_busy || m_done)
        return;
    const auto form = edit();
    if (!form)
        return;
    // An enabled PIN must be typed in full here, since the profile only tells that a PIN exists,
    // not its digits.
    if (m_pinEnabled && !isValidProfilePin(form->pin)) {
        Q_EMIT notice(onboarding_texts::pinMustBeFourDigits());
        return;
    }
    // Compared with the profile as it was opened, not with earlier steps in the form. Without a
    // guardian among the siblings the edit is submitted directly.
    if (widensKidsProfile(m_profile, *form)) {
        if (const auto guardian = guardianProfile(m_siblings)) {
            // A dialog is already open, and its answer will decide; a second save must not open
            // another.
            if (m_pinDialog)
                return;
            // The callback holds a copy of the form, so what gets sent is the edit that was
            // checked, even if fields change while the dialog is open.
            m_pinDialog = ProfilePinDialogModel::open(
                m_services, *guardian, true, this, [this, form = *form](bool unlocked) {
                    // Cleared on either answer, so that a refused unlock can be followed by
                    // another save.
                    m_pinDialog = nullptr;
                    if (unlocked && !m_done)
                        spawn(submit(form), QStringLiteral("profile edit"));
                });
            Q_EMIT pinDialogRequested(m_pinDialog);
            return;
        }
    }
    spawn(submit(*form), QStringLiteral("profile edit"));
}

QCoro::Task<void> EditProfileModel::submit(ProfileEdit edit) {
    // Checked again because the dialog may answer long after save() made the same test.
    if (m_busy || m_done)
        co_return;
    setBusy(true);
    // The model may be destroyed while the request runs. This guarded pointer becomes null then,
    // and no member may be touched after the wait until it has been tested.
    QPointer<EditProfileModel> self(this);
    const auto api = m_services.api;
    bool saved = false;
    // Any exception, from building the request or from the reply, leaves `saved` false and ends in
    // the notice below; the form stays open for another try.
    try {
        auto putting = api->put(QStringLiteral("/profiles/") + pathSegment(m_profile.id()), edit.toJson());
        co_await putting;
        saved = true;
    } catch (...) {
    }
    if (!self)
        co_return;
    setBusy(false);
    if (saved) {
        finish(true);
        co_return;
    }
    Q_EMIT notice(profile_texts::failedToUpdate());
}

void EditProfileModel::cancel() {
    finish(false);
}

// The first outcome stands: m_done is set before the signals, so a listener that calls back in, or
// a request that succeeds after a cancel, does not report a second one. The typed PIN is dropped
// before listeners are told.
void EditProfileModel::finish(bool saved) {
    if (m_done)
        return;
    m_done = true;
    m_pin.clear();
    Q_EMIT formChanged();
    Q_EMIT finished(saved);
}

void EditProfileModel::setBusy(bool busy) {
    if (busy == m_busy)
        return;
    m_busy = busy;
    Q_EMIT busyChanged();
}

}  // namespace tavix
