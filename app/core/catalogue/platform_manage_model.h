#pragma once

#include <QObject>
#include <QString>
#include <QVariantList>
#include <functional>

#include "base/state/async_value.h"
#include "core/catalogue/platform_preferences.h"
#include "core/catalogue/platform_provider.h"

namespace tavix {

// What the platform management sheet reads and calls.
struct PlatformManageDependencies {
    std::function<AsyncValue<PlatformPreferences>()> preferences;
    std::function<void(qint64 id)> toggle;
    // The full id list as shown, the row's old index and the drop index as a
    // drag-and-drop list counts it.
    std::function<void(QList<qint64> ids, int oldIndex, int newIndex)> reorder;
    std::function<void()> reset;
    QString imageBase;
};

// The management sheet over the platform list as it stood when the sheet
// opened (hidden ones included), following the preferences: every press
// changes and stores them at once.
class PlatformManageModel : public QObject {
    Q_OBJECT
    // "loading", "error" or "ready", after the preferences holder.
    Q_PROPERTY(QString status READ status NOTIFY changed)
    // Per platform in the user's order: id, name, logoUrl, backdropUrl,
    // count, hidden, upEnabled, downEnabled.
    Q_PROPERTY(QVariantList rows READ rows NOTIFY changed)
public:
    PlatformManageModel(PlatformManageDependencies deps, QList<PlatformProvider> platforms,
                        QObject* parent = nullptr);

    Q_INVOKABLE void refresh();

    QString status() const { return m_status; }
    QVariantList rows() const { return m_rows; }

    // The eye of the row at `index`.
    Q_INVOKABLE void toggle(int index);
    Q_INVOKABLE void moveUp(int index);
    Q_INVOKABLE void moveDown(int index);
    // A dragged row was dropped at `to` (the others shift).
    Q_INVOKABLE void move(int from, int to);
    Q_INVOKABLE void reset();

Q_SIGNALS:
    void changed();

private:
    QList<qint64> shownIds() const;

    PlatformManageDependencies m_deps;
    QList<PlatformProvider> m_platforms;
    QList<PlatformProvider> m_ordered;
    QString m_status = QStringLiteral("loading");
    QVariantList m_rows;
};

}  // namespace tavix
