// The legacy component's curve binding: which properties its clips' curves
// bind to below its transform, and the values the blend writes there.
#include <gtest/gtest.h>
#include <cmath>
#include "Runtime/Animation/Binding/LegacyBindingKey.h"
#include "Runtime/Animation/Binding/LegacyFieldBinding.h"
#include "Runtime/Animation/Binding/TypeTreeBindKind.h"
#include "Runtime/Animation/Binding/LegacyMaterialBinding.h"
#include "Runtime/Animation/Clips/AnimationClipTestSupport.h"
#include "Runtime/Animation/Legacy/Animation.h"
#include "Runtime/Objects/GameObject/DestroyObjects.h"
#include "Runtime/Objects/GameObject/GameObjectTestSupport.h"
#include "Runtime/Objects/Transform/Transform.h"
#include "Runtime/Objects/BaseClasses/InstanceIDMap.h"
#include "Runtime/Rendering/MeshRenderers/MeshRenderer.h"
#include "Runtime/Serialization/TypeTree/TypeTreeTestSupport.h"
#include "Runtime/Shaders/Materials/Material.h"
#include "Runtime/Shaders/PropertyNames/FastPropertyName.h"

namespace LegacyBindingTests
{
// Two equal keys with flat slopes evaluate to the same value at any time, so tests using this
// curve can state exact results without regard to how far a state has advanced.
Vector3Curve ConstantVector(const char* path, Vector3f value)
{
    Vector3Curve curve;
    KeyframeTpl<Vector3f> keys[2];
    keys[0].time = 0.0f;
    keys[1].time = 1.0f;
    for (KeyframeTpl<Vector3f>& key : keys)
    {
        key.value = value;
        key.inSlope = Vector3f(0, 0, 0);
        key.outSlope = Vector3f(0, 0, 0);
    }
    curve.curve.Assign(keys, keys + 2);
    curve.path = path;
    return curve;
}

// The rotation counterpart of ConstantVector. The slopes are all zero, w included, because they
// are rates of change and not rotations.
QuaternionCurve ConstantRotation(const char* path, Quaternionf value)
{
    QuaternionCurve curve;
    KeyframeTpl<Quaternionf> keys[2];
    keys[0].time = 0.0f;
    keys[1].time = 1.0f;
    for (KeyframeTpl<Quaternionf>& key : keys)
    {
        key.value = value;
        key.inSlope = Quaternionf(0, 0, 0, 0);
        key.outSlope = Quaternionf(0, 0, 0, 0);
    }
    curve.curve.Assign(keys, keys + 2);
    curve.path = path;
    return curve;
}

// Builds a root "Hero" with the component and one child "Arm", so the path "" means the root and
// "Arm" the child. Tests add clips first, then let a lookup or PlayAll build the states, and read
// the results from the transforms.
class LegacyBindingTest : public testing::Test
{
protected:
    void SetUp() override
    {
        m_Root = m_Objects.MakeGameObject("Hero");
        m_Arm = m_Objects.MakeGameObject("Arm");
        TestGameObjects::Link(*m_Root, *m_Arm);
        m_Animation = m_Objects.AddComponent<Animation>(*m_Root);
        TestGameObjects::BuildHierarchy(*m_Root);
        // Activation comes while the component has neither clips nor a default clip, so nothing is
        // playing until a test starts it.
        m_Root->Activate();
    }

    // Writes straight into the component's clip list. The states are built from that list on first
    // use, so the tests add all their clips before asking for a state.
    AnimationClip* AddClip(const char* name)
    {
        AnimationClip* clip = m_Objects.Make<AnimationClip>();
        clip->SetName(name);
        clip->m_Legacy = true;
        m_Animation->m_Animations.push_back(PPtr<AnimationClip>(clip));
        return clip;
    }

    // Every state playing at the weight, then one update.
    void PlayAll(float weight)
    {
        // GetStateCount builds the states if there are none yet, so it has to come before
        // GetStateAtIndex(0) is dereferenced below. At least one clip is required.
        for (int32_t i = 0; i < m_Animation->GetStateCount(); ++i)
        {
            AnimationState& state = *m_Animation->GetStateAtIndex(i);
            state.SetEnabled(true);
            state.SetWeight(weight);
        }
        // The time passed is absolute, so the step of 0.25 is added to the last time a state has
        // seen.
        m_Animation->UpdateAnimation(m_Animation->GetStateAtIndex(0)->GetLastGlobalTime() + 0.25);
    }

    TestGameObjects m_Objects;
    GameObject* m_Root = nullptr;
    GameObject* m_Arm = nullptr;
    Animation* m_Animation = nullptr;
};

// Walk brings three keys and Run repeats the root position, which makes three bound curves, not
// four. The root gets 2 * 0.5 + 4 * 0.5 = 3.
TEST_F(LegacyBindingTest, PathsBindBelowTheComponentAndCurvesOnOnePropertyShareItsBoundCurve)
{
    AnimationClip* walk = AddClip("Walk");
    walk->m_PositionCurves.push_back(ConstantVector("", Vector3f(2, 0, 0)));
    walk->m_PositionCurves.push_back(ConstantVector("Nowhere", Vector3f(9, 9, 9)));
    walk->m_ScaleCurves.push_back(ConstantVector("Arm", Vector3f(3, 3, 3)));
    AnimationClip* run = AddClip("Run");
    run->m_PositionCurves.push_back(ConstantVector("", Vector3f(4, 0, 0)));
    PlayAll(0.5f);

    // Root position (shared), nowhere (unbound), arm scale.
    ASSERT_EQ(3u, m_Animation->GetBoundCurves().size());
    // "Nowhere" resolves to no transform but keeps its slot, so it is counted here instead of
    // being missing from the list.
    size_t unbound = 0;
    for (const LegacyBoundCurve& bound : m_Animation->GetBoundCurves())
        unbound += bound.kind == LegacyBoundCurve::kBindNone ? 1 : 0;
    EXPECT_EQ(1u, unbound);
    EXPECT_FLOAT_EQ(3.0f, m_Root->FindTransform()->GetLocalPosition().x);
    // Only Walk drives the arm: a single state drives it fully.
    EXPECT_FLOAT_EQ(3.0f, m_Arm->FindTransform()->GetLocalScale().y);
    // Position (bit 0) and scale (bit 3); the root is the top animated one.
    EXPECT_EQ(9, m_Animation->GetChannelMask());
    // The arm is marked as animated as well, but it lies below the root and is therefore not
    // listed.
    ASSERT_EQ(1u, m_Animation->GetAnimatedTransforms().size());
    EXPECT_EQ(m_Root->FindTransform(), m_Animation->GetAnimatedTransforms()[0]);
    // Binding leaves the computed hash in the clip's curve, where a later rebind can pick it up.
    EXPECT_EQ(LegacyBindingHash("", "m_LocalPosition"), walk->m_PositionCurves[0].bindingHash);
}

// Turn's rotations on the arm and the root take the first two indices and its Euler curve on the
// root the third, so the Euler value is written last. Flipped shares the arm's index.
TEST_F(LegacyBindingTest, RotationsBlendOnOneHemisphereAndALaterEulerCurveWins)
{
    // Sine and cosine of 45 degrees, the components of a 90 degree turn.
    const float half = std::sqrt(0.5f);
    AnimationClip* turn = AddClip("Turn");
    turn->m_RotationCurves.push_back(ConstantRotation("Arm", Quaternionf(0, half, 0, half)));
    AnimationClip* flipped = AddClip("Flipped");
    // The same rotation as Turn's with all signs reversed. Added without the sign correction, the
    // two halves would cancel and the arm would end at identity, with y at 0.
    flipped->m_RotationCurves.push_back(ConstantRotation("Arm", Quaternionf(0, -half, 0, -half)));
    // The root's rotation from a quaternion, then from Euler degrees.
    turn->m_RotationCurves.push_back(ConstantRotation("", Quaternionf(0, 0, 0, 1)));
    // The rotation curve alone would leave the root at identity, so z and w at 0.7071 below can
    // only come from this curve.
    turn->m_EulerCurves.push_back(ConstantVector("", Vector3f(0, 0, 90)));
    PlayAll(0.5f);

    const Quaternionf arm = m_Arm->FindTransform()->GetLocalRotation();
    // Compared without sign, because a quaternion and its negative are the same rotation.
    EXPECT_NEAR(half, std::fabs(arm.y), 1e-5f);
    EXPECT_NEAR(half, std::fabs(arm.w), 1e-5f);
    const Quaternionf root = m_Root->FindTransform()->GetLocalRotation();
    EXPECT_NEAR(half, std::fabs(root.z), 1e-5f);
    EXPECT_NEAR(half, std::fabs(root.w), 1e-5f);
}

// Base holds x at 1 while Lean rises from y 0 to 4 within a second. After half a second Lean is 2
// above its first key, and its weight of 2 counts as 1, so y is 2; without the cap it would be 4.
TEST_F(LegacyBindingTest, AnAdditiveStateAddsItsDeltaWithItsWeightCappedAtOne)
{
    AnimationClip* base = AddClip("Base");
    base->m_PositionCurves.push_back(ConstantVector("", Vector3f(1, 0, 0)));
    AnimationClip* lean = AddClip("Lean");
    Vector3Curve rising = ConstantVector("", Vector3f(0, 0, 0));
    KeyframeTpl<Vector3f> keys[2] = { rising.curve.GetKey(0), rising.curve.GetKey(1) };
    keys[1].value = Vector3f(0, 4, 0);
    // Both slopes equal the rise of 4 per second, which makes the segment a straight line and the
    // value at 0.5 exactly the middle.
    keys[0].outSlope = keys[1].inSlope = Vector3f(0, 4, 0);
    rising.curve.Assign(keys, keys + 2);
    lean->m_PositionCurves.push_back(rising);
    // Called for its effect: it builds the states. GetStates below returns the list as it stands.
    m_Animation->GetStateCount();
    m_Animation->GetState(lean)->SetBlendMode(AnimationState::kBlendAdditive);
    for (AnimationState* state : m_Animation->GetStates())
        state->SetEnabled(true);
    m_Animation->GetState(base)->SetWeight(1.0f);
    m_Animation->GetState(lean)->SetWeight(2.0f);
    m_Animation->UpdateAnimation(m_Animation->GetStateAtIndex(0)->GetLastGlobalTime() + 0.5);
    const Vector3f position = m_Root->FindTransform()->GetLocalPosition();
    EXPECT_FLOAT_EQ(1.0f, position.x);
    EXPECT_NEAR(2.0f, position.y, 1e-4f);
}

// The arm's scale and the root's position are bound first. Once the arm is gone its instance ID no
// longer leads to the bound object, the update binds again, and "Arm" names nothing any more.
TEST_F(LegacyBindingTest, ADestroyedBoundTransformRebindsAtTheNextApply)
{
    AnimationClip* wave = AddClip("Wave");
    wave->m_ScaleCurves.push_back(ConstantVector("Arm", Vector3f(2, 2, 2)));
    wave->m_PositionCurves.push_back(ConstantVector("", Vector3f(5, 0, 0)));
    PlayAll(1.0f);
    ASSERT_EQ(2u, m_Animation->GetBoundCurves().size());

    // The bound curve still holds the old pointer at this moment, so the next update must notice
    // the loss before it writes the scale.
    DestroyObjectImmediate(m_Arm);
    m_Animation->UpdateAnimation(m_Animation->GetStateAtIndex(0)->GetLastGlobalTime() + 0.1);
    size_t bound = 0;
    for (const LegacyBoundCurve& curve : m_Animation->GetBoundCurves())
        bound += curve.kind != LegacyBoundCurve::kBindNone ? 1 : 0;
    // Two slots remain, but only the root's position is bound, and it goes on being written.
    EXPECT_EQ(1u, bound);
    EXPECT_FLOAT_EQ(5.0f, m_Root->FindTransform()->GetLocalPosition().x);
}

// Follows the component through its visibility: without a renderer, with one that is not yet
// visible, visible, invisible again, and finally with the renderer destroyed.
TEST_F(LegacyBindingTest, CullingByVisibilityAnimatesOnlyWhileARendererOfTheHierarchyIsVisible)
{
    m_Animation->m_CullingType = kCullByRendererVisibility;
    AnimationClip* bob = AddClip("Bob");
    bob->m_PositionCurves.push_back(ConstantVector("", Vector3f(3, 0, 0)));
    AnimationState& state = *m_Animation->GetStateAtIndex(0);
    // A fade length of 0 switches the state in at once, so what keeps the component out of the
    // manager's list is visibility and not a missing state.
    m_Animation->CrossFade(state, kStopSameLayer, true, 0.0f);
    // No renderer: never visible, never in a list.
    EXPECT_TRUE(m_Animation->GetCullingRenderers().empty());
    EXPECT_FALSE(m_Animation->IsInManagerList());

    MeshRenderer* renderer = m_Objects.AddComponent<MeshRenderer>(*m_Arm);
    // The renderer was added after the component was set up, and waking the component again makes
    // it collect the renderers of its hierarchy.
    m_Animation->AwakeAfterLoad(kDefaultAwakeFromLoad);
    ASSERT_EQ(1u, m_Animation->GetCullingRenderers().size());
    EXPECT_FALSE(m_Animation->IsInManagerList());
    // Becoming visible registers and applies in the same call.
    renderer->SetSceneHandle(0);
    renderer->RendererBecameVisible();
    EXPECT_TRUE(m_Animation->IsVisible());
    EXPECT_TRUE(m_Animation->IsInManagerList());
    // No update is called by the test, so the value 3 shows that the visibility event itself
    // applied the state.
    EXPECT_FLOAT_EQ(3.0f, m_Root->FindTransform()->GetLocalPosition().x);
    renderer->RendererBecameInvisible();
    EXPECT_FALSE(m_Animation->IsInManagerList());
    renderer->SetSceneHandle(-1);
    // A destroyed renderer is no longer listened to.
    DestroyObjectImmediate(renderer);
    EXPECT_TRUE(m_Animation->GetCullingRenderers().empty());
}

// Up to 32 contributing states blend through the cache, more generically;
// both give the layer-weighted mean. A state on a higher layer takes its
// share first in both.
TEST_F(LegacyBindingTest, ManyStatesBlendTheSameThroughTheCacheAndGenerically)
{
    // 2 uses part of the cache, 32 fills it exactly with the last state of the list, and 33 is one
    // too many and takes the generic path.
    for (int32_t count : { 2, 32, 33 })
    {
        SCOPED_TRACE(count);
        // The states of the previous round are released before the clip list is replaced, so the
        // next lookup builds them from the new clips.
        m_Animation->ReleaseAnimationStates();
        m_Animation->m_Animations.clear();
        // Clip i holds x at i, so each state leaves its own trace in the sum. The clips all share
        // one name, and the states are addressed by index for that reason.
        for (int32_t i = 0; i < count; ++i)
            AddClip("Step")->m_PositionCurves.push_back(ConstantVector("", Vector3f(float(i), 0, 0)));
        m_Animation->GetStateCount();
        // State 0 on layer 1 with weight 0.5 takes half; the others share
        // the rest evenly.
        m_Animation->GetStateAtIndex(0)->SetLayer(1);
        // PlayAll gives every state weight 1, including state 0, so the weight of 0.5 has to be
        // set afterwards and needs a second update to show.
        PlayAll(1.0f);
        m_Animation->GetStateAtIndex(0)->SetWeight(0.5f);
        m_Animation->UpdateAnimation(m_Animation->GetStateAtIndex(0)->GetLastGlobalTime() + 0.1);
        float mean = 0.0f;
        // State 0 contributes x = 0 and is left out. The others average 1 for 2 states, 16 for 32
        // and 16.5 for 33, so the expected positions are 0.5, 8 and 8.25.
        for (int32_t i = 1; i < count; ++i)
            mean += float(i) / float(count - 1);
        EXPECT_NEAR(0.5f * mean, m_Root->FindTransform()->GetLocalPosition().x, 1e-4f);
    }
}
}

namespace LegacyBindingTests
{
// Components count r, g, b, a or x, y, z, w as 0 to 3. For a texture, scale.x and scale.y are 0
// and 1, offset.x and offset.y are 2 and 3. An optional "[n]." prefix picks the material and
// defaults to 0. Several letters, an unknown letter or a prefix without its dot are refused.
TEST(LegacyMaterialAttribute, TheAttributeSelectsTheMaterialThePropertyAndItsComponent)
{
    const struct
    {
        const char* attribute;
        bool parsed;
        int32_t kind, component, index;
        const char* property;
    } cases[] = {
        { "_Glow", true, LegacyMaterialBinding::kFloat, 0, 0, "_Glow" },
        { "[1]._Color.a", true, LegacyMaterialBinding::kVectorComponent, 3, 1, "_Color" },
        { "_Color.r", true, LegacyMaterialBinding::kVectorComponent, 0, 0, "_Color" },
        { "_Tint.y", true, LegacyMaterialBinding::kVectorComponent, 1, 0, "_Tint" },
        { "_Tint.b", true, LegacyMaterialBinding::kVectorComponent, 2, 0, "_Tint" },
        { "_MainTex.offset.y", true, LegacyMaterialBinding::kScaleOffsetComponent, 3, 0, "_MainTex" },
        { "_MainTex.offset.x", true, LegacyMaterialBinding::kScaleOffsetComponent, 2, 0, "_MainTex" },
        { "_MainTex.scale.x", true, LegacyMaterialBinding::kScaleOffsetComponent, 0, 0, "_MainTex" },
        { "[12]._MainTex.scale.y", true, LegacyMaterialBinding::kScaleOffsetComponent, 1, 12, "_MainTex" },
        { "_Color.rgb", false, 0, 0, 0, nullptr },
        { "_Color.q", false, 0, 0, 0, nullptr },
        { "[1]_Color", false, 0, 0, 0, nullptr },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.attribute);
        LegacyMaterialBinding binding;
        ASSERT_EQ(c.parsed, ParseLegacyMaterialAttribute(c.attribute, binding));
        // After a refusal the contents of the binding are not looked at, so those rows carry only
        // placeholders.
        if (!c.parsed)
            continue;
        EXPECT_TRUE(IsLegacyMaterialKind(binding.packed));
        EXPECT_EQ(c.kind, binding.GetKind());
        EXPECT_EQ(c.component, binding.GetComponent());
        EXPECT_EQ(c.index, binding.materialIndex);
        EXPECT_EQ(Varnith::MakeFastPropertyName(c.property), binding.GetPropertyID());
    }
    // SetBoundFloat tells materials from other targets by the kind alone, so the plain kinds must
    // stay outside the range of packed values.
    EXPECT_FALSE(IsLegacyMaterialKind(LegacyBoundCurve::kBindGameObjectActive));
}

// The class decides which branch of RebuildBoundCurves takes the curve: Material goes to the
// node's renderer, Transform and GameObject go to the object's own fields.
FloatCurve ConstantFloat(const char* path, const char* attribute, float value, const TypeRecord* type = &TypeRecords::Material)
{
    FloatCurve curve;
    const Keyframe keys[] = { Keyframe(0.0f, value), Keyframe(1.0f, value) };
    curve.curve.Assign(keys, keys + 2);
    curve.path = path;
    curve.attribute = attribute;
    curve.classID = type;
    return curve;
}

// Material curves write the renderer's own copy of the indexed material;
// the shared material keeps its values, an index past the renderer's list
// writes nothing, and a malformed attribute stays unbound.
TEST_F(LegacyBindingTest, MaterialCurvesWriteTheRenderersOwnCopyOfTheIndexedMaterial)
{
    const int32_t color = Varnith::MakeFastPropertyName("_Color"), glow = Varnith::MakeFastPropertyName("_Glow");
    const int32_t texture = Varnith::MakeFastPropertyName("_MainTex");
    Material* shared[3] = {};
    // The loop variable is a reference to the pointer, so the assignment fills the array.
    for (Material*& material : shared)
    {
        material = m_Objects.Keep(Material::CreateMaterial(nullptr, 0));
        // Saved values: the shader-less material keeps what it is given there.
        material->GetWritableSavedProperties().m_Colors[color] = ColorRGBAf(0, 0, 0, 0);
        material->GetWritableSavedProperties().m_Floats[glow] = 0.0f;
        material->GetWritableSavedProperties().m_TexEnvs[texture] = TarvoTexEnv();
    }
    MeshRenderer* arm = m_Objects.AddComponent<MeshRenderer>(*m_Arm);
    arm->SetMaterialCount(2);
    arm->SetMaterial(PPtr<Material>(shared[0]), 0);
    arm->SetMaterial(PPtr<Material>(shared[1]), 1);
    // A second renderer with a single material, used for the index that is out of range.
    MeshRenderer* root = m_Objects.AddComponent<MeshRenderer>(*m_Root);
    root->SetMaterialCount(1);
    root->SetMaterial(PPtr<Material>(shared[2]), 0);

    AnimationClip* clip = AddClip("Glow");
    // Each row differs in material index, property or component, so a value landing in the wrong
    // place shows up. All rows belong to one clip, and its single state gets full weight, so the
    // values arrive unscaled.
    for (const auto& [path, attribute, value] : { std::tuple{ "Arm", "[1]._Color.a", 0.5f }, std::tuple{ "Arm", "_Glow", 2.0f },
             std::tuple{ "Arm", "_MainTex.offset.y", 0.25f }, std::tuple{ "Arm", "_MainTex.scale.x", 3.0f }, std::tuple{ "Arm", "_Color.rgb", 9.0f },
             std::tuple{ "", "[1]._Color.a", 0.7f } })
        clip->m_FloatCurves.push_back(ConstantFloat(path, attribute, value));
    PlayAll(1.0f);

    size_t unbound = 0;
    for (const LegacyBoundCurve& bound : m_Animation->GetBoundCurves())
        unbound += bound.kind == LegacyBoundCurve::kBindNone ? 1 : 0;
    // Only "_Color.rgb" fails to bind. The root's "[1]._Color.a" does bind, since the index is
    // compared with the renderer's material count when the value is written and not before.
    EXPECT_EQ(1u, unbound);
    ASSERT_EQ(2, arm->GetMaterialCount());
    Material* own[2] = {};
    for (int32_t i = 0; i < 2; ++i)
    {
        own[i] = static_cast<Material*>(FindObjectInMemory(arm->GetMaterial(i)));
        ASSERT_NE(nullptr, own[i]);
        // Both slots were written, slot 0 by "_Glow" and the texture curves, slot 1 by the alpha
        // curve, so both must hold copies now.
        ASSERT_NE(shared[i], own[i]) << i;
        m_Objects.Keep(own[i]);
    }
    // Only alpha changed: a component curve leaves the other three channels as the copy had them.
    EXPECT_EQ(ColorRGBAf(0, 0, 0, 0.5f), *own[1]->GetSavedProperties().FindColor(color));
    EXPECT_EQ(ColorRGBAf(0, 0, 0, 0), *shared[1]->GetSavedProperties().FindColor(color));
    // The alpha curve names material 1, so the copy in slot 0 keeps its zero alpha.
    EXPECT_EQ(ColorRGBAf(0, 0, 0, 0), *own[0]->GetSavedProperties().FindColor(color));
    EXPECT_EQ(2.0f, *own[0]->GetSavedProperties().FindFloat(glow));
    const TarvoTexEnv& scaleOffset = *own[0]->GetSavedProperties().FindTexEnv(texture);
    // Only scale.x and offset.y were animated. The 1 and the 0 beside them are the values the
    // texture entry started with.
    EXPECT_EQ(Vector2f(3, 1), scaleOffset.m_Scale);
    EXPECT_EQ(Vector2f(0, 0.25f), scaleOffset.m_Offset);
    // The root has one material: "[1]" writes nothing, and it stays shared.
    EXPECT_EQ(1, root->GetMaterialCount());
    EXPECT_EQ(shared[2]->GetInstanceID(), root->GetMaterial(0));
    EXPECT_EQ(ColorRGBAf(0, 0, 0, 0), *shared[2]->GetSavedProperties().FindColor(color));
}

// Other fields of the transform and its game object bind through the
// class's type tree: a float field is written where it lies in the object,
// fields of other types stay unbound.
TEST_F(LegacyBindingTest, FieldCurvesOnTheTransformAndItsGameObjectBindThroughTheTypeTree)
{
    AnimationClip* clip = AddClip("Fields");
    // "m_LocalScale.y" and "m_LocalRotation.w" are not whole channel names, so they pass by the
    // transform kinds and are looked up as single float fields.
    for (const auto& [path, attribute, type] : { std::tuple{ "Arm", "m_LocalScale.y", &TypeRecords::Transform },
             std::tuple{ "", "m_LocalRotation.w", &TypeRecords::Transform }, std::tuple{ "Arm", "m_Children", &TypeRecords::Transform },
             std::tuple{ "", "m_Layer", &TypeRecords::GameObject }, std::tuple{ "", "m_Name", &TypeRecords::GameObject },
             std::tuple{ "", "m_Missing.x", &TypeRecords::Transform } })
        clip->m_FloatCurves.push_back(ConstantFloat(path, attribute, 0.75f, type));
    PlayAll(1.0f);

    size_t floats = 0;
    for (const LegacyBoundCurve& bound : m_Animation->GetBoundCurves())
    {
        if (bound.kind == LegacyBoundCurve::kBindNone)
            continue;
        // Stops at any other kind, because the checks below read the target as a float.
        ASSERT_EQ(kTypeTreeBindFloat, bound.kind);
        const uint8_t* object = reinterpret_cast<const uint8_t*>(bound.targetObject);
        const uint8_t* field = static_cast<const uint8_t*>(bound.targetPointer);
        // The target has to lie inside the object itself. Transform's size is the right limit
        // because both fields that bind belong to transforms.
        EXPECT_TRUE(field > object && field + sizeof(float) <= object + sizeof(Transform));
        EXPECT_EQ(0.75f, *reinterpret_cast<const float*>(field));
        ++floats;
    }
    // The two float fields; an array, an integer, a string and a missing
    // name bind nothing, and no channel of the transforms is marked.
    EXPECT_EQ(2u, floats);
    // The mask follows the whole attribute names, so writing one component of the scale or the
    // rotation adds no bit.
    EXPECT_EQ(0, m_Animation->GetChannelMask());
}

// The first half checks type names against kinds on a hand-made tree, the second binds a real
// member of a component and writes through the binding.
TEST(LegacyFieldBinding, FieldKindsFollowTheirTypeNamesAndBoolFieldsTakeOneAboveTheThreshold)
{
    TypeTree tree;
    BuildTestTypeTree(tree, { { 0, "Base", "Base", -1 }, { 1, "float", "f", 4 }, { 1, "bool", "b", 1 }, { 1, "UInt8", "toggle", 1, kMetaToggle },
                                { 1, "UInt8", "byte", 1 }, { 1, "PPtr<Material>", "material", 12 }, { 1, "PPtr<Sprite>", "sprite", 12 },
                                { 1, "PPtr<Texture>", "texture", 12 }, { 1, "int", "i", 4 } });
    // Entry i belongs to tree node i + 1, since node 0 is the base. The two UInt8 fields differ
    // only in the toggle flag: with it the field binds as a bool, without it not at all.
    const int32_t expected[] = { kTypeTreeBindFloat, kTypeTreeBindBool, kTypeTreeBindBool, kTypeTreeBindNone, kTypeTreeBindMaterialReference,
        kTypeTreeBindSpriteReference, kTypeTreeBindNone, kTypeTreeBindNone };
    for (size_t i = 0; i < std::size(expected); ++i)
        EXPECT_EQ(expected[i], TypeTreeBindKind(TypeTreeIterator(&tree, i + 1))) << i;
    EXPECT_EQ(kTypeTreeBindNone, TypeTreeBindKind(TypeTreeIterator()));

    TestGameObjects objects;
    GameObject* owner = objects.MakeGameObject("Owner");
    Animation* component = objects.AddComponent<Animation>(*owner);
    LegacyFieldBinding binding;
    ASSERT_TRUE(BindLegacyField(*component, "m_PlayAutomatically", binding));
    EXPECT_EQ(kTypeTreeBindBool, binding.kind);
    // The binding points at the member itself, so writing through it changes the component
    // directly.
    EXPECT_EQ(static_cast<void*>(&component->m_PlayAutomatically), binding.target);
    // The size of the value counts and not its sign: 0.0011 and -0.5 lie more than 0.001 from zero
    // and store true, 0.0009 and 0 store false.
    for (const auto& [value, stored] : { std::pair{ 0.0011f, true }, std::pair{ 0.0009f, false }, std::pair{ -0.5f, true }, std::pair{ 0.0f, false } })
    {
        SetLegacyFieldValue(binding, value);
        EXPECT_EQ(stored, component->m_PlayAutomatically) << value;
    }
    // An integer.
    EXPECT_FALSE(BindLegacyField(*component, "m_WrapMode", binding));
    // The binding still held the bool kind from the successful call above, so this also checks
    // that a failed call clears it.
    EXPECT_EQ(kTypeTreeBindNone, binding.kind);
}
}
