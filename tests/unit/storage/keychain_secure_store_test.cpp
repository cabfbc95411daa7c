// The keychain store in a session without any keyring service, as in this
// build environment and on desktops without Secret Service or KWallet: it must
// fall back to memory for the run, say so once, and never leak a secret.

#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>

#include <qcoro/qcorotask.h>

#include "base/storage/keychain_secure_store.h"
#include "message_capture.h"

namespace tavix {
namespace {

using test::MessageCapture;

// Points every place QtKeychain or Qt could put a file into a fresh folder, and
// the session bus at a socket that does not exist, so that no keyring of the
// machine running the tests is ever reached.
class IsolatedSession {
public:
    IsolatedSession() {
        for (const char* name : kVariables)
            m_saved.append({name, qgetenv(name), qEnvironmentVariableIsSet(name)});
        qputenv("HOME", m_home.path().toUtf8());
        qputenv("XDG_CONFIG_HOME", (m_home.path() + "/config").toUtf8());
        qputenv("XDG_DATA_HOME", (m_home.path() + "/data").toUtf8());
        qputenv("DBUS_SESSION_BUS_ADDRESS", ("unix:path=" + m_home.path() + "/no-bus").toUtf8());
    }
    ~IsolatedSession() {
        for (const auto& saved : m_saved) {
            if (saved.wasSet) {
                qputenv(saved.name, saved.value);
            } else {
                qunsetenv(saved.name);
            }
        }
    }

    QStringList filesWritten() const {
        QStringList files;
        QDirIterator it(m_home.path(), QDir::Files | QDir::Hidden | QDir::System,
                        QDirIterator::Subdirectories);
        while (it.hasNext())
            files << it.next();
        return files;
    }

private:
    static constexpr const char* kVariables[] = {"HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME",
                                                 "DBUS_SESSION_BUS_ADDRESS"};
    struct Saved {
        const char* name;
        QByteArray value;
        bool wasSet;
    };
    QTemporaryDir m_home;
    QList<Saved> m_saved;
};

const QString kAccess = QStringLiteral("access-Zq81sEcReT");
const QString kRefresh = QStringLiteral("refresh-Pw77sEcReT");
const QString kSources = QStringLiteral("[{\"password\":\"pr0v1der-sEcReT\"}]");

TEST(KeychainSecureStore, WithoutKeyringKeepsSecretsInMemoryWarnsOnceAndWritesNoFile) {
    IsolatedSession session;
    MessageCapture console;
    KeychainSecureStore store;
    EXPECT_EQ(store.service(), QStringLiteral("Tavix Player"));

    // The very first write is the one that finds the keychain unusable; its
    // value must survive the switch.
    QCoro::waitFor(store.write(QStringLiteral("access_token"), kAccess));
    EXPECT_TRUE(store.usesMemoryOnly());
    EXPECT_EQ(QCoro::waitFor(store.read(QStringLiteral("access_token"))), kAccess);

    QCoro::waitFor(store.write(QStringLiteral("refresh_token"), kRefresh));
    QCoro::waitFor(store.write(QStringLiteral("sources_last_known_p1"), kSources));
    QCoro::waitFor(store.write(QStringLiteral("access_token"), kAccess + QStringLiteral("-2")));
    EXPECT_EQ(QCoro::waitFor(store.read(QStringLiteral("access_token"))), kAccess + QStringLiteral("-2"));
    EXPECT_EQ(QCoro::waitFor(store.read(QStringLiteral("refresh_token"))), kRefresh);

    QCoro::waitFor(store.remove(QStringLiteral("refresh_token")));
    EXPECT_EQ(QCoro::waitFor(store.read(QStringLiteral("refresh_token"))), std::nullopt);
    EXPECT_EQ(QCoro::waitFor(store.read(QStringLiteral("never_written"))), std::nullopt);
    QCoro::waitFor(store.remove(QStringLiteral("never_written")));

    const QStringList warnings = console.linesWith(QStringLiteral("[secure_store]"));
    ASSERT_EQ(warnings.size(), 1) << warnings.join(QLatin1Char('\n')).toStdString();
    for (const QString& line : console.lines()) {
        for (const QString& secret : {kAccess, kRefresh, QStringLiteral("pr0v1der-sEcReT")}) {
            EXPECT_FALSE(line.contains(secret)) << line.toStdString();
        }
        EXPECT_FALSE(line.contains(QStringLiteral("sEcReT"), Qt::CaseInsensitive)) << line.toStdString();
    }
    EXPECT_EQ(session.filesWritten(), QStringList());
}

TEST(KeychainSecureStore, FirstOperationsInFlightTogetherAllLandInMemory) {
    IsolatedSession session;
    MessageCapture console;
    KeychainSecureStore store(QStringLiteral("Tavix Player Tests"));

    // Started together, before any of them has learnt that the keychain is
    // missing: each keeps its effect once the store has switched.
    auto writeAccess = store.write(QStringLiteral("access_token"), kAccess);
    auto writeRefresh = store.write(QStringLiteral("refresh_token"), kRefresh);
    auto removeRefresh = store.remove(QStringLiteral("refresh_token"));
    auto readAccess = store.read(QStringLiteral("access_token"));
    QCoro::waitFor(writeAccess);
    QCoro::waitFor(writeRefresh);
    QCoro::waitFor(removeRefresh);
    // The read was issued after the write, so it sees the written value.
    EXPECT_EQ(QCoro::waitFor(readAccess), kAccess);

    EXPECT_EQ(QCoro::waitFor(store.read(QStringLiteral("access_token"))), kAccess);
    EXPECT_EQ(QCoro::waitFor(store.read(QStringLiteral("refresh_token"))), std::nullopt);
    EXPECT_EQ(console.linesWith(QStringLiteral("[secure_store]")).size(), 1);
    EXPECT_EQ(session.filesWritten(), QStringList());
}

// A held store (the app's until its first frame is drawn) asks the keychain
// nothing: its work waits, and after the release goes on in order.
TEST(KeychainSecureStore, AHeldStoreTouchesTheKeychainOnlyOnceReleased) {
    IsolatedSession session;
    MessageCapture console;
    KeychainSecureStore store;
    store.hold();
    EXPECT_TRUE(store.isHeld());

    auto write = store.write(QStringLiteral("access_token"), kAccess);
    auto read = store.read(QStringLiteral("access_token"));
    auto missing = store.read(QStringLiteral("refresh_token"));
    QTest::qWait(50);
    EXPECT_FALSE(write.isReady());
    EXPECT_FALSE(read.isReady());
    EXPECT_FALSE(missing.isReady());
    EXPECT_FALSE(store.usesMemoryOnly()) << "the keychain was asked while held";
    EXPECT_TRUE(console.linesWith(QStringLiteral("[secure_store]")).isEmpty());

    store.release();
    EXPECT_FALSE(store.isHeld());
    QCoro::waitFor(write);
    EXPECT_EQ(QCoro::waitFor(read), kAccess);
    EXPECT_EQ(QCoro::waitFor(missing), std::nullopt);
    EXPECT_TRUE(store.usesMemoryOnly());
    EXPECT_EQ(console.linesWith(QStringLiteral("[secure_store]")).size(), 1);
    EXPECT_EQ(session.filesWritten(), QStringList());

    // Released twice, or never held: work goes on at once.
    store.release();
    KeychainSecureStore free;
    EXPECT_FALSE(free.isHeld());
    EXPECT_EQ(QCoro::waitFor(free.read(QStringLiteral("access_token"))), std::nullopt);
}

TEST(KeychainSecureStore, ReadBeforeAnyWriteFallsBackAndEachStoreWarnsOnce) {
    IsolatedSession session;
    MessageCapture console;
    {
        KeychainSecureStore first;
        EXPECT_EQ(QCoro::waitFor(first.read(QStringLiteral("access_token"))), std::nullopt);
        EXPECT_TRUE(first.usesMemoryOnly());
        QCoro::waitFor(first.write(QStringLiteral("access_token"), kAccess));
        EXPECT_EQ(QCoro::waitFor(first.read(QStringLiteral("access_token"))), kAccess);
    }
    // Without a keychain secrets last as long as the store: nothing carries
    // them over to the next one (there is no file they could come from).
    KeychainSecureStore second;
    EXPECT_EQ(QCoro::waitFor(second.read(QStringLiteral("access_token"))), std::nullopt);
    EXPECT_EQ(console.linesWith(QStringLiteral("[secure_store]")).size(), 2);
    EXPECT_EQ(session.filesWritten(), QStringList());
}

}  // namespace
}  // namespace tavix
