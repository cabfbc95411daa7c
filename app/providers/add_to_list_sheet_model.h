#pragma once

#include <QObject>
#include <QString>
#include <QVariantList>
#include <vector>

#include <qcoro/qcorotask.h>

#include "base/state/providers.h"
#include "models/channel.h"

namespace tavix {

// The detail page's add-to-list sheet: the profile's writable lists with a
// box checked for those that hold the title, "Create new list", and the
// messages of failed changes while the sheet is open. It keeps nothing of
// its own: every box follows the two list holders, which each change reloads.
class AddToListSheetModel : public QObject {
    Q_OBJECT
    // "loading", "error", "empty" or "rows".
    Q_PROPERTY(QString body READ body NOTIFY changed)
    Q_PROPERTY(QString errorText READ errorText NOTIFY changed)
    // {id, name, countText, checked} per writable list, in the holder's order.
    Q_PROPERTY(QVariantList rows READ rows NOTIFY changed)
public:
    AddToListSheetModel(ProviderContainer& container, Channel channel, QObject* parent = nullptr);
    ~AddToListSheetModel() override;

    QString body() const;
    QString errorText() const;
    QVariantList rows() const;

    // Checking adds the title to the list, unchecking removes it.
    Q_INVOKABLE void setChecked(const QString& listId, bool checked);
    // False (and nothing sent) for a name that is blank once trimmed.
    Q_INVOKABLE bool create(const QString& name);
    // The sheet has gone: no message after this.
    Q_INVOKABLE void close() { m_open = false; }

    QCoro::Task<void> changeMembership(QString listId, bool checked);
    QCoro::Task<void> createList(QString name);

Q_SIGNALS:
    void changed();
    // The new list exists and holds the title.
    void created();

private:
    void showMessage(const QString& text);

    ProviderContainer* m_container;
    Channel m_channel;
    bool m_open = true;
    std::vector<ProviderSubscription> m_following;
};

}  // namespace tavix
