#pragma once

#include <QHash>
#include <QSet>
#include <QString>

#include "base/state/providers.h"

namespace tavix {

// A title the viewer said "Not interested" to.
struct DismissedContent {
    QString contentType;
    qint64 tmdbId = 0;

    bool operator==(const DismissedContent&) const = default;
};

inline size_t qHash(const DismissedContent& record, size_t seed = 0) {
    return qHashMulti(seed, record.contentType, record.tmdbId);
}

// The titles dismissed or restored in this run, per profile id.
using DismissalsByProfile = QHash<QString, QSet<DismissedContent>>;

// Keeps the titles dismissed in this run (nothing is fetched: the set starts
// empty) so buttons show their state at once. Each profile has its own set,
// and a change goes out under the profile whose set it changed.
class DismissedContentNotifier : public StateNotifier<DismissalsByProfile> {
    Q_OBJECT
public:
    explicit DismissedContentNotifier(ProviderContainer& container)
        : StateNotifier<DismissalsByProfile>({}), m_container(&container) {}

    // Records a dismissal; a title already dismissed sends nothing. A failure
    // restores the set and reaches the caller.
    QCoro::Task<void> dismiss(qint64 tmdbId, QString contentType);
    // Withdraws a dismissal made in this run; any other sends nothing.
    QCoro::Task<void> undismiss(qint64 tmdbId, QString contentType);

private:
    QCoro::Task<void> change(DismissedContent record, bool dismissed);
    void setFor(const QString& profileId, QSet<DismissedContent> set);

    ProviderContainer* m_container;
};

extern const NotifierProvider<DismissedContentNotifier> dismissedContentProvider;
// The current profile's dismissed titles; empty while the profile loads.
extern const ValueProvider<QSet<DismissedContent>> currentDismissedContentProvider;

}  // namespace tavix
