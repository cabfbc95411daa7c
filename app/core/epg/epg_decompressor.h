#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <functional>

namespace tavix {

// Unpacks a guide file (plain XML, gzip, xz or zip) and hands the document
// on in pieces, so that a guide is never whole in memory once unpacked.
// Every kind is bounded by the same limit on the unpacked size, which stops a
// small archive from expanding without end.
class EpgDecompressor {
public:
    static constexpr qint64 kDefaultMaxBytes = qint64(4) * 1024 * 1024 * 1024;
    static constexpr qsizetype kChunkBytes = 256 * 1024;

    using Sink = std::function<void(const char* data, qsizetype size)>;

    // Streams the document held in `file` to `sink`, by detectEpgContainer of
    // its first bytes; answers the number of bytes handed on. A zip gives its
    // first file whose name ends in ".xml" (any case), else its first file.
    // Throws EpgFormatError for 7-Zip, a zip without a file, a damaged or
    // truncated archive and an unpacked size above `maxBytes`; an exception
    // thrown by `sink` passes through.
    static qint64 stream(QByteArrayView file, qint64 maxBytes, const Sink& sink);
    // The same for a guide file on disk, read in pieces: neither the file nor
    // its document is ever whole in memory. Throws EpgFormatError also when
    // the file cannot be read.
    static qint64 streamFile(const QString& path, qint64 maxBytes, const Sink& sink);
};

// The whole document of a guide file, for callers that need it at once (the
// refresh itself streams). Same errors as EpgDecompressor::stream.
QByteArray decompressEpgBytes(const QByteArray& file, qint64 maxBytes = EpgDecompressor::kDefaultMaxBytes);

}  // namespace tavix
