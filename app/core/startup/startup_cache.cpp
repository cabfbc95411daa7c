/*
 * Keeps a few start-up facts in memory and writes some of them back to the preferences. load()
 * fills the profile id and the sources hint from the preference store; adoptMovedDefaultProfile()
 * can later supply a profile id from the token storage. The fields are plain values, so readers
 * see what the last load or setter left.
 */
#include "core/startup/startup_cache.h"

#include <QRegularExpression>

#include "base/storage/preference_store.h"
#include "core/auth/token_storage.h"

namespace tavix {

bool isValidProfileId(const std::optional<QString>& id) {
    static const QRegularExpression pattern(
        QStringLiteral("^[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}$"),
        QRegularExpression::CaseInsensitiveOption);
    return id && !id->isEmpty() && pattern.match(*id).hasMatch();
}

StartupCache::StartupCache(std::shared_ptr<TokenStorage> tokens, std::shared_ptr<PreferenceStore> preferences)
    : m_tokens(std::move(tokens)), m_preferences(std::move(preferences)) {}

QCoro::Task<void> StartupCache::load() {
    // The preference store directly, not the facade: the facade first waits
    // for the settings move, which reads the keychain.
    const QLatin1String key(kDefaultProfileId);
    const auto stored = m_preferences->getString(key);
    if (isValidProfileId(stored)) {
        defaultProfileId = stored;
    } else {
        // Reset explicitly, so a repeated load() does not keep an earlier id.
        defaultProfileId.reset();
        if (stored)
            co_await m_preferences->remove(key);
    }
    const auto hint = m_preferences->getString(QLatin1String(kHasSourcesHint));
    // Three outcomes: no stored value leaves the hint unknown, "true" gives true, and any other
    // text gives false.
    if (hint)
        hasSourcesHint = *hint == QStringLiteral("true");
    else
        hasSourcesHint.reset();
}

QCoro::Task<bool> StartupCache::adoptMovedDefaultProfile() {
    const std::shared_ptr<TokenStorage> tokens = m_tokens;
    const auto moved = co_await tokens->getDefaultProfile();
    // Tested after the wait, so an id that was set in the meantime wins over the moved one.
    if (defaultProfileId || !isValidProfileId(moved))
        co_return false;
    defaultProfileId = moved;
    co_return true;
}

void StartupCache::setHasTokens(bool stored) {
    hasTokens = stored;
    tokensKnown = true;
}

QCoro::Task<void> StartupCache::setHasSourcesHint(bool hasSources) {
    // Changed before the write is awaited, so readers see the new hint at once.
    hasSourcesHint = hasSources;
    co_await m_preferences->setString(QLatin1String(kHasSourcesHint),
                                      hasSources ? QStringLiteral("true") : QStringLiteral("false"));
}

QCoro::Task<void> StartupCache::clearOnLogout() {
    setHasTokens(false);
    defaultProfileId.reset();
    hasSourcesHint.reset();
    co_await m_preferences->remove(QLatin1String(kHasSourcesHint));
}

}  // namespace tavix
