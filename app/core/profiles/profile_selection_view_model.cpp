/*
 * Decides where the profile page leads from two inputs, the has-sources answer and the profile
 * list. Each setter stores its value and calls update(), which announces the change and then may
 * start a redirect or the one automatic choice of the stored default. Card taps, the default and a
 * newly created profile all end in enter(), with askPin() in between for a tapped or default
 * profile that has a PIN. m_left marks that the page has navigated away; steps that resume after a
 * wait check it, since another path may have finished first. m_redirecting keeps a redirect from
 * being queued twice.
 */
#include "core/profiles/profile_selection_view_model.h"

#include <QCoreApplication>
#include <QSet>
#include <QVariantMap>

#include "base/async/spawn.h"
#include "core/onboarding/profile_wizard_view_model.h"
#include "core/profiles/manage_profiles_model.h"
#include "core/profiles/profile_items.h"
#include "core/profiles/profile_pin_dialog_model.h"
#include "core/profiles/profile_texts.h"

namespace tavix {

namespace {
const QString kSelectionHome = QStringLiteral("/home");
const QString kSelectionOnboarding = QStringLiteral("/onboarding");
const QString kSelectionOnboardingProfile = QStringLiteral("/onboarding/profile?source=");
}  // namespace

ProfileSelectionViewModel::ProfileSelectionViewModel(ProfileScreenServices services, bool manual,
                                                     QObject* parent)
    : QObject(parent), m_services(std::move(services)), m_manual(manual) {}

ProfileSelectionViewModel::~ProfileSelectionViewModel() = default;

void ProfileSelectionViewModel::setHasSources(AsyncValue<bool> hasSources) {
    m_hasSources = std::move(hasSources);
    update();
}

void ProfileSelectionViewModel::setProfiles(AsyncValue<QList<Profile>> profiles) {
    m_profiles = std::move(profiles);
    update();
}

QString ProfileSelectionViewModel::view() const {
    if (m_hasSources.isLoading())
        return QStringLiteral("loading");
    if (m_redirecting)
        return QStringLiteral("spinner");
    return QStringLiteral("page");
}

QString ProfileSelectionViewModel::body() const {
    // An error is tested first, so it wins over a loading state.
    if (m_profiles.hasError())
        return QStringLiteral("error");
    if (m_profiles.isLoading() && !m_profiles.hasValue())
        return QStringLiteral("loading");
    // A reload that still holds the old list shows loading too, not the old cards.
    if (m_profiles.isLoading())
        return QStringLiteral("loading");
    return m_profiles.value().isEmpty() ? QStringLiteral("empty") : QStringLiteral("list");
}

QString ProfileSelectionViewModel::title() const {
    const bool loadedEmpty = m_profiles.status() == AsyncStatus::Data && m_profiles.value().isEmpty();
    return loadedEmpty ? profile_texts::addProfile() : profile_texts::whosWatching();
}

bool ProfileSelectionViewModel::showManage() const {
    // Hidden only for a list that has loaded and is empty; it stays while the list loads or after
    // it failed.
    return !(m_profiles.status() == AsyncStatus::Data && m_profiles.value().isEmpty());
}

QVariantList ProfileSelectionViewModel::profileItems() const {
    QVariantList items;
    if (m_profiles.status() != AsyncStatus::Data)
        return items;
    for (const Profile& profile : m_profiles.value())
        items.append(profileItem(profile));
    return items;
}

// The order of the checks is the order of precedence, and each redirect returns before the default
// profile is considered. A has-sources answer that failed matches neither redirect, so the default
// can still be tried.
void ProfileSelectionViewModel::update() {
    // Sent even after the page was left, because an open manage sheet takes its profile list from
    // this signal.
    Q_EMIT changed();
    if (m_left)
        return;
    if (m_hasSources.isLoading())
        return;
    if (m_hasSources.status() == AsyncStatus::Data && !m_hasSources.value()) {
        if (!m_redirecting) {
            // Set before queueing, so further updates that arrive before the queued call do not
            // add another. view() turns to "spinner" with it.
            m_redirecting = true;
            Q_EMIT changed();
            // Queued so that navigation does not start inside the setter that delivered the
            // answer.
            QMetaObject::invokeMethod(
                this,
                [this] {
                    m_left = true;
                    Q_EMIT navigate(kSelectionOnboarding);
                },
                Qt::QueuedConnection);
        }
        return;
    }
    const bool loadedEmpty = m_profiles.status() == AsyncStatus::Data && m_profiles.value().isEmpty();
    if (loadedEmpty && m_hasSources.status() == AsyncStatus::Data && m_hasSources.value()) {
        if (!m_redirecting) {
            m_redirecting = true;
            Q_EMIT changed();
            QMetaObject::invokeMethod(
                this, [this] { spawn(noProfileRedirect(), QStringLiteral("no-profile redirect")); },
                Qt::QueuedConnection);
        }
        return;
    }
    // Needs a list to look the default up in; until one arrives, the attempt is not used up.
    if (!m_manual && !m_autoAttempted && m_profiles.hasValue())
        spawn(tryAutoSelect(), QStringLiteral("default profile"));
}

// Picks the last of the account's sources: ids "a", "b" lead to "/onboarding/profile?source=b".
// With no ids, or when they cannot be had, the target is plain "/onboarding".
QCoro::Task<void> ProfileSelectionViewModel::noProfileRedirect() {
    QPointer<ProfileSelectionViewModel> self(this);
    // The copy keeps the service functions available even if the page is destroyed during the
    // wait.
    const auto services = m_services;
    QString target = kSelectionOnboarding;
    try {
        auto loading = services.awaitUserSourceIds();
        const QStringList ids = co_await loading;
        if (!ids.isEmpty())
            target = kSelectionOnboardingProfile + ids.last();
    } catch (...) {
        target = kSelectionOnboarding;
    }
    if (!self)
        co_return;
    m_left = true;
    Q_EMIT navigate(target);
}

QCoro::Task<void> ProfileSelectionViewModel::tryAutoSelect() {
    if (m_autoAttempted)
        co_return;
    // Marked before the first wait, so an update during the read cannot start a second attempt.
    m_autoAttempted = true;
    if (!m_profiles.hasValue())
        co_return;
    QPointer<ProfileSelectionViewModel> self(this);
    auto reading = m_services.storedDefaultProfile();
    const std::optional<QString> stored = co_await reading;
    // The user may have picked a card while the stored id was being read. `self` is tested first
    // because m_left is a member.
    if (!self || !stored || m_left)
        co_return;
    // A stored id that is no longer in the list is ignored and the cards remain.
    const auto profile = profileById(*stored);
    if (!profile)
        co_return;
    if (profile->hasPin()) {
        // The default is entered by itself only when it needs no PIN.
        askPin(*profile, false, [this, id = profile->id()] { enter(id); });
        co_return;
    }
    enter(profile->id());
}

std::optional<Profile> ProfileSelectionViewModel::profileById(const QString& id) const {
    if (!m_profiles.hasValue())
        return std::nullopt;
    for (const Profile& profile : m_profiles.value()) {
        if (profile.id() == id)
            return profile;
    }
    return std::nullopt;
}

void ProfileSelectionViewModel::askPin(const Profile& profile, bool parentCheck, std::function<void()> next) {
    // One dialog at a time: a second request is dropped along with its `next`.
    if (m_pinDialog)
        return;
    m_pinDialog = ProfilePinDialogModel::open(m_services, profile, parentCheck, this,
                                              [this, next = std::move(next)](bool unlocked) {
                                                  // Cleared by hand before `next` runs, since the
                                                  // dialog is only scheduled for deletion and the
                                                  // pointer would still block a new one.
                                                  m_pinDialog = nullptr;
                                                  if (unlocked && !m_left)
                                                      next();
                                              });
    Q_EMIT pinDialogRequested(m_pinDialog);
}

void ProfileSelectionViewModel::pick(const QString& profileId) {
    if (m_left)
        return;
    const auto profile = profileById(profileId);
    // An id that is not in the current list, such as one from an outdated card, does nothing.
    if (!profile)
        return;
    if (profile->hasPin()) {
        askPin(*profile, false, [this, profileId] { enter(profileId); });
        return;
    }
    enter(profileId);
}

void ProfileSelectionViewModel::enter(const QString& profileId) {
    if (m_left)
        return;
    // Set before the services and signals are called, so a nested or later call stops at the check
    // above.
    m_left = true;
    m_services.selectProfile(profileId);
    // The bootstrap step is optional and is not awaited here; navigation follows without waiting
    // for its result.
    if (m_services.runBootstrap)
        spawn(m_services.runBootstrap(), QStringLiteral("bootstrap"));
    Q_EMIT navigate(kSelectionHome);
}

void ProfileSelectionViewModel::addProfile() {
    // m_wizard is a QPointer and becomes null when the wizard is deleted, which lets the card work
    // again.
    if (m_left || m_wizard)
        return;
    if (const auto guardian = guardianProfile(m_profiles.valueOrNull().value_or(QList<Profile>()))) {
        askPin(*guardian, true, [this] { openWizard(); });
        return;
    }
    openWizard();
}

void ProfileSelectionViewModel::openWizard() {
    auto* wizard = new ProfileWizardViewModel(m_services.wizard, false, this);
    m_wizard = wizard;
    // Noted before the creation, so the new profile can be found by comparison if the wizard gives
    // no id.
    QStringList idsBefore;
    if (m_profiles.hasValue()) {
        for (const Profile& profile : m_profiles.value())
            idsBefore.append(profile.id());
    }
    connect(wizard, &ProfileWizardViewModel::finished, this, [this, wizard, idsBefore](bool created) {
        // Read while the wizard still exists; the coroutine gets its own copy.
        const std::optional<QString> id = wizard->createdProfileId();
        Q_EMIT wizardClosed();
        wizard->deleteLater();
        if (created)
            spawn(afterProfileCreated(id, idsBefore), QStringLiteral("new profile"));
    });
    connect(wizard, &ProfileWizardViewModel::notice, this,
            [this](const QString& text, int, const QString&) { Q_EMIT notice(text); });
    Q_EMIT wizardRequested(wizard);
    if (m_services.knownUserSources) {
        const QVariantList known = m_services.knownUserSources();
        QStringList ids;
        for (const QVariant& source : known)
            ids.append(source.toMap().value(QStringLiteral("id")).toString());
        wizard->setKnownSources(known);
        wizard->applyInitialSourceChoice(ids);
    }
}

// Finds the new profile in the reloaded list and enters it. A returned id counts only if the list
// contains it. Without an id, exactly one addition must exist: "a", "b" before and "a", "b", "c"
// now gives "c", while two additions give no target.
QCoro::Task<void> ProfileSelectionViewModel::afterProfileCreated(std::optional<QString> createdId,
                                                                 QStringList idsBefore) {
    QPointer<ProfileSelectionViewModel> self(this);
    const auto services = m_services;
    // Must come before awaitProfiles(), which would otherwise not be waiting for the new list.
    services.reloadAfterCreation();
    QList<Profile> list;
    try {
        auto loading = services.awaitProfiles();
        list = co_await loading;
    } catch (...) {
        // A failed reload ends the step here and leaves the user on the page.
        co_return;
    }
    if (!self || m_left || list.isEmpty())
        co_return;
    std::optional<QString> target;
    if (createdId) {
        for (const Profile& profile : list) {
            if (profile.id() == *createdId)
                target = *createdId;
        }
    } else {
        QStringList added;
        for (const Profile& profile : list) {
            if (!idsBefore.contains(profile.id()))
                added.append(profile.id());
        }
        if (added.size() == 1)
            target = added.first();
    }
    if (!target)
        co_return;  // the cards show the new list; the user picks
    setBusy(true);
    services.selectProfile(*target);
    auto saving = services.saveDefaultProfile(*target);
    // The new profile is stored as the default before the page is left.
    co_await saving;
    if (!self)
        co_return;
    setBusy(false);
    // enter() checks m_left again, so a card picked during the save keeps its navigation.
    enter(*target);
}

void ProfileSelectionViewModel::manage() {
    if (m_left)
        return;
    auto* sheet = new ManageProfilesModel(m_services, this);
    // Hands over the present list, because the connection below only reports later changes.
    if (m_profiles.hasValue())
        sheet->setProfiles(m_profiles);
    // The sheet is the context object, so the connection ends when the sheet is deleted.
    connect(this, &ProfileSelectionViewModel::changed, sheet,
            [this, sheet] { sheet->setProfiles(m_profiles); });
    connect(sheet, &ManageProfilesModel::closed, sheet, &QObject::deleteLater);
    connect(sheet, &ManageProfilesModel::notice, this, &ProfileSelectionViewModel::notice);
    Q_EMIT manageRequested(sheet);
}

void ProfileSelectionViewModel::retry() {
    // Nothing is awaited here; the page changes when setProfiles() is next called.
    m_services.reloadProfiles();
}

void ProfileSelectionViewModel::signOut() {
    if (m_services.signOut)
        m_services.signOut();
}

void ProfileSelectionViewModel::quitApplication() {
    QCoreApplication::quit();
}

void ProfileSelectionViewModel::setBusy(bool busy) {
    if (busy == m_busy)
        return;
    m_busy = busy;
    Q_EMIT busyChanged();
}

}  // namespace tavix
