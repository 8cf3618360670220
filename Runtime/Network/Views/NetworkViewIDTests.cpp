/*
 * Pins down the bit forms and text of view IDs and the ownership rules of ID batches. The form
 * tests check lengths, round trips, exact bytes and cut-off input; the allocator test plays a
 * server and then a client. Sizes and bytes are written out as literals, so a layout change fails
 * here even when Write and Read still agree with each other.
 */
#include <gtest/gtest.h>
#include "Runtime/Network/Peer/BitStream.h"
#include "Runtime/Network/Views/NetworkViewID.h"
#include "Runtime/Network/Views/ViewIDBatchAllocator.h"

TEST(NetworkViewID, EachIDTakesTheSmallestFormThatHoldsIt)
{
    struct Case { NetworkViewID id; uint32_t bits; };
    // The cases sit on both sides of each limit. Scene(1023, 15) just fills the short form, and
    // one more in either value takes 32 bits; a count of 0 marks an ID that no form holds.
    const Case cases[] = {
        { NetworkViewID::Scene(1023, 15), 16 },
        { NetworkViewID::Scene(1023, 16), 32 },
        { NetworkViewID::Scene(1024, 0), 32 },
        { NetworkViewID::Scene(16383, 32767), 32 },
        { NetworkViewID::Scene(16384, 0), 0 },
        { NetworkViewID::Scene(0, 32768), 0 },
        { NetworkViewID::Allocated(16383), 16 },
        { NetworkViewID::Allocated(16384), 32 },
        { NetworkViewID::Allocated((1u << 29) - 1), 32 },
        { NetworkViewID::Allocated(1u << 29), 0 },
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.id.ToString().c_str());
        BitStream stream;
        c.id.Write(stream);
        EXPECT_EQ(c.bits, stream.GetNumberOfBitsUsed());
        if (c.bits == 0)
            continue;
        BitStream reader(stream.GetData(), stream.GetNumberOfBytesUsed());
        // Starts as a different ID, so a Read that left it unchanged would be noticed.
        NetworkViewID back = NetworkViewID::Allocated(7);
        EXPECT_TRUE(back.Read(reader));
        EXPECT_EQ(c.id, back);
    }
}

TEST(NetworkViewID, FieldsGoOutAsTheirLowBytesFirst)
{
    struct Case { NetworkViewID id; uint8_t first; uint8_t second; };
    // Form bits, then each field's bytes from the least significant.
    const Case cases[] = { { NetworkViewID::Scene(1023, 15), 0x3F, 0xFF }, { NetworkViewID::Allocated(5), 0x41, 0x40 } };
    for (const Case& c : cases)
    {
        BitStream stream;
        c.id.Write(stream);
        ASSERT_EQ(16u, stream.GetNumberOfBitsUsed());
        EXPECT_EQ(c.first, stream.GetData()[0]) << c.id.ToString().c_str();
        EXPECT_EQ(c.second, stream.GetData()[1]) << c.id.ToString().c_str();
    }
}

TEST(NetworkViewID, ShortOrWideFormsReadAsZero)
{
    // 15 bits are not enough for any form.
    BitStream shortStream;
    const uint8_t ones[] = { 0xFF, 0x7F };
    shortStream.WriteBits(ones, 15);
    NetworkViewID id = NetworkViewID::Allocated(5);
    EXPECT_FALSE(id.Read(shortStream));
    EXPECT_EQ(NetworkViewID(), id);
    EXPECT_TRUE(shortStream.Failed());

    // A long form needs 30 bits after its first two.
    BitStream cutLong;
    // 0xA0 begins with 101, a long allocated form. Of the 24 bits, 22 remain after the first two,
    // fewer than the 30 needed.
    const uint8_t longForm[] = { 0xA0, 0, 0 };
    cutLong.WriteBytes(longForm, 3);
    EXPECT_FALSE(id.Read(cutLong));

    // The 64-bit form is read, as an all-zero ID.
    const uint8_t wide[] = { 0xC0, 1, 2, 3, 4, 5, 6, 7 };
    // 0xC0 begins with 11, the wide form.
    BitStream wideStream(wide, sizeof(wide));
    id = NetworkViewID::Allocated(5);
    EXPECT_TRUE(id.Read(wideStream));
    EXPECT_EQ(NetworkViewID(), id);
    // The ignored 62 bits must be consumed as well.
    EXPECT_EQ(0u, wideStream.GetNumberOfUnreadBits());
}

TEST(NetworkViewID, TextForms)
{
    EXPECT_STREQ("SceneID: 12 Level Prefix: 3", NetworkViewID::Scene(12, 3).ToString().c_str());
    EXPECT_STREQ("AllocatedID: 149", NetworkViewID::Allocated(149).ToString().c_str());
}

TEST(ViewIDBatchAllocator, TheBatchOfAnIDTellsItsOwner)
{
    // With 50 IDs to a batch, 149 / 50 = 2 belongs to player 5 and 50 / 50 = 1 to player 4, while
    // 150 / 50 = 3 was not handed out. A scene ID skips the division.
    ViewIDBatchAllocator server;
    server.Initialize(50, 100, 0, 0);
    EXPECT_EQ(0, server.AllocateBatch(0));
    EXPECT_EQ(1, server.AllocateBatch(4));
    EXPECT_EQ(2, server.AllocateBatch(5));
    EXPECT_EQ(5, server.FindOwner(NetworkViewID::Allocated(149)));
    EXPECT_EQ(4, server.FindOwner(NetworkViewID::Allocated(50)));
    EXPECT_EQ(-1, server.FindOwner(NetworkViewID::Allocated(150)));
    EXPECT_EQ(0, server.FindOwner(NetworkViewID::Scene(149, 1)));

    // The client is player 7 and knows only batch 2, IDs 100 to 149; it gives whatever lies
    // outside to the server, player 0.
    ViewIDBatchAllocator client;
    client.Initialize(50, 100, 0, 7);
    EXPECT_TRUE(client.FeedBatch(2));
    EXPECT_EQ(7, client.FindOwner(NetworkViewID::Allocated(149)));
    EXPECT_EQ(0, client.FindOwner(NetworkViewID::Allocated(150)));
    EXPECT_EQ(0, client.FindOwner(NetworkViewID::Scene(100, 0)));
    ASSERT_EQ(1u, client.GetFreeRanges().size());
    EXPECT_EQ(100, client.GetFreeRanges()[0].first);
    // Batch indices a peer might send that no allocated ID could use.
    for (int32_t bad : { -1, (1 << 29) / 50 })
        EXPECT_FALSE(client.FeedBatch(bad)) << bad;
    // The larger index is 10737418, whose batch would end at 536870950, past 2^29 = 536870912.
    // Neither refused index may leave an entry.
    EXPECT_EQ(1u, client.GetOwnBatches().size());
}
