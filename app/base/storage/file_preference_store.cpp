#include "base/storage/file_preference_store.h"
#include "base/logging/console_log.h"
#include "base/storage/private_files.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>
#include <QSaveFile>
#include <QtConcurrent/QtConcurrentRun>
#include <utility>

#include <qcoro/qcorofuture.h>

namespace tavix {

namespace {

constexpr auto kPrefsTag = "prefs";
constexpr auto kCorruptSuffix = ".corrupt";
constexpr QFile::Permissions kOwnerOnlyFile = QFile::ReadOwner | QFile::WriteOwner;

// Runs on a worker thread, on copies of the store's state.
bool writeSnapshot(const QString& folder, const QString& path, const QMap<QString, QString>& values,
                   bool keepCorruptFile) {
    // Only the folder of the file itself is made private; its parents are the
    // user's (e.g. ~/.config) and keep the usual mode.
    if (!private_files::ensureFolder(folder, private_files::Existing::Keep)) {
        diagWarning(kPrefsTag) << "could not create the folder" << folder;
        return false;
    }
    if (keepCorruptFile && QFileInfo::exists(path)) {
        const QString aside = path + QLatin1String(kCorruptSuffix);
        QFile::remove(aside);
        if (!QFile::copy(path, aside) || QFileInfo(aside).size() != QFileInfo(path).size()) {
            QFile::remove(aside);
            // Replacing the unreadable file without a copy would lose it for good.
            diagWarning(kPrefsTag) << "could not keep a copy of the unreadable" << path << "as" << aside
                                   << "- preferences are not saved";
            return false;
        }
        QFile::setPermissions(aside, kOwnerOnlyFile);
    }

    QJsonObject object;
    for (auto it = values.constBegin(); it != values.constEnd(); ++it)
        object.insert(it.key(), it.value());
    const QByteArray bytes = QJsonDocument(object).toJson(QJsonDocument::Indented);

    QSaveFile file(path);
    // Unbuffered, so that a short write shows in write()'s count: through the
    // buffer, Qt 6.4 drops the error of a short flush (file-size limit, full
    // disk) and commit() then renames a truncated file over the good one.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
        diagWarning(kPrefsTag) << "could not write" << path << ":" << file.errorString();
        return false;
    }
    // The temporary file gets the final mode before it holds any value, so the
    // preferences are never readable by others, not even for a moment.
    file.setPermissions(kOwnerOnlyFile);
    const qint64 written = file.write(bytes);
    if (written != bytes.size() || file.size() != bytes.size()) {
        // Without a commit the temporary file is discarded and the old file stays whole.
        diagWarning(kPrefsTag) << "could not write" << path << ":" << written << "of" << bytes.size()
                               << "bytes written (" + file.errorString() + ")";
        return false;
    }
    if (!file.commit()) {
        diagWarning(kPrefsTag) << "could not write" << path << ":" << file.errorString();
        return false;
    }
    if (!QFile::setPermissions(path, kOwnerOnlyFile)) {
        diagWarning(kPrefsTag) << "could not make" << path << "private to its owner";
        return false;
    }
    return true;
}

}  // namespace

FilePreferenceStore::FilePreferenceStore(const QString& folder, QObject* parent)
    : QObject(parent),
      m_folder(QDir::cleanPath(QDir(folder).absolutePath())),
      m_path(QDir(m_folder).filePath(QLatin1String(kFileName))) {
    connect(&m_writeWatcher, &QFutureWatcher<bool>::finished, this, &FilePreferenceStore::onWriteFinished);
    load();
}

FilePreferenceStore::~FilePreferenceStore() {
    QObject::disconnect(&m_writeWatcher, nullptr, this, nullptr);
    if (m_writingVersion != 0) {
        m_writeWatcher.waitForFinished();
        settle(std::exchange(m_writingVersion, 0), m_writeWatcher.result());
    }
    if (m_version != m_writtenVersion) {
        settle(m_version, writeSnapshot(m_folder, m_path, m_values, m_keepCorruptFile));
    }
}

void FilePreferenceStore::load() {
    QFile file(m_path);
    if (!file.exists())
        return;

    QString problem;
    if (!file.open(QIODevice::ReadOnly)) {
        problem = file.errorString();
    } else {
        const QByteArray bytes = file.readAll();
        QJsonParseError parseError;
        const QJsonDocument document = QJsonDocument::fromJson(bytes, &parseError);
        if (file.error() != QFileDevice::NoError) {
            problem = file.errorString();
        } else if (parseError.error != QJsonParseError::NoError) {
            problem = QStringLiteral("not JSON: %1").arg(parseError.errorString());
        } else if (!document.isObject()) {
            problem = QStringLiteral("not a JSON object");
        } else {
            const QJsonObject object = document.object();
            QMap<QString, QString> values;
            for (auto it = object.constBegin(); it != object.constEnd(); ++it) {
                if (!it.value().isString()) {
                    problem = QStringLiteral("a value is not text");
                    break;
                }
                values.insert(it.key(), it.value().toString());
            }
            if (problem.isEmpty())
                m_values = std::move(values);
        }
    }
    if (!problem.isEmpty()) {
        m_keepCorruptFile = true;
        diagWarning(kPrefsTag) << "could not read" << m_path << "(" + problem + ");"
                               << "starting with no preferences; the file is kept as"
                               << m_path + kCorruptSuffix << "when preferences are next saved";
    }
}

std::optional<QString> FilePreferenceStore::getString(const QString& key) const {
    const auto it = m_values.constFind(key);
    if (it == m_values.constEnd())
        return std::nullopt;
    return *it;
}

QStringList FilePreferenceStore::keys() const {
    return m_values.keys();
}

// The tasks below must not touch their reference arguments after co_await:
// the caller's temporaries may be gone by then.

QCoro::Task<bool> FilePreferenceStore::setString(const QString& key, const QString& value) {
    m_values.insert(key, value);
    co_return co_await persist();
}

QCoro::Task<bool> FilePreferenceStore::remove(const QString& key) {
    m_values.remove(key);
    co_return co_await persist();
}

QCoro::Task<bool> FilePreferenceStore::clear(const QStringList& keep) {
    for (auto it = m_values.begin(); it != m_values.end();) {
        if (keep.contains(it.key())) {
            ++it;
        } else {
            it = m_values.erase(it);
        }
    }
    co_return co_await persist();
}

QFuture<bool> FilePreferenceStore::persist() {
    const quint64 version = ++m_version;
    QPromise<bool> promise;
    promise.start();
    QFuture<bool> future = promise.future();
    m_waiters.push_back({version, std::move(promise)});
    startNextWrite();
    return future;
}

void FilePreferenceStore::startNextWrite() {
    if (m_writingVersion != 0 || m_attemptedVersion == m_version)
        return;
    // Whatever changed since the last write goes out in this one snapshot.
    m_writingVersion = m_attemptedVersion = m_version;
    m_writeWatcher.setFuture(QtConcurrent::run(writeSnapshot, m_folder, m_path, m_values, m_keepCorruptFile));
}

void FilePreferenceStore::onWriteFinished() {
    settle(std::exchange(m_writingVersion, 0), m_writeWatcher.result());
    startNextWrite();
}

void FilePreferenceStore::settle(quint64 version, bool written) {
    if (written) {
        m_writtenVersion = std::max(m_writtenVersion, version);
        m_keepCorruptFile = false;
    }
    while (!m_waiters.empty() && m_waiters.front().version <= version) {
        QPromise<bool>& promise = m_waiters.front().promise;
        promise.addResult(written);
        promise.finish();
        m_waiters.pop_front();
    }
}

}  // namespace tavix
