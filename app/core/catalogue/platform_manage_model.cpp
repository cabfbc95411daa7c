/*
 * Lays a fixed platform list out as management rows in the user's order and turns row presses into
 * calls that change the preferences. refresh() reads the preferences and rebuilds the ordered list
 * and the rows together, so a row index means a position in the list of the last refresh(). A
 * press only calls a dependency; its effect shows here once refresh() runs again.
 */
#include "core/catalogue/platform_manage_model.h"

#include "core/catalogue/platform_cards_model.h"

namespace tavix {

PlatformManageModel::PlatformManageModel(PlatformManageDependencies deps, QList<PlatformProvider> platforms,
                                         QObject* parent)
    : QObject(parent), m_deps(std::move(deps)), m_platforms(std::move(platforms)) {}

void PlatformManageModel::refresh() {
    const AsyncValue<PlatformPreferences> preferences = m_deps.preferences();
    QString status;
    QVariantList rows;
    // Emptied before the state is known: while there is no usable value, the bounds checks below
    // turn down every toggle and move.
    m_ordered.clear();
    // A reload keeps the rows: every press reloads nothing, but a list that
    // blinked away under the keys would lose their place.
    if (preferences.hasValue() && !preferences.hasError()) {
        status = QStringLiteral("ready");
        const PlatformPreferences current = preferences.value();
        m_ordered = orderedAllPlatforms(m_platforms, current, [](const PlatformProvider& p) { return p.id; });
        for (qsizetype i = 0; i < m_ordered.size(); ++i) {
            QVariantMap row = platformCardMap(m_ordered.at(i), m_deps.imageBase);
            row.insert(QStringLiteral("hidden"), current.isHidden(m_ordered.at(i).id));
            row.insert(QStringLiteral("upEnabled"), i > 0);
            row.insert(QStringLiteral("downEnabled"), i < m_ordered.size() - 1);
            rows.append(row);
        }
    } else {
        status = preferences.hasError() ? QStringLiteral("error") : QStringLiteral("loading");
    }
    if (status == m_status && rows == m_rows)
        return;
    m_status = status;
    m_rows = rows;
    Q_EMIT changed();
}

// Hidden platforms are included, so the indices passed to reorder count the same rows the sheet
// shows.
QList<qint64> PlatformManageModel::shownIds() const {
    QList<qint64> ids;
    ids.reserve(m_ordered.size());
    for (const PlatformProvider& platform : m_ordered)
        ids.append(platform.id);
    return ids;
}

void PlatformManageModel::toggle(int index) {
    if (index < 0 || index >= m_ordered.size())
        return;
    m_deps.toggle(m_ordered.at(index).id);
}

void PlatformManageModel::moveUp(int index) {
    if (index <= 0 || index >= m_ordered.size())
        return;
    // No correction is needed upwards: taking the row out shifts only the rows behind it, not the
    // target.
    m_deps.reorder(shownIds(), index, index - 1);
}

void PlatformManageModel::moveDown(int index) {
    if (index < 0 || index >= m_ordered.size() - 1)
        return;
    // Two below: positions count before the row is taken out.
    m_deps.reorder(shownIds(), index, index + 2);
}

void PlatformManageModel::move(int from, int to) {
    if (from < 0 || from >= m_ordered.size() || to < 0 || to >= m_ordered.size() || from == to)
        return;
    // Dropping row 1 at 3 passes 4, since the row itself still counts; dropping row 3 at 1 passes
    // 1.
    m_deps.reorder(shownIds(), from, from < to ? to + 1 : to);
}

void PlatformManageModel::reset() {
    m_deps.reset();
}

}  // namespace tavix
