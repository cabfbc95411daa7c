#include <gtest/gtest.h>

#include <QNetworkInformation>

#include "base/platform/network_connectivity.h"

namespace tavix {
namespace {

// Loading the network state backend opens plugins and GLib's modules; the
// host keeps that off the way to the first frame, so making the service must
// not load it. Qt keeps one backend per process, so this runs first and alone.
TEST(NetworkConnectivity, LoadsTheBackendOnlyWhenStartedAndCountsOnlineUntilItKnows) {
    ASSERT_EQ(QNetworkInformation::instance(), nullptr) << "another test of this program loaded a backend";
    NetworkConnectivity connectivity;
    EXPECT_EQ(QNetworkInformation::instance(), nullptr);
    EXPECT_TRUE(connectivity.isOnline());

    connectivity.start();
    connectivity.start();
    QNetworkInformation* backend = QNetworkInformation::instance();
    if (!backend) {
        // No backend on this machine: the state stays online.
        EXPECT_TRUE(connectivity.isOnline());
        return;
    }
    EXPECT_EQ(connectivity.isOnline(), backend->reachability() != QNetworkInformation::Reachability::Disconnected);
}

}  // namespace
}  // namespace tavix
