// The host registers the stores as plain QObjects and the app library finds
// them again by interface, so each store must declare its interface to Qt.

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "base/storage/file_preference_store.h"
#include "base/storage/keychain_secure_store.h"
#include "base/storage/memory_preference_store.h"
#include "base/storage/memory_secure_store.h"

namespace tavix {
namespace {

template <typename Interface, typename Store>
void expectCastsTo(Store& store) {
    QObject* object = &store;
    EXPECT_EQ(qobject_cast<Interface*>(object), static_cast<Interface*>(&store));
}

TEST(StoreInterfaces, EveryStoreCastsToItsInterfaceFromQObject) {
    QTemporaryDir folder;
    FilePreferenceStore filePreferences(folder.path());
    MemoryPreferenceStore memoryPreferences;
    KeychainSecureStore keychain;
    MemorySecureStore memorySecrets;
    expectCastsTo<PreferenceStore>(filePreferences);
    expectCastsTo<PreferenceStore>(memoryPreferences);
    expectCastsTo<SecureStore>(keychain);
    expectCastsTo<SecureStore>(memorySecrets);
    EXPECT_EQ(qobject_cast<SecureStore*>(static_cast<QObject*>(&memoryPreferences)), nullptr);
}

}  // namespace
}  // namespace tavix
