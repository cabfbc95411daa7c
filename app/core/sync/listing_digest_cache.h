#pragma once

#include <QByteArray>
#include <QCryptographicHash>
#include <QJsonArray>
#include <QSet>
#include <QString>
#include <optional>

#include "core/xtream/xtream_payload.h"

namespace tavix {

// What a completed sync of one source leaves behind so that the next sync
// can tell it would change nothing: the digest of everything the parse read
// (the six listings of a panel or the bytes of a playlist, the hidden
// categories, the parse's year), the digest of the source's rows once that
// sync committed (sourceCatalogueFingerprint), and what the sync reports
// besides its rows. Holds no address, user name, password or token.
struct ListingDigestRecord {
    QString sourceId;
    QByteArray listings;
    // Empty when that sync read other listings than the one before it: the
    // rows are digested only once the listings repeat, so a panel whose
    // listings change at every sync never pays for reading them back.
    QByteArray catalogue;
    qint64 items = 0;
    std::optional<QString> catchupProbeStreamId;
    // The titles the sync told the backend the source holds.
    QJsonArray pushItems;
};

// One file per source in a folder of the data directory. A record is only
// ever a hint: a missing, cut, damaged or foreign file (another format,
// schema or build of the app, another source) reads as no record, and the
// sync that finds none does all of its work and writes a new one. Blocking
// file work: call it from a worker thread.
class ListingDigestCache {
public:
    static constexpr quint32 kFormat = 1;
    static constexpr auto kHash = QCryptographicHash::Blake2b_256;

    explicit ListingDigestCache(QString folder) : m_folder(std::move(folder)) {}

    // The digest of one download as the parse would see it. Blocks its caller
    // while the pool hashes the listings.
    static QByteArray listingDigest(const XtreamPayload& payload, const QSet<QString>& hiddenCategoryIds,
                                    const QString& sourceId, int currentYear);

    // The same for a playlist, from the digest of its bytes as they were
    // received (and how they were packed).
    static QByteArray playlistDigest(const QByteArray& bytesDigest, const QSet<QString>& hiddenCategoryIds,
                                     const QString& sourceId, int currentYear);

    std::optional<ListingDigestRecord> load(const QString& sourceId) const;
    // Written whole or not at all; false when it could not be.
    bool store(const ListingDigestRecord& record) const;
    void remove(const QString& sourceId) const;
    // The file of a source: named by a digest of its id, so no id reaches
    // outside the folder or names a file by its text.
    QString pathOf(const QString& sourceId) const;

private:
    QString m_folder;
};

}  // namespace tavix
