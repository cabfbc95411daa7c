/*
 * Drives one libmpv engine and republishes its state through UnifiedPlayer. Methods send commands
 * or set properties; the outcome comes back as engine events, which onWakeup() hands from libmpv's
 * thread to drainEvents() on the UI thread. There handleEvent() and handlePropertyChange() update
 * the flags behind the playing, buffering and video output state. Commands whose result matters go
 * through runCommand(), which waits for the reply filed under its id. After a failed start or a
 * release m_engine is null, so code that goes on using the engine after a wait has to check it
 * again.
 */
#include "core/player/mpv_player.h"

#include <mpv/client.h>

#include <array>
#include <cmath>

#include "base/async/next_emission.h"
#include "base/logging/console_log.h"
#include "base/logging/redaction.h"
#include "base/media/mpv_library.h"
#include "base/time/clock.h"
#include "core/player/player_log_channel.h"
#include "core/player/stream_address_policy.h"

namespace tavix {

namespace {

// Reply ids of the observed properties.
enum Observed : quint64 {
    kTimePos = 1,
    kDuration,
    kPause,
    kIdleActive,
    kPausedForCache,
    kTrackList,
    kWidth,
    kHeight,
    kDisplayWidth,
    kDisplayHeight,
    kAudioParams,
    kSubText,
    kVideoTrack,
};

// How long an open waits for a video view to hold a render context.
constexpr std::chrono::milliseconds kVideoOutputWait{5000};

// The most engine warnings a failed load's error text carries.
constexpr qsizetype kLoadLogLines = 4;

// Debian's bundle of the certificate authorities the system trusts.
constexpr auto kSystemCaFile = "/etc/ssl/certs/ca-certificates.crt";

// Set before the engine starts; the first block is the hardening every engine
// gets, the rest keeps its own drawing off the picture and its hands off other
// files next to a local one.
const std::pair<const char*, const char*> kStartOptions[] = {
    {"config", "no"},
    {"load-scripts", "no"},
    {"ytdl", "no"},
    {"input-default-bindings", "no"},
    {"input-vo-keyboard", "no"},
    {"osc", "no"},
    {"vo", "libmpv"},
    {"load-stats-overlay", "no"},
    {"load-osd-console", "no"},
    {"load-auto-profiles", "no"},
    {"load-unsafe-playlists", "no"},
    {"terminal", "no"},
    {"idle", "yes"},
    {"keep-open", "no"},
    {"osd-level", "0"},
    {"sub-visibility", "no"},
    {"secondary-sub-visibility", "no"},
    {"sub-auto", "no"},
    {"audio-file-auto", "no"},
    {"cover-art-auto", "no"},
    {"ordered-chapters", "no"},
    {"hwdec", "no"},
    {"scale", "bilinear"},
    {"dscale", "bilinear"},
    {"cscale", "bilinear"},
    // libmpv 0.35 trusts any certificate by default; a stream address may
    // carry the account, which must reach only the host it names.
    {"tls-verify", "yes"},
    {"tls-ca-file", kSystemCaFile},
};

// What nested opens of the demuxer (HLS segments and keys, RTSP transports)
// may use: the network protocols for a stream, files for a download.
const char* kNetworkProtocols =
    "http,https,tls,tcp,udp,rtp,rtmp,rtmps,rtmpt,rtmpts,rtmpe,rtmpte,ffrtmphttp,ffrtmpcrypt,crypto,data,"
    "httpproxy";
const char* kLocalProtocols = "file,crypto,data";

// Gives nothing for a null node or another format, so the result of mapValue() can be passed in
// unchecked.
std::optional<QString> nodeString(const mpv_node* node) {
    if (!node || node->format != MPV_FORMAT_STRING)
        return std::nullopt;
    return QString::fromUtf8(node->u.string);
}

std::optional<qint64> nodeInt(const mpv_node* node) {
    if (!node)
        return std::nullopt;
    if (node->format == MPV_FORMAT_INT64)
        return node->u.int64;
    // Doubles are rounded to the nearest integer; NaN and infinities are turned away first, since
    // llround has no defined result for them.
    if (node->format == MPV_FORMAT_DOUBLE && std::isfinite(node->u.double_))
        return std::llround(node->u.double_);
    return std::nullopt;
}

bool nodeFlag(const mpv_node* node) {
    return node && node->format == MPV_FORMAT_FLAG && node->u.flag;
}

// The returned pointer points into the map itself and is valid only as long as the node that holds
// it. A node that is not a map is treated like a missing key.
const mpv_node* mapValue(const mpv_node& map, const char* key) {
    if (map.format != MPV_FORMAT_NODE_MAP || !map.u.list)
        return nullptr;
    for (int i = 0; i < map.u.list->num; ++i) {
        if (qstrcmp(map.u.list->keys[i], key) == 0)
            return &map.u.list->values[i];
    }
    return nullptr;
}

// Writes a string list option through a node, so values with commas stay whole.
int setStringList(mpv_handle* handle, const char* name, const QList<QByteArray>& values) {
    QList<mpv_node> items;
    for (const QByteArray& value : values) {
        mpv_node item{};
        item.format = MPV_FORMAT_STRING;
        // The items borrow the bytes held by `values`, which must stay alive until the call below
        // returns. The cast is needed because mpv_node has no const string member; setting a
        // property only reads it.
        item.u.string = const_cast<char*>(value.constData());
        items.append(item);
    }
    mpv_node_list list{};
    list.num = static_cast<int>(items.size());
    list.values = items.data();
    mpv_node node{};
    node.format = MPV_FORMAT_NODE_ARRAY;
    node.u.list = &list;
    return mpvlib::mpv_set_property(handle, name, MPV_FORMAT_NODE, &node);
}

// Sets a key-value option to a map with this single entry, which replaces the option's former
// contents rather than adding to them.
int setKeyValue(mpv_handle* handle, const char* name, const char* key, const char* value) {
    char* keys[] = {const_cast<char*>(key)};
    mpv_node values[1]{};
    values[0].format = MPV_FORMAT_STRING;
    values[0].u.string = const_cast<char*>(value);
    mpv_node_list list{};
    list.num = 1;
    list.values = values;
    list.keys = keys;
    mpv_node node{};
    node.format = MPV_FORMAT_NODE_MAP;
    node.u.list = &list;
    return mpvlib::mpv_set_property(handle, name, MPV_FORMAT_NODE, &node);
}

// Built outside the coroutines: g++ 12 cannot keep QStringLiteral's arrays in a coroutine frame.
QStringList seekCommand(qint64 positionMs) {
    // The engine takes seconds: 90500 ms becomes "90.500", so no millisecond is lost.
    return {QStringLiteral("seek"), QString::number(positionMs / 1000.0, 'f', 3), QStringLiteral("absolute")};
}

QStringList subAddCommand(const QString& address, const std::optional<QString>& language,
                          const std::optional<QString>& title) {
    // The arguments of sub-add are positional: address, flag, title, language. A language without
    // a title therefore needs an empty title to hold the third place, as in "select", "", "en";
    // otherwise the engine would take "en" for the title.
    QStringList args{QStringLiteral("sub-add"), address, QStringLiteral("select")};
    if (title || language)
        args.append(title.value_or(QString()));
    if (language)
        args.append(*language);
    return args;
}

// Fatal is folded into "error", and everything more talkative than info, such as verbose or trace,
// into "debug".
QString logLevelText(mpv_log_level level) {
    switch (level) {
        case MPV_LOG_LEVEL_FATAL:
        case MPV_LOG_LEVEL_ERROR:
            return QStringLiteral("error");
        case MPV_LOG_LEVEL_WARN:
            return QStringLiteral("warning");
        case MPV_LOG_LEVEL_INFO:
            return QStringLiteral("info");
        default:
            return QStringLiteral("debug");
    }
}

}  // namespace

// Creates, configures and starts the engine in that order, as options such as "config" must be set
// before mpv_initialize(). On failure the constructor just returns with m_engine null; the methods
// check for that and do nothing.
MpvPlayer::MpvPlayer(QObject* parent) : UnifiedPlayer(parent) {
    mpv_handle* handle = mpvlib::mpv_create();
    if (!handle) {
        diagWarning("Player") << "libmpv could not create an engine";
        return;
    }
    for (const auto& [name, value] : kStartOptions) {
        // A refused option is logged and the start goes on, so an option unknown to the installed
        // libmpv does not cost the whole player.
        if (const int error = mpvlib::mpv_set_option_string(handle, name, value); error < 0)
            diagWarning("Player") << "engine option refused:" << name << mpvlib::mpv_error_string(error);
    }
    if (const int error = mpvlib::mpv_initialize(handle); error < 0) {
        diagWarning("Player") << "libmpv could not start:" << mpvlib::mpv_error_string(error);
        // The handle has no MpvHandle owner yet, so it must be destroyed by hand here.
        mpvlib::mpv_terminate_destroy(handle);
        return;
    }
    m_engine = std::make_shared<MpvHandle>(handle);
    mpvlib::mpv_request_log_messages(handle, "warn");
    // libmpv reports each observed property once at the start and then on every change, so the
    // flags get their first values from events too. The format chosen here fixes the type that
    // handlePropertyChange() casts the data to; the two must be changed together.
    mpvlib::mpv_observe_property(handle, kTimePos, "time-pos", MPV_FORMAT_DOUBLE);
    mpvlib::mpv_observe_property(handle, kDuration, "duration", MPV_FORMAT_DOUBLE);
    mpvlib::mpv_observe_property(handle, kPause, "pause", MPV_FORMAT_FLAG);
    mpvlib::mpv_observe_property(handle, kIdleActive, "idle-active", MPV_FORMAT_FLAG);
    mpvlib::mpv_observe_property(handle, kPausedForCache, "paused-for-cache", MPV_FORMAT_FLAG);
    mpvlib::mpv_observe_property(handle, kTrackList, "track-list", MPV_FORMAT_NODE);
    mpvlib::mpv_observe_property(handle, kWidth, "width", MPV_FORMAT_INT64);
    mpvlib::mpv_observe_property(handle, kHeight, "height", MPV_FORMAT_INT64);
    mpvlib::mpv_observe_property(handle, kDisplayWidth, "dwidth", MPV_FORMAT_INT64);
    mpvlib::mpv_observe_property(handle, kDisplayHeight, "dheight", MPV_FORMAT_INT64);
    mpvlib::mpv_observe_property(handle, kAudioParams, "audio-params", MPV_FORMAT_NODE);
    mpvlib::mpv_observe_property(handle, kSubText, "sub-text", MPV_FORMAT_STRING);
    mpvlib::mpv_observe_property(handle, kVideoTrack, "vid", MPV_FORMAT_STRING);
    // The callback carries a bare pointer to this player, which is why releaseEngine() has to
    // unhook it before the player goes.
    mpvlib::mpv_set_wakeup_callback(handle, &MpvPlayer::onWakeup, this);
}

MpvPlayer::~MpvPlayer() {
    // Commands still in flight are never answered: their callers go with
    // this player.
    releaseEngine(false);
}

void MpvPlayer::onWakeup(void* context) {
    // Any thread: only schedule the reading on the UI thread, once per batch.
    auto* self = static_cast<MpvPlayer*>(context);
    // True means a drain is already queued and will read this event as well.
    if (self->m_drainQueued.exchange(true))
        return;
    // The call is queued with the player as its receiver, so Qt drops it if the player is
    // destroyed before it runs.
    QMetaObject::invokeMethod(self, &MpvPlayer::drainEvents, Qt::QueuedConnection);
}

void MpvPlayer::drainEvents() {
    // Cleared before reading, not after: an event that arrives during the loop then queues another
    // drain. Cleared afterwards, one arriving between the last read and the reset would wait
    // unread until the next wakeup.
    m_drainQueued = false;
    // Signals sent while an event is handled may lead to dispose(), so the engine is checked
    // before every read.
    while (m_engine) {
        // A timeout of 0 returns at once instead of blocking the UI thread. The event and its data
        // are valid only until the next call, so handlers copy whatever they keep.
        const mpv_event* event = mpvlib::mpv_wait_event(m_engine->get(), 0);
        if (!event || event->event_id == MPV_EVENT_NONE)
            break;
        handleEvent(*event);
    }
    // libmpv hands out its log lines only after the events waiting with them,
    // so a failed load is reported once the lines that explain it are read.
    if (m_loadError) {
        QString text = *m_loadError;
        if (!m_loadLog.isEmpty())
            text += QStringLiteral(": ") + m_loadLog.join(QStringLiteral("; "));
        m_loadError.reset();
        m_loadLog.clear();
        m_collectingLoadLog = false;
        // Sent last, from a local copy and with the load state already cleared, so a slot that
        // opens another stream at once does not have its new state wiped.
        Q_EMIT errorStream(text);
    }
}

void MpvPlayer::handleEvent(const mpv_event& event) {
    switch (event.event_id) {
        case MPV_EVENT_PROPERTY_CHANGE:
            handlePropertyChange(*static_cast<mpv_event_property*>(event.data));
            break;
        case MPV_EVENT_START_FILE:
            // These flags describe a single file; left over from the previous one they would block
            // the video restore or hide a real failure at its end.
            m_videoLost = false;
            m_videoRestored = false;
            m_pictureShown = false;
            m_loading = true;
            m_loadLog.clear();
            m_collectingLoadLog = true;
            updateBuffering();
            Q_EMIT fileStarted();
            break;
        case MPV_EVENT_PLAYBACK_RESTART:
            // The engine sends this when playback starts and again after a seek. Warnings from
            // here on concern playback, not the load, and are no longer gathered.
            m_collectingLoadLog = false;
            m_loading = false;
            updateBuffering();
            break;
        case MPV_EVENT_END_FILE: {
            // A load that fails gets no restart event, so buffering has to be ended here too.
            m_loading = false;
            updateBuffering();
            const auto* end = static_cast<mpv_event_end_file*>(event.data);
            // The engine keeps reporting a video output that failed before the
            // view was there, even after the picture came back.
            const bool recoveredOutput =
                end && end->error == MPV_ERROR_VO_INIT_FAILED && m_videoRestored && !m_videoLost;
            // Without a sound device the engine ends every file with this
            // error, even one whose picture played to the end; only a file
            // with nothing to show has really failed.
            const bool silentButShown = end && end->error == MPV_ERROR_AO_INIT_FAILED && m_pictureShown;
            if (silentButShown)
                diagWarning("Player") << "no sound output; the picture played without sound";
            if (end && end->reason == MPV_END_FILE_REASON_ERROR && !recoveredOutput && !silentButShown) {
                // The engine's code says little ("loading failed"); the
                // warnings it logged while loading say why (an unverified
                // certificate, a refused connection).
                m_loadError = QString::fromUtf8(mpvlib::mpv_error_string(end->error));
            } else {
                // After a failure the gathering stays on instead, since the lines that explain it
                // may still be waiting in the queue; drainEvents() turns it off.
                m_collectingLoadLog = false;
            }
            break;
        }
        case MPV_EVENT_LOG_MESSAGE: {
            const auto* message = static_cast<mpv_event_log_message*>(event.data);
            // Redacted before it is used at all, because the text goes both to the log channel and
            // into the error shown for a failed load.
            const QString text = redactSecrets(QString::fromUtf8(message->text).trimmed());
            // libmpv numbers its levels downwards with severity, so "at most WARN" means warnings,
            // errors and fatal messages. The first four lines are kept and later ones dropped.
            if (m_collectingLoadLog && message->log_level <= MPV_LOG_LEVEL_WARN &&
                m_loadLog.size() < kLoadLogLines)
                m_loadLog.append(text);
            PlayerLogChannel::instance().send(QVariantMap{
                {QStringLiteral("level"), logLevelText(message->log_level)},
                {QStringLiteral("tag"), QStringLiteral("mpv/") + QString::fromUtf8(message->prefix)},
                {QStringLiteral("message"), text},
                {QStringLiteral("ts"), systemClock()->nowMs()},
            });
            break;
        }
        case MPV_EVENT_COMMAND_REPLY:
            // take() removes the entry before the waiting coroutine resumes and its reply object
            // goes away. It gives null when nothing is filed under the id, as for a command nobody
            // waits on.
            if (MpvCommandReply* reply = m_pendingReplies.take(event.reply_userdata))
                Q_EMIT reply->finished(event.error);
            break;
        default:
            break;
    }
}

void MpvPlayer::handlePropertyChange(const mpv_event_property& property) {
    // libmpv sends MPV_FORMAT_NONE while a property is unavailable, for example between files.
    // Position and duration then keep their last published value, while the flags, sizes and texts
    // fall back to false or empty.
    const bool present = property.format != MPV_FORMAT_NONE && property.data;
    const QByteArray name(property.name);
    if (name == "time-pos") {
        // Seconds become whole milliseconds: 12.3456 is published as 12346.
        if (present)
            publishPosition(std::llround(*static_cast<double*>(property.data) * 1000));
    } else if (name == "duration") {
        if (present)
            publishDuration(std::llround(*static_cast<double*>(property.data) * 1000));
    } else if (name == "pause") {
        m_paused = present && *static_cast<int*>(property.data);
        updatePlaying();
    } else if (name == "idle-active") {
        m_idle = present && *static_cast<int*>(property.data);
        updatePlaying();
    } else if (name == "paused-for-cache") {
        m_pausedForCache = present && *static_cast<int*>(property.data);
        updateBuffering();
    } else if (name == "vid") {
        // The player never turns video off itself: "no" while a file plays is
        // a video output that could not be made.
        m_videoLost = present && qstrcmp(*static_cast<char**>(property.data), "no") == 0 && !m_idle;
        // Works at once if a view is already attached; if not, videoOutputAttached() tries again
        // later.
        restoreVideoTrack();
    } else if (name == "track-list") {
        handleTrackList(present ? static_cast<mpv_node*>(property.data) : nullptr);
    } else if (name == "width") {
        // A positive width means the file had a picture, which the end-of-file handling needs to
        // tell a file without sound from one that failed.
        if (present && *static_cast<int64_t*>(property.data) > 0)
            m_pictureShown = true;
        publishWidth(present ? std::optional<int>(*static_cast<int64_t*>(property.data)) : std::nullopt);
    } else if (name == "height") {
        publishHeight(present ? std::optional<int>(*static_cast<int64_t*>(property.data)) : std::nullopt);
    } else if (name == "dwidth" || name == "dheight") {
        // The two sides arrive as separate events. For a first 1920x1080 picture, the event for
        // one side still publishes an invalid size and the event for the other the full one.
        auto& side = name == "dwidth" ? m_displayWidth : m_displayHeight;
        side = present ? std::optional<int>(*static_cast<int64_t*>(property.data)) : std::nullopt;
        publishVideoDisplaySize(m_displayWidth && m_displayHeight ? QSize(*m_displayWidth, *m_displayHeight)
                                                                  : QSize());
    } else if (name == "audio-params") {
        handleAudioParams(present ? static_cast<mpv_node*>(property.data) : nullptr);
    } else if (name == "sub-text") {
        publishSubtitleText(present ? QString::fromUtf8(*static_cast<char**>(property.data)) : QString());
    }
}

// Rebuilds both track lists and the selection from scratch on each change. A null node gives empty
// lists, so tracks of a closed file do not linger. Where no entry is selected, audio and subtitle
// stay at "no" and video at "auto".
void MpvPlayer::handleTrackList(const mpv_node* node) {
    UnifiedTracks tracks;
    UnifiedActiveTrack active;
    active.video.id = track_id::kAuto;
    active.audio.id = track_id::kNo;
    active.subtitle.id = track_id::kNo;
    if (node && node->format == MPV_FORMAT_NODE_ARRAY && node->u.list) {
        for (int i = 0; i < node->u.list->num; ++i) {
            const mpv_node& entry = node->u.list->values[i];
            const auto type = nodeString(mapValue(entry, "type"));
            const auto id = nodeInt(mapValue(entry, "id"));
            // Without a type the entry cannot be sorted in, and without an id it could not be
            // selected later.
            if (!type || !id)
                continue;
            const QString idText = QString::number(*id);
            const auto title = nodeString(mapValue(entry, "title"));
            const auto language = nodeString(mapValue(entry, "lang"));
            const bool isDefault = nodeFlag(mapValue(entry, "default"));
            const bool selected = nodeFlag(mapValue(entry, "selected"));
            if (*type == QLatin1String("audio")) {
                const UnifiedAudioTrack track{idText, title, language, isDefault};
                tracks.audio.append(track);
                if (selected)
                    active.audio = track;
            } else if (*type == QLatin1String("sub")) {
                const UnifiedSubtitleTrack track{idText, title, language, isDefault, false};
                tracks.subtitle.append(track);
                if (selected)
                    active.subtitle = track;
            }
        }
    }
    // The lists go out before the selection, so a listener can look up the active track in the
    // list it just received. Unchanged values send no signal.
    if (m_tracks != tracks) {
        m_tracks = tracks;
        Q_EMIT tracksStream(tracks);
    }
    if (m_active != active) {
        m_active = active;
        Q_EMIT activeTrackStream(active);
    }
}

void MpvPlayer::handleAudioParams(const mpv_node* node) {
    UnifiedAudioParams params;
    if (node) {
        if (const auto count = nodeInt(mapValue(*node, "channel-count"))) {
            params.channelCount = static_cast<int>(*count);
            // The layout is just the count as text: six channels give "6", not "5.1". Whoever
            // wants a named layout has to go by the count.
            params.channelLayout = QString::number(*count);
        }
        if (const auto rate = nodeInt(mapValue(*node, "samplerate")))
            params.sampleRate = static_cast<int>(*rate);
    }
    if (m_audioParams == params)
        return;
    m_audioParams = params;
    Q_EMIT audioParamsStream(params);
}

void MpvPlayer::updatePlaying() {
    // An engine with nothing loaded can still report pause as false, so the idle flag is needed to
    // keep it from showing as playing.
    publishPlaying(!m_paused && !m_idle);
}

void MpvPlayer::updateBuffering() {
    // Two separate causes: a file that was started but does not play yet, and a running one whose
    // cache ran dry. Either is enough, and one ending must not hide the other.
    publishBuffering(m_loading || m_pausedForCache);
}

void MpvPlayer::videoOutputAttached() {
    // A file already running without a picture gets it back first; the signal then wakes an open()
    // that waits for a view.
    restoreVideoTrack();
    Q_EMIT videoOutputReady();
}

// Turns video back on for a file that lost it because no view was there. The view and the lost
// track can come in either order, so both places call this and it acts once all conditions hold.
void MpvPlayer::restoreVideoTrack() {
    if (!m_engine || !m_engine->hasRenderContext() || !m_videoLost || m_videoRestored)
        return;
    if (listedTrackIds(QStringLiteral("video")).isEmpty())
        return;
    // Set before the attempt and cleared only when the next file starts, so there is one try per
    // file. Without it, an output that fails again would set "vid" to "no" and start the same
    // round once more.
    m_videoRestored = true;
    if (const int error = mpvlib::mpv_set_property_string(m_engine->get(), "vid", "auto"); error < 0)
        diagWarning("Player") << "video track not restored:" << mpvlib::mpv_error_string(error);
}

void MpvPlayer::queueError(const QString& message) {
    // Queued so that the error arrives after the calling method has returned, when the caller is
    // ready to handle it.
    QMetaObject::invokeMethod(
        this, [this, message] { Q_EMIT errorStream(message); }, Qt::QueuedConnection);
}

// Sends a command and resumes with the engine's result code, where negative means failure.
QCoro::Task<int> MpvPlayer::runCommand(QStringList args) {
    if (!m_engine)
        co_return MPV_ERROR_UNINITIALIZED;
    QList<QByteArray> utf8;
    for (const QString& arg : args)
        utf8.append(arg.toUtf8());
    QList<const char*> argv;
    // These pointers borrow the bytes in `utf8`, which is why all strings are converted before the
    // first pointer is taken. The closing null marks the end of the array.
    for (const QByteArray& arg : utf8)
        argv.append(arg.constData());
    argv.append(nullptr);
    const quint64 replyId = m_nextReplyId++;
    if (const int error = mpvlib::mpv_command_async(m_engine->get(), replyId, argv.data()); error < 0)
        co_return error;
    // The reply object lives in this coroutine and the map holds only a bare pointer to it. Filing
    // it after the send loses nothing: replies are read by drainEvents() on the UI thread, which
    // cannot run before the wait below.
    MpvCommandReply reply;
    m_pendingReplies.insert(replyId, &reply);
    const auto finished = co_await nextEmission(&reply, &MpvCommandReply::finished);
    // A wait that ends without a result counts as an engine that is gone, the same code
    // releaseEngine() sends.
    co_return finished ? std::get<0>(*finished) : MPV_ERROR_UNINITIALIZED;
}

// Checks the address, waits for a view, sets the options for this stream and then queues the load.
// It returns before the file is loaded; the outcome arrives through fileStarted() or
// errorStream().
QCoro::Task<> MpvPlayer::open(QString url, HttpHeaders httpHeaders) {
    if (!m_engine)
        co_return;
    const std::optional<QString> address = StreamAddressPolicy::admit(url);
    if (!address) {
        diagWarning("Player") << "refused stream address:" << redactSecrets(url);
        queueError(QStringLiteral("Refused stream address"));
        co_return;
    }
    if (!m_engine->hasRenderContext()) {
        // The result is ignored on purpose: after five seconds without a view the load goes ahead,
        // and restoreVideoTrack() can bring the picture in later.
        co_await nextEmission(this, &MpvPlayer::videoOutputReady, kVideoOutputWait);
        // The player may have been disposed of during the wait.
        if (!m_engine)
            co_return;
    }
    mpv_handle* handle = m_engine->get();
    forgetPublishedStream();
    QList<QByteArray> headers;
    for (auto it = httpHeaders.cbegin(); it != httpHeaders.cend(); ++it) {
        const QString line = it.key() + QStringLiteral(": ") + it.value();
        // A header must not smuggle further header lines in.
        if (line.contains(QLatin1Char('\r')) || line.contains(QLatin1Char('\n')) ||
            it.key().contains(QLatin1Char(':')))
            continue;
        headers.append(line.toUtf8());
    }
    // Set even when the list is empty, as the option persists in the engine and the last stream's
    // headers would otherwise go to the new host. This and the settings below must come before
    // loadfile, which the engine carries out on its own thread.
    setStringList(handle, "http-header-fields", headers);
    const bool local = address->startsWith(QLatin1Char('/'));
    setKeyValue(handle, "demuxer-lavf-o", "protocol_whitelist", local ? kLocalProtocols : kNetworkProtocols);
    // A local playlist's entries would count as trusted: downloads are media, never lists.
    mpvlib::mpv_set_property_string(handle, "access-references", local ? "no" : "yes");
    const QByteArray target = address->toUtf8();
    // "replace" ends the file now playing instead of queueing behind it.
    std::array<const char*, 4> argv{"loadfile", target.constData(), "replace", nullptr};
    if (const int error = mpvlib::mpv_command_async(handle, 0, argv.data()); error < 0)
        queueError(mpvlib::mpv_error_string(error));
    co_return;
}

QCoro::Task<> MpvPlayer::playOrPause() {
    if (!m_engine)
        co_return;
    std::array<const char*, 3> argv{"cycle", "pause", nullptr};
    // Only the engine's pause state is flipped here; the published playing state follows when the
    // "pause" change comes back as an event.
    mpvlib::mpv_command(m_engine->get(), argv.data());
    co_return;
}

QCoro::Task<> MpvPlayer::seek(qint64 positionMs) {
    // Completes once the engine has answered. The result code is dropped, so a seek with nothing
    // loaded passes silently.
    co_await runCommand(seekCommand(positionMs));
}

QCoro::Task<> MpvPlayer::setRate(double rate) {
    if (!m_engine)
        co_return;
    mpvlib::mpv_set_property(m_engine->get(), "speed", MPV_FORMAT_DOUBLE, &rate);
    co_return;
}

QCoro::Task<> MpvPlayer::stop() {
    if (!m_engine)
        co_return;
    std::array<const char*, 2> argv{"stop", nullptr};
    mpvlib::mpv_command(m_engine->get(), argv.data());
    co_return;
}

QCoro::Task<> MpvPlayer::dispose() {
    if (m_engine) {
        std::array<const char*, 2> argv{"stop", nullptr};
        // Stopped explicitly, because a renderer that still shares the engine could keep it, and
        // with it the playback, alive after the release.
        mpvlib::mpv_command(m_engine->get(), argv.data());
    }
    releaseSubtitleStyle();
    releaseEngine(true);
    co_return;
}

// Lets go of the engine once; later calls find m_engine null and return. With `answerWaits` the
// coroutines still waiting in runCommand() are resumed with an error.
void MpvPlayer::releaseEngine(bool answerWaits) {
    if (!m_engine)
        return;
    // Must come first: the engine may outlive this player, and its callback would then reach a
    // destroyed object.
    mpvlib::mpv_set_wakeup_callback(m_engine->get(), nullptr, nullptr);
    // Moved out before any signal is sent, since a resumed coroutine runs at once and may come
    // back into this player while the loop is still going.
    const QHash<quint64, MpvCommandReply*> pending = std::exchange(m_pendingReplies, {});
    // A renderer may still hold the engine; it goes when the last holder lets go.
    m_engine.reset();
    if (!answerWaits)
        return;
    for (MpvCommandReply* reply : pending)
        Q_EMIT reply->finished(MPV_ERROR_UNINITIALIZED);
}

// Asks the engine directly instead of using m_tracks, which holds audio and subtitle tracks but no
// video.
QStringList MpvPlayer::listedTrackIds(const QString& type) {
    QStringList ids;
    if (!m_engine)
        return ids;
    mpv_node node{};
    if (mpvlib::mpv_get_property(m_engine->get(), "track-list", MPV_FORMAT_NODE, &node) < 0)
        return ids;
    if (node.format == MPV_FORMAT_NODE_ARRAY && node.u.list) {
        for (int i = 0; i < node.u.list->num; ++i) {
            const mpv_node& entry = node.u.list->values[i];
            const auto id = nodeInt(mapValue(entry, "id"));
            if (id && nodeString(mapValue(entry, "type")) == type)
                ids.append(QString::number(*id));
        }
    }
    // The contents returned by libmpv belong to the caller. The ids were copied into strings
    // above, so nothing points into the node any more.
    mpvlib::mpv_free_node_contents(&node);
    return ids;
}

// Passes on "no", "auto" where allowed, and ids the engine lists now. Asking for "3" when only "1"
// and "2" exist gives nothing, and the callers then leave the selection as it is.
std::optional<QString> MpvPlayer::selectableTrackId(const QString& requested, const QStringList& listed,
                                                    bool allowAuto) {
    if (requested == track_id::kNo || (allowAuto && requested == track_id::kAuto))
        return requested;
    if (listed.contains(requested))
        return requested;
    return std::nullopt;
}

QCoro::Task<> MpvPlayer::setAudioTrack(UnifiedAudioTrack track) {
    const auto id = selectableTrackId(track.id, listedTrackIds(QStringLiteral("audio")), true);
    // The id alone is not enough: "no" and "auto" are accepted even when the list is empty because
    // the engine is gone.
    if (!id || !m_engine)
        co_return;
    mpvlib::mpv_set_property_string(m_engine->get(), "aid", id->toUtf8().constData());
}

QCoro::Task<> MpvPlayer::setSubtitleTrack(UnifiedSubtitleTrack track) {
    const auto id = selectableTrackId(track.id, listedTrackIds(QStringLiteral("sub")), true);
    if (!id || !m_engine)
        co_return;
    mpvlib::mpv_set_property_string(m_engine->get(), "sid", id->toUtf8().constData());
}

QString MpvPlayer::externalSubtitleAddress(const QString& path) {
    if (path.startsWith(QLatin1String("file://")) || path.startsWith(QLatin1String("http")))
        return path;
    return QStringLiteral("file://") + path;
}

QCoro::Task<> MpvPlayer::loadExternalSubtitle(QString path, std::optional<QString> language,
                                              std::optional<QString> title) {
    if (!m_engine)
        co_return;
    // Resumes when the engine has read the subtitle or refused it, so a failure can be logged with
    // its reason.
    const int error = co_await runCommand(subAddCommand(externalSubtitleAddress(path), language, title));
    if (error < 0)
        diagWarning("Player") << "external subtitle not loaded:" << mpvlib::mpv_error_string(error);
}

QCoro::Task<> MpvPlayer::applyConfiguration(PropertyList properties) {
    if (!m_engine)
        co_return;
    // Applied in list order; a refused property is logged and the rest are still set.
    for (const auto& [name, value] : properties.entries()) {
        if (!m_engine)
            co_return;
        const int error = mpvlib::mpv_set_property_string(m_engine->get(), name.toUtf8().constData(),
                                                          value.toUtf8().constData());
        // The name only: a value may be anything the caller passed.
        if (error < 0)
            diag("Player") << "engine refused" << name << ":" << mpvlib::mpv_error_string(error);
    }
}

QCoro::Task<std::optional<QString>> MpvPlayer::getProperty(QString name) {
    if (!m_engine)
        co_return std::nullopt;
    char* value = mpvlib::mpv_get_property_string(m_engine->get(), name.toUtf8().constData());
    // Null means the property is unknown or has no value at the moment.
    if (!value)
        co_return std::nullopt;
    // Copied first, because the buffer is libmpv's and has to go back through mpv_free().
    const QString text = QString::fromUtf8(value);
    mpvlib::mpv_free(value);
    co_return text;
}

}  // namespace tavix
