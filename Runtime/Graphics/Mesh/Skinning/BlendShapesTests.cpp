#include <gtest/gtest.h>
#include <vector>
#include "Runtime/Graphics/Mesh/MeshData.h"
#include "Runtime/Graphics/Mesh/Skinning/BlendShapes.h"

namespace
{
// Position, normal and tangent of one skinned-stream vertex.
struct TarvoShapeVertex
{
    Vector3f position;
    Vector3f normal;
    float tangent[4];
};

const BlendShapeVertexLayout kTarvoShapeLayout = { sizeof(TarvoShapeVertex), 12, 24, true, true };

// One channel of two frames (full weights 50 and 100) moving vertex 1:
// frame 0 by (2, 0, 0) with normal and tangent deltas, frame 1 by (0, 4, 0)
// with a normal delta only.
void BuildTarvoShapes(BlendShapeData& shapes)
{
    shapes.vertices.push_back(BlendShapeVertex{ Vector3f(2, 0, 0), Vector3f(0, 0, 2), Vector3f(2, 2, 2), 1 });
    shapes.vertices.push_back(BlendShapeVertex{ Vector3f(0, 4, 0), Vector3f(0, 0, 4), Vector3f(4, 4, 4), 1 });
    shapes.shapes.push_back(MeshBlendShape{ 0, 1, true, true });
    shapes.shapes.push_back(MeshBlendShape{ 1, 1, true, false });
    shapes.fullWeights.push_back(50.0f);
    shapes.fullWeights.push_back(100.0f);
    shapes.AddChannel("smile", 0, 2);
}
}

TEST(BlendShapes, ChannelWeightsSelectAndBlendFrames)
{
    struct Case
    {
        const char* rule;
        float weight;
        Vector3f position;
        Vector3f normal;
        float tangentX;
    };
    const std::vector<Case> cases = {
        { "half the first full weight: frame 0 at half strength", 25.0f, Vector3f(1, 0, 0), Vector3f(0, 0, 1), 1.0f },
        { "between two full weights: both frames blended", 75.0f, Vector3f(1, 2, 0), Vector3f(0, 0, 3), 1.0f },
        { "at the epsilon: nothing", 1e-4f, Vector3f(0, 0, 0), Vector3f(0, 0, 0), 0.0f },
        { "the last full weight: the last frame, without tangents", 100.0f, Vector3f(0, 4, 0), Vector3f(0, 0, 4), 0.0f },
        { "past the last full weight: the last frame alone at 1", 300.0f, Vector3f(0, 4, 0), Vector3f(0, 0, 4), 0.0f },
    };
    BlendShapeData shapes;
    BuildTarvoShapes(shapes);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.rule);
        const TarvoShapeVertex source[2] = {};
        TarvoShapeVertex destination[3] = {};
        destination[2].position = Vector3f(7, 7, 7);
        ApplyBlendShapes(source, destination, 2, kTarvoShapeLayout, &c.weight, 1, shapes);
        EXPECT_EQ(Vector3f(0, 0, 0), destination[0].position);
        EXPECT_EQ(c.position, destination[1].position);
        EXPECT_EQ(c.normal, destination[1].normal);
        EXPECT_FLOAT_EQ(c.tangentX, destination[1].tangent[0]);
        EXPECT_EQ(0.0f, destination[1].tangent[3]);
        EXPECT_EQ(Vector3f(7, 7, 7), destination[2].position) << "wrote past the vertex count";

        // The four-vertex form weighs the same way; absent vertices get nothing.
        const uint32_t lanes[4] = { 0, 1, 5, 1 };
        float positions[12] = {};
        float normals[12] = {};
        ApplyBlendShapesToVertices(lanes, shapes, &c.weight, 1, positions, normals);
        for (int32_t lane = 0; lane < 4; ++lane)
        {
            const Vector3f expected = lanes[lane] == 1 ? c.position : Vector3f(0, 0, 0);
            EXPECT_EQ(expected, Vector3f(positions[lane], positions[4 + lane], positions[8 + lane])) << "lane " << lane;
            EXPECT_EQ(lanes[lane] == 1 ? c.normal.z : 0.0f, normals[8 + lane]) << "lane " << lane;
        }
    }
}

// Weights shorter than the channels read 0; deltas skip normals the
// destination lacks.
TEST(BlendShapes, MissingWeightsAndChannelsChangeNothing)
{
    BlendShapeData shapes;
    BuildTarvoShapes(shapes);
    const Vector3f source[2] = { Vector3f(1, 1, 1), Vector3f(2, 2, 2) };
    Vector3f destination[2];
    const BlendShapeVertexLayout positionsOnly;
    ApplyBlendShapes(source, destination, 2, positionsOnly, nullptr, 0, shapes);
    EXPECT_EQ(source[1], destination[1]);
    const float full = 50.0f;
    ApplyBlendShapes(source, destination, 2, positionsOnly, &full, 1, shapes);
    EXPECT_EQ(Vector3f(4, 2, 2), destination[1]);
    EXPECT_EQ(source[0], destination[0]);
}
