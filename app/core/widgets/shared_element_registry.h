#pragma once

#include <QHash>
#include <QMetaObject>
#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

namespace tavix {

// Which items currently stand for which shared-element tag. An item is
// registered while it is shown; a page transition looks a tag up on the page
// that leaves and on the page that arrives and moves one into the other.
// Several items may hold the same tag (two rows showing the same title): the
// most recent registration answers. Registrations of an item that is
// destroyed disappear with it.
class SharedElementRegistry : public QObject {
    Q_OBJECT
public:
    using Filter = std::function<bool(QObject*)>;

    using QObject::QObject;

    // Registers `item` under `tag`. Registering it again under the same tag
    // makes it the most recent. An empty tag or a null item is ignored.
    void add(const QString& tag, QObject* item);
    // Takes back the registration of `item` under `tag`; the other items of
    // the tag keep theirs.
    void remove(const QString& tag, QObject* item);

    // The most recently registered item of `tag` that `accept` lets through
    // (any item without a filter), or null.
    QObject* lookup(const QString& tag, const Filter& accept = {}) const;
    // Each tag that has an item `accept` lets through, the tag of the most
    // recent registration first.
    QStringList tags(const Filter& accept = {}) const;
    bool contains(const QString& tag, QObject* item) const;
    int size() const { return static_cast<int>(m_entries.size()); }

Q_SIGNALS:
    void changed();

private:
    struct Entry {
        QString tag;
        QObject* item = nullptr;
    };

    void forget(QObject* item);
    void unwatchIfUnused(QObject* item);

    // Oldest first, so the most recent registration is searched first from the back.
    std::vector<Entry> m_entries;
    QHash<QObject*, QMetaObject::Connection> m_watches;
};

}  // namespace tavix
