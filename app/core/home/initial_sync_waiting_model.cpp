/*
 * Picks the text of a waiting view and steps through it on a timer. The two flags select the
 * message list, which is rebuilt from them at each use instead of being stored, so the index alone
 * remembers where the rotation stands. The setters and the timer both end in changed(), on which
 * the view reads the properties again.
 */
#include "core/home/initial_sync_waiting_model.h"

namespace tavix {

QStringList initialSyncWaitingMessages(bool contentSyncing, bool tmdbMatching) {
    QStringList messages;
    if (contentSyncing) {
        messages << QStringLiteral("On prépare vos films et séries…")
                 << QStringLiteral("On remplit votre accueil avec les premiers contenus…")
                 << QStringLiteral("Encore un instant, votre catalogue prend forme…");
    }
    if (tmdbMatching) {
        messages << QStringLiteral("On récupère aussi les affiches et les infos TMDB…")
                 << QStringLiteral("Les visuels et résumés arrivent en arrière-plan…");
    }
    if (messages.isEmpty())
        messages << QStringLiteral("Chargement de votre catalogue…");
    return messages;
}

InitialSyncWaitingModel::InitialSyncWaitingModel(std::shared_ptr<Clock> clock, QObject* parent)
    : QObject(parent), m_clock(std::move(clock)) {
    // The callback captures this, so it must not run once the model is gone. The handle is a
    // member declared after m_clock and is therefore destroyed before it.
    m_rotation = m_clock->every(kRotation, [this] { rotate(); });
}

void InitialSyncWaitingModel::setContentSyncing(bool on) {
    if (on == m_contentSyncing)
        return;
    m_contentSyncing = on;
    flagsChanged();
}

void InitialSyncWaitingModel::setTmdbMatching(bool on) {
    if (on == m_tmdbMatching)
        return;
    m_tmdbMatching = on;
    flagsChanged();
}

void InitialSyncWaitingModel::flagsChanged() {
    // An index that still fits is kept. With both flags on there are five messages; at index 4,
    // turning TMDB off leaves three, so the index returns to 0, while index 2 would stay.
    if (m_index >= initialSyncWaitingMessages(m_contentSyncing, m_tmdbMatching).size())
        m_index = 0;
    Q_EMIT changed();
}

void InitialSyncWaitingModel::rotate() {
    const int count = static_cast<int>(initialSyncWaitingMessages(m_contentSyncing, m_tmdbMatching).size());
    if (count < 2)
        return;
    // The modulo wraps the end to the start: with five messages, 4 becomes (4 + 1) % 5 = 0.
    m_index = (m_index + 1) % count;
    Q_EMIT changed();
}

QString InitialSyncWaitingModel::message() const {
    return initialSyncWaitingMessages(m_contentSyncing, m_tmdbMatching).value(m_index);
}

QString InitialSyncWaitingModel::title() const {
    return QStringLiteral("Votre catalogue arrive");
}

QString InitialSyncWaitingModel::syncingPill() const {
    return QStringLiteral("Films & séries en synchronisation");
}

QString InitialSyncWaitingModel::tmdbPill() const {
    return QStringLiteral("TMDB enrichit les affiches et métadonnées");
}

}  // namespace tavix
