/*
 * Checks the blend-shape binding through the IAnimationBinding that a recording animation module
 * receives at registration. The first test follows a curve from attribute text through
 * GenerateBinding and BindCurve to a channel index, then writes and reads a weight. The second
 * converts between serialized property paths and curve attributes. Both are tables of cases run on
 * real meshes and renderers, and each test needs its recording module before it registers the
 * binding.
 */
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "Runtime/Rendering/MeshRenderers/BlendshapePropertyBinding.h"
#include "Runtime/Rendering/MeshRenderers/SkinnedMeshRenderer.h"
#include "Runtime/Graphics/Mesh/MeshTestSupport.h"
#include "Runtime/Objects/Animation/AnimationSeamTestSupport.h"
#include "Runtime/Objects/BaseClasses/ObjectDestruction.h"
#include "Runtime/Objects/GameObject/DestroyObjects.h"
#include "Runtime/Objects/GameObject/GameObject.h"
#include "Runtime/Objects/GameObject/GameObjectCreation.h"

namespace
{
// Owns a GameObject with a skinned mesh renderer. The renderer pointer belongs to that GameObject
// and must not be used after the destructor has destroyed it.
struct TarvoBlendRenderer
{
    TarvoBlendRenderer()
    {
        gameObject = CreateGameObject("tarvo_blend", { "Transform", "SkinnedMeshRenderer" });
        renderer = static_cast<SkinnedMeshRenderer*>(gameObject->FindComponentOfType(SkinnedMeshRenderer::GetStaticTypeRecord()));
    }
    ~TarvoBlendRenderer() { DestroyObjectImmediate(gameObject); }

    GameObject* gameObject;
    SkinnedMeshRenderer* renderer;
};
}

TEST(BlendshapePropertyBinding, AttributesBindToTheFirstChannelOfTheirName)
{
    RecordingAnimationModule animation(&CleanupBlendshapePropertyBinding);
    RegisterBlendshapePropertyBinding();
    ASSERT_NE(nullptr, animation.binding);
    EXPECT_EQ(&TypeRecords::SkinnedMeshRenderer, animation.type);
    EXPECT_EQ(20, animation.kind);
    const IAnimationBinding& binding = *animation.binding;

    ScopedMesh mesh;
    // "tarvo_smile" is added twice, as channels 1 and 2, so binding to 1 shows that the first
    // match wins.
    for (const char* channel : { "tarvo_brow", "tarvo_smile", "tarvo_smile" })
        mesh->GetBlendShapeData().AddChannel(channel, 0, 0);
    // Declared after the mesh, so the renderers are destroyed before the mesh they use.
    TarvoBlendRenderer withMesh;
    withMesh.renderer->SetMesh(PPtr<Mesh>(mesh.mesh));
    TarvoBlendRenderer withoutMesh;

    struct Case
    {
        const char* rule;
        const char* attribute;
        bool pptrCurve;
        SkinnedMeshRenderer* target;
        bool generates;
        int32_t boundIndex; // -1: does not bind
    };
    const Case cases[] = {
        { "the prefix and a channel name: its first channel", "blendShape.tarvo_smile", false, withMesh.renderer, true, 1 },
        { "a capital at the start of the prefix", "BlendShape.tarvo_smile", false, withMesh.renderer, false, -1 },
        { "an object-reference curve", "blendShape.tarvo_smile", true, withMesh.renderer, false, -1 },
        { "no channel of that name", "blendShape.tarvo_frown", false, withMesh.renderer, true, -1 },
        { "a renderer without mesh", "blendShape.tarvo_brow", false, withoutMesh.renderer, true, -1 },
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.rule);
        GenericBinding generated = { 0 };
        ASSERT_EQ(c.generates, binding.GenerateBinding(core::string(c.attribute), c.pptrCurve, generated));
        // A refused attribute leaves no binding to try, so the rest of the case is skipped.
        if (!c.generates)
            continue;
        // Starts at a value that none of the three channels has, so a bind that succeeds without
        // writing the index is noticed.
        uint32_t index = 99;
        const TypeRecord* type = binding.BindCurve(*c.target, generated, index);
        EXPECT_EQ(c.boundIndex >= 0 ? &TypeRecords::Float : nullptr, type);
        if (c.boundIndex >= 0)
        {
            EXPECT_EQ(uint32_t(c.boundIndex), index);
        }
    }

    // Bound values go through the renderer's weights.
    const BoundCurve smile = { withMesh.renderer, 1 };
    // The weight is set through the binding and then read back both ways, which shows that the
    // binding keeps no copy of its own.
    binding.SetFloatValue(smile, 60.0f);
    EXPECT_EQ(60.0f, binding.GetFloatValue(smile));
    EXPECT_EQ(60.0f, withMesh.renderer->GetBlendShapeWeight(1));
}

TEST(BlendshapePropertyBinding, PropertyPathsAndAttributesConvert)
{
    RecordingAnimationModule animation(&CleanupBlendshapePropertyBinding);
    RegisterBlendshapePropertyBinding();
    ASSERT_NE(nullptr, animation.binding);
    const IAnimationBinding& binding = *animation.binding;
    // The target may be null because this conversion reads only the index.
    const BoundCurve third = { nullptr, 3 };
    const core::string path = binding.BoundCurveToSerializedPath(third);
    EXPECT_EQ("m_BlendShapeWeights.Array.data[3]", std::string(path.c_str()));

    struct Case
    {
        const char* rule;
        int32_t channelCount;
        const char* path;
        const char* attribute;
    };
    // Two index errors differ in result: an index at or past the channel count gives an empty
    // string, while a negative one gives the prefix with no name.
    const Case cases[] = {
        { "four channels: channel 3's name", 4, "m_BlendShapeWeights.Array.data[3]", "blendShape.tarvo_3" },
        { "fewer channels: empty", 3, "m_BlendShapeWeights.Array.data[3]", "" },
        { "a negative index: the bare prefix", 4, "m_BlendShapeWeights.Array.data[-1]", "blendShape." },
        { "another property", 4, "m_Materials.Array.data[0]", "" },
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.rule);
        // Each case gets a new mesh, so channel counts do not add up. With three channels the
        // names end at "tarvo_2" and index 3 is out of range.
        ScopedMesh mesh;
        for (int32_t i = 0; i < c.channelCount; ++i)
            mesh->GetBlendShapeData().AddChannel(("tarvo_" + std::to_string(i)).c_str(), 0, 0);
        TarvoBlendRenderer target;
        target.renderer->SetMesh(PPtr<Mesh>(mesh.mesh));
        EXPECT_EQ(std::string(c.attribute), std::string(binding.SerializedPropertyPathToCurveAttribute(*target.renderer, c.path).c_str()));
    }
}
