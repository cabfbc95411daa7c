#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QVariantList>
#include <functional>
#include <optional>

#include <qcoro/qcorotask.h>

#include "base/state/async_value.h"
#include "core/profiles/profile_screen_services.h"
#include "models/profile.h"

namespace tavix {

class EditProfileModel;
class ProfilePinDialogModel;

// The "Manage profiles" sheet: the profiles in a working order the user
// reorders (every move is saved at once with PUT /profiles/reorder and kept
// on screen when the save fails), editing behind the profile's PIN, deleting
// after a confirmation, and signing out.
//
// Deleting asks a PIN as editing does: the profile's own, or, for a profile
// without one while an adult profile has a PIN, that adult's.
class ManageProfilesModel : public QObject {
    Q_OBJECT
    // "loading", "error" or "list".
    Q_PROPERTY(QString state READ state NOTIFY changed)
    Q_PROPERTY(QVariantList profiles READ profileItems NOTIFY changed)
    Q_PROPERTY(bool canDelete READ canDelete NOTIFY changed)
    Q_PROPERTY(bool canReorder READ canDelete NOTIFY changed)
    Q_PROPERTY(QString email READ email CONSTANT)
    Q_PROPERTY(QString avatarBaseUrl READ avatarBaseUrl CONSTANT)
public:
    ManageProfilesModel(ProfileScreenServices services, QObject* parent = nullptr);
    ~ManageProfilesModel() override;

    // The provider's state; the first loaded list becomes the working order.
    void setProfiles(const AsyncValue<QList<Profile>>& profiles);

    QString state() const;
    QVariantList profileItems() const;
    // The order on screen.
    QList<Profile> order() const;
    QStringList orderIds() const;
    bool canDelete() const { return order().size() >= 2; }
    QString email() const;
    QString avatarBaseUrl() const { return m_services.avatarBaseUrl; }

    // Removes the profile at `from` and inserts it at `to` (counted in the
    // list without it), then saves the order.
    Q_INVOKABLE void move(int from, int to);
    // The TV actions of the row at `index`: "edit", "moveUp", "moveDown",
    // "delete", each only where it applies.
    Q_INVOKABLE QStringList actionsFor(int index) const;
    Q_INVOKABLE void edit(const QString& profileId);
    Q_INVOKABLE void requestDelete(const QString& profileId);
    // After the confirmation.
    Q_INVOKABLE void confirmDelete(const QString& profileId);
    Q_INVOKABLE void logOut();
    Q_INVOKABLE void close();

    QCoro::Task<void> saveOrder();
    QCoro::Task<void> deleteProfile(QString profileId);

Q_SIGNALS:
    void changed();
    void pinDialogRequested(QObject* dialog);
    void editRequested(QObject* dialog);
    // Ask "Delete Profile" with this text before confirmDelete.
    void deleteConfirmRequested(const QString& profileId, const QString& title, const QString& text);
    void notice(const QString& text);
    // Something changed on the backend (a save or a deletion).
    void profilesChanged();
    void closed();

private:
    std::optional<Profile> find(const QString& id) const;
    void askPin(const Profile& profile, bool parentCheck, std::function<void()> next);
    void openEditor(const Profile& profile);

    ProfileScreenServices m_services;
    AsyncValue<QList<Profile>> m_source;
    std::optional<QList<Profile>> m_order;
    QPointer<ProfilePinDialogModel> m_pinDialog;
    QPointer<EditProfileModel> m_editor;
    bool m_closed = false;
};

}  // namespace tavix
