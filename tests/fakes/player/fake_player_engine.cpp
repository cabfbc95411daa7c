/*
 * Stands in for a player by writing down each request instead of playing anything. Most commands
 * add their name to one shared call list, so a test can check order across different commands, and
 * their arguments to a list of their own. Property writes also fill a value table that
 * getProperty() reads back.
 */
#include "fakes/player/fake_player_engine.h"

#include <stdexcept>

namespace tavix::fakes {

FakePlayerEngine::FakePlayerEngine(QObject* parent) : UnifiedPlayer(parent) {}

// The attempt is recorded before it can fail, so opens() counts failed ones too. After
// failNextOpens(2) the first two opens throw and the third succeeds. The exception is thrown
// inside the coroutine, so it reaches whoever awaits the task.
QCoro::Task<> FakePlayerEngine::open(QString url, HttpHeaders httpHeaders) {
    m_calls.append(QStringLiteral("open"));
    m_opens.append({url, httpHeaders});
    forgetPublishedStream();
    if (m_failingOpens > 0) {
        --m_failingOpens;
        throw std::runtime_error("loading failed");
    }
    co_return;
}

QCoro::Task<> FakePlayerEngine::playOrPause() {
    m_calls.append(QStringLiteral("playOrPause"));
    co_return;
}

QCoro::Task<> FakePlayerEngine::seek(qint64 positionMs) {
    m_calls.append(QStringLiteral("seek"));
    m_seeks.append(positionMs);
    co_return;
}

QCoro::Task<> FakePlayerEngine::setRate(double rate) {
    m_calls.append(QStringLiteral("setRate"));
    m_rates.append(rate);
    co_return;
}

QCoro::Task<> FakePlayerEngine::stop() {
    m_calls.append(QStringLiteral("stop"));
    co_return;
}

QCoro::Task<> FakePlayerEngine::dispose() {
    m_calls.append(QStringLiteral("dispose"));
    m_disposed = true;
    releaseSubtitleStyle();
    co_return;
}

QCoro::Task<> FakePlayerEngine::setAudioTrack(UnifiedAudioTrack track) {
    m_calls.append(QStringLiteral("setAudioTrack"));
    m_audioSelections.append(track);
    co_return;
}

QCoro::Task<> FakePlayerEngine::setSubtitleTrack(UnifiedSubtitleTrack track) {
    m_calls.append(QStringLiteral("setSubtitleTrack"));
    m_subtitleSelections.append(track);
    co_return;
}

QCoro::Task<> FakePlayerEngine::loadExternalSubtitle(QString path, std::optional<QString> language,
                                                     std::optional<QString> title) {
    m_calls.append(QStringLiteral("loadExternalSubtitle"));
    m_externalSubtitles.append({path, language, title});
    co_return;
}

QCoro::Task<> FakePlayerEngine::applyConfiguration(PropertyList properties) {
    m_calls.append(QStringLiteral("applyConfiguration"));
    for (const auto& entry : properties.entries()) {
        // A refused name is noted and skipped without ending the loop: later entries are still
        // written, and the value table keeps what it held for that name.
        if (m_rejected.contains(entry.first)) {
            m_refused.append(entry.first);
            continue;
        }
        m_writes.append(entry);
        m_values.insert(entry.first, entry.second);
    }
    co_return;
}

QCoro::Task<std::optional<QString>> FakePlayerEngine::getProperty(QString name) {
    // Reads go to their own list and not to calls(), so polling a property does not disturb checks
    // on the order of commands.
    m_reads.append(name);
    const auto it = m_values.constFind(name);
    if (it == m_values.constEnd())
        co_return std::nullopt;
    co_return *it;
}

// Changes only the table: nothing is added to propertyWrites() and the rejection list is not
// consulted, so a test can give a value to a name whose writes are refused.
void FakePlayerEngine::setPropertyValue(const QString& name, const std::optional<QString>& value) {
    if (value)
        m_values.insert(name, *value);
    else
        m_values.remove(name);
}

}  // namespace tavix::fakes
