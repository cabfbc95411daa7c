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
// have sources. Filled once by load(); after that only the setters change it.
class StartupCache {
public:
    static constexpr auto kHasSourcesHint = "has_sources_hint";

    StartupCache(std::shared_ptr<TokenStorage> tokens, std::shared_ptr<PreferenceStore> preferences);

    // A stored default profile id that is not a valid id is removed.
    QCoro::Task<void> load();

    bool hasTokens = false;
    std::optional<QString> defaultProfileId;
    std::optional<bool> hasSourcesHint;

    QCoro::Task<void> setHasSourcesHint(bool hasSources);
    QCoro::Task<void> clearOnLogout();

private:
    std::shared_ptr<TokenStorage> m_tokens;
    std::shared_ptr<PreferenceStore> m_preferences;
};

}  // namespace tavix
