#pragma once

#include <QHash>
#include <QString>
#include <QStringList>

namespace tavix {

// What one channel diff apply did. `idRemap` maps each incoming row id to the
// id the row has in the table afterwards, for rewriting category links;
// `sourceOrders` maps each such table id to the listing position the row has
// afterwards, which its links take.
class DiffStats {
public:
    DiffStats() = default;
    DiffStats(int inserted, int updated, int deleted, QStringList wipeGuarded,
              QHash<QString, QString> idRemap, QHash<QString, qint64> sourceOrders = {})
        : m_inserted(inserted),
          m_updated(updated),
          m_deleted(deleted),
          m_wipeGuarded(std::move(wipeGuarded)),
          m_idRemap(std::move(idRemap)),
          m_sourceOrders(std::move(sourceOrders)) {}

    int inserted() const { return m_inserted; }
    int updated() const { return m_updated; }
    int deleted() const { return m_deleted; }
    // Types whose vanished rows were kept because none of that type came in.
    const QStringList& wipeGuarded() const { return m_wipeGuarded; }
    const QHash<QString, QString>& idRemap() const { return m_idRemap; }
    const QHash<QString, qint64>& sourceOrders() const { return m_sourceOrders; }

    QString toString() const;

private:
    int m_inserted = 0;
    int m_updated = 0;
    int m_deleted = 0;
    QStringList m_wipeGuarded;
    QHash<QString, QString> m_idRemap;
    QHash<QString, qint64> m_sourceOrders;
};

}  // namespace tavix
