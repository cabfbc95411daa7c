#include "core/epg/epg_decompressor.h"

#include <archive.h>
#include <archive_entry.h>
#include <QFile>
#include <memory>
#include <optional>
#include <vector>

#include "core/epg/epg_container.h"
#include "core/epg/epg_format_error.h"

namespace tavix {

namespace {

using ArchivePtr = std::unique_ptr<archive, int (*)(archive*)>;

QString archiveError(archive* reader, const char* fallback) {
    const char* text = archive_error_string(reader);
    return QString::fromUtf8(text ? text : fallback);
}

// Where an archive is read from: bytes in memory or a file on disk.
struct ArchiveInput {
    QByteArrayView bytes;
    QString path;
};

ArchivePtr openReader(const ArchiveInput& input, EpgContainer container) {
    ArchivePtr reader(archive_read_new(), archive_read_free);
    if (!reader)
        throw EpgFormatError(QStringLiteral("cannot create the archive reader"));
    if (container == EpgContainer::Zip) {
        archive_read_support_format_zip(reader.get());
    } else {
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
    const EpgDecompressor::Sink& m_sink;
    qint64 m_total = 0;
};

// Reads the current entry's data to its end.
void pumpEntry(archive* reader, LimitedSink& out) {
    std::vector<char> buffer(EpgDecompressor::kChunkBytes);
    for (;;) {
        const la_ssize_t got = archive_read_data(reader, buffer.data(), buffer.size());
        if (got == 0)
            return;
        if (got < 0)
            throw EpgFormatError(archiveError(reader, "damaged archive"));
        out.write(buffer.data(), qsizetype(got));
    }
}

void streamRaw(const ArchiveInput& file, LimitedSink& out) {
    ArchivePtr reader = openReader(file, EpgContainer::Gzip);
    archive_entry* entry = nullptr;
    const int status = archive_read_next_header(reader.get(), &entry);
    if (status != ARCHIVE_OK && status != ARCHIVE_WARN)
        throw EpgFormatError(archiveError(reader.get(), "damaged archive"));
    pumpEntry(reader.get(), out);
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
    ArchivePtr reader = openReader(file, EpgContainer::Zip);
    archive_entry* entry = nullptr;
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
            streamRaw(input, out);
            return true;
        case EpgContainer::Zip:
            streamZip(input, out);
            return true;
        case EpgContainer::SevenZip:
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
    const EpgContainer container = detectEpgContainer(file.first(qMin<qsizetype>(file.size(), 64)));
    if (!streamArchive(container, ArchiveInput{file, QString()}, out)) {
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
