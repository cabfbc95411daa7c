// Memory freed on a worker thread goes back to the system once the heap is
// asked to give it back, instead of staying resident in that thread's arena.

#include <gtest/gtest.h>

#include <QByteArray>
#include <QFile>
#include <memory>
#include <thread>
#include <vector>

#include "base/memory/freed_heap.h"

namespace tavix {
namespace freed_heap_test {

double residentMb() {
    QFile file(QStringLiteral("/proc/self/status"));
    if (!file.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : file.readAll().split('\n')) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toDouble() / 1024.0;
    }
    return -1;
}

TEST(FreedHeap, MemoryFreedByAWorkerThreadLeavesTheResidentSet) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the address sanitizer's allocator holds freed memory in its quarantine";
#endif
    constexpr int kBlocks = 4000;
    constexpr size_t kBlockBytes = 32 * 1024;  // below the size malloc maps on its own
    std::unique_ptr<char[]> last;
    std::thread worker([&] {
        // Blocks the way a parser leaves them: all freed but the newest,
        // which keeps the arena from shrinking by itself.
        std::vector<std::unique_ptr<char[]>> blocks;
        for (int i = 0; i < kBlocks; ++i) {
            blocks.push_back(std::make_unique<char[]>(kBlockBytes));
            std::fill_n(blocks.back().get(), kBlockBytes, char(i));
        }
        last = std::move(blocks.back());
        blocks.pop_back();
    });
    worker.join();
    const double held = residentMb();
    ASSERT_GT(held, 0);

    releaseFreedHeap();
    const double released = residentMb();
    const double freedMb = double(kBlocks - 1) * kBlockBytes / (1024.0 * 1024.0);
    // Most of the 125 MB freed is no longer resident.
    EXPECT_GT(held - released, freedMb / 2) << held << " MB before, " << released << " MB after";
    EXPECT_EQ(last[0], char(kBlocks - 1));
}

}  // namespace freed_heap_test
}  // namespace tavix
