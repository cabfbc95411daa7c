#pragma once

#include <QString>
#include <memory>
#include <optional>

#include <qcoro/qcorotask.h>

namespace tavix {

class PreferenceStore;
class TokenStorage;

// The 8-4-4-4-12 hexadecimal form of a UUID, any version, any letter case.
bool isValidProfileId(const std::optional<QString>& id);

// What the router and the first holders need before any network call: whether
// tokens are stored, the default profile, and whether the account is known to
// have sources.
//
// load() reads the preference file only, so the first page never waits for
// the keychain: whether tokens are stored is learnt beside the first page (the
// account state reads them and calls setHasTokens), and a default profile that
// the one-time settings move brings out of the secure store is taken in by
// adoptMovedDefaultProfile(). After that only the setters change it.
class StartupCache {
public:
    static constexpr auto kHasSourcesHint = "has_sources_hint";
    static constexpr auto kDefaultProfileId = "default_profile_id";

    StartupCache(std::shared_ptr<TokenStorage> tokens, std::shared_ptr<PreferenceStore> preferences);

    // A stored default profile id that is not a valid id is removed.
    QCoro::Task<void> load();
    // Waits for the one-time move of older settings out of the secure store;
    // a valid default profile id it brings is taken when the snapshot has
    // none. True when the snapshot changed.
    QCoro::Task<bool> adoptMovedDefaultProfile();

    // Also marks the answer as known.
    void setHasTokens(bool stored);

    // Meaningful once tokensKnown: until the secure store answered at start
    // (or a sign-in or sign-out decided it), whether tokens exist is unknown.
    bool hasTokens = false;
    bool tokensKnown = false;
    std::optional<QString> defaultProfileId;
    std::optional<bool> hasSourcesHint;

    QCoro::Task<void> setHasSourcesHint(bool hasSources);
    QCoro::Task<void> clearOnLogout();

private:
    std::shared_ptr<TokenStorage> m_tokens;
    std::shared_ptr<PreferenceStore> m_preferences;
};

}  // namespace tavix
