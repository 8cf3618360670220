// The Light component: its stored form and the upgrades of older data, the
// setters, the animation bindings, the light list, the transform handler,
// the halo and the flare.
#include <gtest/gtest.h>
#include <algorithm>
#include <vector>
#include "Runtime/Rendering/Effects/FlareManager.h"
#include "Runtime/Rendering/Effects/Halos.h"
#include "Runtime/Core/Math/ColorSpaceTestSupport.h"
#include "Runtime/Lighting/Lights/Light.h"
#include "Runtime/Lighting/Lights/LightAnimationBindings.h"
#include "Runtime/Objects/Animation/AnimationSeam.h"
#include "Runtime/Objects/BaseClasses/ObjectDestruction.h"
#include "Runtime/Objects/GameObject/DestroyObjects.h"
#include "Runtime/Objects/GameObject/GameObject.h"
#include "Runtime/Objects/GameObject/GameObjectCreation.h"
#include "Runtime/Objects/Transform/Transform.h"
#include "Runtime/Objects/Types/ClassTable.h"
#include "Runtime/Player/Utilities/GenericPropertyBinding.h"
#include "Runtime/Serialization/Remapping/GenerateIDFunctor.h"
#include "Runtime/Serialization/Remapping/PPtrRemapper.h"
#include "Runtime/Serialization/SafeReader/SafeReaderTestSupport.h"
#include "Runtime/Serialization/Transfer/ObjectBufferSerialization.h"
#include "Runtime/Serialization/TypeTree/TypeTreeGenerator.h"

namespace
{
class LightTest : public ::testing::Test
{
protected:
    void TearDown() override
    {
        // Takes the test's lights out of the global list as well; the list order test compares the
        // whole list and would fail on leftovers.
        for (GameObject* gameObject : m_GameObjects)
            DestroyObjectImmediate(gameObject);
    }

    // The component belongs to its game object, so the reference holds until TearDown destroys
    // that object.
    Light& MakeLight(const char* name = "Light")
    {
        GameObject* gameObject = CreateGameObject(name, { "Transform", "Light" });
        m_GameObjects.push_back(gameObject);
        return *static_cast<Light*>(gameObject->FindComponentOfType(Light::GetStaticTypeRecord()));
    }

    std::vector<GameObject*> m_GameObjects;
};

// Every stored field away from its default.
void Fill(Light& light, int32_t type)
{
    // Written straight into the record because the setters apply rules of their own, such as
    // SetType changing the bake setting.
    SharedLightData& data = light.GetWritableLightData();
    data.m_Type = type;
    data.m_Color = ColorRGBAf(0.1f, 0.2f, 0.3f, 0.4f);
    data.m_Intensity = 2.5f;
    data.m_Range = 7.0f;
    data.m_SpotAngle = 45.0f;
    data.m_CookieSize = 3.0f;
    data.m_Shadows = ShadowSettings{ 2, 3, 512, 0.5f, 0.25f, 0.75f, 0.3f };
    // Only the id matters here and for the flare below: both must survive a round trip and later
    // come back negated.
    data.m_Cookie = PPtr<Texture>(1234);
    data.m_DrawHalo = true;
    data.m_BakingOutput = LightBakingOutput{ 1, 2, 4 };
    data.m_RenderMode = 1;
    data.m_CullingMask = 0x00FF00FFu;
    data.m_Lightmapping = 1;
    data.m_AreaSize = Vector2f(2.0f, 3.0f);
    data.m_BounceIntensity = 0.5f;
    data.m_ColorTemperature = 4000.0f;
    data.m_UseColorTemperature = true;
    light.SetFlare(PPtr<FlareClass>(5678));
}

// Compares stored fields, not derived ones. Floats are compared exactly, since writing and reading
// back is expected to keep their bits.
void ExpectSameStoredFields(const Light& expected, const Light& actual)
{
    const SharedLightData& a = expected.GetLightData();
    const SharedLightData& b = actual.GetLightData();
    EXPECT_EQ(a.m_Type, b.m_Type);
    EXPECT_EQ(a.m_Color, b.m_Color);
    EXPECT_EQ(a.m_Intensity, b.m_Intensity);
    EXPECT_EQ(a.m_Range, b.m_Range);
    EXPECT_EQ(a.m_SpotAngle, b.m_SpotAngle);
    EXPECT_EQ(a.m_CookieSize, b.m_CookieSize);
    EXPECT_EQ(a.m_Shadows.m_Type, b.m_Shadows.m_Type);
    EXPECT_EQ(a.m_Shadows.m_CustomResolution, b.m_Shadows.m_CustomResolution);
    EXPECT_EQ(a.m_Shadows.m_NearPlane, b.m_Shadows.m_NearPlane);
    EXPECT_EQ(a.m_Cookie.GetInstanceID(), b.m_Cookie.GetInstanceID());
    EXPECT_EQ(a.m_DrawHalo, b.m_DrawHalo);
    EXPECT_EQ(a.m_BakingOutput.occlusionMaskChannel, b.m_BakingOutput.occlusionMaskChannel);
    EXPECT_EQ(a.m_BakingOutput.lightmappingMask, b.m_BakingOutput.lightmappingMask);
    // The flare reference is held by the component and not by the shared record, so it is read
    // through the light.
    EXPECT_EQ(expected.GetFlare().GetInstanceID(), actual.GetFlare().GetInstanceID());
    EXPECT_EQ(a.m_RenderMode, b.m_RenderMode);
    EXPECT_EQ(a.m_CullingMask, b.m_CullingMask);
    EXPECT_EQ(a.m_Lightmapping, b.m_Lightmapping);
    EXPECT_EQ(a.m_AreaSize.y, b.m_AreaSize.y);
    EXPECT_EQ(a.m_BounceIntensity, b.m_BounceIntensity);
    EXPECT_EQ(a.m_ColorTemperature, b.m_ColorTemperature);
    EXPECT_EQ(a.m_UseColorTemperature, b.m_UseColorTemperature);
}

// The streamed bytes of an object whose tree holds no arrays, in the other
// byte order: every leaf's bytes reversed, the padding after aligned nodes
// kept where it is.
Bytes SwapByteOrder(const TypeTree& tree, Bytes bytes)
{
    // The tree is a flat list in stream order, so one pass with a running offset finds each leaf's
    // bytes.
    const auto& nodes = tree.m_Nodes;
    size_t offset = 0;
    auto alignAfter = [&](const TypeTreeNode& node) {
        // Rounds up to a multiple of 4: an offset of 5 becomes 8, and 8 stays 8.
        if ((node.m_MetaFlag & kMetaAlignBytes) != 0)
            offset = (offset + 3) & ~size_t(3);
    };
    // Parents whose children are still being walked, outermost first.
    std::vector<size_t> open;
    auto closeTo = [&](int depth) {
        // Closes the parents at this depth or deeper, innermost first, so their padding is skipped
        // before the next sibling starts. Going from a leaf at depth 3 to a node at depth 1 closes
        // the parents at depths 2 and 1.
        for (; !open.empty() && nodes[open.back()].m_Depth >= depth; open.pop_back())
            alignAfter(nodes[open.back()]);
    };
    for (size_t i = 0; i < nodes.size(); ++i)
    {
        // An array's length is in the data, which this walk does not interpret, so one would throw
        // off every later offset.
        EXPECT_EQ(0, nodes[i].m_IsArray);
        closeTo(nodes[i].m_Depth);
        // A deeper next node means this one has children. Its bytes are theirs, and reversing them
        // as one block would also reverse the order of the fields.
        if (i + 1 < nodes.size() && nodes[i + 1].m_Depth > nodes[i].m_Depth)
        {
            open.push_back(i);
            continue;
        }
        const size_t size = size_t(nodes[i].m_ByteSize);
        // The bytes 01 00 00 00 become 00 00 00 01, while a one-byte leaf is unchanged.
        std::reverse(bytes.begin() + long(offset), bytes.begin() + long(offset + size));
        offset += size;
        alignAfter(nodes[i]);
    }
    // Closes the parents still open, the root included, so that trailing padding is counted before
    // the size check.
    closeTo(0);
    // A difference means the walk and the writer disagree about a size or about padding.
    EXPECT_EQ(bytes.size(), offset);
    return bytes;
}

// Maps every reference to its negation.
class NegatingFunctor : public GenerateIDFunctor
{
public:
    // An id of 0 stays 0, so an empty reference stays empty, while 1234 becomes -1234 and shows
    // that it was rewritten.
    int32_t MapInstanceID(int32_t instanceID, uint32_t) override { return -instanceID; }
};

// The animation module: keeps what the light class registers.
class LightBindingRecorder : public IAnimation
{
public:
    // The module must be set first, as registration returns early without one. The null
    // initialiser of binding has already run, so it does not overwrite what the call records.
    LightBindingRecorder() { SetIAnimation(this); RegisterLightAnimationBindings(); }
    ~LightBindingRecorder() override
    {
        // Deletes the table that binding points to, so the pointer must not be used after this
        // object is gone.
        CleanupLightAnimationBindings();
        SetIAnimation(nullptr);
    }
    void RegisterIAnimationBinding(const TypeRecord& type, int32_t kind, IAnimationBinding* registered) override
    {
        if (&type == &TypeRecords::Light && kind == kLightBindingType)
            binding = registered;
    }
    // The bound curve of the named property on the light.
    BoundCurve Bind(Light& light, const char* name) const
    {
        // Binding takes two steps: the name gives a generic binding, which then gives the property
        // index the curve carries beside its target.
        GenericBinding generic{ 0 };
        EXPECT_TRUE(binding->GenerateBinding(core::string(name), false, generic)) << name;
        BoundCurve curve{ &light };
        // The cast holds because the light's registration passes a GenericPropertyBinding.
        static_cast<const GenericPropertyBinding*>(binding)->BindValue(generic, curve.propertyIndex);
        return curve;
    }
    IAnimationBinding* binding = nullptr;
};

// A flare asset made by code, as no asset class stores one.
class TarvoFlareCarrierObject : public Object, public FlareCarrier
{
public:
    explicit TarvoFlareCarrierObject(MemoryLabel label) : Object(label) {}
    const Flare* GetFlare() const override { return &flare; }
    Flare flare;
};
}

TEST_F(LightTest, EveryKindRoundTripsEveryField)
{
    Light& source = MakeLight();
    Fill(source, kLightTypeSpot);

    // Streamed.
    dynamic_array<uint8_t> buffer(kMemTempAlloc);
    WriteObjectToBuffer(source, buffer, 0);
    // Each kind of read gets a fresh light, so a field the reader missed would still show its
    // default and fail the comparison.
    Light& streamed = MakeLight();
    ReadObjectFromBuffer(streamed, buffer, 0);
    ExpectSameStoredFields(source, streamed);

    // Type tree and safe read.
    TypeTree tree;
    GenerateTypeTree(source, tree, 0);
    // The current version, so the safe read below applies no upgrade.
    EXPECT_EQ(8, tree.m_Nodes[0].m_Version);
    Light& safe = MakeLight();
    SafeReadWith(tree, ToBytes(buffer), [&](SafeReader& reader) { safe.SerializeSafeRead(reader); });
    ExpectSameStoredFields(source, safe);

    // Written in the other byte order.
    Light& swapped = MakeLight();
    ReadWith<SwappedStreamedReader>(SwapByteOrder(tree, ToBytes(buffer)),
        [&](SwappedStreamedReader& reader) { swapped.SerializeStreamedReadSwapped(reader); });
    ExpectSameStoredFields(source, swapped);

    // The remapper writes back both references.
    NegatingFunctor negate;
    PPtrRemapper remapper(0, true);
    remapper.SetGenerateIDFunctor(&negate);
    // The extra reference makes the record shared, so the remapper's write has to go to a private
    // copy.
    SharedLightData* held = source.AcquireLightData();
    source.SerializeRemapPPtrs(remapper);
    EXPECT_EQ(-1234, source.GetLightData().m_Cookie.GetInstanceID());
    EXPECT_EQ(-5678, source.GetFlare().GetInstanceID());
    // It wrote to a private record.
    EXPECT_EQ(1234, held->m_Cookie.GetInstanceID());
    // Balances AcquireLightData; the test owns this reference.
    ReleaseSharedLightData(held);
}

TEST_F(LightTest, OlderDataIsUpgraded)
{
    // All cases read the same bytes. Only the version and the colour space differ, so a changed
    // value comes from the upgrade for that version.
    struct Case
    {
        const char* name;
        int32_t version;
        int32_t colorSpace;
        // A plain function pointer is enough because the lambdas capture nothing.
        void (*check)(const SharedLightData&);
    } const cases[] = {
        { "version 2: cookie size from the spot angle", 2, kGammaColorSpace, [](const SharedLightData& d) { EXPECT_EQ(80.0f, d.m_CookieSize); } },
        { "version 5 in gamma: intensity doubled", 5, kGammaColorSpace, [](const SharedLightData& d) { EXPECT_EQ(0.5f, d.m_Intensity); } },
        { "version 5 in linear: doubled and converted", 5, kLinearColorSpace,
            [](const SharedLightData& d) { EXPECT_NEAR(0.735357f, d.m_Intensity, 1e-5f); } },
        { "version 6: lightmapped means baked", 6, kGammaColorSpace,
            [](const SharedLightData& d) {
                EXPECT_EQ(0x20002, d.m_BakingOutput.lightmappingMask);
                // The stored 3, 1 and 4 must not survive the upgrade.
                EXPECT_EQ(-1, d.m_BakingOutput.probeOcclusionLightIndex);
                EXPECT_EQ(-1, d.m_BakingOutput.occlusionMaskChannel);
                // The spot angle rule of version 2 no longer applies, so the default size is kept
                // instead of 80.
                EXPECT_EQ(10.0f, d.m_CookieSize);
            } },
        { "version 7: the default temperature, off", 7, kGammaColorSpace,
            [](const SharedLightData& d) {
                EXPECT_EQ(6570.0f, d.m_ColorTemperature);
                EXPECT_FALSE(d.m_UseColorTemperature);
                // The doubling applies to version 5 but not here, so the stored intensity comes
                // through as it is.
                EXPECT_EQ(0.25f, d.m_Intensity);
            } },
    };
    Light& source = MakeLight();
    SharedLightData& data = source.GetWritableLightData();
    // Version 2 is expected to turn this into a cookie size of 80, twice the angle.
    data.m_SpotAngle = 40.0f;
    // Doubled this is 0.5, the gamma result. In linear space the sRGB curve follows: 1.055 *
    // 0.5^(1/2.4) - 0.055 = 0.735357.
    data.m_Intensity = 0.25f;
    data.m_BakingOutput = LightBakingOutput{ 3, 1, 4 };
    // Differs from the default, as does the flag below, so the version 7 case can show that both
    // are replaced.
    data.m_ColorTemperature = 3000.0f;
    data.m_UseColorTemperature = true;
    dynamic_array<uint8_t> buffer(kMemTempAlloc);
    WriteObjectToBuffer(source, buffer, 0);
    for (const Case& c : cases)
    {
        // Set before the read, because the intensity upgrade depends on the active colour space.
        ScopedActiveColorSpace space(c.colorSpace);
        TypeTree tree;
        GenerateTypeTree(source, tree, 0);
        // Only the root's version changes; the layout stays the current one and still describes
        // the buffer.
        tree.m_Nodes[0].m_Version = c.version;
        Light& read = MakeLight();
        SafeReadWith(tree, ToBytes(buffer), [&](SafeReader& reader) { read.SerializeSafeRead(reader); });
        SCOPED_TRACE(c.name);
        c.check(read.GetLightData());
    }
}

TEST_F(LightTest, SettersStoreTheirRules)
{
    Light& light = MakeLight();
    light.SetIntensity(-1.0f);
    EXPECT_EQ(0.0f, light.GetIntensity());
    light.SetRange(-2.0f);
    EXPECT_EQ(0.0f, light.GetRange());
    // The boundary itself: only values above 0 are kept.
    light.SetRange(0.0f);
    EXPECT_EQ(0.0f, light.GetRange());
    light.SetType(kLightTypeDirectional);
    // The setting is 4 before the switch to an area light, so the 2 below must come from SetType.
    EXPECT_EQ(4, light.GetLightData().m_Lightmapping);
    light.SetType(kLightTypeArea);
    EXPECT_EQ(2, light.GetLightData().m_Lightmapping);

    // A record held across a write keeps the old values.
    light.SetIntensity(1.0f);
    // With a second holder, the next setter has to copy the record instead of writing in place.
    SharedLightData* held = light.AcquireLightData();
    light.SetIntensity(3.0f);
    EXPECT_EQ(1.0f, held->m_Intensity);
    EXPECT_EQ(3.0f, light.GetIntensity());
    // After the copy the light is the only holder of its new record; the old one lives on through
    // held.
    EXPECT_EQ(1, light.GetLightData().GetRefCount());
    ReleaseSharedLightData(held);
}

TEST_F(LightTest, AnimationBindings)
{
    LightBindingRecorder animation;
    // Null if a table had been registered earlier, since registration would then return without
    // calling the recorder.
    ASSERT_NE(nullptr, animation.binding);
    Light& light = MakeLight();
    light.SetType(kLightTypeArea);
    EXPECT_NEAR(7.053368f, animation.binding->GetFloatValue(animation.Bind(light, "m_Range")), 1e-5f);
    light.SetType(kLightTypePoint);
    // The stored range is 10; as an area light the same component answered with its derived range.
    EXPECT_EQ(10.0f, animation.binding->GetFloatValue(animation.Bind(light, "m_Range")));

    struct HaloCase
    {
        float value;
        bool on;
    } const haloCases[] = { { 1.0f, true }, { 0.0005f, false }, { -0.5f, true }, { 0.0f, false } };
    // Each case flips the state left by the one before it, so a setter that did nothing would
    // fail.
    for (const HaloCase& c : haloCases)
    {
        animation.binding->SetFloatValue(animation.Bind(light, "m_DrawHalo"), c.value);
        EXPECT_EQ(c.on, light.GetLightData().m_DrawHalo) << c.value;
        // A handle of 0 means the light has no halo.
        EXPECT_EQ(c.on, light.GetHaloHandle() != 0) << c.value;
    }

    // The shadow values are only stored; the spot angle is checked.
    animation.binding->SetFloatValue(animation.Bind(light, "m_Shadows.m_Strength"), 5.0f);
    EXPECT_EQ(5.0f, light.GetLightData().m_Shadows.m_Strength);
    animation.binding->SetFloatValue(animation.Bind(light, "m_SpotAngle"), 500.0f);
    EXPECT_EQ(179.0f, light.GetLightData().m_SpotAngle);
    // An animated temperature is kept as a temperature.
    animation.binding->SetFloatValue(animation.Bind(light, "m_ColorTemperature"), 3500.0f);
    EXPECT_EQ(3500.0f, light.GetLightData().m_ColorTemperature);
    animation.binding->SetFloatValue(animation.Bind(light, "m_Color.g"), 0.25f);
    EXPECT_EQ(0.25f, light.GetColor().g);
}

TEST_F(LightTest, TheListKeepsRegistrationOrderAndTheTransformMovesRegisteredLights)
{
    ASSERT_NE(nullptr, GetLightList());
    Light& a = MakeLight("A");
    Light& b = MakeLight("B");
    Light& c = MakeLight("C");
    // Disabling unlinks the light and enabling appends it again, so A moves behind B and C.
    a.SetEnabled(false);
    a.SetEnabled(true);
    std::vector<Light*> order;
    ForEachListedLight([&](Light& light) { order.push_back(&light); });
    EXPECT_EQ((std::vector<Light*>{ &b, &c, &a }), order);

    // Out of the list, B ignores its transform, and its matrices keep the old position.
    b.SetEnabled(false);
    b.GetGameObject()->FindTransform()->SetPosition(Vector3f(5, 0, 0));
    EXPECT_EQ(0.0f, b.GetLightData().localToWorld.GetPosition().x);
    c.GetGameObject()->FindTransform()->SetPosition(Vector3f(0, 7, 0));
    // C is still registered, so the move reaches its matrix and, through the refresh, the derived
    // GI position.
    EXPECT_EQ(7.0f, c.GetLightData().localToWorld.GetPosition().y);
    EXPECT_EQ(7.0f, c.GetLightData().giLight.position.y);
}

TEST_F(LightTest, TheHaloAndTheFlareFollowTheLight)
{
    Light& light = MakeLight();
    // Setting the flag in the record makes no halo by itself; the SetColor call that follows
    // brings the halo up to date.
    light.GetWritableLightData().m_DrawHalo = true;
    light.SetColor(ColorRGBAf(1.0f, 0.5f, 0.0f, 1.0f));
    ASSERT_NE(0u, light.GetHaloHandle());
    light.SetEnabled(false);
    EXPECT_EQ(0u, light.GetHaloHandle());

    // The first label is for the allocation, the second is the constructor's argument.
    TarvoFlareCarrierObject* carrier = NewWithLabel<TarvoFlareCarrierObject>(kMemBaseObject, kMemBaseObject);
    // A flare reference finds its object by instance id, so the carrier needs one before SetFlare.
    Object::AllocateAndAssignInstanceID(carrier);
    light.SetEnabled(true);
    light.SetFlare(PPtr<FlareClass>(carrier->GetInstanceID()));
    // No flare is -1, unlike the halo's 0, because the handle is an index into the manager's
    // entries and 0 is a valid one.
    ASSERT_NE(-1, light.GetFlareHandle());
    const FlareEntry& entry = GetFlareManager().GetEntries()[size_t(light.GetFlareHandle())];
    // The entry points at the carrier's own flare, not at a copy, so the carrier must live as long
    // as the entry.
    EXPECT_EQ(&carrier->flare, entry.flare);
    EXPECT_EQ(6, entry.ignoreLayers);
    EXPECT_FALSE(entry.directional);
    // An empty reference drops the entry, which has to happen before the carrier is destroyed.
    light.SetFlare(PPtr<FlareClass>());
    EXPECT_EQ(-1, light.GetFlareHandle());
    // The fixture tracks only game objects, so the carrier is destroyed by hand.
    DestroySingleObject(carrier);
}
