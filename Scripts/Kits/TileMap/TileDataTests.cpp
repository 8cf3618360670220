// Tile records and cells, the kit's utilities and the orientation masks.
#include <climits>
#include "Platform/ScriptRuntime/Corlib/Collections/Dictionary.h"
#include "Scripts/Kits/TileMap/NeighbourMasks.h"
#include "Scripts/Kits/TileMap/TileMapTestSupport.h"
#include "Scripts/Kits/TileMap/Utilities/EditorHook.h"
#include "Scripts/Kits/TileMap/Utilities/TileKitMath.h"
#include "Scripts/Kits/TileMap/Utilities/TimingLog.h"
#include "Tests/Support/LogSink.h"

namespace
{
    using namespace TileMapTests;

    // A null string turns into visible text, so a failed comparison can print it instead of
    // reading through a null reference.
    std::string Utf8(const Ref<String>& text) { return text.IsNull() ? "<null>" : text->ToUTF8().c_str(); }

    TEST_F(TileMapTest, TileRecordsCompareWithoutTheMarkerObjectAndDirtyBits)
    {
        Ref<RecordingBrush> brush = MakeBrush();
        Ref<TileData> a = New<TileData>();
        Ref<TileData> b = New<TileData>();
        EXPECT_EQ(-1, a->tileIndex) << "a new record has no atlas tile";
        a->brush = b->brush = brush;
        // 0x5 sets user flags 1 and 3, so the compared words hold more than the marker that
        // equality leaves out.
        a->flags = b->flags = TileFlag::kPainted | 0x5;
        b->set_Dirty(true);
        b->set_HasGameObject(true);
        EXPECT_TRUE(a->Equals(b)) << "differing Dirty and HasGameObject";
        b->set_Solid(true);
        EXPECT_FALSE(a->Equals(b)) << "differing Solid";
        b->set_Solid(false);
        b->brush = MakeBrush();
        EXPECT_FALSE(a->Equals(b)) << "another brush";
        // The typed null selects the TileData overload; a bare nullptr would fit both overloads of
        // Equals.
        EXPECT_FALSE(a->Equals(Ref<TileData>()));

        struct UserFlagCase
        {
            int32_t number;
            uint32_t bit;
        };
        // The bit is (number - 1) mod 32: 16 gives bit 15, the last one in kUserFlags, 32 gives
        // bit 31, and 0 wraps round to bit 31 as well.
        for (const UserFlagCase& c : { UserFlagCase{ 1, 1u }, UserFlagCase{ 16, 1u << 15 }, UserFlagCase{ 32, 1u << 31 }, UserFlagCase{ 0, 1u << 31 } })
        {
            Ref<TileData> tile = New<TileData>();
            tile->SetUserFlag(c.number, true);
            EXPECT_EQ(c.bit, static_cast<uint32_t>(tile->flags)) << c.number;
            EXPECT_TRUE(tile->GetUserFlag(c.number)) << c.number;
            // Toggling the single set flag has to bring the whole word back to 0, so a stray bit
            // would show.
            tile->ToggleUserFlag(c.number);
            EXPECT_EQ(0, tile->flags) << c.number;
        }

        Ref<TileData> tile = New<TileData>();
        tile->flags = 0x7FFFFFFF;
        // The setter touches the painted marker alone, while the getter asks whether the whole
        // word is 0. Setting it to true here therefore does not make the record read as empty;
        // Clear does.
        tile->set_IsEmpty(true);
        EXPECT_EQ(0x7FFFFFFF & ~TileFlag::kPainted, tile->flags) << "only bit 16 clears";
        tile->set_IsEmpty(false);
        EXPECT_EQ(0x7FFFFFFF, tile->flags);
        tile->set_Rotation(3);
        // The field holds 3 from the filled word, so reading back 2 proves that old bits are
        // cleared and not merely combined with the new ones.
        tile->set_PaintedRotation(2);
        EXPECT_EQ(3, tile->get_Rotation());
        EXPECT_EQ(2, tile->get_PaintedRotation());
        tile->Clear();
        EXPECT_TRUE(tile->get_IsEmpty());
        EXPECT_EQ(-1, tile->tileIndex);
    }

    TEST_F(TileMapTest, CellsAddSubtractHashAndPrint)
    {
        EXPECT_EQ(TileIndex(-3, 2), TileIndex(2, 3) - TileIndex(5, 1));
        EXPECT_EQ(TileIndex(7, 4), TileIndex(2, 3) + TileIndex(5, 1));
        EXPECT_EQ(TileIndex(-2, -3), -TileIndex(2, 3));
        EXPECT_EQ(0, TileIndex(5, 5).GetHashCode());
        EXPECT_EQ(TileIndex(-1, -1), TileIndex::invalid);
        EXPECT_EQ("(4, 7)", Utf8(TileIndex(4, 7).ToString()));
        // The string has the same form as a printed cell, but its class is not that of a boxed
        // cell.
        EXPECT_FALSE(TileIndex(1, 2).Equals(Ref<ScriptObject>(String::NewFromUTF8("(1, 2)"))));
        const TileTraceHit none = TileTraceHit::get_none();
        EXPECT_EQ(-1, none.row);
        EXPECT_EQ(-1, none.column);
        EXPECT_TRUE(none.tile.IsNull());

        Ref<Dictionary<TileIndex, int32_t>> cells = New<Dictionary<TileIndex, int32_t>>(TileIndexComparer::get_Instance());
        cells->Add(TileIndex(1, 2), 5);
        int32_t value = 0;
        EXPECT_TRUE(cells->TryGetValue(TileIndex(1, 2), value));
        EXPECT_EQ(5, value);
        // The swapped pair must be a key of its own, whether or not its hash matches that of (1,
        // 2).
        EXPECT_FALSE(cells->TryGetValue(TileIndex(2, 1), value));
    }

    TEST_F(TileMapTest, RectanglesAreOrderedSquaredAndClamped)
    {
        struct Case
        {
            TileIndex a, b;
            bool square;
            TileIndex from, to;
        };
        // The corners come unordered. The first pair spans rows 2-5 and columns 5-7; squaring
        // makes its 4 by 3 cells 4 by 4 by moving the last column to 8. The last pair spans 2 rows
        // and 4 columns, so its last row moves from 1 to 3.
        for (const Case& c : { Case{ { 5, 5 }, { 2, 7 }, false, { 2, 5 }, { 5, 7 } }, Case{ { 5, 5 }, { 2, 7 }, true, { 2, 5 }, { 5, 8 } },
                 Case{ { 0, 0 }, { 1, -3 }, true, { 0, -3 }, { 3, 0 } } })
        {
            TileIndex from, to;
            TileKitMath::GetRectangle(c.a, c.b, c.square, from, to);
            EXPECT_EQ(c.from, from) << c.square;
            EXPECT_EQ(c.to, to) << c.square;
        }
        TileIndex from, to;
        // A 10 by 10 system has rows 0-9, so row -2 rises to 0 and row 12 drops to 9, while
        // columns 3 and 4 are inside and stay.
        TileKitMath::GetClampedRectangle(MakeSystem(10, 10), TileIndex(-2, 3), TileIndex(12, 4), from, to);
        EXPECT_EQ(TileIndex(0, 3), from);
        EXPECT_EQ(TileIndex(9, 4), to);
    }

    TEST_F(TileMapTest, ArithmeticFollowsTheScriptLanguage)
    {
        struct ModCase
        {
            int32_t a, b, expected;
        };
        // The result takes the sign of the divisor: -1 mod 4 is 3 and 5 mod -3 is -1. A divisor of
        // 0 gives the dividend back, and INT32_MIN by -1, whose quotient does not fit an int32_t,
        // gives 0.
        for (const ModCase& c : { ModCase{ -1, 4, 3 }, ModCase{ 5, 4, 1 }, ModCase{ 7, 0, 7 }, ModCase{ INT32_MIN, -1, 0 }, ModCase{ 5, -3, -1 } })
            EXPECT_EQ(c.expected, TileKitMath::Mod(c.a, c.b)) << c.a << " mod " << c.b;

        // nextafter yields the adjacent float, so a nudge of 1 is one representable step away from
        // zero and -1 is one step towards it.
        EXPECT_EQ(std::nextafter(1.0f, 2.0f), TileKitMath::NudgeFloat(1.0f, 1));
        EXPECT_EQ(std::nextafter(-2.0f, -3.0f), TileKitMath::NudgeFloat(-2.0f, 1)) << "the magnitude grows";
        EXPECT_EQ(std::nextafter(1.0f, 0.0f), TileKitMath::NudgeFloat(1.0f, -1));
        // NaN is unequal even to itself, so EXPECT_EQ could not check this.
        EXPECT_TRUE(std::isnan(TileKitMath::NudgeFloat(NAN, 1)));

        TE::Matrix4x4 m = TE::Matrix4x4::get_identity();
        TileKitMath::ScaleRows(m, 2, 3, 4);
        EXPECT_EQ(TE::Vector3(2, 3, 4), TileKitMath::GetScale(m));
        TE::Matrix4x4 moved = TileKitMath::TranslationMatrix(1, 1, 1);
        // Scaling the rows also scales the translation, so position (1, 1, 1) becomes (2, 3, 4).
        TileKitMath::ScaleRows(moved, 2, 3, 4);
        EXPECT_EQ(TE::Vector3(2, 3, 4), TileKitMath::GetPosition(moved));
    }

    TEST_F(TileMapTest, EmptyChunkRemovalFollowsThePreferenceTable)
    {
        Ref<TileSystem> system = MakeSystem(4, 4);
        Ref<EditorHook> hook = EditorHook::get_Instance();
        struct Case
        {
            int32_t preference;
            bool playing, eraseEmptyChunks, expected;
        };
        // Preference 0 erases outside play mode even with the system's own setting off, and
        // follows that setting while playing. 1 refuses in both modes although the setting is on,
        // 2 follows the setting in both, and the unlisted value 7 acts like 0.
        const Case cases[] = {
            { 0, false, false, true }, { 0, true, false, false }, { 0, true, true, true }, { 1, false, true, false }, { 1, true, true, false },
            { 2, false, false, false }, { 2, true, true, true }, { 2, false, true, true }, { 7, false, false, true }, { 7, true, false, false },
        };
        for (const Case& c : cases)
        {
            hook->emptyChunkPreference = c.preference;
            KitPlayMode::Override(c.playing, !c.playing);
            system->eraseEmptyChunks = c.eraseEmptyChunks;
            EXPECT_EQ(c.expected, EditorHook::ShouldEraseEmptyChunks(system)) << c.preference << " playing " << c.playing << " erase " << c.eraseEmptyChunks;
        }
        // The hook outlives the loop, and the last row leaves its preference at 7.
        hook->emptyChunkPreference = 2;
    }

    TEST_F(TileMapTest, NestedTimingSectionsPrintOneTextWithInnerLinesIndented)
    {
        LogCapture log;
        TimingLog::BeginSection(Text("outer"));
        TimingLog::BeginSection(Text("inner"));
        EXPECT_EQ(2, TimingLog::get_Depth());
        // Sections close innermost first, so this call ends inner and the next one ends outer.
        const std::string inner = Utf8(TimingLog::EndSection(4));
        EXPECT_EQ(0u, inner.find("inner: ")) << inner;
        EXPECT_NE(std::string::npos, inner.find(" each")) << "an average per item over a count above 1";
        const std::string outer = Utf8(TimingLog::EndSection());
        EXPECT_EQ(0u, outer.find("outer: ")) << outer;
        // The leading line break makes sure the inner section has a line of its own below the
        // outer one.
        EXPECT_NE(std::string::npos, outer.find("\n    inner: ")) << outer;
        EXPECT_EQ(0, TimingLog::get_Depth());
        EXPECT_TRUE(log.ExpectMessage(outer.c_str(), kLogTypeLog));
    }

    TEST_F(TileMapTest, BordersCountOutsideNeighboursAsPresent)
    {
        Ref<TileSystem> system = MakeSystem(5, 5);
        struct Case
        {
            int32_t row, column;
            uint8_t mask, expected;
        };
        // Bits 0-7 run by rows from the top left neighbour to the bottom right, skipping the cell
        // itself. At (0, 0) the top left, upper and left neighbours are outside: 1 + 2 + 8 = 0x0B.
        // The top right one is outside too, but counts only once the right neighbour 0x10 is
        // present, which gives 0x1F. At (2, 2) nothing is outside and the mask stays as it was.
        for (const Case& c : { Case{ 0, 0, 0x00, 0x0B }, Case{ 0, 0, 0x10, 0x1F }, Case{ 0, 2, 0x18, 0x1F }, Case{ 2, 0, 0x42, 0x6B }, Case{ 2, 2, 0x42, 0x42 },
                 Case{ 4, 4, 0x00, 0xD0 } })
            EXPECT_EQ(c.expected, NeighbourMasks::ApplyBorder(system, c.row, c.column, c.mask)) << c.row << "," << c.column;
        Ref<RecordingBrush> brush = MakeBrush();
        brush->Paint(system, 0, 1);
        EXPECT_EQ(0, NeighbourMasks::GetOrientation(system, 0, 0, brush, 0)) << "a brush without coalescing settings: mode None, no border";
    }

    TEST_F(TileMapTest, OrientationsFollowTheCoalescingRules)
    {
        Ref<TileSystem> system = MakeSystem(5, 5);
        Ref<JoiningBrush> brush = TE::ScriptableObject::CreateInstance<JoiningBrush>();
        Ref<RecordingBrush> other = MakeBrush();
        other->group = 7;
        // The block fills rows and columns 1-3, so cell (2, 2) has all eight neighbours.
        for (int32_t row = 1; row <= 3; ++row)
            for (int32_t column = 1; column <= 3; ++column)
                brush->Paint(system, row, column);
        EXPECT_EQ(0xFF, NeighbourMasks::GetOrientation(system, 2, 2, brush, 0)) << "Own, all eight alike";
        brush->PaintRotated(system, 1, 2, 1);
        EXPECT_EQ(0xFD, NeighbourMasks::GetOrientation(system, 2, 2, brush, 0)) << "the neighbour above is turned";
        // Only the upper neighbour, 0x02, shares rotation 1; one turn back moves it to the left
        // side, 0x08.
        EXPECT_EQ(0x08, NeighbourMasks::GetOrientation(system, 2, 2, brush, 1))
            << "for a tile painted turned only the turned neighbour above counts, turned back into the brush's frame";
        brush->withRotated = true;
        EXPECT_EQ(0xFF, NeighbourMasks::GetOrientation(system, 2, 2, brush, 0));

        // (2, 3) is the right neighbour, bit 4. Own loses it, 0xFF - 0x10 = 0xEF, and Other sees
        // nothing but it, 0x10.
        other->Paint(system, 2, 3);
        EXPECT_EQ(0xEF, NeighbourMasks::GetOrientation(system, 2, 2, brush, 0)) << "Own leaves out another brush";
        brush->mode = CoalesceMode::Other;
        EXPECT_EQ(0x10, NeighbourMasks::GetOrientation(system, 2, 2, brush, 0));
        // Until 7, the other brush's group, is in the list no neighbour matches, not even the
        // brush's own tiles.
        brush->mode = CoalesceMode::Groups;
        EXPECT_EQ(0x00, NeighbourMasks::GetOrientation(system, 2, 2, brush, 0));
        brush->groups->Add(7);
        EXPECT_EQ(0x10, NeighbourMasks::GetOrientation(system, 2, 2, brush, 0));
        // Both rules combine: 0xEF from the brush's own tiles and 0x10 from group 7.
        brush->mode = CoalesceMode::OwnAndGroups;
        EXPECT_EQ(0xFF, NeighbourMasks::GetOrientation(system, 2, 2, brush, 0));

        brush->withBorder = true;
        brush->mode = CoalesceMode::None;
        EXPECT_EQ(0x00, NeighbourMasks::GetOrientation(system, 0, 0, brush, 0)) << "None gives 0 even on the border";
        brush->mode = CoalesceMode::Any;
        // The right and lower neighbours of (0, 0) are unpainted, so the top right and bottom left
        // corners outside the system add nothing to 0x0B.
        EXPECT_EQ(0x0B | 0x80, NeighbourMasks::GetOrientation(system, 0, 0, brush, 0)) << "the border and the tile at (1, 1)";
    }

    TEST_F(TileMapTest, MasksRotateCanonicaliseAndTurnIntoText)
    {
        // One turn forward is a quarter clockwise: the upper side, 0x02, becomes the right side,
        // 0x10.
        EXPECT_EQ(0x10, NeighbourMasks::RotateMaskForward(0x02, 1));
        EXPECT_EQ(0x02, NeighbourMasks::RotateMaskBack(0x10, 1));
        // 0x5C looks different after each quarter turn, so an unwanted one would show. A count of
        // -1 leaves the mask alone and does not turn it back.
        for (int32_t turns : { 0, 4, -1 })
            EXPECT_EQ(0x5C, NeighbourMasks::RotateMaskForward(0x5C, turns)) << turns;
        // The round trip loses nothing only if no two bits land on the same place, so each mask is
        // tried with each real turn. ASSERT stops at the first failure among the 768 checks.
        for (int32_t mask = 0; mask < 256; ++mask)
            for (int32_t turns = 1; turns < 4; ++turns)
                ASSERT_EQ(mask, NeighbourMasks::RotateMaskBack(NeighbourMasks::RotateMaskForward(static_cast<uint8_t>(mask), turns), turns));
        // A single side turns through 0x02, 0x10, 0x40 and 0x08; the largest of these is the one
        // expected.
        EXPECT_EQ(0x40, NeighbourMasks::GetCanonicalMask(0x02));
        EXPECT_TRUE(NeighbourMasks::IsSameUpToRotation(0x08, 0x02));
        // 0x01 is a corner and 0x02 a side, and quarter turns never take one to the other.
        EXPECT_FALSE(NeighbourMasks::IsSameUpToRotation(0x01, 0x02));
        const auto rotated = [](uint8_t mask) {
            std::vector<int32_t> values;
            for (int32_t value : NeighbourMasks::GetRotatedMasks(mask))
                values.push_back(value);
            return values;
        };
        // The list starts at the canonical mask and turns forward: below, left, above, right.
        // Repeats are dropped, so the full mask appears once and the left-right pair 0x18 has just
        // two positions.
        EXPECT_EQ((std::vector<int32_t>{ 0x40, 0x08, 0x02, 0x10 }), rotated(0x02));
        EXPECT_EQ((std::vector<int32_t>{ 0xFF }), rotated(0xFF));
        EXPECT_EQ((std::vector<int32_t>{ 0x42, 0x18 }), rotated(0x18));
        EXPECT_EQ(4, NeighbourMasks::CountSideMatches(0x5A, 0x15A)) << "only b's low byte counts";
        // Bits clear in both masks match as well: the two top corners differ, the two bottom ones
        // are absent from both.
        EXPECT_EQ(2, NeighbourMasks::CountCornerMatches(0x01, 0x04));

        EXPECT_EQ("11000000", Utf8(NeighbourMasks::MaskToText(0x03)));
        // The first character is bit 0. The x holds its place but counts as 0, the eighth
        // character sets 0x80, and the ninth is ignored: 1 + 2 + 0x80 = 0x83.
        EXPECT_EQ(0x83, NeighbourMasks::TextToMask(Text("11x000019")));
        // These are the nearest values on either side of the byte range 0-255.
        for (int32_t mask : { 256, -1 })
        {
            bool raised = false;
            // The exception is thrown as a pointer, so the handler has to name the pointer type to
            // match it.
            try
            {
                NeighbourMasks::MaskToText(mask);
            }
            catch (ArgumentOutOfRangeException*)
            {
                HandledScriptException handled;
                raised = true;
            }
            EXPECT_TRUE(raised) << mask;
        }
    }
}
