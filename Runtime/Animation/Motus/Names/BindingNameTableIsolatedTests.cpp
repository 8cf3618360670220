#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <thread>
#include <vector>
#include <zlib.h>
#include "Runtime/Animation/Motus/Names/BindingNameTable.h"

// A process of its own: the table is not built before the threads ask.
// Eight threads released at once all get one table with every id filled.
TEST(MotusBindingNameTableFirstUse, ConcurrentFirstCallersSeeOneCompleteTable)
{
    const int kThreads = 8;
    std::atomic<int> waiting{ kThreads };
    std::vector<const motus::BindingName*> seen(kThreads, nullptr);
    std::vector<int> filled(kThreads, 0);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
    {
        threads.emplace_back([&, t] {
            waiting.fetch_sub(1);
            while (waiting.load() > 0)
                std::this_thread::yield();
            const motus::BindingName* table = motus::GetBindingNameTable();
            seen[t] = table;
            for (int32_t i = 0; i < motus::kBindingNameCount; ++i)
                if (table[i].name != nullptr && table[i].id == uint32_t(crc32(0, reinterpret_cast<const Bytef*>(table[i].name), uInt(strlen(table[i].name)))))
                    ++filled[t];
        });
    }
    for (std::thread& thread : threads)
        thread.join();
    for (int t = 0; t < kThreads; ++t)
    {
        EXPECT_EQ(seen[0], seen[t]);
        EXPECT_EQ(motus::kBindingNameCount, filled[t]) << "thread " << t;
    }
}
