#pragma once

#include <QByteArray>
#include <QString>

#include <qcoro/qcorotask.h>

namespace tavix {

class DbExecutor;

// A digest of everything a full sync of one source reads and writes: every
// column of the source's channels, of its categories and of its channels'
// category links, in the order the tables hold them. Two equal digests mean
// the sync would find the same catalogue; any write of those rows by any path
// changes it. Read through `db`; inside a transaction, so that the three
// tables are read in one state.
QCoro::Task<QByteArray> sourceCatalogueFingerprint(const DbExecutor& db, QString sourceId);

}  // namespace tavix
