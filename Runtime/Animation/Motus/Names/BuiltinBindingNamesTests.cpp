/*
 * Checks both name tables against zlib's CRC-32 as an outside reference. The built-in names need
 * the animator runtime, so their fixture initialises it before each test and cleans it up after;
 * the other table builds itself and is tested without a fixture. Lookups are tried in both
 * directions, at the edges of the slot groups and with ids that must fail.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>
#include <zlib.h>
#include "Runtime/Animation/Motus/AnimatorRuntime.h"
#include "Runtime/Animation/Motus/Names/BindingNameTable.h"
#include "Runtime/Animation/Motus/Names/BuiltinBindingNames.h"

namespace
{
// The reference CRC-32 of the name's bytes, without a terminator.
uint32_t ZlibNameID(const char* name)
{
    return uint32_t(crc32(0, reinterpret_cast<const Bytef*>(name), uInt(strlen(name))));
}

class MotusBuiltinBindingNames : public ::testing::Test
{
protected:
    void SetUp() override { motus::InitializeAnimatorRuntime(); }
    void TearDown() override { motus::CleanupAnimatorRuntime(); }
};
}

TEST_F(MotusBuiltinBindingNames, SlotsHoldTheirNamesInOrder)
{
    struct Case { int32_t slot; const char* name; };
    // Edges of the slot groups are listed because a name added or dropped earlier in the order
    // would shift them.
    const Case cases[] = {
        { 0, "MotionT.x" }, { 6, "MotionQ.w" }, { 7, "RootT.x" }, { 13, "RootQ.w" },
        { 14, "LeftFootT.x" }, { 20, "LeftFootQ.w" }, { 41, "RightHandQ.w" },
        { 42, "Spine Front-Back" }, { 57, "Left Eye Down-Up" }, { 96, "Right Hand In-Out" },
        { 97, "LeftHand.Thumb.1 Stretched" }, { 98, "LeftHand.Thumb.Spread" }, { 101, "LeftHand.Index.1 Stretched" },
        { 116, "LeftHand.Little.3 Stretched" }, { 117, "RightHand.Thumb.1 Stretched" }, { 136, "RightHand.Little.3 Stretched" },
        { 137, "SpineTDOF.x" }, { 153, "RightUpperLegTDOF.y" }, { 160, "RightShoulderTDOF.z" },
    };
    for (const Case& c : cases)
    {
        ASSERT_NE(nullptr, motus::GetBuiltinBindingName(c.slot)) << c.slot;
        EXPECT_STREQ(c.name, motus::GetBuiltinBindingName(c.slot)) << c.slot;
    }
    EXPECT_EQ(nullptr, motus::GetBuiltinBindingName(-1));
    EXPECT_EQ(nullptr, motus::GetBuiltinBindingName(161));
}

// Exactly 161 distinct names, each found again by the zlib CRC-32 of its
// bytes; "MotionT.x" by the CRC of its nine bytes.
TEST_F(MotusBuiltinBindingNames, EveryNameIsFoundByItsID)
{
    std::set<std::string> names;
    for (int32_t slot = 0; slot < motus::kBuiltinBindingCount; ++slot)
    {
        const char* name = motus::GetBuiltinBindingName(slot);
        // Ends the test on null, because building a std::string from a null pointer is undefined.
        ASSERT_NE(nullptr, name) << slot;
        names.insert(name);
        // Also shows that the ids are unique: if two names shared one, at least one of them would
        // come back with the other's slot.
        EXPECT_EQ(slot, motus::FindBuiltinBindingSlot(ZlibNameID(name))) << name;
    }
    EXPECT_EQ(161u, names.size());
    EXPECT_EQ(0, motus::FindBuiltinBindingSlot(uint32_t(crc32(0, reinterpret_cast<const Bytef*>("MotionT.x"), 9))));
    // Translation has no w component, so this id must match nothing.
    EXPECT_EQ(-1, motus::FindBuiltinBindingSlot(ZlibNameID("MotionT.w")));
    // No id is below 0, so the search stops at the first pair and the equality test has to reject
    // it.
    EXPECT_EQ(-1, motus::FindBuiltinBindingSlot(0));
}

TEST_F(MotusBuiltinBindingNames, MuscleIndexOfAnAttributeIsItsSlotPastTheGoals)
{
    struct Case { const char* name; int32_t muscle; };
    // Slot 63 - 42 gives muscle 21. Slots 41 and 97 lie just outside the muscles, and
    // "GravityWeight" is a name of the other table only.
    const Case cases[] = {
        { "Spine Front-Back", 0 }, { "Left Upper Leg Front-Back", 21 }, { "Right Hand In-Out", 54 },
        { "RightHandQ.w", -1 }, { "LeftHand.Thumb.1 Stretched", -1 }, { "GravityWeight", -1 },
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.muscle, motus::GetMuscleIndex(ZlibNameID(c.name))) << c.name;
}

// Released tables find nothing; built again they find the same slots.
TEST_F(MotusBuiltinBindingNames, ReleasedTablesFindNothingUntilBuiltAgain)
{
    // Slot 11 is the root group's first slot 7, plus 3 translation components, plus 1 for y.
    const uint32_t id = ZlibNameID("RootQ.y");
    EXPECT_EQ(11, motus::FindBuiltinBindingSlot(id));
    motus::CleanupAnimatorRuntime();
    EXPECT_EQ(-1, motus::FindBuiltinBindingSlot(id));
    EXPECT_EQ(nullptr, motus::GetBuiltinBindingName(11));
    motus::InitializeAnimatorRuntime();
    // A repeated initialisation must leave the slots as they are.
    motus::InitializeAnimatorRuntime();
    EXPECT_EQ(11, motus::FindBuiltinBindingSlot(id));
}

TEST(MotusBindingNameTable, EntriesAreNamedAndHashedInTableOrder)
{
    const motus::BindingName* table = motus::GetBindingNameTable();
    struct Case { int32_t position; const char* name; };
    const Case cases[] = { { 0, "T" }, { 12, "Result" }, { 43, "GravityWeight" }, { 66, "RootX" }, { 102, "DynamicCurve" } };
    for (const Case& c : cases)
    {
        EXPECT_STREQ(c.name, table[c.position].name);
        EXPECT_EQ(ZlibNameID(c.name), motus::GetBindingNameID(c.position)) << c.name;
    }
    EXPECT_EQ(ZlibNameID("GravityWeight"), motus::GetBindingNameID(motus::kGravityWeightBindingName));
    std::set<uint32_t> ids;
    for (int32_t i = 0; i < motus::kBindingNameCount; ++i)
    {
        ids.insert(table[i].id);
        EXPECT_EQ(ZlibNameID(table[i].name), table[i].id) << table[i].name;
    }
    // Fewer than 103 would mean that two names share an id.
    EXPECT_EQ(103u, ids.size());
}
