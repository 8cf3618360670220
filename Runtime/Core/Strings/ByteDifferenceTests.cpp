#include <gtest/gtest.h>
#include <vector>
#include "Runtime/Core/Strings/ByteDifference.h"

// Every length around the word, 16- and 32-byte pieces (up to 64 bytes the
// pieces at 0, 16, 32 and the tail) and the four-piece step, with the
// difference first, inside, in the overlapping tail and last, and none at
// all (1100 puts its middle in the second piece of a step); the buffers sit
// at an odd offset so no read is aligned.
TEST(ByteDifference, FindsTheFirstDifferingByteAtEveryLengthAndPosition)
{
    const size_t lengths[] = {0, 1, 7, 8, 9, 15, 16, 17, 31, 32, 33, 47, 48, 49, 63, 64, 65, 127, 128, 129, 200, 1024, 1030, 1100};
    for (size_t n : lengths)
    {
        std::vector<unsigned char> a(n + 1), b(n + 1);
        for (size_t i = 0; i < n; ++i)
            a[i + 1] = b[i + 1] = static_cast<unsigned char>(i * 7 + 1);
        EXPECT_EQ(n, FirstDifferingByte(a.data() + 1, b.data() + 1, n)) << n;

        const size_t positions[] = {0, n / 2, n > 5 ? n - 5 : 0, n > 0 ? n - 1 : 0};
        for (size_t at : positions)
        {
            if (at >= n)
                continue;
            std::vector<unsigned char> c = b;
            c[at + 1] ^= 0x80;
            if (at + 2 < c.size())
                c[at + 2] ^= 0x01; // a later difference must not win
            EXPECT_EQ(at, FirstDifferingByte(a.data() + 1, c.data() + 1, n)) << n << " @" << at;
        }
    }
}
