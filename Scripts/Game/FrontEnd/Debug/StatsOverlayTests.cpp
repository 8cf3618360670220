// The statistics overlay's timing on a clock of the test's own: the warm-up
// frames, one frame's three spans in one column, the collection marks, the
// frame-rate catch-up, the tone; the tap rectangle, the pitch and the plot
// scale at their edges; the benchmark's grid and its summary timer.
#include <gtest/gtest.h>
#include "Platform/ScriptRuntime/Corlib/System/ScriptGC.h"
#include "Scripts/Engine/Audio/AudioSource.h"
#include "Scripts/Engine/Input/Screen.h"
#include "Scripts/Engine/Objects/ObjectGenerics.h"
#include "Scripts/Engine/Physics/PhysicsClasses.h"
#include "Scripts/Engine/Time/Time.h"
#include "Scripts/Game/FrontEnd/Debug/BenchmarkComponents.h"
#include "Scripts/Game/FrontEnd/Debug/StatsOverlay.h"
#include "Runtime/GfxDevice/GfxDeviceGlobals.h"
#include "Scripts/Engine/Rendering/GL.h"
#include "Scripts/Engine/Math/Color32.h"
#include "Scripts/Engine/Rendering/Texture.h"
#include "Scripts/Game/FrontEnd/Debug/StatsOverlayBitmaps.h"
#include "Tests/Support/GameFrameFixture.h"
#include "Tests/Support/ImmediateVertexRecorder.h"
#include "Tests/Support/LogSink.h"
#include "Tests/Support/StatsOverlayPixels.h"

namespace
{
    using namespace TarvoGame;
    namespace TE = TarvoEngine;

    // Seconds on the clock the tests drive by hand. SetUp puts it back to zero and Frame moves it,
    // so time stands still in a test that advances the overlay by other means.
    double s_StatsClock = 0.0;
    // Stands in for the overlay's clock reader and ignores the stopwatch it is handed. It is
    // installed as a plain function address with no object behind it, which is why the time it
    // returns lives at namespace scope.
    double ReadStatsClock(const Ref<Stopwatch>&) { return s_StatsClock; }

    // Fixture that puts every overlay on the hand-driven clock. The reader is a static member
    // shared by all overlays in the process, so it is saved before a test and put back after it;
    // otherwise later tests would read a clock nobody advances.
    class StatsOverlayTest : public GameTests::GameFrameTest
    {
    protected:
        void SetUp() override
        {
            GameFrameTest::SetUp();
            // Saved before the next line overwrites it. Taken the other way round, TearDown would
            // restore the test's own reader.
            m_Previous = StatsOverlay::s_ReadClock;
            StatsOverlay::s_ReadClock = &ReadStatsClock;
            s_StatsClock = 0.0;
        }
        void TearDown() override
        {
            StatsOverlay::s_ReadClock = m_Previous;
            // The time scale is global too, so it goes back to 1 whatever a test has left it at,
            // and the next test starts at normal speed.
            TE::Time::set_timeScale(1.0f);
        }

        // An overlay on an object without a camera (its warning is caught),
        // reset the way its start does, driven by hand below.
        Ref<StatsOverlay> MakeOverlay(int32_t columns)
        {
            LogCapture log;
            Ref<StatsOverlay> overlay = MakeComponent<StatsOverlay>("Stats");
            // The column count is assigned ahead of the reset because it is also the row stride of
            // the sample array, which Sample below relies on.
            overlay->sampleCount = columns;
            overlay->lineMaterial = nullptr;
            overlay->ResetStats();
            return overlay;
        }

        // One frame: Update, `toPre` to the pre-render stamp, `render` to the
        // end of the post-render step, `tail` to the frame's end.
        static void Frame(const Ref<StatsOverlay>& overlay, double toPre, double render, double tail)
        {
            // Update comes first because it closes the frame before: it records the interval that
            // the last line of the previous call left in lastInterval. A frame's full length is
            // therefore in the samples only after the next call has begun.
            overlay->Update();
            s_StatsClock += toPre;
            overlay->OnPreRender();
            s_StatsClock += render;
            overlay->OnPostRender();
            // The tail has to be added before the interval is taken. With spans of 1, 2 and 4 ms
            // the interval is 7 ms, covering the whole frame and not just the part up to the
            // post-render step.
            s_StatsClock += tail;
            // The end-of-frame resumption's stamp.
            overlay->lastInterval = static_cast<float>(s_StatsClock) - overlay->updateStart;
        }

        // Samples lie row after row in one flat array: row 0 the whole frame, row 1 the render
        // span, row 2 the span from Update to the pre-render step. With 8 columns, row 1 of column
        // 0 is element 8.
        static float Sample(const Ref<StatsOverlay>& overlay, int32_t row, int32_t column) { return (*overlay->samples)[row * overlay->sampleCount + column]; }

        StatsOverlay::ClockReader m_Previous = nullptr;
    };

    // Each warm-up frame gets spans of its own size, multiplied by its number, so a value in a
    // column tells which frame it came from. The fourth frame has 4, 8 and 16 ms, which add up to
    // the 28 ms expected in column 0.
    TEST_F(StatsOverlayTest, AfterFourWarmUpFramesOneColumnHoldsOneFramesThreeSpans)
    {
        Ref<StatsOverlay> overlay = MakeOverlay(8);
        for (int32_t i = 1; i <= 4; ++i)
            Frame(overlay, 0.001 * i, 0.002 * i, 0.004 * i);
        EXPECT_EQ(0, overlay->frameCount) << "the warm-up frames are not recorded";
        EXPECT_EQ(0, overlay->writeIndex);
        // The fifth call does two things: its Update records the fourth frame in column 0, and its
        // own render stamps then go to column 1. The count is asserted, not merely expected,
        // because the later checks divide by it or read the columns it covers.
        Frame(overlay, 0.001, 0.002, 0.004);
        ASSERT_EQ(1, overlay->frameCount);
        // Column 0 is the fourth frame, completed by the fifth Update.
        EXPECT_NEAR(0.028f, Sample(overlay, 0, 0), 1e-6f);
        EXPECT_NEAR(0.008f, Sample(overlay, 1, 0), 1e-6f);
        // Three half-second spans are far larger than the rest, so a stamp landing in the wrong
        // column would show at once. This call's Update completes column 1 with 1 + 2 + 4 = 7 ms.
        Frame(overlay, 0.5, 0.5, 0.5);
        // Column 1 is the fifth, the first whose Update was recorded: its
        // end stamp starts the span to the pre-render step.
        EXPECT_NEAR(0.007f, Sample(overlay, 0, 1), 1e-6f);
        EXPECT_NEAR(0.002f, Sample(overlay, 1, 1), 1e-6f);
        EXPECT_NEAR(0.001f, Sample(overlay, 2, 1), 1e-6f);
        EXPECT_NEAR(0.5f, Sample(overlay, 2, 2), 1e-6f) << "the sixth frame's stamps write the next column";
        // Two frames are recorded by now, 28 ms and 7 ms, so the mean is 35 / 2 = 17.5 ms. The
        // sixth frame's 1.5 s is not part of it until another Update runs.
        EXPECT_NEAR(1.0f / 0.0175f, 1.0f / (overlay->totalFrameTime / overlay->frameCount), 1e-2f) << "the mean frame time of the recorded m0";
    }

    // Three columns make the ring short enough to wrap within a few frames. Four warm-up frames
    // and three more fill columns 0 to 2, the eighth frame writes column 0 again and the ninth
    // writes column 1.
    TEST_F(StatsOverlayTest, CollectionMarksFollowTheCountAndAWrappedColumnLosesItsOldMark)
    {
        Ref<StatsOverlay> overlay = MakeOverlay(3);
        for (int32_t i = 0; i < 4 + 3; ++i)
            Frame(overlay, 0.001, 0.001, 0.001);
        EXPECT_EQ((std::vector<int32_t>{ 1, 0, 0 }), (std::vector<int32_t>{ (*overlay->gcMarks)[0], (*overlay->gcMarks)[1], (*overlay->gcMarks)[2] }))
            << "the first recorded frame of a new overlay is marked";
        Frame(overlay, 0.001, 0.001, 0.001);
        EXPECT_EQ(0, (*overlay->gcMarks)[0]) << "overwritten without a collection";
        // The collection falls between two frames, so the next Update finds a changed count and
        // marks the column it records, which is column 1.
        ScriptGC::Collect();
        Frame(overlay, 0.001, 0.001, 0.001);
        EXPECT_EQ(1, (*overlay->gcMarks)[1]);
        overlay->ResetStats();
        // Unlike a new overlay, whose first recorded frame is marked, a reset one expects a zero
        // in column 0: the collection count it has already seen outlives the reset.
        for (int32_t i = 0; i < 5; ++i)
            Frame(overlay, 0.001, 0.001, 0.001);
        EXPECT_EQ(0, (*overlay->gcMarks)[0]) << "a reset marks nothing by itself";
    }

    // The frames shrink by half a millisecond each. Warm-up leaves out the first three and the
    // tenth is still open, so the recorded ones run from 8.5 ms down to 6 ms, and a frame that
    // sets a new minimum is not weighed against the maximum.
    TEST_F(StatsOverlayTest, FasterFramesKeepTheMaximumAtZeroAndTheRateCatchesUpHalfASecondAFrame)
    {
        Ref<StatsOverlay> overlay = MakeOverlay(8);
        for (int32_t i = 0; i < 10; ++i)
            Frame(overlay, 0.01 - 0.0005 * i, 0.0, 0.0);
        EXPECT_EQ(0.0f, overlay->maxFrameTime) << "each frame set a new minimum";
        EXPECT_GT(overlay->minFrameTime, 0.0f);
        // The rate counter runs on the engine's real time, not on the test's clock, so its due
        // time is set relative to the real time read here. Two seconds back leaves it due on both
        // of the frames that follow.
        const float realNow = TE::Time::get_realtimeSinceStartup();
        overlay->nextFpsTime = realNow - 2.0f;
        overlay->framesThisHalfSecond = 0;
        // One frame counted in half a second reads as 2 frames per second. The due time moves from
        // 2 s behind to 1.5 s behind, so the next frame is due as well; it reads 2 again, not 4,
        // because the count starts afresh at each reading.
        Frame(overlay, 0.01, 0.0, 0.0);
        EXPECT_EQ(2, overlay->fps);
        EXPECT_FLOAT_EQ(realNow - 1.5f, overlay->nextFpsTime) << "advanced from its old value";
        Frame(overlay, 0.01, 0.0, 0.0);
        EXPECT_EQ(2, overlay->fps);
    }

    // Six frames take the overlay past its warm-up first, so that the tone's creation and the
    // halted count below come from the switch and the summary, not from frames that would have
    // gone unrecorded anyway.
    TEST_F(StatsOverlayTest, TheSummaryStopsRecordingAndTheToneFollowsItsSwitch)
    {
        Ref<StatsOverlay> overlay = MakeOverlay(8);
        for (int32_t i = 0; i < 6; ++i)
            Frame(overlay, 0.01, 0.0, 0.0);
        overlay->audioFeedback = true;
        EXPECT_FALSE(TE::Object::op_Implicit(overlay->toneClip));
        Frame(overlay, 0.01, 0.0, 0.0);
        ASSERT_TRUE(TE::Object::op_Implicit(overlay->toneClip)) << "made by the next recorded frame";
        ASSERT_TRUE(TE::Object::op_Implicit(overlay->toneSource));
        overlay->audioFeedback = false;
        Frame(overlay, 0.01, 0.0, 0.0);
        EXPECT_FALSE(overlay->toneSource->get_isPlaying());
        EXPECT_TRUE(TE::Object::op_Implicit(overlay->toneSource)) << "stopped, not removed";
        // Read after the last recorded frame and before the summary opens, so any later growth
        // would have to come from the frame run behind the summary.
        const int32_t recorded = overlay->frameCount;
        overlay->OpenSummary();
        EXPECT_EQ(StatsOverlay::Page::Times, overlay->page);
        Frame(overlay, 0.01, 0.0, 0.0);
        EXPECT_EQ(recorded, overlay->frameCount) << "nothing is recorded behind the summary";
    }

    // The tap point counts its rows from the bottom of the screen and the block from the top,
    // hence h - yFromTop. The block spans 10 to 110 across and 20 to 70 down, and a point exactly
    // on any of the four edges is outside.
    TEST(StatsOverlayRules, TapRectanglePitchAndPlotScaleAtTheirEdges)
    {
        const float h = static_cast<float>(TE::Screen::get_height());
        const TE::Rect block(10.0f, 20.0f, 100.0f, 50.0f);
        const struct
        {
            float x, yFromTop;
            bool inside;
        } points[] = { { 50.0f, 40.0f, true }, { 10.0f, 40.0f, false }, { 110.0f, 40.0f, false }, { 50.0f, 20.0f, false }, { 50.0f, 70.0f, false },
            { 10.5f, 20.5f, true } };
        for (const auto& p : points)
            EXPECT_EQ(p.inside, StatsOverlay::RectContains(TE::Vector2(p.x, h - p.yFromTop), block)) << p.x << ", " << p.yFromTop;
        // These pairs fit 90 * frame - 0.7, held between 0.1 and 50: a 1/60 s frame gives 1.5 -
        // 0.7 = 0.8 and a 1/30 s frame gives 2.3. The 0.8/90 and 50.7/90 entries land exactly on
        // the limits; 0.001 and 2.0 lie beyond them.
        const struct
        {
            float frame, pitch;
        } pitches[] = { { 1.0f / 60.0f, 0.8f }, { 1.0f / 30.0f, 2.3f }, { 0.8f / 90.0f, 0.1f }, { 0.001f, 0.1f }, { 50.7f / 90.0f, 50.0f }, { 2.0f, 50.0f } };
        for (const auto& p : pitches)
            EXPECT_NEAR(p.pitch, StatsOverlay::TonePitch(p.frame), 1e-4f) << p.frame;
        // The top of the plot is the first step above the largest frame: 20 ms lies between 1/60
        // and 1/30 and takes 1/30. A frame equal to a step moves on to the next one, and 0.25 s,
        // longer than the steps, becomes the top itself.
        EXPECT_FLOAT_EQ(1.0f / 30.0f, StatsOverlay::ChooseTopTime(0.02f));
        EXPECT_FLOAT_EQ(1.0f / 60.0f, StatsOverlay::ChooseTopTime(1.0f / 120.0f)) << "strictly greater";
        EXPECT_FLOAT_EQ(0.25f, StatsOverlay::ChooseTopTime(0.25f));
        EXPECT_FLOAT_EQ(1.0f / 120.0f, StatsOverlay::ChooseTopTime(0.0f));
    }

    TEST(BenchmarkRules, TheGridSideAndTheLabelsRectangle)
    {
        // The side is a whole number, so the grid can hold fewer cubes than wanted: the cube root
        // of 6000 is about 18.17, giving 18 and 5832 cubes. The exact cubes 8 and 27 catch a root
        // that comes out a hair too small and is then cut down.
        for (const auto& [wanted, side] : { std::pair{ 6000, 18 }, { 1, 1 }, { 0, 0 }, { 8, 2 }, { 27, 3 } })
            EXPECT_EQ(side, CubeGridBenchmark::GridSide(wanted)) << wanted;
        // An odd screen height shows that the label's height is a whole number: 14 fits a fiftieth
        // of 719, which is 14.38, with the fraction dropped.
        const TE::Rect rect = FrameTimeLabel::LabelRect(1280, 719);
        EXPECT_EQ((std::vector<float>{ 18.0f, 8.0f, 1280.0f, 14.0f }), (std::vector<float>{ rect.get_x(), rect.get_y(), rect.get_width(), rect.get_height() }));
    }

    // Looks a cube up by its numbered name. The search is not tied to one benchmark, so cubes left
    // over from an earlier round or test would be found as well; that is why the tests destroy the
    // ones they made.
    Ref<TE::GameObject> GridCube(int32_t index)
    {
        return TE::GameObject::Find(GameTests::Text((std::string(GameTexts::kBenchmarkCubePrefix) + std::to_string(index)).c_str()));
    }

    // Past the summary's four seconds, on objects without an overlay.
    TEST_F(StatsOverlayTest, OneWantedCubeStandsAtTheOriginNoneWantedMakesNoneAndWithoutAnOverlayTheTimerDoesNothing)
    {
        LogCapture log;
        for (int32_t wanted : { 1, 0 })
        {
            SCOPED_TRACE(wanted);
            MakeGameObject("Grid")->AddComponent<CubeGridBenchmark>()->cubeCount = wanted;
            // Forty frames are more than the 34 after which the next test finds the summary open,
            // so the timer has run out here too, with no overlay for it to act on.
            RunFrames(40);
            Ref<TE::GameObject> first = GridCube(0);
            EXPECT_FALSE(TE::Object::op_Implicit(GridCube(1)));
            // One check serves both rounds: the first cube must exist when one was wanted and be
            // absent when none was.
            ASSERT_EQ(wanted == 1, TE::Object::op_Implicit(first));
            if (wanted == 1)
            {
                const TE::Vector3 at = first->get_transform()->get_position();
                EXPECT_EQ((std::vector<float>{ 0.0f, 0.0f, 0.0f }), (std::vector<float>{ at.x, at.y, at.z }));
                // Removed at once, because the second round looks for the same name and must find
                // nothing.
                TE::Object::DestroyImmediate(first);
            }
        }
    }

    // Eight cubes make a grid of side 2. One benchmark shares its object with an overlay, while
    // the other stands alone with no cubes, so its timer runs out beside the first without an
    // overlay of its own.
    TEST_F(StatsOverlayTest, TheBenchmarkBuildsItsGridWithoutCollidersAndOpensTheSummaryAfterFourSeconds)
    {
        Ref<StatsOverlay> overlay = MakeOverlay(8);
        Ref<TE::GameObject> host = overlay->get_gameObject();
        Ref<CubeGridBenchmark> bench = host->AddComponent<CubeGridBenchmark>();
        bench->cubeCount = 8;
        Ref<TE::GameObject> alone = MakeGameObject("Alone");
        alone->AddComponent<CubeGridBenchmark>()->cubeCount = 0;
        RunFrames(2);
        ASSERT_TRUE(TE::Object::op_Implicit(GridCube(7)));
        EXPECT_FALSE(TE::Object::op_Implicit(TE::GameObject::Find(GameTests::Text("BenchCube8"))));
        // Cubes stand 3 units apart, counted from the origin. Cube 1 is at (0, 0, 3), so z changes
        // fastest, and cube 7, the last of the eight, is at the far corner (3, 3, 3).
        const TE::Vector3 last = GridCube(7)->get_transform()->get_position(), second = GridCube(1)->get_transform()->get_position();
        EXPECT_EQ((std::vector<float>{ 3.0f, 3.0f, 3.0f, 0.0f, 0.0f, 3.0f }), (std::vector<float>{ last.x, last.y, last.z, second.x, second.y, second.z }));
        EXPECT_FALSE(TE::Object::op_Implicit(GridCube(7)->GetComponent<TE::BoxCollider>()));
        // Checked before the long run, so that the change of page below can be put down to the
        // timer and not to the benchmark's start.
        EXPECT_EQ(StatsOverlay::Page::Live, overlay->page);
        RunFrames(32);
        EXPECT_EQ(StatsOverlay::Page::Times, overlay->page) << "after 4 s of game time";
        for (int32_t i = 0; i < 8; ++i)
            TE::Object::DestroyImmediate(GridCube(i));
    }

    // The graph drawn on a device that records its vertices, the opaque
    // white quads (the text) painted into a frame of 240 x 214 pixels: the
    // block at the top left with its plot 14 rows above the bottom.
    class StatsOverlayDrawingTest : public StatsOverlayTest
    {
    protected:
        void SetUp() override
        {
            // The base fixture goes first here and last in TearDown, so the recording device
            // exists only while the rest of the frame fixture is in place.
            StatsOverlayTest::SetUp();
            m_Previous = GetGfxDeviceUnchecked();
            m_Device = NewWithLabel<ImmediateVertexRecorder>(kMemGfxDevice);
            SetGfxDevice(m_Device);
        }
        void TearDown() override
        {
            // The previous device is put back before the recorder is deleted; in the other order
            // the global would point at freed memory for a moment.
            SetGfxDevice(m_Previous);
            DeleteWithLabel(m_Device, kMemGfxDevice);
            StatsOverlayTest::TearDown();
        }

        Ref<StatsOverlay> MakeDrawnOverlay()
        {
            Ref<StatsOverlay> overlay = MakeOverlay(120);
            overlay->showFpsCounter = true;
            overlay->BuildGraphResources();
            // The size is given by hand to match the pixel frame, so drawing positions can be read
            // directly as pixel columns and rows.
            overlay->screenWidth = float(kWidth);
            overlay->screenHeight = float(kHeight);
            return overlay;
        }

        // The quads of one batch drawn by `draw`.
        template <typename Draw>
        std::vector<ImmediateVertexData> Record(Draw draw)
        {
            // Recording starts after Begin and drops whatever the last batch left behind. The
            // chunks pointer is read again after End, since it may still have been null here. The
            // vertices are returned by value, so the next call's clear does not touch them.
            TE::GL::Begin(TE::GL::QUADS);
            if (m_Device->chunks != nullptr)
            {
                m_Device->chunks->recorded.clear();
                m_Device->chunks->recording = true;
            }
            draw();
            TE::GL::End();
            if (m_Device->chunks == nullptr)
            {
                ADD_FAILURE() << "nothing was drawn";
                return {};
            }
            m_Device->chunks->recording = false;
            return m_Device->chunks->recorded;
        }

        // Turns recorded vertices into pixels the glyph reader can examine. Every four vertices
        // are one quad, and an incomplete group at the end is ignored. The colour test is exact,
        // so the panel, bands and tinted lines stay out and the text remains.
        static CapturedFrame WhiteQuads(const std::vector<ImmediateVertexData>& vertices)
        {
            CapturedFrame frame;
            frame.width = kWidth;
            frame.height = kHeight;
            frame.pixels.assign(size_t(kWidth) * kHeight * 4, 0);
            for (size_t q = 0; q + 4 <= vertices.size(); q += 4)
            {
                bool white = true;
                float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
                for (size_t v = q; v < q + 4; ++v)
                {
                    white = white && vertices[v].color[0] == 1.0f && vertices[v].color[1] == 1.0f && vertices[v].color[2] == 1.0f && vertices[v].color[3] == 1.0f;
                    x0 = std::min(x0, vertices[v].position[0]);
                    x1 = std::max(x1, vertices[v].position[0]);
                    y0 = std::min(y0, vertices[v].position[1]);
                    y1 = std::max(y1, vertices[v].position[1]);
                }
                // The quad's bounding box is clipped to the frame and filled up to, but not
                // including, its far edges: one from (1, 93) to (2, 94) lights a single pixel. A
                // quad that is not white fails the loop condition at once.
                for (int32_t y = std::max(0, int32_t(y0)); white && y < std::min(kHeight, int32_t(y1)); ++y)
                    for (int32_t x = std::max(0, int32_t(x0)); x < std::min(kWidth, int32_t(x1)); ++x)
                        std::fill_n(&frame.pixels[(size_t(y) * kWidth + size_t(x)) * 4], 4, uint8_t(255));
            }
            return frame;
        }

        static constexpr int32_t kWidth = 240, kHeight = 214, kOriginY = 14;
        // Hides the base fixture's member of the same name. The base's SetUp and TearDown still
        // use their own, which holds the clock reader.
        GfxDevice* m_Previous = nullptr;
        ImmediateVertexRecorder* m_Device = nullptr;
    };

    // The scale of a drawing is the one chosen by the drawing before it. The first therefore has
    // none, and its bands lie flat on row 14 although a 20 ms sample is present.
    TEST_F(StatsOverlayDrawingTest, TheFirstFrameIsFlatAndTheLabelsFollowTheLargestFrameOrTheTargetRate)
    {
        Ref<StatsOverlay> overlay = MakeDrawnOverlay();
        const std::vector<ImmediateVertexData> first = Record([&] {
            (*overlay->samples)[5] = 0.02f;
            overlay->DrawLiveGraph();
        });
        // After the panel, three band quads a column, all on the plot's bottom row.
        ASSERT_GE(first.size(), size_t(4 + 120 * 3 * 4));
        for (size_t v = 4; v < 4 + 120 * 3 * 4; ++v)
            ASSERT_FLOAT_EQ(float(kOriginY), first[v].position[1]) << "vertex " << v << ": no scale before the first drawing";
        // The lowest label is the rate at the plot's top, and the other two are twice and three
        // times that. A 20 ms frame picks 1/30 s and gives 30, 60 and 90; 0.25 s gives 4, 8 and
        // 12; a target of 50 overrides the same 0.25 s.
        const struct
        {
            float largest;
            bool target;
            const char* labels[3];
        } cases[] = { { 0.02f, false, { "30", "60", "90" } }, { 0.25f, false, { "4", "8", "12" } }, { 0.25f, true, { "50", "100", "150" } } };
        for (const auto& c : cases)
        {
            SCOPED_TRACE(std::string(c.labels[0]) + (c.target ? " (target rate)" : ""));
            (*overlay->samples)[5] = c.largest;
            overlay->useTargetFrameRate = c.target;
            overlay->targetFrameRate = 50;
            overlay->fps = 7;
            // The first drawing picks the scale the second draws with.
            Record([&] { overlay->DrawLiveGraph(); });
            const CapturedFrame frame = WhiteQuads(Record([&] { overlay->DrawLiveGraph(); }));
            const StatsOverlayPixels::Graph graph{ frame, kOriginY };
            EXPECT_EQ(c.labels[0], graph.Number({ 1, 5, 9 }, 93));
            EXPECT_EQ(c.labels[1], graph.Number({ 1, 5, 9 }, 48));
            EXPECT_EQ(c.labels[2], graph.Number({ 1, 5, 9 }, 23));
            EXPECT_EQ("07", graph.Number({ 1, 5, 9 }, 0)) << "the counter's tens are always drawn";
        }
    }

    TEST_F(StatsOverlayDrawingTest, TheMemoryReadsItsDigitsAndPointAndTheLegendTextureHoldsTheWords)
    {
        Ref<StatsOverlay> overlay = MakeDrawnOverlay();
        // Three figures at most: half a megabyte reads .50, 12.34 reads 12.3, 123.7 loses its
        // fraction and 1500 stops at 999. Digits are 4 columns apart, and the point pushes those
        // after it 2 further, so 12.3 has its point at 104 and its 3 at 106.
        const struct
        {
            float megabytes;
            const char* digits;
            std::initializer_list<int32_t> columns;
            int32_t point;
        } cases[] = { { 0.5f, "50", { 102, 106 }, 100 }, { 12.34f, "123", { 96, 100, 106 }, 104 }, { 123.7f, "123", { 96, 100, 104 }, -1 },
            { 1500.0f, "999", { 96, 100, 104 }, -1 } };
        for (const auto& c : cases)
        {
            // In the text's white, at the block's origin.
            overlay->originY = float(kOriginY);
            const CapturedFrame frame = WhiteQuads(Record([&] {
                TE::GL::Color(TE::Color(1.0f, 1.0f, 1.0f, 1.0f));
                overlay->DrawMemory(c.megabytes);
            }));
            const StatsOverlayPixels::Graph graph{ frame, kOriginY };
            EXPECT_EQ(c.digits, graph.Number(c.columns, -7)) << c.megabytes;
            // The point is one pixel on the digits' bottom row.
            if (c.point >= 0)
            {
                // The unlit pixels above and to the left tell a lone point from part of a digit,
                // which would light its neighbours.
                EXPECT_TRUE(graph.Lit(c.point, -7) && !graph.Lit(c.point, -6) && !graph.Lit(c.point - 1, -7)) << c.megabytes << ": the point";
            }
        }
        ASSERT_EQ(120, overlay->legendTexture->get_width());
        ASSERT_EQ(7, overlay->legendTexture->get_height());
        Ref<Array<TE::Color32>> pixels = overlay->legendTexture->GetPixels32();
        ASSERT_TRUE(pixels != nullptr);
        ASSERT_EQ(120 * 7, pixels->GetLength());
        for (int32_t i = 0; i < 120; ++i)
            for (int32_t j = 0; j < 7; ++j)
            {
                // The range checks come first, so LegendCell is asked only about cells inside the
                // bitmap. The rest of the 120 by 7 texture, including its top two rows, must be
                // fully transparent.
                const bool lit = i < StatsBitmaps::kLegendColumns && j < 5 && StatsBitmaps::LegendCell(i, j);
                ASSERT_EQ(lit ? 255 : 0, int32_t((*pixels)[j * 120 + i].a)) << i << ", " << j;
            }
    }

    TEST_F(StatsOverlayDrawingTest, ThePieLabelsSitAtTheSlicesMiddlesAndTheBoxIsBehindTheOtherTab)
    {
        Ref<StatsOverlay> overlay = MakeDrawnOverlay();
        const float w = 1000.0f, h = 500.0f, radius = 0.15f * w, cx = 0.7f * w;
        overlay->screenWidth = w;
        overlay->screenHeight = h;
        // Shares of 1, 1 and 2 give slices of 90, 90 and 180 degrees, whose middles are the angles
        // used below.
        overlay->bandTotals[0] = 1.0f;
        overlay->bandTotals[1] = 1.0f;
        overlay->bandTotals[2] = 2.0f;
        for (StatsOverlay::Page page : { StatsOverlay::Page::Times, StatsOverlay::Page::Objects })
        {
            overlay->page = page;
            const std::vector<ImmediateVertexData> quads = Record([&] { overlay->DrawSummaryGeometry(); });
            // The last quad is the tab box: behind the tab of the other page.
            ASSERT_GE(quads.size(), 8u);
            EXPECT_FLOAT_EQ(page == StatsOverlay::Page::Times ? 0.5f * w : 0.05f * w, quads[quads.size() - 4].position[0]);
        }
        // The loop left the Objects page selected, so the page is set back and drawn again before
        // the labels are read; their positions are worked out while drawing. With a radius of 150
        // and a centre at 700, they come to about 731.8, 636.4 and 700.
        overlay->page = StatsOverlay::Page::Times;
        Record([&] { overlay->DrawSummaryGeometry(); });
        // 45, 135 and 270 degrees: right of the centre by 0.3R cos 45,
        // left by twice that, and below it.
        EXPECT_NEAR(cx + 0.3f * radius * 0.70710678f, overlay->pieLabelPositions[0].x, 0.01f);
        EXPECT_NEAR(cx - 0.6f * radius * 0.70710678f, overlay->pieLabelPositions[1].x, 0.01f);
        EXPECT_NEAR(cx, overlay->pieLabelPositions[2].x, 0.01f);
        EXPECT_NEAR(overlay->pieLabelPositions[0].y, overlay->pieLabelPositions[1].y, 0.01f) << "both above the centre alike";
        EXPECT_NEAR(0.5f * radius * (1.0f + 0.70710678f), overlay->pieLabelPositions[2].y - overlay->pieLabelPositions[0].y, 0.01f)
            << "GUI rows: the lower label 0.5R (sin 45 + 1) further down";
    }
}
