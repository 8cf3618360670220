/*
 * Tests line renderers built on game objects: defaults, position edits, clamping, bounds, geometry
 * scheduling and the reading of older stored data. Each test takes a fresh renderer from the
 * fixture and looks at it through its getters. The Tarvo structs play the stored side: they write
 * old layouts under the current type names, and a safe read converts them into current objects.
 * Several expectations lean on the parameters being a reference-counted record, which a writer has
 * to make private before changing it.
 */
#include <gtest/gtest.h>
#include <vector>
#include "Runtime/Rendering/Culling/CullResults.h"
#include "Runtime/Rendering/Lines/LineGeometry.h"
#include "Runtime/Rendering/Lines/LineParameters.h"
#include "Runtime/Rendering/Lines/LineRenderer.h"
#include "Runtime/Rendering/Renderers/RendererTestSupport.h"
#include "Runtime/Objects/Transform/Transform.h"
#include "Runtime/Serialization/SafeReader/SafeReaderTestSupport.h"
#include "Runtime/Serialization/TypeTree/TypeTreeGenerator.h"
#include "Runtime/Serialization/ValueTypes/AnimationCurveSerialization.h"
#include "Runtime/Serialization/ValueTypes/MathSerialization.h"
#include "Tests/Support/LogSink.h"

namespace
{
// Remembers created objects by instance ID instead of by pointer, so clean-up can tell whether an
// object still exists.
class LineRendererTest : public RendererTest
{
protected:
    // An ID that no longer resolves gives null and is skipped, so a test may destroy its own
    // object first.
    ~LineRendererTest() override
    {
        for (int32_t id : m_Objects)
            if (Object* object = InstanceIDToObject(id))
                DestroyObjectImmediate(object);
    }

    LineRenderer& MakeLine()
    {
        GameObject* gameObject = CreateGameObject("tarvo_line", { "Transform", "LineRenderer" });
        m_Objects.push_back(gameObject->GetInstanceID());
        return *static_cast<LineRenderer*>(gameObject->FindComponentOfType(LineRenderer::GetStaticTypeRecord()));
    }

    std::vector<int32_t> m_Objects;
};

// Copies the positions, so a snapshot taken before an edit stays as it was and two sets compare by
// value.
std::vector<Vector3f> PositionsOf(const LineRenderer& line)
{
    return std::vector<Vector3f>(line.GetPositions().begin(), line.GetPositions().end());
}

// Stored line data of older forms: the renamed world-space flag, and
// parameters of version 1 with their two widths and colours.
struct TarvoOldLineRenderer
{
    // False differs from the true that a new line starts with, so a read that missed the old name
    // would show.
    bool worldSpace = false;
    static const char* GetTypeString() { return "LineRenderer"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(worldSpace, "m_WorldSpace");
    }
};

struct TarvoOldLineParameters
{
    // The widths read back as a multiplier with a curve of ratios: 2.0 and 0.5 become multiplier
    // 2.0 with keys 2.0 / 2.0 = 1.0 and 0.5 / 2.0 = 0.25.
    float startWidth = 2.0f;
    float endWidth = 0.5f;
    ColorRGBA32 startColor = ColorRGBA32(255, 0, 0, 255);
    ColorRGBA32 endColor = ColorRGBA32(0, 0, 255, 51);
    static const char* GetTypeString() { return "LineParameters"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        // The stored version is what tells the reader that this is the old layout.
        transfer.SetVersion(1);
        transfer.Transfer(startWidth, "startWidth");
        transfer.Transfer(endWidth, "endWidth");
        transfer.Transfer(startColor, "m_StartColor");
        transfer.Transfer(endColor, "m_EndColor");
    }
};

// A gradient of version 1: eight four-byte keys, red to blue half opaque.
struct TarvoOldGradient
{
    ColorRGBA32 keys[8] = { ColorRGBA32(255, 0, 0, 255), ColorRGBA32(0, 0, 255, 128) };
    // Times span the whole 16-bit range, so 0 and 65535 are the ends that the test evaluates as
    // 0.0 and 1.0.
    uint16_t colorTimes[8] = { 0, 65535 };
    uint16_t alphaTimes[8] = { 0, 65535 };
    int32_t mode = 0;
    uint8_t colorKeys = 2;
    uint8_t alphaKeys = 2;
    static const char* GetTypeString() { return "Gradient"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.SetVersion(1);
        const char* const keyNames[8] = { "key0", "key1", "key2", "key3", "key4", "key5", "key6", "key7" };
        const char* const colorNames[8] = { "ctime0", "ctime1", "ctime2", "ctime3", "ctime4", "ctime5", "ctime6", "ctime7" };
        const char* const alphaNames[8] = { "atime0", "atime1", "atime2", "atime3", "atime4", "atime5", "atime6", "atime7" };
        for (int i = 0; i < 8; ++i)
            transfer.Transfer(keys[i], keyNames[i]);
        for (int i = 0; i < 8; ++i)
            transfer.Transfer(colorTimes[i], colorNames[i]);
        for (int i = 0; i < 8; ++i)
            transfer.Transfer(alphaTimes[i], alphaNames[i]);
        transfer.Transfer(mode, "m_Mode");
        transfer.Transfer(colorKeys, "m_NumColorKeys");
        transfer.Transfer(alphaKeys, "m_NumAlphaKeys");
        transfer.Align();
    }
};

// Holds nothing but the gradient, so the other parameter fields are absent from the stored data.
// Its own version is 2 while the nested gradient says 1, so the gradient has to convert by itself.
struct TarvoParametersWithOldGradient
{
    TarvoOldGradient colorGradient;
    static const char* GetTypeString() { return "LineParameters"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.SetVersion(2);
        transfer.Transfer(colorGradient, "colorGradient");
    }
};

// Builds a type tree from the old struct, writes the struct to bytes and reads those bytes into
// the current object by that tree. Stored and Read are different classes, so fields pair up by
// name and version, not by memory layout.
template<class Stored, class Read>
void SafeReadTarvoLineRecord(Stored& stored, Read& read, const char* typeName)
{
    TypeTree tree;
    TypeTreeGenerator generator(tree, 0, nullptr, 0);
    generator.TransferWithTypeName(stored, "Base", typeName);
    SafeReadObject(tree, WriteValue(stored), read, typeName);
}
}

TEST_F(LineRendererTest, ANewLineIsAWhiteUnitSegmentAlongZInWorldSpace)
{
    LineRenderer& line = MakeLine();
    // The extra parentheses keep the commas of the braced list from splitting the macro's
    // arguments.
    EXPECT_EQ((std::vector<Vector3f>{ Vector3f(0, 0, 0), Vector3f(0, 0, 1) }), PositionsOf(line));
    EXPECT_TRUE(line.GetUseWorldSpace());
    EXPECT_FALSE(line.GetLoop());
    const LineParameters& parameters = line.GetParameters();
    EXPECT_EQ(1.0f, parameters.widthMultiplier);
    EXPECT_EQ(1.0f, parameters.widthCurve.EvaluateWithoutCache(0.5f));
    EXPECT_EQ(ColorRGBA32(255, 255, 255, 255), EvaluateGradientColor32(parameters.colorGradient, 0.5f));
    EXPECT_EQ(0u, line.GetLightProbeUsage());
    EXPECT_EQ(0u, line.GetReflectionProbeUsage());
}

TEST_F(LineRendererTest, SetPositionOutsideThePositionsLogsAndChangesNothing)
{
    LineRenderer& line = MakeLine();
    const std::vector<Vector3f> before = PositionsOf(line);
    // With two positions the valid indices are 0 and 1, so 2 is the first one past the end and -1
    // covers the signed side.
    for (const int32_t index : { 2, -1 })
    {
        SCOPED_TRACE(index);
        LogCapture log;
        line.SetPosition(index, Vector3f(5, 5, 5));
        log.ExpectMessage("LineRenderer.SetPosition index out of bounds!", kLogTypeError);
        EXPECT_EQ(before, PositionsOf(line));
    }
    // The last valid index still writes, which shows that the checks above refuse the index and
    // not the call.
    line.SetPosition(1, Vector3f(5, 5, 5));
    EXPECT_EQ(Vector3f(5, 5, 5), line.GetPositions()[1]);
}

TEST_F(LineRendererTest, LinesOfOnePositionOrTooManyVerticesGetNoJob)
{
    const struct
    {
        // One position spans no segment. The second case pairs 400000 positions with 90 corner
        // vertices, the most that the consistency check lets through.
        const char* name;
        size_t positions;
        int32_t corners;
    } cases[] = {
        { "one position", 1, 0 },
        { "more vertices than a chunk's offsets reach", 400000, 90 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        LineRenderer& line = MakeLine();
        line.GetWritablePositions().resize_initialized(c.positions);
        line.GetWritableParameters().numCornerVertices = c.corners;
        BaseRenderer* renderers[1] = { &line };
        RendererNodeList list{ renderers, 1, nullptr, &Matrix4x4f::identity };
        // No line to schedule: the device is never asked for a chunk and no
        // job holds the records.
        LineRenderer::ScheduleGeometryJobs(nullptr, &list);
        EXPECT_EQ(0u, line.GetGeometry().vertexCount);
        EXPECT_EQ(uint32_t(DynamicVBOChunkHandle::kInvalidChunkID), line.GetGeometry().chunk.chunkID);
        EXPECT_EQ(1, line.GetParameters().GetRefCount());
    }
    LineRenderer& single = MakeLine();
    single.GetWritablePositions().resize_initialized(1);
    RenderNode node = {};
    // The render node path turns down such a line by itself, without relying on the scheduling
    // above.
    EXPECT_EQ(-1, single.AppendRenderNode(&node, RenderNodePrepareRecord{ &single, 0.0f, 0, nullptr }));
}

TEST_F(LineRendererTest, OlderDataReadsIntoTheCurrentFields)
{
    LineRenderer& line = MakeLine();
    TarvoOldLineRenderer stored;
    SafeReadTarvoLineRecord(stored, line, "LineRenderer");
    EXPECT_FALSE(line.GetUseWorldSpace());

    TarvoOldLineParameters oldParameters;
    LineParameters parameters(kMemDefault);
    SafeReadTarvoLineRecord(oldParameters, parameters, "LineParameters");
    EXPECT_EQ(2.0f, parameters.widthMultiplier);
    ASSERT_EQ(2, parameters.widthCurve.GetKeyCount());
    EXPECT_EQ(1.0f, parameters.widthCurve.GetKey(0).value);
    EXPECT_EQ(0.25f, parameters.widthCurve.GetKey(1).value);
    EXPECT_EQ(ColorRGBA32(255, 0, 0, 255), EvaluateGradientColor32(parameters.colorGradient, 0.0f));
    EXPECT_EQ(ColorRGBA32(0, 0, 255, 51), EvaluateGradientColor32(parameters.colorGradient, 1.0f));

    // A gradient of version 1 keeps its keys as bytes.
    TarvoParametersWithOldGradient oldGradient;
    LineParameters withGradient(kMemDefault);
    SafeReadTarvoLineRecord(oldGradient, withGradient, "LineParameters");
    EXPECT_EQ(ColorRGBA32(255, 0, 0, 255), EvaluateGradientColor32(withGradient.colorGradient, 0.0f));
    EXPECT_EQ(ColorRGBA32(0, 0, 255, 128), EvaluateGradientColor32(withGradient.colorGradient, 1.0f));
}

// The cases reuse one line, but each sets all three fields, so nothing carries over. Width has a
// floor of 0, and 2.5 passes unchanged; both counts stay within 0 to 90: 200 becomes 90, -3
// becomes 0 and 91 becomes 90.
TEST_F(LineRendererTest, TheConsistencyCheckClampsWidthAndVertexCounts)
{
    LineRenderer& line = MakeLine();
    const struct
    {
        float width;
        int32_t corners;
        int32_t caps;
        float expectedWidth;
        int32_t expectedCorners;
        int32_t expectedCaps;
    } cases[] = {
        { -1.0f, 200, -3, 0.0f, 90, 0 },
        { 2.5f, 90, 4, 2.5f, 90, 4 },
        { 0.0f, -1, 91, 0.0f, 0, 90 },
    };
    for (const auto& c : cases)
    {
        LineParameters& parameters = line.GetWritableParameters();
        parameters.widthMultiplier = c.width;
        parameters.numCornerVertices = c.corners;
        parameters.numCapVertices = c.caps;
        line.CheckConsistency();
        EXPECT_EQ(c.expectedWidth, line.GetParameters().widthMultiplier);
        EXPECT_EQ(c.expectedCorners, line.GetParameters().numCornerVertices);
        EXPECT_EQ(c.expectedCaps, line.GetParameters().numCapVertices);
    }
}

TEST_F(LineRendererTest, BoundsGrowByHalfTheMultiplierWhateverTheCurve)
{
    LineRenderer& line = MakeLine();
    // The offset shows which space the points are in: it leaves world-space bounds at x 0 and
    // moves local ones to x 10.
    line.GetGameObject()->FindTransform()->SetPosition(Vector3f(10, 0, 0));
    const struct
    {
        bool worldSpace;
        float curveValue;
        AABB world;
    } cases[] = {
        { true, 1.0f, AABB(Vector3f(0, 0, 0.5f), Vector3f(1.5f, 1.5f, 3.0f)) },
        { true, 7.0f, AABB(Vector3f(0, 0, 0.5f), Vector3f(1.5f, 1.5f, 3.0f)) },
        { false, 1.0f, AABB(Vector3f(10, 0, 0.5f), Vector3f(1.5f, 1.5f, 3.0f)) },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.curveValue);
        line.GetWritablePositions() = dynamic_array<Vector3f>(kMemDefault);
        line.GetWritablePositions().push_back(Vector3f(0, 0, -1));
        line.GetWritablePositions().push_back(Vector3f(0, 0, 2));
        LineParameters& parameters = line.GetWritableParameters();
        parameters.widthMultiplier = 3.0f;
        SetTwoKeyWidthCurve(parameters.widthCurve, c.curveValue, c.curveValue);
        line.SetUseWorldSpace(c.worldSpace);
        EXPECT_EQ(c.world, line.GetWorldBounds());
    }
}

TEST_F(LineRendererTest, AJobHoldingTheRecordsKeepsThemWhenTheLineChanges)
{
    LineRenderer& line = MakeLine();
    const LineParameters* held = &line.GetParameters();
    // Plays the part of the job's reference: with the record now shared, the next writer has to
    // copy it.
    const_cast<LineParameters*>(held)->Retain();
    line.GetWritableParameters().widthMultiplier = 5.0f;
    line.SetPosition(0, Vector3f(3, 3, 3));
    EXPECT_NE(held, &line.GetParameters());
    EXPECT_EQ(1.0f, held->widthMultiplier);
    EXPECT_EQ(5.0f, line.GetParameters().widthMultiplier);
    // The line let go of its reference when it took a copy, leaving the one taken above.
    EXPECT_EQ(1, held->GetRefCount());
    // Gives back the last reference, so held must not be used after this.
    const_cast<LineParameters*>(held)->Release();
}
