#pragma once

#include <QFuture>
#include <QFutureWatcher>
#include <QMap>
#include <QObject>
#include <QPromise>
#include <deque>

#include "base/storage/preference_store.h"

namespace tavix {

// Preferences kept in one JSON file (an object of text to text) inside a folder.
//
// The file is read once, on construction; afterwards every read answers from
// memory. Each change applies to memory at once and then the whole map is
// written on a worker thread, atomically (a temporary file renamed over the
// old one) and readable by the owner only. Writes run one at a time in order;
// while one runs, later changes pile up and go to disk together in the next.
//
// A file that cannot be read or is not such an object is left in place and
// the store starts empty; the first write keeps a copy of it beside the new
// file (`<name>.corrupt`) before replacing it.
//
// The object lives on one thread. Destroying it with changes not yet on disk
// waits for them to be written (at exit this is the last chance to keep them).
class FilePreferenceStore : public QObject, public PreferenceStore {
    Q_OBJECT
    Q_INTERFACES(tavix::PreferenceStore)
public:
    static constexpr auto kFileName = "preferences.json";

    explicit FilePreferenceStore(const QString& folder, QObject* parent = nullptr);
    ~FilePreferenceStore() override;

    std::optional<QString> getString(const QString& key) const override;
    QStringList keys() const override;
    QCoro::Task<bool> setString(const QString& key, const QString& value) override;
    QCoro::Task<bool> remove(const QString& key) override;
    QCoro::Task<bool> clear(const QStringList& keep = {}) override;

    QString filePath() const { return m_path; }

private:
    struct Waiter {
        quint64 version;
        QPromise<bool> promise;
    };

    void load();
    // Records a change already applied to memory; the future completes once a
    // snapshot holding it has been written (true) or failed to be (false).
    QFuture<bool> persist();
    void startNextWrite();
    void onWriteFinished();
    void settle(quint64 version, bool written);

    QString m_folder;
    QString m_path;
    QMap<QString, QString> m_values;
    // Set while the file on disk is an unreadable one that must be kept aside
    // before it is first replaced.
    bool m_keepCorruptFile = false;

    quint64 m_version = 0;           // bumped by every change
    quint64 m_attemptedVersion = 0;  // newest snapshot handed to a write
    quint64 m_writtenVersion = 0;    // newest snapshot known to be on disk
    quint64 m_writingVersion = 0;    // snapshot of the write in progress, 0 when idle
    std::deque<Waiter> m_waiters;
    QFutureWatcher<bool> m_writeWatcher;
};

}  // namespace tavix
