/*
 * Records dismissed and restored titles, showing each change before the backend has confirmed it.
 * Both public calls go through change, which edits the profile's set, sends the request, and on
 * failure puts the earlier set back and rethrows. After a success the recommendation holders are
 * invalidated, so their lists are worked out again. The state holds one set per profile, and
 * currentDismissedContentProvider picks out the set of the current one.
 */
#include "providers/dismissal_providers.h"

#include <QDebug>
#include <QPointer>

#include "core/api/http_client.h"
#include "core/api/path_segment.h"
#include "models/profile.h"
#include "providers/api_providers.h"
#include "providers/profile_providers.h"
#include "providers/source_providers.h"

namespace tavix {

namespace {

// These are provider names passed as text, so renaming either provider needs the same change here.
const QStringList kRecommendationHolders{QStringLiteral("recommendationsProvider"),
                                         QStringLiteral("recommendationsForTypeProvider")};

}  // namespace

// Replaces one profile's set in a copy of the whole map, leaving the other profiles alone. The
// same call applies a change and rolls it back.
void DismissedContentNotifier::setFor(const QString& profileId, QSet<DismissedContent> set) {
    DismissalsByProfile next = state();
    next.insert(profileId, std::move(set));
    setState(std::move(next));
}

QCoro::Task<void> DismissedContentNotifier::dismiss(qint64 tmdbId, QString contentType) {
    auto changing = change(DismissedContent{contentType, tmdbId}, true);
    co_await changing;
}

QCoro::Task<void> DismissedContentNotifier::undismiss(qint64 tmdbId, QString contentType) {
    auto changing = change(DismissedContent{contentType, tmdbId}, false);
    co_await changing;
}

QCoro::Task<void> DismissedContentNotifier::change(DismissedContent record, bool dismissed) {
    QPointer<DismissedContentNotifier> self(this);
    // Taken before the first wait, because m_container cannot be read once this notifier is gone.
    ProviderContainer& container = *m_container;
    auto waiting = container.future(currentProfileProvider);
    const Profile profile = co_await waiting;
    if (!self)
        co_return;
    // The set and the request both belong to the profile read here, so a
    // switch meanwhile cannot send one profile's change under another.
    const QString profileId = profile.id();
    const QSet<DismissedContent> kept = state().value(profileId);
    // Already as wanted: dismissing a title in the set (true == true) or restoring one outside it
    // (false == false) ends here.
    if (kept.contains(record) == dismissed)
        co_return;
    QSet<DismissedContent> next = kept;
    if (dismissed)
        next.insert(record);
    else
        next.remove(record);
    setFor(profileId, next);
    const auto client = container.read(apiClientProvider);
    const QString base = QStringLiteral("/profiles/%1/recommendations/dismiss").arg(pathSegment(profileId));
    try {
        if (dismissed) {
            auto sending =
                client->post(base, QJsonObject{{QStringLiteral("tmdb_id"), record.tmdbId},
                                               {QStringLiteral("content_type"), record.contentType}});
            co_await sending;
        } else {
            RequestOptions options;
            options.query.addQueryItem(QStringLiteral("content_type"), record.contentType);
            // TMDB numbers films and series separately, so the id in the path needs the content
            // type in the query to name one title.
            auto sending = client->deleteResource(
                base + QLatin1Char('/') + pathSegment(QString::number(record.tmdbId)), options);
            co_await sending;
        }
    } catch (const std::exception& error) {
        if (self)
            setFor(profileId, kept);
        qDebug().noquote() << QStringLiteral("[dismissals] %1 failed for tmdb=%2 type=%3: %4")
                                  .arg(dismissed ? QStringLiteral("dismiss") : QStringLiteral("undismiss"))
                                  .arg(record.tmdbId)
                                  .arg(record.contentType, QString::fromUtf8(error.what()));
        throw;
    }
    for (const auto& invalidate : catalogueInvalidations(container, kRecommendationHolders))
        invalidate();
}

const NotifierProvider<DismissedContentNotifier> dismissedContentProvider(
    "dismissedContentProvider",
    [](Ref& ref) { return std::make_unique<DismissedContentNotifier>(ref.container()); });

const ValueProvider<QSet<DismissedContent>> currentDismissedContentProvider(
    "currentDismissedContentProvider", [](Ref& ref) {
        const AsyncValue<Profile> profile = ref.watch(currentProfileProvider);
        if (!profile.hasValue())
            return QSet<DismissedContent>();
        // A profile without an entry gives an empty set. Both values are watched, so a profile
        // switch and a dismissal each recompute this.
        return ref.watch(dismissedContentProvider).value(profile.value().id());
    });

}  // namespace tavix
