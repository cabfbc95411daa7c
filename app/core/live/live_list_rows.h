#pragma once

#include <QAbstractListModel>
#include <QStringList>
#include <QVariant>
#include <functional>

namespace tavix {

// The rows of one of the live view's lists (the chip row, the channels) for
// its ListView, with one role, so that a delegate reads each value as
// `modelData`. A list whose keys begin with the keys shown is the same list
// grown (the next page, another batch of categories): only its new rows are
// inserted, and the view keeps its delegates, its focused item and its
// scroll. Any other list replaces the rows and the view starts again.
// Defined here in full: it is small, and its users are the live view models.
class LiveListRows : public QAbstractListModel {
    Q_OBJECT
    Q_PROPERTY(int count READ count NOTIFY countChanged)
public:
    explicit LiveListRows(QObject* parent = nullptr);

    // `keys` tell the rows apart; `valueAt(i)` is asked only for the rows
    // that are new.
    void show(const QStringList& keys, const std::function<QVariant(qsizetype)>& valueAt);

    int count() const { return int(m_values.size()); }
    QVariant valueAt(int row) const { return m_values.value(row); }

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

Q_SIGNALS:
    void countChanged();

private:
    static constexpr int kValueRole = Qt::UserRole + 1;

    bool continues(const QStringList& keys) const;

    QVariantList m_values;
    QStringList m_keys;
};

inline LiveListRows::LiveListRows(QObject* parent) : QAbstractListModel(parent) {}

inline bool LiveListRows::continues(const QStringList& keys) const {
    if (m_keys.isEmpty() || keys.size() <= m_keys.size())
        return false;
    for (qsizetype i = 0; i < m_keys.size(); ++i) {
        if (keys.at(i) != m_keys.at(i))
            return false;
    }
    return true;
}

inline void LiveListRows::show(const QStringList& keys, const std::function<QVariant(qsizetype)>& valueAt) {
    if (continues(keys)) {
        const qsizetype first = m_values.size();
        beginInsertRows(QModelIndex(), int(first), int(keys.size() - 1));
        for (qsizetype i = first; i < keys.size(); ++i)
            m_values.append(valueAt(i));
        m_keys = keys;
        endInsertRows();
        Q_EMIT countChanged();
        return;
    }
    const qsizetype before = m_values.size();
    beginResetModel();
    m_values.clear();
    m_values.reserve(keys.size());
    for (qsizetype i = 0; i < keys.size(); ++i)
        m_values.append(valueAt(i));
    m_keys = keys;
    endResetModel();
    if (before != m_values.size())
        Q_EMIT countChanged();
}

inline int LiveListRows::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(m_values.size());
}

inline QVariant LiveListRows::data(const QModelIndex& index, int role) const {
    if (role != kValueRole || !index.isValid() || index.row() >= m_values.size())
        return QVariant();
    return m_values.at(index.row());
}

inline QHash<int, QByteArray> LiveListRows::roleNames() const {
    return {{kValueRole, QByteArrayLiteral("value")}};
}

}  // namespace tavix
