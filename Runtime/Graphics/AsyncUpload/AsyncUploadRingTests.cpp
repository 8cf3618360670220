/*
 * Checks on a 64-byte ring where reservations land and how the read position follows them across a
 * wrap. The first test runs one reserve, release, reserve sequence per table row, and the second
 * walks one ring through a full wrap.
 */
#include <gtest/gtest.h>
#include "Runtime/Graphics/AsyncUpload/AsyncUploadRing.h"

TEST(AsyncUploadRing, ReservesAtTheTailOrWrapsToTheHeadOrRefuses)
{
    struct Case
    {
        const char* name;
        uint32_t reserved, released, request;
        // The offset of the reservation, or -1 when it is refused.
        int64_t offset;
    };
    // In the "head fits" row the tail has 64 - 48 = 16 bytes and the head 40, so 32 go to offset
    // 0. In "neither fits" the head has only 20 for a request of 24.
    const Case cases[] = {
        { "tail fits", 40, 20, 24, 40 },
        { "tail fits exactly", 40, 0, 24, 40 },
        { "head fits", 48, 40, 32, 0 },
        { "neither fits", 48, 20, 24, -1 },
        { "empty ring takes all of it", 0, 0, 64, 0 },
        { "more than the ring", 0, 0, 65, -1 },
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        AsyncUploadRing ring;
        ASSERT_TRUE(ring.Create(64));
        if (c.reserved != 0)
        {
            ASSERT_NE(nullptr, ring.Reserve(c.reserved));
        }
        ring.Release(c.released);
        const uint8_t* data = ring.Reserve(c.request);
        if (c.offset < 0)
        {
            EXPECT_EQ(nullptr, data);
            continue;
        }
        ASSERT_NE(nullptr, data);
        EXPECT_EQ(c.offset, data - ring.GetData());
        // Offset 0 counts as a wrap only after an earlier reservation, because an empty ring
        // starts there anyway.
        EXPECT_EQ(c.offset == 0 && c.reserved != 0 ? 1 : 0, ring.GetWrappedCount());
    }
}

TEST(AsyncUploadRing, ReleasesFollowTheWrapBackToTheStart)
{
    AsyncUploadRing ring;
    ASSERT_TRUE(ring.Create(64));
    ASSERT_NE(nullptr, ring.Reserve(24));
    ASSERT_NE(nullptr, ring.Reserve(24));
    ring.Release(24);
    // Wraps: 16 bytes at the tail are too few, 24 before the reader are not.
    const uint8_t* wrapped = ring.Reserve(20);
    ASSERT_EQ(ring.GetData(), wrapped);
    EXPECT_EQ(1, ring.GetWrappedCount());
    // While wrapped only the gap before the reader is free.
    EXPECT_EQ(nullptr, ring.Reserve(4));
    EXPECT_NE(nullptr, ring.Reserve(3));
    // This release stops at 48, the wrap position; the next one moves the reader to 0 and then to
    // 20.
    ring.Release(24);
    EXPECT_EQ(48u, ring.GetReadPosition());
    ring.Release(20);
    EXPECT_EQ(0, ring.GetWrappedCount());
    EXPECT_EQ(20u, ring.GetReadPosition());
    ring.Release(3);
    EXPECT_EQ(ring.GetWritePosition(), ring.GetReadPosition());
}
