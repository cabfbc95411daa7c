#pragma once

#include <QAbstractListModel>
#include <QStringList>
#include <QVariantList>
#include <algorithm>

#include "core/widgets/channel_value.h"

namespace tavix {

// The titles of a paged grid as a list model, one `channel` role per row (a
// ChannelValue, or a plain record with an "id"). A list that begins with the
// titles shown (the next page added) inserts only its new rows, so the view
// keeps its delegates, its focused card and its scroll (the rows shown keep
// their records); the same titles again update in place the rows whose
// record changed; any other list resets the model, and the view starts again
// at its top.
class PagedChannelModel : public QAbstractListModel {
    Q_OBJECT
    Q_PROPERTY(int count READ count NOTIFY countChanged)

public:
    enum Role { ChannelRole = Qt::UserRole + 1 };

    explicit PagedChannelModel(QObject* parent = nullptr) : QAbstractListModel(parent) {}

    Q_INVOKABLE void setItems(const QVariantList& items) {
        QStringList keys;
        keys.reserve(items.size());
        for (const QVariant& item : items)
            keys.append(keyOf(item));
        if (!startsWithShown(keys))
            reset(items, std::move(keys));
        else if (items.size() > m_items.size())
            append(items, std::move(keys));
        else
            update(items);
    }

    int count() const { return static_cast<int>(m_items.size()); }
    Q_INVOKABLE QVariant at(int index) const { return m_items.value(index); }

    int rowCount(const QModelIndex& parent = QModelIndex()) const override {
        return parent.isValid() ? 0 : count();
    }
    QVariant data(const QModelIndex& index, int role) const override {
        if (!index.isValid() || index.row() >= m_items.size() || role != ChannelRole)
            return {};
        return m_items.at(index.row());
    }
    QHash<int, QByteArray> roleNames() const override { return {{ChannelRole, "channel"}}; }

    // The channel id of a ChannelValue, the "id" of a record, else "".
    static QString keyOf(const QVariant& item) {
        if (item.metaType() == QMetaType::fromType<ChannelValue>()) {
            const ChannelValue value = item.value<ChannelValue>();
            return value.channel ? value.channel->id() : QString();
        }
        return item.toMap().value(QStringLiteral("id")).toString();
    }

Q_SIGNALS:
    void countChanged();

private:
    bool startsWithShown(const QStringList& keys) const {
        return keys.size() >= m_keys.size() && std::equal(m_keys.cbegin(), m_keys.cend(), keys.cbegin());
    }

    void reset(const QVariantList& items, QStringList keys) {
        const bool countChanges = items.size() != m_items.size();
        beginResetModel();
        m_items = items;
        m_keys = std::move(keys);
        endResetModel();
        if (countChanges)
            Q_EMIT countChanged();
    }

    // The next page: the rows shown keep their records, read with the pages
    // before.
    void append(const QVariantList& items, QStringList keys) {
        beginInsertRows(QModelIndex(), count(), int(items.size()) - 1);
        m_items.append(items.mid(m_items.size()));
        m_keys = std::move(keys);
        endInsertRows();
        Q_EMIT countChanged();
    }

    // The same titles read again: a row whose record changed tells its
    // delegate, the others stay as they are.
    void update(const QVariantList& items) {
        qsizetype first = -1;
        qsizetype last = -1;
        for (qsizetype i = 0; i < m_items.size(); ++i) {
            if (m_items.at(i) == items.at(i))
                continue;
            m_items[i] = items.at(i);
            if (first < 0)
                first = i;
            last = i;
        }
        if (first >= 0)
            Q_EMIT dataChanged(index(int(first)), index(int(last)), {ChannelRole});
    }

    QVariantList m_items;
    QStringList m_keys;
};

}  // namespace tavix
