/*
 * Checks the packer through a table of value kinds, each with two distinct values to write and a
 * reader that returns text, so one test body covers them all. State packed without delta serves as
 * the previous state for the delta cases, and results are compared as text, bit counts and stored
 * bytes. Separate tests cover bools, reading past the previous state, and drift of a float within
 * its maximum delta.
 */
#include <cstring>
#include <functional>
#include <gtest/gtest.h>
#include "Runtime/Network/State/DeltaStatePacker.h"

namespace
{
// One kind of value with what it should cost. The two written values must differ by more than any
// maximum delta, or the changed case would send nothing.
struct PackerKind
{
    const char* name;
    // Serializes the value that index picks (0 or 1) through the packer.
    std::function<void(DeltaStatePacker&, int)> write;
    // Reads one value; the text of what it read.
    std::function<std::string(DeltaStatePacker&)> read;
    // Bits of the value without its change bit; 0 skips the size check, as for the view ID.
    uint32_t valueBits;
    size_t storedBytes;
};

std::string Text(float v) { return std::to_string(v); }

const std::vector<PackerKind>& Kinds()
{
    // The readers start from values that are never written, such as 99 or 'x', so a value left
    // untouched shows up in the text. The byte block stores 7 bytes: a 4-byte length and 3 of
    // data.
    static const std::vector<PackerKind> kinds = {
        { "char", [](DeltaStatePacker& p, int i) { char v = i ? 'b' : 'a'; p.Serialize(v); },
            [](DeltaStatePacker& p) { char v = 'x'; p.Serialize(v); return std::string(1, v == 0 ? '0' : v); }, 8, 1 },
        { "int32", [](DeltaStatePacker& p, int i) { int32_t v = i ? -7 : 123456; p.Serialize(v); },
            [](DeltaStatePacker& p) { int32_t v = 99; p.Serialize(v); return std::to_string(v); }, 32, 4 },
        { "float", [](DeltaStatePacker& p, int i) { float v = i ? 2.5f : 1.0f; p.Serialize(v, 0.01f); },
            [](DeltaStatePacker& p) { float v = 99; p.Serialize(v, 0.01f); return Text(v); }, 32, 4 },
        { "view ID", [](DeltaStatePacker& p, int i) { NetworkViewID v = i ? NetworkViewID::Allocated(7) : NetworkViewID::Scene(3, 1); p.Serialize(v); },
            [](DeltaStatePacker& p) { NetworkViewID v = NetworkViewID::Allocated(99); p.Serialize(v); return std::string(v.ToString().c_str()); },
            0, 12 },
        { "byte block", [](DeltaStatePacker& p, int i) { uint8_t v[3] = { 1, 2, uint8_t(i ? 9 : 3) }; p.Serialize(v, 3); },
            [](DeltaStatePacker& p) { uint8_t v[3] = { 7, 7, 7 }; p.Serialize(v, 3); return std::to_string(v[0] * 100 + v[1] * 10 + v[2]); }, 24, 7 },
    };
    return kinds;
}

// The stored state of value i, packed without delta.
dynamic_array<uint8_t> Stored(const PackerKind& kind, int i)
{
    // Only the recorded state is wanted; the stream is dropped.
    BitStream stream;
    dynamic_array<uint8_t> state(kMemNetwork);
    DeltaStatePacker packer(stream, false, nullptr, &state);
    kind.write(packer, i);
    return state;
}

std::string ReadBack(const PackerKind& kind, BitStream& stream, const dynamic_array<uint8_t>* previous, dynamic_array<uint8_t>* newState,
    bool* ok = nullptr)
{
    // Lets one stream be read several times, as the tests below do.
    stream.ResetReadPointer();
    DeltaStatePacker reader(stream, true, previous, newState);
    std::string text = kind.read(reader);
    if (ok != nullptr)
        *ok = reader.ReadOk();
    return text;
}
} // namespace

TEST(DeltaStatePacker, EveryValueKindCarriesItsChangeBitAgainstThePreviousState)
{
    for (const PackerKind& kind : Kinds())
    {
        SCOPED_TRACE(kind.name);
        const dynamic_array<uint8_t> first = Stored(kind, 0);
        // Stops here on a wrong size, since the memory comparisons below run over this many bytes.
        ASSERT_EQ(kind.storedBytes, first.size());

        // Without a previous state: the value whole, always a change.
        BitStream whole;
        DeltaStatePacker plain(whole, false, nullptr, nullptr);
        kind.write(plain, 0);
        EXPECT_TRUE(plain.HasChanged());
        if (kind.valueBits != 0)
        {
            EXPECT_EQ(kind.valueBits, whole.GetNumberOfBitsUsed());
        }

        // Unchanged: one bit, and the reader takes the previous value.
        BitStream same;
        dynamic_array<uint8_t> recorded(kMemNetwork);
        DeltaStatePacker unchanged(same, false, &first, &recorded);
        kind.write(unchanged, 0);
        EXPECT_FALSE(unchanged.HasChanged());
        EXPECT_EQ(1u, same.GetNumberOfBitsUsed());
        // The state is recorded in full even when only a bit was sent; otherwise the next pass
        // would have nothing to compare with.
        EXPECT_EQ(first.size(), recorded.size());
        EXPECT_EQ(0, std::memcmp(first.data(), recorded.data(), first.size()));
        dynamic_array<uint8_t> readState(kMemNetwork);
        BitStream wholeCopy = whole;
        // The left side reads the whole value, the right side a single 0 bit plus the previous
        // state; both must give the same text.
        EXPECT_EQ(ReadBack(kind, wholeCopy, nullptr, nullptr), ReadBack(kind, same, &first, &readState));
        // The reader's recorded state matches the writer's byte for byte, which the next delta
        // depends on.
        EXPECT_EQ(0, std::memcmp(first.data(), readState.data(), first.size()));

        // Changed: the bit set and the value whole; the reader gets the new one.
        BitStream changedStream;
        DeltaStatePacker changed(changedStream, false, &first, nullptr);
        kind.write(changed, 1);
        EXPECT_TRUE(changed.HasChanged());
        BitStream secondWhole;
        DeltaStatePacker secondPlain(secondWhole, false, nullptr, nullptr);
        kind.write(secondPlain, 1);
        // The change bit comes on top of the whole value: 9 bits for the char, 33 for the int32,
        // 25 for the block.
        EXPECT_EQ(1 + secondWhole.GetNumberOfBitsUsed(), changedStream.GetNumberOfBitsUsed());
        EXPECT_EQ(ReadBack(kind, secondWhole, nullptr, nullptr), ReadBack(kind, changedStream, &first, nullptr));
        // Shows that the two values read differently, without which the check above would prove
        // little.
        EXPECT_NE(ReadBack(kind, secondWhole, nullptr, nullptr), ReadBack(kind, whole, nullptr, nullptr));

        // A failed read keeps the previous value in delta mode, zero otherwise.
        BitStream empty;
        bool ok = true;
        BitStream firstWhole = whole;
        EXPECT_EQ(ReadBack(kind, firstWhole, nullptr, nullptr), ReadBack(kind, empty, &first, nullptr, &ok));
        EXPECT_FALSE(ok);
        BitStream truncated;
        // The bit announces a value that isn't there, so the failure comes from reading the value
        // itself.
        truncated.WriteBit(true);
        EXPECT_EQ(ReadBack(kind, firstWhole, nullptr, nullptr), ReadBack(kind, truncated, &first, nullptr, &ok));
        // ReadBack sets ok anew on each call, so this isn't left over from the read above.
        EXPECT_FALSE(ok);
    }
}

TEST(DeltaStatePacker, BoolIsAlwaysOneBitAndReadingPastThePreviousStateGivesZero)
{
    dynamic_array<uint8_t> previous(kMemNetwork);
    // The stored form of a single true.
    previous.push_back(1);
    for (bool delta : { false, true })
    {
        BitStream stream;
        DeltaStatePacker packer(stream, false, delta ? &previous : nullptr, nullptr);
        bool same = true, flipped = false;
        packer.Serialize(same);
        // With delta, true matches the stored 1 and nothing has changed; without it, the packer
        // counts as changed from the start.
        EXPECT_EQ(delta, !packer.HasChanged());
        packer.Serialize(flipped);
        // Two bits in both modes, as a bool has no change bit.
        EXPECT_EQ(2u, stream.GetNumberOfBitsUsed());
        // The second bool lies past the one-byte previous state: zero.
        EXPECT_EQ(delta, !packer.HasChanged());
    }
    // An int past the end of the previous state compares with 0.
    BitStream stream;
    DeltaStatePacker packer(stream, false, &previous, nullptr);
    bool b = true;
    int32_t zero = 0;
    // Uses up the one previous byte, so the int starts right at the end of the state.
    packer.Serialize(b);
    packer.Serialize(zero);
    EXPECT_FALSE(packer.HasChanged());
    // One bit for the bool and a 0 change bit for the int, whose 32 bits are not sent.
    EXPECT_EQ(2u, stream.GetNumberOfBitsUsed());
}

// The value climbs by 0.004 a step against a maximum delta of 0.01. The drift from 1.0 is 0.004,
// 0.008, then 0.012, which is sent; from 1.012 the last two steps reach only 0.008, so one send is
// expected in five steps.
TEST(DeltaStatePacker, AFloatWithinItsDeltaStoresThePreviousValueSoDriftAddsUp)
{
    const float d = 0.01f;
    dynamic_array<uint8_t> last(kMemNetwork);
    {
        BitStream stream;
        float start = 1.0f;
        // Seeds the state with 1.0, sent whole.
        DeltaStatePacker packer(stream, false, nullptr, &last);
        packer.Serialize(start, d);
    }
    int sends = 0;
    float value = 1.0f;
    for (int step = 1; step <= 5; ++step)
    {
        value += 0.4f * d;
        BitStream stream;
        // A separate array, because the packer empties its new state while it still needs the last
        // one.
        dynamic_array<uint8_t> next(kMemNetwork);
        DeltaStatePacker packer(stream, false, &last, &next);
        packer.Serialize(value, d);
        float stored = 0;
        std::memcpy(&stored, next.data(), 4);
        if (packer.HasChanged())
        {
            ++sends;
            // Only once the drift from the last sent value passes d.
            EXPECT_EQ(3, step);
            // Exact equality holds because a sent value is stored bit for bit; the unsent case
            // compares with a computed number and allows for rounding.
            EXPECT_EQ(value, stored);
        }
        else
            EXPECT_FLOAT_EQ(step < 3 ? 1.0f : 1.0f + 1.2f * d, stored);
        // Makes the stored value, not the current one, the base of the next step; this is what
        // lets the drift add up.
        last = next;
    }
    EXPECT_EQ(1, sends);
}
