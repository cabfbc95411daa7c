/*
 * Keeps the sheet's working order of profiles apart from the provider's latest state and runs the
 * user's actions on it. The first loaded state becomes m_order, which then hides later provider
 * states until a saved edit or a deletion drops it. Edits and deletions go through find(), then
 * askPin() when a PIN applies, and carry on in a callback once it is unlocked. The network work
 * runs in coroutines that can outlive this object, so they hold a copy of the services and a
 * guarded pointer to the model.
 */
#include "core/profiles/manage_profiles_model.h"

#include <QJsonArray>
#include <QJsonObject>

#include "base/async/spawn.h"
#include "core/api/http_client.h"
#include "core/api/path_segment.h"
#include "core/profiles/edit_profile_model.h"
#include "core/profiles/profile_items.h"
#include "core/profiles/profile_pin_dialog_model.h"
#include "core/profiles/profile_texts.h"

namespace tavix {

ManageProfilesModel::ManageProfilesModel(ProfileScreenServices services, QObject* parent)
    : QObject(parent), m_services(std::move(services)) {}

ManageProfilesModel::~ManageProfilesModel() = default;

void ManageProfilesModel::setProfiles(const AsyncValue<QList<Profile>>& profiles) {
    m_source = profiles;
    // Later loads update m_source only, so a refresh can't undo a move whose save is still under
    // way.
    if (!m_order && profiles.status() == AsyncStatus::Data)
        m_order = profiles.value();
    Q_EMIT changed();
}

QString ManageProfilesModel::state() const {
    // The working order comes first, so a reload that is pending or fails leaves the list on
    // screen.
    if (m_order)
        return QStringLiteral("list");
    if (m_source.hasError())
        return QStringLiteral("error");
    if (m_source.isLoading())
        return QStringLiteral("loading");
    return QStringLiteral("list");
}

QList<Profile> ManageProfilesModel::order() const {
    if (m_order)
        return *m_order;
    return m_source.valueOrNull().value_or(QList<Profile>());
}

QStringList ManageProfilesModel::orderIds() const {
    QStringList ids;
    for (const Profile& profile : order())
        ids.append(profile.id());
    return ids;
}

QVariantList ManageProfilesModel::profileItems() const {
    QVariantList items;
    for (const Profile& profile : order())
        items.append(profileItem(profile));
    return items;
}

QString ManageProfilesModel::email() const {
    return m_services.accountEmail ? m_services.accountEmail() : QString();
}

std::optional<Profile> ManageProfilesModel::find(const QString& id) const {
    for (const Profile& profile : order()) {
        if (profile.id() == id)
            return profile;
    }
    return std::nullopt;
}

void ManageProfilesModel::move(int from, int to) {
    // Without a working order there is nothing to reorder, even if order() shows a list from
    // m_source.
    if (!m_order || from < 0 || from >= m_order->size())
        return;
    Profile moved = m_order->takeAt(from);
    // The bound is the list's size after the removal: moving 0 to 2 in A, B, C leaves B, C and
    // inserts at the end, giving B, C, A.
    m_order->insert(std::clamp<qsizetype>(to, 0, m_order->size()), std::move(moved));
    Q_EMIT changed();
    spawn(saveOrder(), QStringLiteral("profile order"));
}

QCoro::Task<void> ManageProfilesModel::saveOrder() {
    // The model may be destroyed during the await, so anything after it goes through `self` or the
    // copied services.
    QPointer<ManageProfilesModel> self(this);
    const auto services = m_services;
    // Collected before the first suspension, so the request carries the order as it stood at this
    // point, whatever moves follow.
    QJsonArray ids;
    for (const QString& id : orderIds())
        ids.append(id);
    bool saved = false;
    try {
        auto putting = services.api->put(QStringLiteral("/profiles/reorder"),
                                         QJsonObject{{QStringLiteral("profile_ids"), ids}});
        co_await putting;
        saved = true;
    } catch (...) {
    }
    if (saved) {
        services.reloadProfiles();
        co_return;
    }
    if (self)
        Q_EMIT notice(profile_texts::failedToReorder());
}

QStringList ManageProfilesModel::actionsFor(int index) const {
    const int count = int(order().size());
    if (index < 0 || index >= count)
        return {};
    // With three profiles, index 0 gives edit, moveDown, delete; a single profile gives only edit.
    QStringList actions{QStringLiteral("edit")};
    if (index >= 1)
        actions << QStringLiteral("moveUp");
    if (index < count - 1)
        actions << QStringLiteral("moveDown");
    if (count >= 2)
        actions << QStringLiteral("delete");
    return actions;
}

void ManageProfilesModel::askPin(const Profile& profile, bool parentCheck, std::function<void()> next) {
    // One PIN dialog at a time: a request made while another is open is dropped, along with its
    // `next`.
    if (m_pinDialog)
        return;
    m_pinDialog = ProfilePinDialogModel::open(m_services, profile, parentCheck, this,
                                              [this, next = std::move(next)](bool unlocked) {
                                                  // Cleared before `next` runs, so the continued
                                                  // action may itself ask for a PIN. Closing the sheet
                                                  // meanwhile drops the action even after a right PIN.
                                                  m_pinDialog = nullptr;
                                                  if (unlocked && !m_closed)
                                                      next();
                                              });
    Q_EMIT pinDialogRequested(m_pinDialog);
}

void ManageProfilesModel::edit(const QString& profileId) {
    const auto profile = find(profileId);
    if (!profile || m_editor)
        return;
    if (profile->hasPin()) {
        // The lambda runs after edit() has returned, so it takes its own copy of the profile.
        askPin(*profile, false, [this, p = *profile] { openEditor(p); });
        return;
    }
    openEditor(*profile);
}

void ManageProfilesModel::openEditor(const Profile& profile) {
    auto* editor = new EditProfileModel(m_services, profile, order(), this);
    m_editor = editor;
    connect(editor, &EditProfileModel::finished, this, [this, editor](bool saved) {
        // Deleted later because the editor is still emitting finished() here; m_editor becomes
        // null by itself once it is gone.
        editor->deleteLater();
        if (!saved)
            return;
        if (m_services.reloadAfterEdit)
            m_services.reloadAfterEdit();
        // From here order() falls back to m_source, and the next loaded state handed to
        // setProfiles() becomes the new working order.
        m_order.reset();
        Q_EMIT changed();
        Q_EMIT profilesChanged();
    });
    connect(editor, &EditProfileModel::notice, this, &ManageProfilesModel::notice);
    // The editor's parent check shows where the sheet shows its PIN dialogs.
    connect(editor, &EditProfileModel::pinDialogRequested, this, &ManageProfilesModel::pinDialogRequested);
    Q_EMIT editRequested(editor);
}

void ManageProfilesModel::requestDelete(const QString& profileId) {
    const auto profile = find(profileId);
    if (!profile || !canDelete())
        return;
    // Holds copies of the id and name, since it may run only after a PIN dialog has ended.
    const auto confirm = [this, id = profile->id(), name = profile->name()] {
        Q_EMIT deleteConfirmRequested(id, profile_texts::deleteProfile(), profile_texts::deleteConfirm(name));
    };
    if (profile->hasPin()) {
        askPin(*profile, false, confirm);
        return;
    }
    // The profile has no PIN of its own, so an adult's is asked as a parent check; when no adult
    // has one either, the confirmation comes at once.
    if (const auto guardian = guardianProfile(order())) {
        askPin(*guardian, true, confirm);
        return;
    }
    confirm();
}

void ManageProfilesModel::confirmDelete(const QString& profileId) {
    spawn(deleteProfile(profileId), QStringLiteral("profile deletion"));
}

QCoro::Task<void> ManageProfilesModel::deleteProfile(QString profileId) {
    QPointer<ManageProfilesModel> self(this);
    const auto services = m_services;
    bool deleted = false;
    try {
        auto deleting = services.api->deleteResource(QStringLiteral("/profiles/") + pathSegment(profileId));
        co_await deleting;
        deleted = true;
    } catch (...) {
    }
    // The reload uses the copied services, so it happens even if the sheet was destroyed during
    // the request.
    if (deleted)
        services.reloadProfiles();
    if (!self)
        co_return;
    if (!deleted) {
        Q_EMIT notice(profile_texts::failedToDelete());
        co_return;
    }
    m_order.reset();
    Q_EMIT changed();
    Q_EMIT profilesChanged();
}

void ManageProfilesModel::logOut() {
    // Closing first sets m_closed, so a PIN dialog still open can't continue its action during the
    // sign-out.
    close();
    if (m_services.signOut)
        m_services.signOut();
}

void ManageProfilesModel::close() {
    // closed() is emitted once, however often close() is called.
    if (m_closed)
        return;
    m_closed = true;
    Q_EMIT closed();
}

}  // namespace tavix
