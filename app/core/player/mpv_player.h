#pragma once

#include <QHash>
#include <QStringList>
#include <atomic>
#include <memory>
#include <optional>

#include "core/player/mpv_render_source.h"
#include "core/player/unified_player.h"

struct mpv_event;
struct mpv_event_property;
struct mpv_node;

namespace tavix {

// The end of one asynchronous engine command, told once.
class MpvCommandReply final : public QObject {
    Q_OBJECT
Q_SIGNALS:
    void finished(int error);
};

// The UnifiedPlayer on libmpv. The engine is created hardened: no config files,
// scripts, youtube-dl, OSC or key bindings, output only through the render API
// (vo=libmpv), its own subtitle display off (the video view's overlay draws the
// subtitle text), TLS certificates checked against the system's authorities,
// and only admitted addresses reach it (StreamAddressPolicy).
//
// Engine events wake the UI thread through libmpv's wakeup callback and are
// read there; observed properties feed the streams. Property writes run one at
// a time on the UI thread, so overlapping applyConfiguration calls interleave
// only between whole writes.
class MpvPlayer final : public UnifiedPlayer, public MpvRenderSource {
    Q_OBJECT
    Q_INTERFACES(tavix::MpvRenderSource)
public:
    explicit MpvPlayer(QObject* parent = nullptr);
    ~MpvPlayer() override;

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

    std::shared_ptr<MpvHandle> renderEngine() const override { return m_engine; }

    // The address handed to the engine for an external subtitle path: "file://"
    // in front unless it starts with "file://" or "http".
    static QString externalSubtitleAddress(const QString& path);
    // The track id to select among `listed` ids for a requested id: "no" and
    // "auto" always, any other only when listed.
    static std::optional<QString> selectableTrackId(const QString& requested, const QStringList& listed,
                                                    bool allowAuto);

    // Called by the video view once it holds a render context. Opens wait for
    // it (a bounded while): without one the engine cannot make a video output
    // and fails the file. A file whose video track was dropped for want of an
    // output gets it back (once per file).
    Q_INVOKABLE void videoOutputAttached();

Q_SIGNALS:
    // Internal to the open's wait for a video view; public because a private
    // signal's tag argument could not be passed on to the waiting coroutine.
    void videoOutputReady();
    // The engine began loading an address (each open, each reopen): a video
    // view waits for its first picture from here.
    void fileStarted();

private:
    static void onWakeup(void* context);
    void drainEvents();
    void handleEvent(const mpv_event& event);
    void handlePropertyChange(const mpv_event_property& property);
    void handleTrackList(const mpv_node* node);
    void handleAudioParams(const mpv_node* node);
    void updatePlaying();
    void updateBuffering();
    void releaseEngine(bool answerWaits);
    QCoro::Task<int> runCommand(QStringList args);
    QStringList listedTrackIds(const QString& type);
    void queueError(const QString& message);
    void restoreVideoTrack();

    std::shared_ptr<MpvHandle> m_engine;
    std::atomic_bool m_drainQueued = false;
    quint64 m_nextReplyId = 1;
    // The replies the commands in flight wait for, by reply id; each lives in
    // its waiting coroutine.
    QHash<quint64, MpvCommandReply*> m_pendingReplies;
    // Raw engine state behind the playing and buffering streams.
    bool m_paused = false;
    bool m_idle = true;
    bool m_pausedForCache = false;
    bool m_loading = false;
    // The warnings and errors the engine logged (redacted) while loading the
    // current address, and the error of a load that failed, reported once
    // those lines are read.
    bool m_collectingLoadLog = false;
    QStringList m_loadLog;
    std::optional<QString> m_loadError;
    std::optional<int> m_displayWidth;
    std::optional<int> m_displayHeight;
    std::optional<UnifiedTracks> m_tracks;
    std::optional<UnifiedActiveTrack> m_active;
    std::optional<UnifiedAudioParams> m_audioParams;
    // The engine dropped the video track for want of a video output, and
    // whether it was selected again during the current file.
    bool m_videoLost = false;
    bool m_videoRestored = false;
    bool m_pictureShown = false;
};

}  // namespace tavix
