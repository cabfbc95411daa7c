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

class ManageProfilesModel;
class ProfilePinDialogModel;
class ProfileWizardViewModel;

// The "Who's watching?" page ("/profiles"). Follows the has-sources answer
// and the profile list and decides, in this order: the loading view while
// the has-sources answer loads; onboarding when the account has no source;
// the first-profile page when it has sources but no profile; once per visit
// (unless "manual=1") the stored default profile; otherwise the cards.
//
// Entering a profile selects it, starts the bootstrap step and opens
// "/home". A profile with a PIN is entered only after its PIN dialog
// accepted, also when it is the stored default. Creating a profile, while an
// adult profile has a PIN, first asks for that PIN, so a kids profile cannot
// make an unrestricted sibling; the new profile is entered by the id its
// creation returned.
class ProfileSelectionViewModel : public QObject {
    Q_OBJECT
    // "loading" (the shared loading view), "spinner" (a redirect follows) or
    // "page".
    Q_PROPERTY(QString view READ view NOTIFY changed)
    // The page's body: "loading", "error", "empty" or "list".
    Q_PROPERTY(QString body READ body NOTIFY changed)
    Q_PROPERTY(QString title READ title NOTIFY changed)
    Q_PROPERTY(bool showManage READ showManage NOTIFY changed)
    // One map per profile: id, name, avatar, kids, hasPin, tileColor.
    Q_PROPERTY(QVariantList profiles READ profileItems NOTIFY changed)
    Q_PROPERTY(QString avatarBaseUrl READ avatarBaseUrl CONSTANT)
    Q_PROPERTY(bool busy READ busy NOTIFY busyChanged)
public:
    ProfileSelectionViewModel(ProfileScreenServices services, bool manual, QObject* parent = nullptr);
    ~ProfileSelectionViewModel() override;

    void setHasSources(AsyncValue<bool> hasSources);
    void setProfiles(AsyncValue<QList<Profile>> profiles);

    QString view() const;
    QString body() const;
    QString title() const;
    bool showManage() const;
    QVariantList profileItems() const;
    QString avatarBaseUrl() const { return m_services.avatarBaseUrl; }
    bool busy() const { return m_busy; }
    bool autoChoiceAttempted() const { return m_autoAttempted; }

    // A card's tap.
    Q_INVOKABLE void pick(const QString& profileId);
    // The add card.
    Q_INVOKABLE void addProfile();
    Q_INVOKABLE void manage();
    Q_INVOKABLE void retry();
    Q_INVOKABLE void signOut();
    Q_INVOKABLE void quitApplication();

    // Steps of the page, awaitable in tests.
    QCoro::Task<void> tryAutoSelect();
    QCoro::Task<void> afterProfileCreated(std::optional<QString> createdId, QStringList idsBefore);

Q_SIGNALS:
    void changed();
    void busyChanged();
    void navigate(const QString& path);
    // Show this PIN dialog; it reports its end by its `finished` signal.
    void pinDialogRequested(QObject* dialog);
    // Show the profile wizard in dialog mode over the page.
    void wizardRequested(QObject* wizard);
    void wizardClosed();
    void manageRequested(QObject* sheet);
    // A short message of the page, its wizard or its sheet.
    void notice(const QString& text);

private:
    void update();
    std::optional<Profile> profileById(const QString& id) const;
    // Asks the profile's PIN, then runs `next` if it was accepted.
    void askPin(const Profile& profile, bool parentCheck, std::function<void()> next);
    void enter(const QString& profileId);
    void openWizard();
    QCoro::Task<void> noProfileRedirect();
    void setBusy(bool busy);

    ProfileScreenServices m_services;
    bool m_manual;
    AsyncValue<bool> m_hasSources;
    AsyncValue<QList<Profile>> m_profiles;
    bool m_autoAttempted = false;
    bool m_redirecting = false;
    bool m_left = false;
    bool m_busy = false;
    QPointer<ProfilePinDialogModel> m_pinDialog;
    QPointer<ProfileWizardViewModel> m_wizard;
};

}  // namespace tavix
