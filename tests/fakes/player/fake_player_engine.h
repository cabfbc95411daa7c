#pragma once

#include <QHash>
#include <QList>
#include <QSet>
#include <QStringList>

#include "core/player/unified_player.h"

namespace tavix::fakes {

// A UnifiedPlayer without an engine for tests: records what it is asked to do,
// takes property writes in order (refusing the names on its rejection list, as
// libmpv refuses unknown properties), answers property reads from a table, and
// lets the test emit every stream.
class FakePlayerEngine final : public UnifiedPlayer {
    Q_OBJECT
public:
    struct OpenCall {
        QString url;
        HttpHeaders headers;
        bool operator==(const OpenCall&) const = default;
    };
    struct ExternalSubtitle {
        QString path;
        std::optional<QString> language;
        std::optional<QString> title;
        bool operator==(const ExternalSubtitle&) const = default;
    };

    explicit FakePlayerEngine(QObject* parent = nullptr);

    QCoro::Task<> open(QString url, HttpHeaders httpHeaders = {}) override;
    QCoro::Task<> playOrPause() override;
    QCoro::Task<> seek(qint64 positionMs) override;
    QCoro::Task<> setRate(double rate) override;
    QCoro::Task<> stop() override;
    QCoro::Task<> dispose() override;
    QCoro::Task<> setAudioTrack(UnifiedAudioTrack track) override;
    QCoro::Task<> setSubtitleTrack(UnifiedSubtitleTrack track) override;
    QCoro::Task<> loadExternalSubtitle(QString path, std::optional<QString> language = std::nullopt,
                                       std::optional<QString> title = std::nullopt) override;
    QCoro::Task<> applyConfiguration(PropertyList properties) override;
    QCoro::Task<std::optional<QString>> getProperty(QString name) override;

    // --- set up ---
    // Names whose writes are refused (and so not recorded as written).
    void setRejectedProperties(const QSet<QString>& names) { m_rejected = names; }
    // The value getProperty() answers; absent names read as absent.
    void setPropertyValue(const QString& name, const std::optional<QString>& value);
    // The next `count` opens are recorded, then fail as an unreachable address does.
    void failNextOpens(int count) { m_failingOpens = count; }

    // --- what happened ---
    const QList<OpenCall>& opens() const { return m_opens; }
    // Accepted writes, in the order they were made (also those of applyConfiguration).
    const QList<PropertyList::Entry>& propertyWrites() const { return m_writes; }
    QStringList refusedProperties() const { return m_refused; }
    const QStringList& calls() const { return m_calls; }
    QList<qint64> seeks() const { return m_seeks; }
    QList<double> rates() const { return m_rates; }
    QList<UnifiedAudioTrack> audioSelections() const { return m_audioSelections; }
    QList<UnifiedSubtitleTrack> subtitleSelections() const { return m_subtitleSelections; }
    QList<ExternalSubtitle> externalSubtitles() const { return m_externalSubtitles; }
    bool isDisposed() const { return m_disposed; }
    // Properties read with getProperty(), in order.
    const QStringList& propertyReads() const { return m_reads; }

    // --- streams (distinct ones drop repeats, as the real engine does) ---
    void emitPosition(qint64 ms) { publishPosition(ms); }
    void emitDuration(qint64 ms) { publishDuration(ms); }
    void emitPlaying(bool playing) { publishPlaying(playing); }
    void emitBuffering(bool buffering) { publishBuffering(buffering); }
    void emitTracks(const UnifiedTracks& tracks) { Q_EMIT tracksStream(tracks); }
    void emitError(const QString& message) { Q_EMIT errorStream(message); }
    void emitWidth(std::optional<int> width) { publishWidth(width); }
    void emitHeight(std::optional<int> height) { publishHeight(height); }
    void emitAudioParams(const UnifiedAudioParams& params) { Q_EMIT audioParamsStream(params); }
    void emitActiveTrack(const UnifiedActiveTrack& active) { Q_EMIT activeTrackStream(active); }
    void emitSubtitleText(const QString& text) { publishSubtitleText(text); }
    void emitVideoDisplaySize(const QSize& size) { publishVideoDisplaySize(size); }

private:
    QList<OpenCall> m_opens;
    QList<PropertyList::Entry> m_writes;
    QStringList m_refused;
    QStringList m_calls;
    QStringList m_reads;
    QList<qint64> m_seeks;
    QList<double> m_rates;
    QList<UnifiedAudioTrack> m_audioSelections;
    QList<UnifiedSubtitleTrack> m_subtitleSelections;
    QList<ExternalSubtitle> m_externalSubtitles;
    QSet<QString> m_rejected;
    QHash<QString, QString> m_values;
    bool m_disposed = false;
    int m_failingOpens = 0;
};

}  // namespace tavix::fakes
