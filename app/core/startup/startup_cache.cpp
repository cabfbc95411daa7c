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
    hasTokens = co_await m_tokens->hasTokens();
    const auto stored = co_await m_tokens->getDefaultProfile();
    if (isValidProfileId(stored)) {
        defaultProfileId = stored;
    } else {
        defaultProfileId.reset();
        if (stored)
            co_await m_tokens->clearDefaultProfile();
    }
    const auto hint = m_preferences->getString(QLatin1String(kHasSourcesHint));
    if (hint)
        hasSourcesHint = *hint == QStringLiteral("true");
    else
        hasSourcesHint.reset();
}

QCoro::Task<void> StartupCache::setHasSourcesHint(bool hasSources) {
    hasSourcesHint = hasSources;
    co_await m_preferences->setString(QLatin1String(kHasSourcesHint),
                                      hasSources ? QStringLiteral("true") : QStringLiteral("false"));
}

QCoro::Task<void> StartupCache::clearOnLogout() {
    hasTokens = false;
    defaultProfileId.reset();
    hasSourcesHint.reset();
    co_await m_preferences->remove(QLatin1String(kHasSourcesHint));
}

}  // namespace tavix
