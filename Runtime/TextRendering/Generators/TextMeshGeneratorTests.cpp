/*
 * Checks the generator cache, the meshes and cursors it yields, and the module that exposes it.
 * The tests go through a Get helper which supplies the fixture's font and a text, and most of them
 * then compare pointers or the cached count to tell a hit from a miss. The cache is shared by the
 * whole process, so it is emptied after each test. Expiry is driven by a manual clock, which lets
 * a test choose the frame a generator is used or collected in.
 */
#include <gtest/gtest.h>
#include "Runtime/Core/Callbacks/GlobalCallbacks.h"
#include "Runtime/Core/Callbacks/PlayerLoopCallbacks.h"
#include "Runtime/Core/Strings/UTF16String.h"
#include "Runtime/GfxDevice/GfxDeviceHooks.h"
#include "Runtime/Graphics/Mesh/Mesh.h"
#include "Runtime/Graphics/Mesh/MeshVertexFormat.h"
#include "Runtime/Objects/Modules/TextRenderingModule.h"
#include "Runtime/Player/Registration/ModuleCallbackRegistry.h"
#include "Runtime/Player/Time/TimeTestSupport.h"
#include "Runtime/TextRendering/Font.h"
#include "Runtime/TextRendering/Generators/TextMeshGenerator.h"
#include "Runtime/TextRendering/Layout/LayoutTestSupport.h"
#include "Runtime/TextRendering/TextRenderingModule.h"
#include "Tests/Support/LogSink.h"

using namespace TextRendering;

namespace
{
    class TextMeshGeneratorTest : public ::testing::Test
    {
    protected:
        // Runs before the fixture's members are destroyed, so the generators go while the font and
        // the time manager still exist.
        void TearDown() override { TextMeshGenerator::ClearAll(); }

        TextMeshGenerator* Get(const std::string& text, TextMeshRequest request = TextMeshRequest(), Font* font = nullptr)
        {
            // These units die when the helper returns, so a later hit also proves that the
            // generator does not depend on the caller's buffer.
            const std::vector<uint16_t> units = Utf16(text);
            request.text = units.data();
            request.length = int32_t(units.size());
            return TextMeshGenerator::Get(request, &(font != nullptr ? font : m_Font.get())->GetImpl());
        }

        // Steps the clock a sixtieth of a second at a time until the frame is reached. It only
        // moves forward; a frame already passed leaves it unchanged.
        void AdvanceToFrame(int32_t frame)
        {
            while (m_Time->GetFrameCount() < frame)
            {
                m_Clock.Advance(1.0 / 60.0);
                m_Time->Update();
            }
        }

        LayoutTestFont m_Font;
        ManualClock m_Clock;
        ScopedTimeManager m_Time;
    };
}

TEST_F(TextMeshGeneratorTest, IdenticalRequestsShareAGeneratorAndAnyOtherSettingMakesAnother)
{
    TextMeshGenerator* first = Get("ab");
    EXPECT_EQ(Get("ab"), first);
    EXPECT_EQ(TextMeshGenerator::GetCachedCount(), 1u);

    TextMeshRequest spaced;
    spaced.lineSpacing = 2.0f;
    EXPECT_NE(Get("ab", spaced), first);
    EXPECT_NE(Get("ac"), first);

    // Anchor 9 matches any anchor; a miss with it stores anchor 0.
    TextMeshRequest lowerRight;
    lowerRight.anchor = 8;
    lowerRight.alignment = 2;
    TextMeshGenerator* anchored = Get("xy", lowerRight);
    TextMeshRequest any;
    any.anchor = kAnyTextAnchor;
    // The request's alignment is 0 and the stored one is 2, yet they match, because anchor 9
    // leaves the alignment out of the comparison.
    EXPECT_EQ(Get("xy", any), anchored);
    EXPECT_EQ(Get("zz", any)->GetAnchor(), 0);

    // Alignment 3 takes the anchor's column.
    TextMeshRequest fromAnchor;
    fromAnchor.anchor = 5;
    fromAnchor.alignment = kAlignmentFromAnchor;
    TextMeshGenerator* derived = Get("q", fromAnchor);
    // Anchor 5 lies in column 5 % 3 = 2.
    EXPECT_EQ(derived->GetAlignment(), 2);
    fromAnchor.alignment = 2;
    // The alignment is resolved before the search, so spelling out 2 finds the same generator as
    // deriving it.
    EXPECT_EQ(Get("q", fromAnchor), derived);
}

TEST_F(TextMeshGeneratorTest, IdleGeneratorsExpireAfterFiveFrames)
{
    AdvanceToFrame(10);
    TextMeshGenerator* generator = Get("idle");
    AdvanceToFrame(15);
    // 15 - 10 = 5 idle frames is still within the limit.
    TextMeshGenerator::CollectUnused();
    EXPECT_EQ(TextMeshGenerator::GetCachedCount(), 1u);
    // Reading the stamp does not count as a use, so the generator goes on ageing from frame 10.
    EXPECT_EQ(generator->GetLastUsedFrame(), 10);
    AdvanceToFrame(16);
    // 16 - 10 = 6 exceeds the limit, and the pointer above is dead after this call.
    TextMeshGenerator::CollectUnused();
    EXPECT_EQ(TextMeshGenerator::GetCachedCount(), 0u);
}

TEST_F(TextMeshGeneratorTest, FixedFontsIgnoreSizeAndStyleOverridesWithAWarningPerMiss)
{
    LogCapture log;
    TextMeshRequest sized;
    sized.fontSize = 30;
    TextMeshGenerator* generator = Get("ab", sized);
    EXPECT_TRUE(log.ExpectMessage("Font size and style overrides are only supported for dynamic fonts.", kLogTypeWarning));
    // The size is dropped before the generator is stored, which is why the plain request below
    // finds it.
    EXPECT_EQ(generator->GetFontSize(), 0);
    EXPECT_EQ(Get("ab"), generator);
    EXPECT_EQ(Get("ab", sized), generator);
    // Only the first request missed; the two hits after it add no second warning.
    EXPECT_EQ(log.GetMessages().size(), 1u);
}

TEST_F(TextMeshGeneratorTest, MeshHoldsTheLayoutInTheTextMeshFormat)
{
    TextMeshRequest request;
    request.color = ColorRGBA32(10, 20, 30, 40);
    TextMeshGenerator* generator = Get("ab", request);
    Mesh* mesh = generator->GetMesh();
    ASSERT_NE(mesh, nullptr);
    // Two characters at four vertices each, plus four more, make 12.
    EXPECT_EQ(mesh->GetVertexCount(), 12u);
    EXPECT_EQ(generator->GetTextRect(), Rectf(0.0f, 0.0f, 20.0f, 20.0f));
    EXPECT_EQ(mesh->GetVertexData().GetChannelMask(), 13u);
    dynamic_array<uint32_t> indices(kMemTempAlloc);
    mesh->GetIndices(indices, 0);
    // Twelve indices are four triangles, enough for two quads.
    EXPECT_EQ(indices.size(), 12u);
    // The middle of the 20 by 20 text rectangle asserted above.
    EXPECT_EQ(mesh->GetLocalAABB().m_Center, Vector3f(10.0f, 10.0f, 0.0f));
    ASSERT_NE(TextMeshGenerator::GetVertexFormat(), nullptr);
    EXPECT_EQ(TextMeshGenerator::GetVertexFormat()->GetChannelMask(), 13u);
}

TEST_F(TextMeshGeneratorTest, CursorQueriesClampIndicesAndFindTheCellUnderAPoint)
{
    // Cursors: "ab" at (0,0) (10,0) (20,0); "cd" at (0,24) (10,24) (20,24).
    TextMeshGenerator* generator = Get("ab\ncd");
    const Rectf rect(100.0f, 50.0f, 300.0f, 200.0f);
    EXPECT_EQ(generator->GetCursorPosition(rect, -5), Vector2f(100.0f, 50.0f));
    // 99 is clamped to cursor 5 at (20, 24), and the rectangle's corner (100, 50) is added.
    EXPECT_EQ(generator->GetCursorPosition(rect, 99), Vector2f(120.0f, 74.0f));
    struct Case
    {
        Vector2f point;
        int32_t index;
    } const cases[] = {
        { Vector2f(96.0f, 55.0f), 0 },     // left of the first line
        { Vector2f(300.0f, 55.0f), 2 },    // right of it: its line feed
        { Vector2f(108.0f, 55.0f), 1 },
        { Vector2f(95.0f, 80.0f), 3 },     // left of the second line
        { Vector2f(105.0f, 500.0f), 5 },   // below every line
    };
    // Points are taken relative to (100, 50). The second case is at (200, 5): beyond cursor 2 the
    // line has no neighbour, so its cell reaches to (20 + 10000) / 2 = 5010 and still covers it.
    for (const Case& c : cases)
        EXPECT_EQ(generator->GetCursorIndex(rect, c.point), c.index) << c.point.x << ", " << c.point.y;
}

TEST_F(TextMeshGeneratorTest, ModuleInstallsTheInterfaceAndClearsTheCacheOnSceneLoads)
{
    ASSERT_EQ(GetITextRendering(), nullptr);
    ModuleCallbackRegistry& modules = GetModuleCallbackRegistry();
    // The registries are shared by the process and may hold other entries, so the test compares
    // against counts taken beforehand.
    const uint32_t before = modules.initialize.GetNumRegistered();
    const uint32_t rebuilds = GetGfxDeviceResourceCallbacks().rebuild.GetNumRegistered();
    RegisterTextRenderingModule();
    ASSERT_EQ(modules.initialize.GetNumRegistered(), before + 1);
    // Registering only adds the callback; the interface appears once the callback has run.
    modules.initialize.Invoke();
    ITextRendering* text = GetITextRendering();
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(GetPlayerLoopCallbacks().collectTextRenderingCaches, &TextMeshGenerator::CollectUnused);
    EXPECT_EQ(GetGfxDeviceResourceCallbacks().rebuild.GetNumRegistered(), rebuilds + 1);

    const UTF16String ab("ab");
    TextMeshGenerator* generator = text->GetTextMeshGenerator(ab, m_Font.get(), 0, 0, true, false, ColorRGBA32(255, 255, 255, 255), 0, 0.0f, 4.0f, 1.0f, 1.0f, 0);
    ASSERT_NE(generator, nullptr);
    EXPECT_EQ(text->GetCursorPosition(*generator, Rectf(), 1), Vector2f(10.0f, 0.0f));
    // x 11 falls between the midpoints 5 and 15 around cursor 1.
    EXPECT_EQ(text->GetCursorIndex(*generator, Rectf(), Vector2f(11.0f, 2.0f)), 1);
    EXPECT_EQ(text->GetCharacterIndexAtOffset(*m_Font.get(), ab, 20, 0, 15.0f), 1);
    GetGlobalCallbacks().didLoadScene.Invoke();
    EXPECT_EQ(TextMeshGenerator::GetCachedCount(), 0u);
    // The cache is filled again before each way of clearing it, since an already empty one would
    // pass without proving anything.
    Get("ab");
    GetGfxDeviceResourceCallbacks().release.Invoke();
    EXPECT_EQ(TextMeshGenerator::GetCachedCount(), 0u);
    Get("ab");
    text->FlushTextGenerators();
    EXPECT_EQ(TextMeshGenerator::GetCachedCount(), 0u);

    modules.cleanup.Invoke();
    EXPECT_EQ(GetITextRendering(), nullptr);
    // Takes the module's hooks out of the shared callback lists again, so that later tests do not
    // run them.
    GetGlobalCallbacks().didLoadScene.Unregister(&TextMeshGenerator::ClearAll);
    GetGfxDeviceResourceCallbacks().release.Unregister(&TextMeshGenerator::ClearAll);
    GetGfxDeviceResourceCallbacks().rebuild.Unregister(&RebuildAllFontTextures);
    GetPlayerLoopCallbacks().collectTextRenderingCaches = nullptr;
}
