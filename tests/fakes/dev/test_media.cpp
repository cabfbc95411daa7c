/*
 * Holds the dev streams in memory, either read from a folder of ffmpeg output or made up as
 * placeholders. prepare() picks the way: under a lock file it tries to load the folder, encodes
 * when that fails and loads again, and it falls back to placeholders if there is still no complete
 * set. A stamp file marks a complete set; it is removed before encoding and written after the last
 * run. The accessors serve what the latest prepare() left, so it has to run first.
 */
#include "fakes/dev/test_media.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QProcess>
#include <QStringList>
#include <optional>

namespace tavix::fakes {

namespace {

// Bumped whenever the encoding below changes, so an old set gets replaced.
constexpr char kStamp[] = "tavix-dev-media 2\n";
// Holds kStamp once a set is complete; loadFrom turns down a folder where it is missing or
// differs.
constexpr char kStampFile[] = "media.stamp";
// ffmpeg runs per encoding: the live HLS stream, the live transport stream, the film.
constexpr int kEncodeRuns = 3;
constexpr char kLiveFolder[] = "live";
constexpr char kLiveIndex[] = "index.m3u8";
constexpr char kLiveTs[] = "live.ts";
constexpr char kFilm[] = "film.mp4";
constexpr char kFilmSubtitles[] = "film.srt";
constexpr int kPlaceholderSegments = 3;

// No value means the file could not be opened; an empty file gives an empty array, so callers that
// need content check for both.
std::optional<QByteArray> readFile(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    return file.readAll();
}

// The (EXTINF, uri) pairs of a media playlist ffmpeg wrote.
QList<LiveHlsPlaylist::Segment> parseIndex(const QByteArray& text) {
    QList<LiveHlsPlaylist::Segment> segments;
    // Negative while no #EXTINF line waits for its uri. A uri without a duration above 0 before it
    // is dropped.
    double pending = -1;
    for (const QByteArray& raw : text.split('\n')) {
        const QByteArray line = raw.trimmed();
        if (line.startsWith("#EXTINF:")) {
            // "#EXTINF:2.000," loses its 8-character tag and is cut at the comma, which leaves 2.0
            // seconds.
            pending = line.mid(8).split(',').value(0).toDouble();
        } else if (!line.isEmpty() && !line.startsWith('#') && pending > 0) {
            segments.append({QString::fromUtf8(line), pending});
            pending = -1;
        }
    }
    return segments;
}

// The shared front part of the two live encodings: a test picture as input 0, a sine tone as input
// 1 and the codec settings. The caller must append the container options and the output path last,
// as ffmpeg applies options to the file that follows them. -y lets a new run overwrite old files,
// and -nostdin keeps ffmpeg from reading the terminal.
QStringList sourcesArgs(const char* video, int frequency, int seconds) {
    return {
        QStringLiteral("-nostdin"), QStringLiteral("-y"), QStringLiteral("-loglevel"),
        QStringLiteral("error"), QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"),
        QString::fromLatin1(video), QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"),
        QStringLiteral("sine=frequency=%1:sample_rate=48000").arg(frequency), QStringLiteral("-t"),
        QString::number(seconds), QStringLiteral("-map"), QStringLiteral("0:v"), QStringLiteral("-map"),
        QStringLiteral("1:a"), QStringLiteral("-c:v"), QStringLiteral("libx264"), QStringLiteral("-preset"),
        QStringLiteral("veryfast"), QStringLiteral("-pix_fmt"), QStringLiteral("yuv420p"),
        // A key frame every 2 s at 25 fps, so every segment starts on one.
        QStringLiteral("-g"), QStringLiteral("50"), QStringLiteral("-keyint_min"), QStringLiteral("50"),
        QStringLiteral("-sc_threshold"), QStringLiteral("0"), QStringLiteral("-b:v"), QStringLiteral("600k"),
        QStringLiteral("-c:a"), QStringLiteral("aac"), QStringLiteral("-b:a"), QStringLiteral("96k")};
}

// One cue every 10 s over the whole film.
bool writeFilmSubtitles(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    QByteArray text;
    // SubRip time, with a comma before the milliseconds: 61000 ms gives "00:01:01,000".
    const auto stamp = [](qint64 ms) {
        return QStringLiteral("%1:%2:%3,%4")
            .arg(ms / 3'600'000, 2, 10, QLatin1Char('0'))
            .arg(ms / 60'000 % 60, 2, 10, QLatin1Char('0'))
            .arg(ms / 1000 % 60, 2, 10, QLatin1Char('0'))
            .arg(ms % 1000, 3, 10, QLatin1Char('0'))
            .toLatin1();
    };
    int index = 1;
    // Each cue lasts 4 s and must end within the film. At 200 s that makes 20 cues, the last one
    // from 191 s to 195 s.
    for (qint64 start = 1000; start + 4000 <= TestMedia::kFilmMs; start += 10'000, ++index) {
        text += QByteArray::number(index) + "\n" + stamp(start) + " --> " + stamp(start + 4000) +
                "\nTest subtitle " + QByteArray::number(index) + "\n\n";
    }
    return file.write(text) == text.size();
}

// The inputs are numbered in the order given: 0 the picture, 1 and 2 the two tones, 3 the
// subtitles. The -map order decides the track numbers that the language and title tags refer to,
// so 660 Hz is the English track and 880 Hz the French one. Subtitles become mov_text because MP4
// does not take SubRip as it is, and +faststart puts the index first so that playback can begin
// before the whole file has arrived.
QStringList filmArgs(const QString& subtitles, const QString& output) {
    return {QStringLiteral("-nostdin"),
            QStringLiteral("-y"),
            QStringLiteral("-loglevel"),
            QStringLiteral("error"),
            QStringLiteral("-f"),
            QStringLiteral("lavfi"),
            QStringLiteral("-i"),
            QStringLiteral("testsrc=size=640x360:rate=25"),
            QStringLiteral("-f"),
            QStringLiteral("lavfi"),
            QStringLiteral("-i"),
            QStringLiteral("sine=frequency=660:sample_rate=48000"),
            QStringLiteral("-f"),
            QStringLiteral("lavfi"),
            QStringLiteral("-i"),
            QStringLiteral("sine=frequency=880:sample_rate=48000"),
            QStringLiteral("-i"),
            subtitles,
            QStringLiteral("-t"),
            QString::number(TestMedia::kFilmMs / 1000),
            QStringLiteral("-map"),
            QStringLiteral("0:v"),
            QStringLiteral("-map"),
            QStringLiteral("1:a"),
            QStringLiteral("-map"),
            QStringLiteral("2:a"),
            QStringLiteral("-map"),
            QStringLiteral("3:s"),
            QStringLiteral("-c:v"),
            QStringLiteral("libx264"),
            QStringLiteral("-preset"),
            QStringLiteral("veryfast"),
            QStringLiteral("-pix_fmt"),
            QStringLiteral("yuv420p"),
            QStringLiteral("-g"),
            QStringLiteral("50"),
            QStringLiteral("-b:v"),
            QStringLiteral("300k"),
            QStringLiteral("-c:a"),
            QStringLiteral("aac"),
            QStringLiteral("-b:a"),
            QStringLiteral("64k"),
            QStringLiteral("-c:s"),
            QStringLiteral("mov_text"),
            QStringLiteral("-metadata:s:a:0"),
            QStringLiteral("language=eng"),
            QStringLiteral("-metadata:s:a:0"),
            QStringLiteral("title=English"),
            QStringLiteral("-metadata:s:a:1"),
            QStringLiteral("language=fre"),
            QStringLiteral("-metadata:s:a:1"),
            QStringLiteral("title=Français"),
            QStringLiteral("-metadata:s:s:0"),
            QStringLiteral("language=eng"),
            QStringLiteral("-movflags"),
            QStringLiteral("+faststart"),
            output};
}

}  // namespace

// Every packet starts with 0x47, at offsets 0, 188, 376 and so on, which is how players find
// packet bounds; the other 187 bytes are 0xff filler.
QByteArray emptyTransportPackets(int count) {
    QByteArray body(count * 188, '\xff');
    for (int i = 0; i < count; ++i)
        body[i * 188] = 0x47;
    return body;
}

// May be called again: the problem and the encoded flag start afresh, and the media are replaced
// by either branch. With useFfmpeg off, problem() stays empty, since nothing was tried.
void TestMedia::prepare(const Options& options) {
    m_problem.clear();
    m_encoded = false;
    if (options.useFfmpeg) {
        if (options.folder.isEmpty()) {
            m_problem = QStringLiteral("no folder for the generated streams");
        } else if (prepareFolder(options)) {
            m_encoded = true;
            return;
        } else if (m_problem.isEmpty()) {
            // Reached when encoding reported success but the load after it failed, the one failure
            // in prepareFolder that sets no text of its own.
            m_problem = QStringLiteral("the generated streams could not be read back");
        }
    }
    usePlaceholders();
}

bool TestMedia::prepareFolder(const Options& options) {
    // Processes started side by side (test programs, a dev server) may share
    // one folder: the first encodes while the others wait, then they read
    // what it wrote. Only a holder that died frees the lock early; a slow
    // encoding on a busy machine is not stale.
    if (!QDir().mkpath(options.folder)) {
        m_problem = QStringLiteral("cannot create %1").arg(options.folder);
        return false;
    }
    // Held until this function returns, so the files are also read under the lock and no other
    // process that takes it can overwrite them halfway.
    QLockFile lock(QDir(options.folder).filePath(QStringLiteral(".prepare.lock")));
    lock.setStaleLockTime(0);
    // Long enough for another process to do all its runs: 3 times 180000 ms, or 9 minutes, with
    // the default timeout.
    if (!lock.tryLock(kEncodeRuns * options.timeoutMs)) {
        m_problem = QStringLiteral("another process kept %1 locked").arg(options.folder);
        return false;
    }
    // The first load reuses a complete set without starting ffmpeg; the second reads what was just
    // encoded, so both ways pass the same checks.
    return loadFrom(options.folder) || (encodeInto(options) && loadFrom(options.folder));
}

// m_segments and m_segmentBodies run in parallel: the body at an index belongs to the segment at
// that index, and both must change together.
QByteArray TestMedia::segment(const QString& name) const {
    for (qsizetype i = 0; i < m_segments.size(); ++i) {
        if (m_segments.at(i).uri == name)
            return m_segmentBodies.at(i);
    }
    return {};
}

// Collects everything in locals and sets the members at the very end, so a failed load leaves the
// object as it was.
bool TestMedia::loadFrom(const QString& folder) {
    const QDir dir(folder);
    // A stamp file that cannot be read gives no value, which compares unequal to the text and ends
    // the load here too.
    if (readFile(dir.filePath(QLatin1String(kStampFile))) != QByteArray(kStamp))
        return false;
    const auto index = readFile(dir.filePath(QLatin1String(kLiveFolder) + QLatin1Char('/') + kLiveIndex));
    const auto liveTs = readFile(dir.filePath(QLatin1String(kLiveTs)));
    const auto film = readFile(dir.filePath(QLatin1String(kFilm)));
    if (!index || !liveTs || !film || liveTs->isEmpty() || film->isEmpty())
        return false;
    const QList<LiveHlsPlaylist::Segment> segments = parseIndex(*index);
    QList<QByteArray> bodies;
    for (const auto& segment : segments) {
        // The names come from the index ffmpeg wrote; a name that leaves the
        // folder means the folder is not what this code wrote.
        if (segment.uri.contains(QLatin1Char('/')) || segment.uri.startsWith(QLatin1Char('.')))
            return false;
        const auto body = readFile(dir.filePath(QLatin1String(kLiveFolder) + QLatin1Char('/') + segment.uri));
        if (!body || body->isEmpty())
            return false;
        bodies.append(*body);
    }
    // An index without segments would give the live channels an empty loop, so it counts as an
    // incomplete set.
    if (segments.isEmpty())
        return false;
    m_segments = segments;
    m_segmentBodies = bodies;
    m_liveTs = *liveTs;
    m_film = *film;
    return true;
}

bool TestMedia::encodeInto(const Options& options) {
    // The path is checked as a file, without a search through PATH: a bare "ffmpeg" would be
    // looked for in the working directory.
    if (!QFileInfo(options.ffmpeg).isExecutable()) {
        m_problem = QStringLiteral("%1 is not an executable program").arg(options.ffmpeg);
        return false;
    }
    // The old stamp goes first, so an encoding that is cut short leaves a folder that loadFrom
    // turns down.
    QDir dir(options.folder);
    // Files are overwritten in place, never a folder removed: the folder is
    // the user's choice and may hold other things.
    QFile::remove(dir.filePath(QLatin1String(kStampFile)));
    if (!dir.mkpath(QLatin1String(kLiveFolder))) {
        m_problem = QStringLiteral("cannot create %1").arg(dir.filePath(QLatin1String(kLiveFolder)));
        return false;
    }
    const QString live = dir.filePath(QLatin1String(kLiveFolder));

    QList<QStringList> runs;
    // 10 s cut every 2 s makes a loop of about five segments, numbered from seg0.ts. A list size
    // of 0 keeps all of them in the index; otherwise ffmpeg would list just the newest ones. The 2
    // s match kSegmentMs.
    QStringList hls = sourcesArgs("testsrc2=size=640x360:rate=25", 440, 10);
    hls << QStringLiteral("-f") << QStringLiteral("hls") << QStringLiteral("-hls_time") << QStringLiteral("2")
        << QStringLiteral("-hls_list_size") << QStringLiteral("0") << QStringLiteral("-hls_segment_filename")
        << QDir(live).filePath(QStringLiteral("seg%d.ts")) << QDir(live).filePath(QLatin1String(kLiveIndex));
    runs << hls;
    QStringList ts = sourcesArgs("testsrc2=size=640x360:rate=25", 330, 60);
    ts << QStringLiteral("-f") << QStringLiteral("mpegts") << dir.filePath(QLatin1String(kLiveTs));
    runs << ts;
    // The film is long enough for the player's saves, resume and end (30 s,
    // 90 %), and has an English and a French sound track and English
    // subtitles, so track choices have something to choose from.
    const QString subtitles = dir.filePath(QLatin1String(kFilmSubtitles));
    // Must be on disk before the runs start, because the film's run reads it as an input.
    if (!writeFilmSubtitles(subtitles)) {
        m_problem = QStringLiteral("cannot write %1").arg(subtitles);
        return false;
    }
    runs << filmArgs(subtitles, dir.filePath(QLatin1String(kFilm)));

    for (const QStringList& arguments : runs) {
        QProcess process;
        // ffmpeg reports errors on its error channel; merging puts them into the readAll() used
        // for the message below.
        process.setProcessChannelMode(QProcess::MergedChannels);
        process.start(options.ffmpeg, arguments);
        // The timeout applies to each run by itself. A run that exceeds it is killed and waited
        // for, so that it no longer writes into the folder once the lock is released.
        if (!process.waitForStarted() || !process.waitForFinished(options.timeoutMs)) {
            process.kill();
            process.waitForFinished();
            m_problem = QStringLiteral("ffmpeg did not finish: %1").arg(process.errorString());
            return false;
        }
        // A crash and a non-zero exit code both count as failure; the message keeps at most 500
        // characters of the output.
        if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
            m_problem = QStringLiteral("ffmpeg failed: %1")
                            .arg(QString::fromLocal8Bit(process.readAll()).trimmed().left(500));
            return false;
        }
    }
    QFile stamp(dir.filePath(QLatin1String(kStampFile)));
    // sizeof counts the closing zero byte, which write() leaves out, hence the 1 taken off.
    if (!stamp.open(QIODevice::WriteOnly) || stamp.write(kStamp) != qint64(sizeof(kStamp) - 1)) {
        m_problem = QStringLiteral("cannot write %1").arg(stamp.fileName());
        return false;
    }
    return true;
}

// Clears both lists first, since an earlier prepare() may have filled them. Nothing here touches
// the disk or can report a failure.
void TestMedia::usePlaceholders() {
    m_segments.clear();
    m_segmentBodies.clear();
    for (int i = 0; i < kPlaceholderSegments; ++i) {
        m_segments.append({QStringLiteral("seg%1.ts").arg(i), kSegmentMs / 1000.0});
        // The bodies have 8, 9 and 10 packets (1504, 1692 and 1880 bytes), so they can be told
        // apart by length.
        m_segmentBodies.append(emptyTransportPackets(8 + i));
    }
    m_liveTs = emptyTransportPackets(64);
    // The head of an MP4 file: an "ftyp" box, then nothing playable.
    m_film = QByteArray::fromHex("00000018667479706d703432000000006d70343269736f6d") + QByteArray(2048, '\0');
}

}  // namespace tavix::fakes
