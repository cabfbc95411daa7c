#pragma once

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QPointer>
#include <optional>

#include <qcoro/qcorotask.h>

#include "core/profiles/profile_screen_services.h"
#include "models/profile.h"

namespace tavix {

class ProfilePinDialogModel;

// The body of PUT /profiles/{id}: "name", "avatar_url", "is_kids",
// "kids_age" (null unless kids), "pin" ("" without a PIN).
struct ProfileEdit {
    QString name;
    QString avatarUrl;
    bool isKids = false;
    std::optional<int> kidsAge;
    QString pin;

    QJsonObject toJson() const;
};

// Whether saving `edit` over `before` widens what a kids profile may see
// (kids turned off, or a higher age), which needs a parent's PIN.
bool widensKidsProfile(const Profile& before, const ProfileEdit& edit);

// The "Edit profile" dialog's form and its save rule. The PIN field starts
// empty (the backend never gives a PIN back), so keeping a PIN means typing
// it again. Widening a kids profile asks an adult profile's PIN first.
class EditProfileModel : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString title READ title CONSTANT)
    Q_PROPERTY(QString name READ name WRITE setName NOTIFY formChanged)
    Q_PROPERTY(bool pinEnabled READ pinEnabled WRITE setPinEnabled NOTIFY formChanged)
    Q_PROPERTY(QString pin READ pin WRITE setPin NOTIFY formChanged)
    Q_PROPERTY(QString avatarValue READ avatarValue WRITE setAvatarValue NOTIFY formChanged)
    Q_PROPERTY(bool kids READ kids WRITE setKids NOTIFY formChanged)
    Q_PROPERTY(int kidsAge READ kidsAge NOTIFY formChanged)
    Q_PROPERTY(QString kidsAgeText READ kidsAgeText NOTIFY formChanged)
    Q_PROPERTY(bool canDecrementAge READ canDecrementAge NOTIFY formChanged)
    Q_PROPERTY(bool canIncrementAge READ canIncrementAge NOTIFY formChanged)
    Q_PROPERTY(bool busy READ busy NOTIFY busyChanged)
    Q_PROPERTY(QString avatarBaseUrl READ avatarBaseUrl CONSTANT)
public:
    static constexpr int kMinKidsAge = 3;
    static constexpr int kMaxKidsAge = 17;
    static constexpr int kDefaultKidsAge = 8;

    // `siblings`: the account's profiles, to find a parent's PIN.
    EditProfileModel(ProfileScreenServices services, Profile profile, QList<Profile> siblings,
                     QObject* parent = nullptr);
    ~EditProfileModel() override;

    QString title() const;
    QString name() const { return m_name; }
    void setName(const QString& name);
    bool pinEnabled() const { return m_pinEnabled; }
    // Off empties the PIN field.
    void setPinEnabled(bool enabled);
    QString pin() const { return m_pin; }
    // Digits only, at most four.
    void setPin(const QString& pin);
    QString avatarValue() const { return m_avatar; }
    void setAvatarValue(const QString& value);
    bool kids() const { return m_kids; }
    void setKids(bool kids);
    int kidsAge() const { return m_kidsAge; }
    QString kidsAgeText() const;
    bool canDecrementAge() const { return m_kidsAge > kMinKidsAge; }
    bool canIncrementAge() const { return m_kidsAge < kMaxKidsAge; }
    Q_INVOKABLE void decrementAge();
    Q_INVOKABLE void incrementAge();
    bool busy() const { return m_busy; }
    QString avatarBaseUrl() const { return m_services.avatarBaseUrl; }

    // None when the name is blank; the PIN rule is checked by save().
    std::optional<ProfileEdit> edit() const;

    Q_INVOKABLE void save();
    Q_INVOKABLE void cancel();
    QCoro::Task<void> submit(ProfileEdit edit);

Q_SIGNALS:
    void formChanged();
    void busyChanged();
    void notice(const QString& text);
    void pinDialogRequested(QObject* dialog);
    // The dialog ends; true when the profile was saved.
    void finished(bool saved);

private:
    void setBusy(bool busy);
    void finish(bool saved);

    ProfileScreenServices m_services;
    Profile m_profile;
    QList<Profile> m_siblings;
    QString m_name;
    bool m_pinEnabled;
    QString m_pin;
    QString m_avatar;
    bool m_kids;
    int m_kidsAge;
    bool m_busy = false;
    bool m_done = false;
    QPointer<ProfilePinDialogModel> m_pinDialog;
};

}  // namespace tavix
