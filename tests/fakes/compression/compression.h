#pragma once

#include <QByteArray>
#include <QString>

namespace tavix::fakes {

// Compressed forms of test files, built with libarchive's writer so that the
// readers under test meet what real tools produce. Each throws
// std::runtime_error when libarchive refuses the job.

// A gzip stream of `data` (one member, as `gzip` writes it).
QByteArray gzipCompress(const QByteArray& data);
// An xz stream of `data`.
QByteArray xzCompress(const QByteArray& data);
// A zip archive holding one regular file `entryName` with `data`.
QByteArray zipArchive(const QString& entryName, const QByteArray& data);

// How a hosted file is packed.
enum class Compression { None, Gzip, Xz, Zip };

// `data` packed as asked; a zip holds it as `zipEntryName`.
QByteArray compress(const QByteArray& data, Compression compression,
                    const QString& zipEntryName = QStringLiteral("data"));

}  // namespace tavix::fakes
