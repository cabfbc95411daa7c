/*
 * Holds the user's platform order and hidden ids as a value, and converts id lists to and from
 * their stored text. Changes go through copies: copyWith() swaps a whole list, and reorderIds()
 * returns the list with one id moved.
 */
#include "core/catalogue/platform_preferences.h"

#include <QStringList>

namespace tavix {

namespace {

QList<qint64> withoutRepeats(const QList<qint64>& ids) {
    QList<qint64> unique;
    for (const qint64 id : ids) {
        if (!unique.contains(id))
            unique.append(id);
    }
    return unique;
}

}  // namespace

// Only the hidden list is cleared of repeats, the first occurrence staying. A repeat in the order
// does no harm, since orderPlatforms places each id once.
PlatformPreferences::PlatformPreferences(QList<qint64> hidden, QList<qint64> order)
    : m_hidden(withoutRepeats(hidden)), m_order(std::move(order)) {}

// An absent argument keeps the current list, while an empty list clears it.
PlatformPreferences PlatformPreferences::copyWith(std::optional<QList<qint64>> hidden,
                                                  std::optional<QList<qint64>> order) const {
    return PlatformPreferences(hidden ? std::move(*hidden) : m_hidden, order ? std::move(*order) : m_order);
}

QList<qint64> parseIds(const std::optional<QString>& stored) {
    QList<qint64> ids;
    if (!stored || stored->isEmpty())
        return ids;
    for (const QString& piece : stored->split(QLatin1Char(','))) {
        const QString trimmed = piece.trimmed();
        // Decimal digits with an optional sign only: toLongLong would also
        // take forms such as "0x1f" for other bases when asked to.
        bool ok = false;
        // Empty pieces and numbers too large for 64 bits also leave ok false and are skipped.
        const qint64 id = trimmed.toLongLong(&ok, 10);
        if (ok)
            ids.append(id);
    }
    return ids;
}

QString joinIds(const QList<qint64>& ids) {
    QStringList pieces;
    pieces.reserve(ids.size());
    for (const qint64 id : ids)
        pieces.append(QString::number(id));
    return pieces.join(QLatin1Char(','));
}

QList<qint64> reorderIds(QList<qint64> ids, int oldIndex, int newIndex) {
    if (oldIndex < 0 || oldIndex >= ids.size() || newIndex < 0 || newIndex > ids.size())
        return ids;
    const qint64 id = ids.takeAt(oldIndex);
    // Taking the id out moves later positions down by one: in 10,20,30, moving index 0 to 2
    // inserts at 1 and gives 20,10,30.
    ids.insert(oldIndex < newIndex ? newIndex - 1 : newIndex, id);
    return ids;
}

}  // namespace tavix
