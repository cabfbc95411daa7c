#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <optional>

#include <qcoro/qcorotask.h>

namespace tavix {

// Key-value store of the app's preferences; every value is text.
//
// Reads answer from memory. A write changes the value in memory at once and is
// persisted in the background; awaiting its task waits until the change is on
// disk and yields false when it could not be stored (memory keeps the value).
class PreferenceStore {
public:
    virtual ~PreferenceStore() = default;

    virtual std::optional<QString> getString(const QString& key) const = 0;
    virtual QStringList keys() const = 0;
    virtual QCoro::Task<bool> setString(const QString& key, const QString& value) = 0;
    virtual QCoro::Task<bool> remove(const QString& key) = 0;
    // Removes every key except those in `keep`.
    virtual QCoro::Task<bool> clear(const QStringList& keep = {}) = 0;
};

}  // namespace tavix

Q_DECLARE_INTERFACE(tavix::PreferenceStore, "app.tavix.PreferenceStore/1")
