/*
 * Writes the counts as one line of text, such as "DiffStats(inserted: 2, updated: 0, deleted: 1)",
 * and names guarded types only when there are some.
 */
#include "data/local/repositories/diff_stats.h"

namespace tavix {

QString DiffStats::toString() const {
    QString text = QStringLiteral("DiffStats(inserted: %1, updated: %2, deleted: %3")
                       .arg(m_inserted)
                       .arg(m_updated)
                       .arg(m_deleted);
    if (!m_wipeGuarded.isEmpty())
        text += QStringLiteral(", wipeGuarded: [%1]").arg(m_wipeGuarded.join(QStringLiteral(", ")));
    text += QLatin1Char(')');
    return text;
}

}  // namespace tavix
