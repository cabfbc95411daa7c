#pragma once

#include <QMap>
#include <QObject>

#include "base/storage/preference_store.h"

namespace tavix {

// Preference store held in memory only: for tests, and as a stand-in where no
// file can be used. Writes complete at once; `setWritesFail` makes them report
// a storage failure (the values still change in memory, as with a real store
// whose file cannot be written).
class MemoryPreferenceStore : public QObject, public PreferenceStore {
    Q_OBJECT
    Q_INTERFACES(tavix::PreferenceStore)
public:
    explicit MemoryPreferenceStore(QObject* parent = nullptr);
    explicit MemoryPreferenceStore(const QMap<QString, QString>& initial, QObject* parent = nullptr);

    std::optional<QString> getString(const QString& key) const override;
    QStringList keys() const override;
    QCoro::Task<bool> setString(const QString& key, const QString& value) override;
    QCoro::Task<bool> remove(const QString& key) override;
    QCoro::Task<bool> clear(const QStringList& keep = {}) override;

    void setWritesFail(bool fail) { m_writesFail = fail; }

private:
    QMap<QString, QString> m_values;
    bool m_writesFail = false;
};

}  // namespace tavix
