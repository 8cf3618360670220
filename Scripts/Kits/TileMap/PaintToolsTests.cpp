// Painting tools: shapes, fill rate, skipping and erasing, variations, the
// bulk edit around every operation, and flood fills.
#include <set>
#include <vector>
#include "Platform/ScriptRuntime/Invocation/ScriptInvocation.h"
#include "Platform/ScriptRuntime/Metadata/ScriptLookup.h"
#include "Runtime/Core/Math/Random.h"
#include "Scripts/Engine/Objects/ObjectGenerics.h"
#include "Scripts/Kits/TileMap/Brushes/AutoJoinBrush.h"
#include "Scripts/Kits/TileMap/Brushes/OrientationBrush.h"
#include "Scripts/Kits/TileMap/PaintTools.h"
#include "Scripts/Kits/TileMap/TileMapTestSupport.h"
#include "Tests/Support/LogSink.h"

namespace
{
    using namespace TileMapTests;
    using Cells = std::vector<std::pair<int32_t, int32_t>>;

    // Fixture that pins the two pieces of global state painting depends on here, the random
    // generator and the flood fill limit, and puts them back after each test. Its helpers turn
    // index lists into plain pairs and back, so that expectations can be written as literals.
    class PaintToolsTest : public TileMapTest
    {
    protected:
        void SetUp() override
        {
            TileMapTest::SetUp();
            // Kept by value, since the next line overwrites the global generator in place.
            m_SavedRandom = GetGlobalRandom();
            // A fixed seed makes fill rates and random rotations come out the same on each run.
            GetGlobalRandom() = Rand(11);
            PaintTools::set_FloodFillLimit(300);
        }
        void TearDown() override
        {
            // The limit is static and the flood fill test changes it, so it is reset here even
            // when an expectation failed.
            PaintTools::set_FloodFillLimit(300);
            GetGlobalRandom() = m_SavedRandom;
            TileMapTest::TearDown();
        }

        // Keeps order and duplicates, so comparing two results also checks the order in which
        // cells were listed. Tests that don't care about either put the pairs into a set.
        static Cells ToCells(const Ref<List<TileIndex>>& list)
        {
            Cells cells;
            for (int32_t i = 0; i < list->get_Count(); ++i)
                cells.emplace_back((*list)[i].row, (*list)[i].column);
            return cells;
        }

        static Ref<List<TileIndex>> ToList(const Cells& cells)
        {
            Ref<List<TileIndex>> list = New<List<TileIndex>>();
            for (const auto& cell : cells)
                list->Add(TileIndex(cell.first, cell.second));
            return list;
        }

        // Counts each cell that holds tile data, whatever its brush or flags; a tile without a
        // brush counts too.
        static int32_t PaintedCount(const Ref<TileSystem>& system)
        {
            int32_t count = 0;
            for (int32_t row = 0; row < system->get_Rows(); ++row)
                for (int32_t column = 0; column < system->get_Columns(); ++column)
                    count += system->GetTileOrNull(row, column).IsNull() ? 0 : 1;
            return count;
        }

    private:
        Rand m_SavedRandom;
    };

    TEST_F(PaintToolsTest, ShapesListTheirCells)
    {
        Ref<List<TileIndex>> out = New<List<TileIndex>>();
        // A stale cell far from the circle: if it survived, the comparison with the centre below
        // would fail.
        out->Add(TileIndex(9, 9)); // cleared first
        PaintTools::FilledCircle(out, TileIndex(5, 5), 1);
        // Radius 1 shrinks to r = 0, where the centre is listed more than once, so each entry is
        // compared instead of the whole list.
        for (const auto& cell : ToCells(out))
            EXPECT_EQ(std::make_pair(5, 5), cell);
        PaintTools::FilledCircle(out, TileIndex(5, 5), 2);
        // A set, because the vertical line and the row spans of a filled circle overlap. Radius 2
        // gives r = 1, a plus of five cells.
        std::set<std::pair<int32_t, int32_t>> distinct;
        for (const auto& cell : ToCells(out))
            distinct.insert(cell);
        EXPECT_EQ((std::set<std::pair<int32_t, int32_t>>{ { 4, 5 }, { 5, 4 }, { 5, 5 }, { 5, 6 }, { 6, 5 } }), distinct);
        PaintTools::CircleOutline(out, TileIndex(5, 5), 2);
        std::set<std::pair<int32_t, int32_t>> ring;
        for (const auto& cell : ToCells(out))
            ring.insert(cell);
        // The same plus without its centre, which the outline must leave open.
        EXPECT_EQ((std::set<std::pair<int32_t, int32_t>>{ { 4, 5 }, { 5, 4 }, { 5, 6 }, { 6, 5 } }), ring);
        // The outline starts with the point at center.row + r, here row 6.
        EXPECT_EQ(std::make_pair(6, 5), ToCells(out).front());

        // These lists are compared in order. Filled squares run row by row; outlines list top and
        // bottom cells in pairs per column and then the sides. Sizes 0 and -3 are raised to 1, and
        // size 2 grows down and to the right from the centre.
        struct Case
        {
            const char* name;
            void (*shape)(const Ref<List<TileIndex>>&, TileIndex, int32_t);
            int32_t size;
            Cells expected;
        } cases[] = {
            { "square 2", &PaintTools::FilledSquare, 2, { { 5, 5 }, { 5, 6 }, { 6, 5 }, { 6, 6 } } },
            { "square 0", &PaintTools::FilledSquare, 0, { { 5, 5 } } },
            { "square -3", &PaintTools::FilledSquare, -3, { { 5, 5 } } },
            { "square 3", &PaintTools::FilledSquare, 3, { { 4, 4 }, { 4, 5 }, { 4, 6 }, { 5, 4 }, { 5, 5 }, { 5, 6 }, { 6, 4 }, { 6, 5 }, { 6, 6 } } },
            { "outline 1", &PaintTools::SquareOutline, 1, { { 5, 5 } } },
            { "outline 2", &PaintTools::SquareOutline, 2, { { 5, 5 }, { 6, 5 }, { 5, 6 }, { 6, 6 } } },
            { "outline 3", &PaintTools::SquareOutline, 3, { { 4, 4 }, { 6, 4 }, { 4, 5 }, { 6, 5 }, { 4, 6 }, { 6, 6 }, { 5, 4 }, { 5, 6 } } },
        };
        for (const Case& c : cases)
        {
            c.shape(out, TileIndex(5, 5), c.size);
            EXPECT_EQ(c.expected, ToCells(out)) << c.name;
        }

        // A nib of two cells along a line: each cell once.
        PaintTools::LineWithNib(out, TileIndex(0, 0), TileIndex(0, 3), ToList({ { 0, 0 }, { 0, 1 } }));
        // Four line cells times two nib cells make eight sums; three of them repeat an earlier
        // cell, which leaves five.
        EXPECT_EQ((Cells{ { 0, 0 }, { 0, 1 }, { 0, 2 }, { 0, 3 }, { 0, 4 } }), ToCells(out));
        // The raised text is the parameter name, so this also checks which argument was refused.
        EXPECT_EQ("output", Raised<ArgumentNullException>([] { PaintTools::FilledSquare(nullptr, TileIndex(0, 0), 1); }));
        EXPECT_FLOAT_EQ(0.125f, PaintTools::EaseInCubic(0.5f, 0, 1, 1));
    }

    // Covers how Paint picks cells: thinning by fill rate, painting around existing tiles and
    // erasing. It also checks that the bulk edit depth returns to zero on both normal and raising
    // paths.
    TEST_F(PaintToolsTest, PaintingFiltersThinsAndRunsInOneBulkEdit)
    {
        Ref<TileSystem> system = MakeSystem(10, 10);
        Ref<RecordingBrush> brush = MakeBrush();
        Cells eighty;
        for (int32_t row = 0; row < 8; ++row)
            for (int32_t column = 0; column < 10; ++column)
                eighty.emplace_back(row, column);
        // The expected counts are not proportional: 50 percent of 80 cells gives 10, which equals
        // 80 times 0.5 cubed, and 0 percent still paints one cell. A change to the curve or to the
        // minimum shows up here.
        struct Case
        {
            int32_t percentage, expected;
        } rates[] = { { 50, 10 }, { 0, 1 }, { 100, 80 } };
        for (const Case& c : rates)
        {
            // A new system for each rate, or the counts would add up across cases.
            Ref<TileSystem> fresh = MakeSystem(10, 10);
            PaintingArgs args = PaintingArgs::GetDefaults(brush);
            args.fillRatePercentage = c.percentage;
            PaintTools::Paint(fresh, ToList(eighty), args);
            EXPECT_EQ(c.expected, PaintedCount(fresh)) << c.percentage;
        }

        // Around existing tiles: a painted cell with its object is skipped,
        // one whose object went missing is painted again.
        Ref<RecordingBrush> other = MakeBrush(0x1, true);
        PaintTools::PaintPoint(system, TileIndex(0, 0), PaintingArgs::GetDefaults(other));
        PaintTools::PaintPoint(system, TileIndex(0, 1), PaintingArgs::GetDefaults(other));
        // Leaves the tile data and its brush in place and drops just the object, to tell a damaged
        // tile from an intact one.
        system->GetTile(0, 1)->gameObject = nullptr;
        PaintingArgs around = PaintingArgs::GetDefaults(brush);
        around.paintAroundExistingTiles = true;
        // The line crosses all three situations: an intact tile at column 0, one without its
        // object at column 1 and an empty cell at column 2. Just the first keeps the other brush.
        PaintTools::PaintLine(system, TileIndex(0, 0), TileIndex(0, 2), around);
        EXPECT_EQ(other.GetObject(), system->GetTile(0, 0)->brush.GetObject());
        EXPECT_EQ(brush.GetObject(), system->GetTile(0, 1)->brush.GetObject());
        EXPECT_EQ(brush.GetObject(), system->GetTile(0, 2)->brush.GetObject());

        // A null brush erases, skipping empty and outside cells.
        PaintTools::Paint(system, ToList({ { 0, 0 }, { 5, 5 }, { -1, 0 }, { 0, 10 } }), PaintingArgs());
        EXPECT_TRUE(system->GetTileOrNull(0, 0).IsNull());
        EXPECT_EQ(0, system->get_BulkEditDepth());

        // A raise inside the bulk edit still ends it.
        Ref<AutoJoinBrush> failing = TE::ScriptableObject::CreateInstance<AutoJoinBrush>(); // no join tileset
        // The message is not pinned, just that a NullReferenceException came out of the brush
        // while the bulk edit was open.
        EXPECT_NE("<none>", Raised<NullReferenceException>([&] { PaintTools::PaintPoint(system, TileIndex(3, 3), PaintingArgs::GetDefaults(failing)); }));
        // A depth above zero here would mean the raise skipped the end of the bulk edit.
        EXPECT_EQ(0, system->get_BulkEditDepth());
        EXPECT_EQ("system", Raised<ArgumentNullException>([&] { PaintTools::PaintPoint(nullptr, TileIndex(3, 3), around); }));
    }

    // Pairs each painting call with the list of cells it should cover. Both run on the same input,
    // the list is clipped to the 10 by 10 map, and the two sets must match exactly, so missing and
    // surplus cells both fail.
    TEST_F(PaintToolsTest, ShapedPaintCallsPaintExactlyTheirShapes)
    {
        using PaintCall = void (*)(const Ref<TileSystem>&, const PaintingArgs&);
        using ShapeCall = void (*)(const Ref<List<TileIndex>>&);
        struct Case
        {
            const char* name;
            PaintCall paint;
            ShapeCall shape;
        } cases[] = {
            { "circle outline", [](const Ref<TileSystem>& s, const PaintingArgs& a) { PaintTools::PaintCircleOutline(s, TileIndex(5, 5), 3, a); },
                [](const Ref<List<TileIndex>>& out) { PaintTools::CircleOutline(out, TileIndex(5, 5), 3); } },
            { "square outline", [](const Ref<TileSystem>& s, const PaintingArgs& a) { PaintTools::PaintSquareOutline(s, TileIndex(5, 5), 4, a); },
                [](const Ref<List<TileIndex>>& out) { PaintTools::SquareOutline(out, TileIndex(5, 5), 4); } },
            { "circle nib", [](const Ref<TileSystem>& s, const PaintingArgs& a) { PaintTools::PaintLineWithCircleNib(s, TileIndex(6, 7), TileIndex(2, 2), 2, a); },
                [](const Ref<List<TileIndex>>& out) {
                    // The paint call gets its ends the other way round, (6, 7) to (2, 2), while
                    // the expected line starts at the smaller column. They match when painting
                    // orders the ends first.
                    Ref<List<TileIndex>> nib = New<List<TileIndex>>();
                    // Centred on zero, the cells serve as offsets that LineWithNib adds to each
                    // line cell.
                    PaintTools::FilledCircle(nib, TileIndex::zero, 2);
                    PaintTools::LineWithNib(out, TileIndex(2, 2), TileIndex(6, 7), nib);
                } },
            { "square nib", [](const Ref<TileSystem>& s, const PaintingArgs& a) { PaintTools::PaintLineWithSquareNib(s, TileIndex(2, 2), TileIndex(6, 7), 3, a); },
                [](const Ref<List<TileIndex>>& out) {
                    Ref<List<TileIndex>> nib = New<List<TileIndex>>();
                    // Size 3 around zero gives offsets from -1 to 1 in both directions, nine in
                    // all.
                    PaintTools::FilledSquare(nib, TileIndex::zero, 3);
                    PaintTools::LineWithNib(out, TileIndex(2, 2), TileIndex(6, 7), nib);
                } },
            { "a one-cell nib paints the line", [](const Ref<TileSystem>& s, const PaintingArgs& a) { PaintTools::PaintLineWithSquareNib(s, TileIndex(2, 2), TileIndex(6, 7), 0, a); },
                [](const Ref<List<TileIndex>>& out) { PaintTools::Line(out, TileIndex(2, 2), TileIndex(6, 7)); } },
            { "an empty nib paints nothing", [](const Ref<TileSystem>& s, const PaintingArgs& a) { PaintTools::PaintLineWithNib(s, TileIndex(2, 2), TileIndex(6, 7), New<List<TileIndex>>(), a); },
                [](const Ref<List<TileIndex>>& out) { out->Clear(); } },
            { "unfilled rectangle", [](const Ref<TileSystem>& s, const PaintingArgs& a) { PaintTools::PaintRectangle(s, TileIndex(3, 4), TileIndex(1, 1), false, a); },
                [](const Ref<List<TileIndex>>& out) {
                    // The corners arrive as (3, 4) and (1, 1), so they must be sorted into rows 1
                    // to 3 and columns 1 to 4. The border has ten cells; (2, 2) and (2, 3) stay
                    // empty.
                    out->Clear();
                    for (int32_t column = 1; column <= 4; ++column)
                    {
                        out->Add(TileIndex(1, column));
                        out->Add(TileIndex(3, column));
                    }
                    out->Add(TileIndex(2, 1));
                    out->Add(TileIndex(2, 4));
                } },
            { "unfilled rectangle clamped to the map", [](const Ref<TileSystem>& s, const PaintingArgs& a) { PaintTools::PaintRectangle(s, TileIndex(-3, 8), TileIndex(1, 14), false, a); },
                [](const Ref<List<TileIndex>>& out) {
                    // The corners are cut to rows 0 to 1 and columns 8 to 9 before the border is
                    // taken. Cell (0, 9) shows the order: it would be interior to the uncut
                    // rectangle, yet it lies on the border of the cut one.
                    out->Clear();
                    for (int32_t row = 0; row <= 1; ++row)
                        for (int32_t column = 8; column <= 9; ++column)
                            out->Add(TileIndex(row, column));
                } },
        };
        Ref<RecordingBrush> brush = MakeBrush();
        for (const Case& c : cases)
        {
            SCOPED_TRACE(c.name);
            Ref<TileSystem> system = MakeSystem(10, 10);
            c.paint(system, PaintingArgs::GetDefaults(brush));
            Ref<List<TileIndex>> shape = New<List<TileIndex>>();
            c.shape(shape);
            std::set<std::pair<int32_t, int32_t>> expected;
            // Shapes know nothing of the map size, so outside cells are dropped before comparing.
            // The set also removes repeats.
            for (const auto& cell : ToCells(shape))
                if (cell.first >= 0 && cell.first < 10 && cell.second >= 0 && cell.second < 10)
                    expected.insert(cell);
            std::set<std::pair<int32_t, int32_t>> painted;
            for (int32_t row = 0; row < 10; ++row)
                for (int32_t column = 0; column < 10; ++column)
                    if (!system->GetTileOrNull(row, column).IsNull())
                        painted.emplace(row, column);
            EXPECT_EQ(expected, painted);
            EXPECT_EQ(0, system->get_BulkEditDepth());
        }
    }

    // Scripts find these methods by name and parameter count, so renaming one or changing its
    // parameters must fail here. One call is then made through the runtime to check the passing of
    // arguments.
    TEST_F(PaintToolsTest, ScriptsReachThePaintingOperationsByName)
    {
        const ScriptClass* klass = PaintTools::StaticClass();
        const struct
        {
            const char* name;
            int32_t parameters;
        } methods[] = { { "Paint", 3 }, { "PaintPoint", 3 }, { "PaintLine", 4 }, { "PaintLineWithNib", 5 }, { "PaintLineWithCircleNib", 5 },
            { "PaintLineWithSquareNib", 5 }, { "PaintCircle", 4 }, { "PaintCircleOutline", 4 }, { "PaintSquare", 4 }, { "PaintSquareOutline", 4 },
            { "PaintRectangle", 5 }, { "FloodFill", 3 }, { "FloodFill", 4 }, { "ApplyVariations", 3 } };
        // FloodFill is listed twice because its two overloads differ in parameter count, 3 and 4.
        for (const auto& method : methods)
            EXPECT_NE(nullptr, ScriptLookup::FindOwnMethod(klass, method.name, method.parameters)) << method.name << " of " << method.parameters;

        // Called as scripts call it: the arguments struct goes by value.
        Ref<TileSystem> system = MakeSystem(6, 6);
        PaintingArgs args = PaintingArgs::GetDefaults(MakeBrush());
        TileIndex corner1(1, 1);
        TileIndex corner2(2, 3);
        bool filled = true;
        // The order follows the parameters. The system, a reference, is passed as the object
        // pointer itself, while the value types are passed by the address of a local that must
        // outlive the call.
        void* arguments[] = { system.GetObject(), &corner1, &corner2, &filled, &args };
        ScriptObject* exception = nullptr;
        // The method is static, so there is no instance. A raise would come back through the
        // exception pointer, which is why it is checked before the cells.
        ScriptRuntime::InvokeMethod(ScriptLookup::FindOwnMethod(klass, "PaintRectangle", 5), nullptr, arguments, &exception);
        EXPECT_EQ(nullptr, exception);
        // Rows 1 to 2 times columns 1 to 3.
        EXPECT_EQ(6, PaintedCount(system));
    }

    TEST_F(PaintToolsTest, RandomizedRotationsIgnoreThePaintedRotation)
    {
        // Sixteen cells all at rotation 1 by chance: 4^-16; the fixed seed
        // decides it once and for all.
        Ref<RecordingBrush> brush = MakeBrush();
        PaintingArgs args = PaintingArgs::GetDefaults(brush);
        args.rotation = 1;
        // The first pass is the control: without randomizing, each tile must carry rotation 1. The
        // second uses the same arguments with the flag turned on.
        for (const bool randomize : { false, true })
        {
            args.randomizeRotation = randomize;
            // Both systems end up with sixteen painted tiles, one through a line and one through a
            // flood fill, so both paths are checked with equal odds.
            Ref<TileSystem> lined = MakeSystem(4, 16);
            PaintTools::PaintLine(lined, TileIndex(0, 0), TileIndex(0, 15), args);
            Ref<TileSystem> filled = MakeSystem(4, 4);
            PaintTools::FloodFill(filled, TileIndex(0, 0), args);
            for (const Ref<TileSystem>& system : { lined, filled })
            {
                std::set<int32_t> rotations;
                for (int32_t row = 0; row < system->get_Rows(); ++row)
                    for (int32_t column = 0; column < system->get_Columns(); ++column)
                        if (Ref<TileData> tile = system->GetTileOrNull(row, column))
                            rotations.insert(tile->get_PaintedRotation());
                // Randomizing must produce all four rotations, and the set is sorted, so its first
                // value is 0. Otherwise the painted rotation 1 is the sole value.
                EXPECT_EQ(randomize ? 4u : 1u, rotations.size()) << (randomize ? "randomized" : "as painted");
                EXPECT_EQ(randomize ? 0 : 1, *rotations.begin());
            }
        }
    }

    // The direction of a line can change which cells it crosses. Painting from (0, 5) to (3, 1)
    // must therefore give the cells that Line lists from (3, 1), the end with the smaller column.
    TEST_F(PaintToolsTest, LinesStartAtTheSmallerColumn)
    {
        Ref<TileSystem> system = MakeSystem(8, 8);
        Ref<RecordingBrush> brush = MakeBrush();
        PaintTools::PaintLine(system, TileIndex(0, 5), TileIndex(3, 1), PaintingArgs::GetDefaults(brush));
        ASSERT_FALSE(RefreshCalls().empty());
        Ref<List<TileIndex>> line = New<List<TileIndex>>();
        PaintTools::Line(line, TileIndex(3, 1), TileIndex(0, 5));
        for (int32_t i = 0; i < line->get_Count(); ++i)
            EXPECT_FALSE(system->GetTileOrNull((*line)[i]).IsNull()) << i;
        // With each line cell found painted above, an equal count means nothing beside the line
        // was painted.
        EXPECT_EQ(line->get_Count(), PaintedCount(system));
    }

    // Checks first how variation and shift combine to an index, then that applying a variation to
    // an existing tile marks both the tile and its chunk as changed.
    TEST_F(PaintToolsTest, VariationsResolveAndMarkChangedTiles)
    {
        Ref<OrientationBrush> brush = TE::ScriptableObject::CreateInstance<OrientationBrush>();
        Ref<TileOrientation> orientation = brush->AddOrientation(0x00);
        // Three variations give the modulus for the sums below; the null entries are enough
        // because just the count matters there.
        for (int32_t i = 0; i < 3; ++i)
            orientation->AddVariation(nullptr);
        PaintingArgs args = PaintingArgs::GetDefaults(brush);
        args.variation = 2;
        // 2 - 5 = -3, which wraps to 0 in a range of three; a negative sum must not come out as a
        // negative index.
        args.variationShift = -5;
        EXPECT_EQ(0, args.ResolveVariation(0));
        args.variationShift = 2;
        // 2 + 2 = 4 wraps to 1.
        EXPECT_EQ(1, args.ResolveVariation(0));
        args.variationShift = 0;
        EXPECT_EQ(2, args.ResolveVariation(0));
        // Default arguments carry no brush, and the result falls back to 0.
        EXPECT_EQ(0, PaintingArgs().ResolveVariation(0));

        Ref<TileSystem> system = MakeSystem(4, 4);
        // Painted with variation 0, so that applying variation 2 is a real change.
        brush->Paint(system, 1, 1, 0);
        Ref<TileData> tile = system->GetTile(1, 1);
        Ref<Chunk> chunk = system->GetChunkFromTile(1, 1);
        // Cleared so that a dirty chunk seen afterwards is due to ApplyVariations and not to the
        // painting above.
        chunk->set_Dirty(false);
        PaintTools::ApplyVariations(system, ToList({ { 1, 1 } }), args);
        EXPECT_EQ(2, tile->variationIndex);
        EXPECT_TRUE(tile->get_Dirty());
        EXPECT_TRUE(chunk->get_Dirty());
    }

    // Walks through the flood fill's limit, visiting order, output rules, region matching and
    // refusal of a start tile without a brush. Each block uses its own system, but the limit set
    // in the second block stays in force for the rest.
    TEST_F(PaintToolsTest, FloodFillsTheConnectedRegion)
    {
        Ref<RecordingBrush> brush = MakeBrush();
        {
            Ref<TileSystem> system = MakeSystem(100, 100);
            Ref<List<TileIndex>> output = New<List<TileIndex>>();
            PaintTools::FloodFill(system, TileIndex(50, 50), PaintingArgs::GetDefaults(brush), output);
            // The system has 10000 empty cells, so the limit of 300 from SetUp ends the fill; the
            // result is one cell more than the limit.
            EXPECT_EQ(301, output->get_Count());
            EXPECT_EQ(301, PaintedCount(system));
            const Cells filled = ToCells(output);
            const Cells first(filled.begin(), filled.begin() + 6);
            // Pins breadth-first order: the start, then its neighbours above, below, left and
            // right, and then (48, 50), the first new neighbour of (49, 50). A depth-first walk
            // would reach (48, 50) earlier.
            EXPECT_EQ((Cells{ { 50, 50 }, { 49, 50 }, { 51, 50 }, { 50, 49 }, { 50, 51 }, { 48, 50 } }), first);
            // The list still holds the 301 cells of the first fill, and a filled output is refused
            // with a different exception type than a null one.
            EXPECT_EQ("output", Raised<ArgumentException>([&] { PaintTools::FloodFill(system, TileIndex(0, 0), PaintingArgs::GetDefaults(brush), output); }));
            EXPECT_EQ("output", Raised<ArgumentNullException>([&] { PaintTools::FloodFill(system, TileIndex(0, 0), PaintingArgs::GetDefaults(brush), nullptr); }));
        }
        {
            // Unlimited; same brush and rotation does nothing; another
            // rotation re-rotates the region only.
            PaintTools::set_FloodFillLimit(0);
            Ref<TileSystem> system = MakeSystem(6, 6);
            PaintTools::PaintRectangle(system, TileIndex(0, 0), TileIndex(1, 5), true, PaintingArgs::GetDefaults(brush));
            // Same brush and rotation as the two rows but not connected to them, so it shows
            // whether a fill leaks out of its region.
            PaintTools::PaintPoint(system, TileIndex(5, 5), PaintingArgs::GetDefaults(brush));
            // The start tile already has this brush and rotation, so the region must keep rotation
            // 0 for the next fill to change.
            PaintTools::FloodFill(system, TileIndex(0, 0), PaintingArgs::GetDefaults(brush));
            PaintingArgs turned = PaintingArgs::GetDefaults(brush);
            turned.rotation = 2;
            Ref<List<TileIndex>> output = New<List<TileIndex>>();
            PaintTools::FloodFill(system, TileIndex(1, 1), turned, output);
            // Two rows of six columns; the separate tile at (5, 5) is not among them.
            EXPECT_EQ(12, output->get_Count());
            EXPECT_EQ(2, system->GetTile(0, 5)->get_PaintedRotation());
            EXPECT_EQ(0, system->GetTile(5, 5)->get_PaintedRotation());
            // Needed before reuse, since the fill takes an empty list.
            output->Clear();
            PaintTools::FloodFill(system, TileIndex(1, 1), turned, output);
            // The region has rotation 2 by now, so the same fill finds nothing to change.
            EXPECT_EQ(0, output->get_Count());
        }
        {
            // A start tile without brush: a warning, nothing filled.
            Ref<TileSystem> system = MakeSystem(4, 4);
            // Built by hand to get a tile that is flagged as painted yet has no brush.
            Ref<TileData> bare = New<TileData>();
            bare->flags = TileFlag::kPainted;
            system->SetTile(1, 1, bare);
            // Must exist before the fill, or the warning would be missed.
            LogCapture log;
            Ref<List<TileIndex>> output = New<List<TileIndex>>();
            PaintTools::FloodFill(system, TileIndex(1, 1), PaintingArgs::GetDefaults(brush), output);
            EXPECT_TRUE(log.ExpectMessage("The flood fill's start tile has no brush; nothing was filled.", kLogTypeWarning));
            EXPECT_EQ(0, output->get_Count());
            // The one tile counted is the bare start tile itself.
            EXPECT_EQ(1, PaintedCount(system));
        }
        // Negative limits are stored as 0, the value used above for an unlimited fill.
        PaintTools::set_FloodFillLimit(-4);
        EXPECT_EQ(0, PaintTools::get_FloodFillLimit());
    }
}
