/*
 * Turns a guide file, in memory or on disk, into a stream of document bytes. The first 64 bytes
 * choose the route: gzip and xz go through libarchive as a single raw entry, zip through a search
 * for the right entry, and anything else except 7-Zip is passed on unchanged. Streamed bytes pass
 * through one LimitedSink, which counts them and enforces the size limit. Errors found at the end
 * of an archive arrive after the sink has received data, so a caller must not treat received bytes
 * as complete until the call returns.
 */
#include "core/epg/epg_decompressor.h"

#include <archive.h>
#include <archive_entry.h>
#include <QFile>
#include <array>
#include <memory>
#include <optional>
#include <vector>

#include "core/epg/epg_container.h"
#include "core/epg/epg_format_error.h"

namespace tavix {

namespace {

using ArchivePtr = std::unique_ptr<archive, int (*)(archive*)>;

QString archiveError(archive* reader, const char* fallback) {
    // libarchive may have no message set, in which case the pointer is null.
    const char* text = archive_error_string(reader);
    return QString::fromUtf8(text ? text : fallback);
}

// Where an archive is read from: bytes in memory or a file on disk.
struct ArchiveInput {
    // Read only when `path` is empty. This is a view, so the caller's buffer must stay alive while
    // a reader is open on it.
    QByteArrayView bytes;
    QString path;
};

ArchivePtr openReader(const ArchiveInput& input, EpgContainer container) {
    // The unique_ptr frees the reader on the throwing paths below too.
    ArchivePtr reader(archive_read_new(), archive_read_free);
    if (!reader)
        throw EpgFormatError(QStringLiteral("cannot create the archive reader"));
    if (container == EpgContainer::Zip) {
        archive_read_support_format_zip(reader.get());
    } else {
        // Both filters are enabled and libarchive picks the one that fits the data. The raw format
        // then presents the unpacked stream as one entry, since gzip and xz have no file table of
        // the kind zip has.
        archive_read_support_filter_gzip(reader.get());
        archive_read_support_filter_xz(reader.get());
        archive_read_support_format_raw(reader.get());
    }
    const int opened =
        input.path.isEmpty()
            ? archive_read_open_memory(reader.get(), input.bytes.data(), size_t(input.bytes.size()))
            : archive_read_open_filename(reader.get(), QFile::encodeName(input.path).constData(),
                                         size_t(EpgDecompressor::kChunkBytes));
    if (opened != ARCHIVE_OK)
        throw EpgFormatError(archiveError(reader.get(), "cannot open the archive"));
    return reader;
}

class LimitedSink {
public:
    LimitedSink(qint64 maxBytes, const EpgDecompressor::Sink& sink) : m_maxBytes(maxBytes), m_sink(sink) {}

    void write(const char* data, qsizetype size) {
        if (size <= 0)
            return;
        // Compares with the room left instead of adding first, which could overflow. With a limit
        // of 100 and 90 already written, 10 more pass and 11 throw before the sink sees any of
        // them.
        if (size > m_maxBytes - m_total) {
            throw EpgFormatError(
                QStringLiteral("guide exceeds the limit of %1 bytes once unpacked").arg(m_maxBytes));
        }
        m_total += size;
        m_sink(data, size);
    }
    qint64 total() const { return m_total; }

private:
    qint64 m_maxBytes;
    // Held by reference, so the caller's sink must outlive this object.
    const EpgDecompressor::Sink& m_sink;
    qint64 m_total = 0;
};

// CRC-32 as gzip uses it (the reflected 0xEDB88320 polynomial).
class Crc32 {
public:
    void update(const char* data, qsizetype size) {
        // Built once, on first use. Each entry is the effect of eight single-bit steps on one
        // byte: 128 shifts down to 1 in seven steps, and the eighth makes it 0xEDB88320.
        static const std::array<quint32, 256> table = [] {
            std::array<quint32, 256> t{};
            for (quint32 i = 0; i < 256; ++i) {
                quint32 c = i;
                for (int k = 0; k < 8; ++k)
                    c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
                t[i] = c;
            }
            return t;
        }();
        // The inversion here and at the end lets calls be chained: the value after one piece is
        // the right start for the next, so the result does not depend on how the data is cut.
        quint32 c = ~m_value;
        for (qsizetype i = 0; i < size; ++i)
            c = table[(c ^ static_cast<unsigned char>(data[i])) & 0xFFu] ^ (c >> 8);
        m_value = ~c;
    }
    quint32 value() const { return m_value; }

private:
    quint32 m_value = 0;
};

// Reads the current entry's data to its end; `crc` (when given) follows it.
void pumpEntry(archive* reader, LimitedSink& out, Crc32* crc = nullptr) {
    std::vector<char> buffer(EpgDecompressor::kChunkBytes);
    for (;;) {
        const la_ssize_t got = archive_read_data(reader, buffer.data(), buffer.size());
        if (got == 0)
            return;
        // Every negative status ends the read, warnings included, so partly read data is not taken
        // for a whole entry.
        if (got < 0)
            throw EpgFormatError(archiveError(reader, "damaged archive"));
        if (crc)
            crc->update(buffer.data(), qsizetype(got));
        out.write(buffer.data(), qsizetype(got));
    }
}

// The last 8 bytes of the input: a gzip file's CRC-32 and length trailer.
QByteArray trailerOf(const ArchiveInput& input) {
    // Input too short for a trailer gives an empty array, as does a file that cannot be opened or
    // positioned; checkGzipTrailer() turns that into an error.
    if (input.path.isEmpty())
        return input.bytes.size() >= 8 ? input.bytes.last(8).toByteArray() : QByteArray();
    QFile file(input.path);
    if (!file.open(QIODevice::ReadOnly) || file.size() < 8 || !file.seek(file.size() - 8))
        return {};
    return file.read(8);
}

quint32 littleEndian32(const char* p) {
    // Bytes are read as unsigned to avoid sign extension: 01 02 00 00 gives 513.
    const auto* u = reinterpret_cast<const unsigned char*>(p);
    return quint32(u[0]) | quint32(u[1]) << 8 | quint32(u[2]) << 16 | quint32(u[3]) << 24;
}

// libarchive does not check a gzip trailer, so a damaged or cut guide would
// pass as a shorter one. Checked here over the whole unpacked document (a
// file of several gzip members, which guides are not, would not match).
void checkGzipTrailer(const ArchiveInput& input, const Crc32& crc, qint64 unpacked) {
    const QByteArray trailer = trailerOf(input);
    if (trailer.size() != 8)
        throw EpgFormatError(QStringLiteral("the gzip trailer is missing"));
    // The length is stored modulo 2^32 in the last four bytes, after the CRC. A document of
    // 4294967301 bytes is therefore recorded as 5, and the count is cut down in the same way
    // before comparing.
    if (littleEndian32(trailer.constData() + 4) != quint32(quint64(unpacked) & 0xFFFFFFFFu))
        throw EpgFormatError(QStringLiteral("the gzip length trailer does not match"));
    if (littleEndian32(trailer.constData()) != crc.value())
        throw EpgFormatError(QStringLiteral("the gzip CRC-32 does not match"));
}

void streamRaw(const ArchiveInput& file, EpgContainer container, LimitedSink& out) {
    // Gzip is passed for xz as well, because openReader() only distinguishes zip from the rest.
    ArchivePtr reader = openReader(file, EpgContainer::Gzip);
    archive_entry* entry = nullptr;
    const int status = archive_read_next_header(reader.get(), &entry);
    // After a warning the entry is still usable; any other status means there is nothing to read.
    if (status != ARCHIVE_OK && status != ARCHIVE_WARN)
        throw EpgFormatError(archiveError(reader.get(), "damaged archive"));
    const bool gzip = container == EpgContainer::Gzip;
    Crc32 crc;
    const qint64 before = out.total();
    // The CRC is gathered only for gzip, whose trailer is compared once the entry has been read to
    // its end.
    pumpEntry(reader.get(), out, gzip ? &crc : nullptr);
    if (gzip)
        checkGzipTrailer(file, crc, out.total() - before);
}

bool isFile(archive_entry* entry) {
    return archive_entry_filetype(entry) == AE_IFREG;
}

// The index of the zip entry to unpack, or nothing when it holds no file.
std::optional<int> chooseZipEntry(const ArchiveInput& file) {
    ArchivePtr reader = openReader(file, EpgContainer::Zip);
    std::optional<int> firstFile;
    archive_entry* entry = nullptr;
    for (int index = 0;; ++index) {
        const int status = archive_read_next_header(reader.get(), &entry);
        if (status == ARCHIVE_EOF)
            break;
        if (status != ARCHIVE_OK && status != ARCHIVE_WARN)
            throw EpgFormatError(archiveError(reader.get(), "damaged zip archive"));
        if (!isFile(entry))
            continue;
        // The UTF-8 name can be null when the stored name does not convert, so the raw name is
        // tried next. An entry with no name at all can still be the first file.
        const char* name = archive_entry_pathname_utf8(entry);
        if (!name)
            name = archive_entry_pathname(entry);
        if (name && QString::fromUtf8(name).toLower().endsWith(QLatin1String(".xml")))
            return index;
        if (!firstFile)
            firstFile = index;
    }
    return firstFile;
}

void streamZip(const ArchiveInput& file, LimitedSink& out) {
    const std::optional<int> chosen = chooseZipEntry(file);
    if (!chosen)
        throw EpgFormatError(QStringLiteral("zip archive has no files"));
    // A reader only moves forward, and the search has already gone past the chosen entry or to the
    // end, so a second one starts from the beginning.
    ArchivePtr reader = openReader(file, EpgContainer::Zip);
    archive_entry* entry = nullptr;
    // Reads `chosen` + 1 headers, which leaves the reader at the data of that entry.
    for (int index = 0; index <= *chosen; ++index) {
        const int status = archive_read_next_header(reader.get(), &entry);
        if (status != ARCHIVE_OK && status != ARCHIVE_WARN)
            throw EpgFormatError(archiveError(reader.get(), "damaged zip archive"));
    }
    pumpEntry(reader.get(), out);
}

// Streams an archive of the given kind; false for plain documents, which the
// caller hands on as they are.
bool streamArchive(EpgContainer container, const ArchiveInput& input, LimitedSink& out) {
    switch (container) {
        case EpgContainer::Gzip:
        case EpgContainer::Xz:
            streamRaw(input, container, out);
            return true;
        case EpgContainer::Zip:
            streamZip(input, out);
            return true;
        case EpgContainer::SevenZip:
            // Thrown before anything has reached the sink.
            throw EpgFormatError(
                QStringLiteral("7-Zip EPG archives are not supported; use the .zip or .xml.gz variant"));
        case EpgContainer::Xml:
        case EpgContainer::Unknown:
            return false;
    }
    return false;
}

}  // namespace

qint64 EpgDecompressor::stream(QByteArrayView file, qint64 maxBytes, const Sink& sink) {
    LimitedSink out(maxBytes, sink);
    // first() requires that many bytes to exist, hence the qMin for short files.
    const EpgContainer container = detectEpgContainer(file.first(qMin<qsizetype>(file.size(), 64)));
    if (!streamArchive(container, ArchiveInput{file, QString()}, out)) {
        // Cut into pieces like the archives: 600 KiB arrives as 256, 256 and 88 KiB. An empty file
        // makes no call and answers 0.
        for (qsizetype at = 0; at < file.size(); at += kChunkBytes)
            out.write(file.data() + at, qMin(kChunkBytes, file.size() - at));
    }
    return out.total();
}

qint64 EpgDecompressor::streamFile(const QString& path, qint64 maxBytes, const Sink& sink) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw EpgFormatError(QStringLiteral("cannot read the guide file: ") + file.errorString());
    LimitedSink out(maxBytes, sink);
    // peek() leaves the read position at 0, so the plain copy below still starts with these bytes.
    // Archives are opened again by path and do not use this handle.
    const EpgContainer container = detectEpgContainer(file.peek(64));
    if (streamArchive(container, ArchiveInput{QByteArrayView(), path}, out))
        return out.total();
    std::vector<char> buffer(kChunkBytes);
    for (;;) {
        const qint64 got = file.read(buffer.data(), qint64(buffer.size()));
        if (got < 0)
            throw EpgFormatError(QStringLiteral("cannot read the guide file: ") + file.errorString());
        if (got == 0)
            break;
        out.write(buffer.data(), qsizetype(got));
    }
    return out.total();
}

QByteArray decompressEpgBytes(const QByteArray& file, qint64 maxBytes) {
    const EpgContainer container =
        detectEpgContainer(QByteArrayView(file).first(qMin<qsizetype>(file.size(), 64)));
    if (container == EpgContainer::Xml || container == EpgContainer::Unknown) {
        // Plain documents bypass stream() and its LimitedSink, so the limit is checked here.
        // Returning `file` shares its data instead of copying it.
        if (file.size() > maxBytes)
            throw EpgFormatError(
                QStringLiteral("guide exceeds the limit of %1 bytes once unpacked").arg(maxBytes));
        return file;
    }
    QByteArray document;
    EpgDecompressor::stream(file, maxBytes,
                            [&document](const char* data, qsizetype size) { document.append(data, size); });
    return document;
}

}  // namespace tavix
