/*
 * Packs bytes in memory by running libarchive's writer with one filter, one format and a single
 * entry. The public functions choose that combination and share write(), whose output reaches a
 * QByteArray through the appendTo() callback. Errors become exceptions in check() and fail(), and
 * the smart pointers release the writer and the entry on each way out.
 */
#include "fakes/compression/compression.h"

#include <archive.h>
#include <archive_entry.h>
#include <memory>
#include <stdexcept>
#include <string>

namespace tavix::fakes {

namespace {

struct ArchiveFree {
    void operator()(archive* a) const { archive_write_free(a); }
};
struct EntryFree {
    void operator()(archive_entry* e) const { archive_entry_free(e); }
};

using WriterPtr = std::unique_ptr<archive, ArchiveFree>;

// Accepts null for a writer that could not be created. The error text is copied into the exception
// before unwinding frees the archive that owns it.
[[noreturn]] void fail(archive* a, const char* step) {
    const char* why = a ? archive_error_string(a) : nullptr;
    throw std::runtime_error(std::string("libarchive ") + step + ": " + (why ? why : "unknown error"));
}

void check(archive* a, int rc, const char* step) {
    // Libarchive's codes are negative and fall with severity, so ARCHIVE_OK and ARCHIVE_WARN pass,
    // while ARCHIVE_FAILED and ARCHIVE_FATAL throw.
    if (rc < ARCHIVE_WARN) {
        fail(a, step);
    }
}

// Returns the full length to tell libarchive that the whole block was taken.
la_ssize_t appendTo(archive*, void* clientData, const void* buffer, size_t length) {
    static_cast<QByteArray*>(clientData)->append(static_cast<const char*>(buffer), qsizetype(length));
    return la_ssize_t(length);
}

enum class Filter { Gzip, Xz, None };

// The writer's output grows a QByteArray through the callback, so no size has
// to be guessed up front as archive_write_open_memory would need.
QByteArray write(Filter filter, bool zip, const QString& entryName, const QByteArray& data) {
    // Declared before the writer so that it is destroyed after it: freeing an open writer can
    // still flush through appendTo() into this array.
    QByteArray out;
    WriterPtr writer(archive_write_new());
    archive* a = writer.get();
    if (!a) {
        fail(nullptr, "archive_write_new");
    }
    switch (filter) {
        case Filter::Gzip:
            check(a, archive_write_add_filter_gzip(a), "gzip filter");
            break;
        case Filter::Xz:
            check(a, archive_write_add_filter_xz(a), "xz filter");
            break;
        case Filter::None:
            check(a, archive_write_add_filter_none(a), "no filter");
            break;
    }
    // The raw format stores just the entry's bytes, so gzip and xz give a plain stream without the
    // entry name. Zip compresses inside its own format and needs no outer filter.
    check(a, zip ? archive_write_set_format_zip(a) : archive_write_set_format_raw(a), "format");
    // Blocks of 10 KiB would pad the compressed stream with zeros after its end.
    check(a, archive_write_set_bytes_per_block(a, 0), "block size");
    check(a, archive_write_open(a, &out, nullptr, appendTo, nullptr), "open");

    std::unique_ptr<archive_entry, EntryFree> entry(archive_entry_new());
    const QByteArray name = entryName.toUtf8();
    archive_entry_set_pathname(entry.get(), name.constData());
    // The raw format accepts regular files only.
    archive_entry_set_filetype(entry.get(), AE_IFREG);
    archive_entry_set_perm(entry.get(), 0644);
    // The size has to be known before the header is written.
    archive_entry_set_size(entry.get(), data.size());
    check(a, archive_write_header(a, entry.get()), "header");
    qsizetype written = 0;
    // One call may take part of the data, hence the loop. Empty data skips it and still gives a
    // valid container; a result of 0 counts as failure, as it would otherwise loop forever.
    while (written < data.size()) {
        const la_ssize_t n = archive_write_data(a, data.constData() + written, size_t(data.size() - written));
        if (n <= 0) {
            fail(a, "data");
        }
        written += qsizetype(n);
    }
    // Closing writes the stream's trailer or the zip directory, so it must come before the result
    // is returned, and its errors are checked here.
    check(a, archive_write_close(a), "close");
    return out;
}

}  // namespace

QByteArray gzipCompress(const QByteArray& data) {
    return write(Filter::Gzip, false, QStringLiteral("data"), data);
}

QByteArray xzCompress(const QByteArray& data) {
    return write(Filter::Xz, false, QStringLiteral("data"), data);
}

QByteArray zipArchive(const QString& entryName, const QByteArray& data) {
    return write(Filter::None, true, entryName, data);
}

QByteArray compress(const QByteArray& data, Compression compression, const QString& zipEntryName) {
    switch (compression) {
        case Compression::Gzip:
            return gzipCompress(data);
        case Compression::Xz:
            return xzCompress(data);
        case Compression::Zip:
            return zipArchive(zipEntryName, data);
        case Compression::None:
            break;
    }
    return data;
}

}  // namespace tavix::fakes
