#pragma once

#include <QByteArrayView>
#include <QString>

namespace tavix {

// The kind of a guide file, told by its first bytes.
enum class EpgContainer {
    Xml,
    Gzip,
    Xz,
    Zip,
    SevenZip,
    Unknown,
};

// "xml", "gzip", "xz", "zip", "sevenZip", "unknown"
QString epgContainerName(EpgContainer container);

// The container of a guide file or of its first bytes. Magic numbers first,
// then XML (after an optional UTF-8 byte-order mark and white space, a "<").
EpgContainer detectEpgContainer(QByteArrayView bytes);

// Whether the source forms accept a guide of this kind.
bool isAcceptedEpgContainer(EpgContainer container);

}  // namespace tavix
