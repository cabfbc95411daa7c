// What every preference store promises, run against each implementation, so
// that tests written against the in-memory store hold for the real one.

#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <memory>

#include <qcoro/qcorotask.h>

#include "base/storage/file_preference_store.h"
#include "base/storage/memory_preference_store.h"
#include "base/storage/memory_secure_store.h"

namespace tavix {
namespace {

struct InMemory {
    std::unique_ptr<PreferenceStore> make() { return std::make_unique<MemoryPreferenceStore>(); }
};

// The folder is deleted together with this object, so a store made here must not outlive it.
struct InFile {
    QTemporaryDir dir;
    std::unique_ptr<PreferenceStore> make() { return std::make_unique<FilePreferenceStore>(dir.path()); }
};

template <typename Backing>
class PreferenceStoreContract : public ::testing::Test {
protected:
    // Order matters: the store's initialiser calls make() on the backing, so the backing has to be
    // constructed first. Destruction runs the other way, so the store is gone before a file
    // backing deletes its temporary folder.
    Backing m_backing;
    std::unique_ptr<PreferenceStore> m_store = m_backing.make();
};

using Backings = ::testing::Types<InMemory, InFile>;
TYPED_TEST_SUITE(PreferenceStoreContract, Backings);

TYPED_TEST(PreferenceStoreContract, SetGetRemoveAndClearKeepingSomeKeys) {
    // The base class depends on the template parameter, so m_store is only found through this->.
    PreferenceStore& store = *this->m_store;
    EXPECT_TRUE(store.keys().isEmpty());
    EXPECT_EQ(store.getString(QStringLiteral("device_id")), std::nullopt);

    for (const char* key : {"device_id", "disclaimer_accepted", "theme_mode", "recent_searches_p1"}) {
        EXPECT_TRUE(
            QCoro::waitFor(store.setString(QString::fromLatin1(key), QString::fromLatin1(key) + "!")));
    }
    // Overwrites "theme_mode!" with an empty value. The key must stay: getString then yields an
    // empty string rather than nullopt, and keys() still lists it.
    EXPECT_TRUE(QCoro::waitFor(store.setString(QStringLiteral("theme_mode"), QString())));
    EXPECT_EQ(store.getString(QStringLiteral("theme_mode")), QString());
    EXPECT_EQ(store.getString(QStringLiteral("device_id")), QStringLiteral("device_id!"));
    // The expected list is alphabetical, not in order of insertion: recent_searches_p1 was set
    // last but comes before theme_mode.
    EXPECT_EQ(store.keys(),
              (QStringList{"device_id", "disclaimer_accepted", "recent_searches_p1", "theme_mode"}));

    EXPECT_TRUE(QCoro::waitFor(store.remove(QStringLiteral("recent_searches_p1"))));
    // The key is already gone here, and removing it again still counts as success.
    EXPECT_TRUE(QCoro::waitFor(store.remove(QStringLiteral("recent_searches_p1"))));
    EXPECT_EQ(store.getString(QStringLiteral("recent_searches_p1")), std::nullopt);

    // The arguments are the keys to keep. Of the three left, theme_mode goes; naming "absent"
    // neither fails nor creates it.
    EXPECT_TRUE(QCoro::waitFor(store.clear({"disclaimer_accepted", "device_id", "absent"})));
    EXPECT_EQ(store.keys(), (QStringList{"device_id", "disclaimer_accepted"}));
    EXPECT_EQ(store.getString(QStringLiteral("absent")), std::nullopt);

    EXPECT_TRUE(QCoro::waitFor(store.clear()));
    EXPECT_TRUE(store.keys().isEmpty());
}

TYPED_TEST(PreferenceStoreContract, AChangeIsVisibleBeforeItsTaskIsAwaited) {
    PreferenceStore& store = *this->m_store;
    // Neither task is awaited until both reads are done, so each change has to take effect in
    // memory within the call itself. The tasks are kept to check afterwards that both report
    // success, even though the removal has already overtaken the value that was set.
    auto set = store.setString(QStringLiteral("k"), QStringLiteral("v"));
    EXPECT_EQ(store.getString(QStringLiteral("k")), QStringLiteral("v"));
    auto removal = store.remove(QStringLiteral("k"));
    EXPECT_EQ(store.getString(QStringLiteral("k")), std::nullopt);
    EXPECT_TRUE(QCoro::waitFor(set));
    EXPECT_TRUE(QCoro::waitFor(removal));
}

TEST(MemoryPreferenceStore, FailingWritesReportFalseButMemoryKeepsTheChange) {
    MemoryPreferenceStore store({{QStringLiteral("device_id"), QStringLiteral("d")}});
    EXPECT_EQ(store.getString(QStringLiteral("device_id")), QStringLiteral("d"));
    store.setWritesFail(true);
    // False speaks of the write alone; the new value can be read all the same.
    EXPECT_FALSE(QCoro::waitFor(store.setString(QStringLiteral("k"), QStringLiteral("v"))));
    EXPECT_EQ(store.getString(QStringLiteral("k")), QStringLiteral("v"));
    // Keeps k and drops device_id although the call reports failure, which leaves k as the only
    // key.
    EXPECT_FALSE(QCoro::waitFor(store.clear({QStringLiteral("k")})));
    EXPECT_EQ(store.keys(), QStringList{"k"});
    store.setWritesFail(false);
    // Once writes succeed again the same store reports true, with no need to create a new one.
    EXPECT_TRUE(QCoro::waitFor(store.remove(QStringLiteral("k"))));
    EXPECT_TRUE(store.keys().isEmpty());
}

TEST(MemorySecureStore, RoundTripsSecretsAndForgetsRemovedOnes) {
    MemorySecureStore store;
    EXPECT_EQ(QCoro::waitFor(store.read(QStringLiteral("access_token"))), std::nullopt);
    QCoro::waitFor(store.write(QStringLiteral("access_token"), QStringLiteral("a1")));
    QCoro::waitFor(store.write(QStringLiteral("access_token"), QStringLiteral("a2")));
    // An empty secret is stored as a value: reading it back gives an empty string, while the
    // removed access_token gives nullopt.
    QCoro::waitFor(store.write(QStringLiteral("refresh_token"), QString()));
    EXPECT_EQ(QCoro::waitFor(store.read(QStringLiteral("access_token"))), QStringLiteral("a2"));
    EXPECT_EQ(QCoro::waitFor(store.read(QStringLiteral("refresh_token"))), QString());
    QCoro::waitFor(store.remove(QStringLiteral("access_token")));
    EXPECT_EQ(QCoro::waitFor(store.read(QStringLiteral("access_token"))), std::nullopt);
    // value() hands back the secret directly, without a task to wait for.
    EXPECT_EQ(store.value(QStringLiteral("refresh_token")), QString());
}

}  // namespace
}  // namespace tavix
