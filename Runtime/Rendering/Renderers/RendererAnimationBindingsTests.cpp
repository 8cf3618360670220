/*
 * Tests the renderer bindings from path text to effect on a renderer. Recorders stand in for the
 * animation and real-time lighting modules: each installs itself as the global module on
 * construction and removes itself on destruction, so its scope decides when the module exists. The
 * fixture builds test renderers on GameObjects and destroys them after each test. Most tests call
 * the bindings directly; one goes through class registration and checks what the module was
 * handed.
 */
#include "Runtime/Rendering/Renderers/RendererAnimationBindings.h"
#include <vector>
#include <gtest/gtest.h>
#include "Runtime/Graphics/RenderNode.h"
#include "Runtime/Rendering/Renderers/RendererScene.h"
#include "Runtime/Rendering/Renderers/RendererTestClasses.h"
#include "Runtime/Objects/BaseClasses/InstanceIDResolution.h"
#include "Runtime/Objects/GameObject/DestroyObjects.h"
#include "Runtime/Objects/GameObject/GameObject.h"
#include "Runtime/Objects/GameObject/GameObjectCreation.h"
#include "Runtime/Objects/Modules/EnlightenModule.h"
#include "Runtime/Objects/Types/ClassTable.h"
#include "Runtime/Player/Utilities/GenericPropertyBinding.h"
#include "Runtime/Shaders/Materials/MaterialTestSupport.h"
#include "Runtime/Shaders/PropertySheets/ShaderPropertySheet.h"

namespace
{
// The animation module: keeps what the renderer class registers.
class TarvoRendererBindingRecorder : public IAnimation
{
public:
    // Installing itself registers nothing; a test calls RegisterRendererAnimationBindings when it
    // wants the bindings.
    TarvoRendererBindingRecorder() { SetIAnimation(this); }
    ~TarvoRendererBindingRecorder() override
    {
        // Deletes the bindings this module was given and resets their pointers, so the next
        // recorder can be registered with afresh. The pointers in registrations dangle from here
        // on.
        CleanupRendererAnimationBindings();
        SetIAnimation(nullptr);
    }

    void RegisterIAnimationBinding(const TypeRecord& type, int32_t kind, IAnimationBinding* binding) override
    {
        // Keeps the address of the type record, so a test can compare it with
        // TypeRecords::Renderer by identity. The binding is not owned.
        registrations.push_back(Registration{ &type, kind, binding });
    }

    IAnimationBinding* Find(int32_t kind) const
    {
        for (const Registration& registration : registrations)
            if (registration.kind == kind)
                return registration.binding;
        // Null for a kind that was not registered; the dynamic_cast in the test then also gives
        // null and the expectation fails cleanly.
        return nullptr;
    }

    struct Registration
    {
        const TypeRecord* type;
        int32_t kind;
        IAnimationBinding* binding;
    };
    std::vector<Registration> registrations;
};

// Test renderers with materials of the fixture shader (_Color, _Gloss, _Wind).
class RendererBindingTest : public MaterialTest
{
protected:
    void TearDown() override
    {
        // Newest first. An id that no longer resolves to an object is skipped, so a test may
        // destroy its renderer itself.
        for (auto it = m_GameObjects.rbegin(); it != m_GameObjects.rend(); ++it)
            if (Object* object = InstanceIDToObject(*it))
                DestroyObjectImmediate(object);
        // Runs after the objects are gone and before the base fixture is torn down, so no scene
        // change is left pending from this test.
        GetRendererScene().ApplyPendingChanges();
        MaterialTest::TearDown();
    }

    TarvoTestRenderer& AddRenderer(int32_t materialCount)
    {
        // The Transform is named first, before the renderer component.
        GameObject* gameObject = CreateGameObject("tarvo_bound_renderer", { "Transform", "TarvoTestRenderer" });
        m_GameObjects.push_back(gameObject->GetInstanceID());
        TarvoTestRenderer& renderer = *static_cast<TarvoTestRenderer*>(gameObject->FindComponentOfType(TarvoTestRenderer::GetStaticTypeRecord()));
        // The new slots are empty; tests that need a material put it in themselves.
        renderer.SetMaterialCount(materialCount);
        return renderer;
    }

    static uint32_t Hash(const char* name) { return Varnith::FastPropertyName::HashName(name); }

    // A material-property curve of the renderer, parsed from its path.
    static BoundCurve Bind(const RendererMaterialAnimationBinding& binding, Renderer& renderer, const char* path)
    {
        // Both steps a curve goes through: the path is parsed to a hash-based attribute, then
        // BindAttribute swaps in the name id that the value operations expect. Parsing also
        // interns the name, so any well-formed path binds to a valid id.
        GenericBinding parsed = { 0 };
        EXPECT_TRUE(binding.GenerateBinding(core::string(path), false, parsed)) << path;
        return BoundCurve{ &renderer, RendererMaterialAnimationBinding::BindAttribute(parsed) };
    }

    // Instance ids rather than pointers, so teardown can tell whether an object still exists.
    std::vector<int32_t> m_GameObjects;
};

// The real-time lighting module: keeps the emissive colours it is handed.
class TarvoEmissionRecorder : public IEnlighten
{
public:
    TarvoEmissionRecorder() { SetIEnlighten(this); }
    ~TarvoEmissionRecorder() override { SetIEnlighten(nullptr); }
    // Keeps the renderer's address and a copy of the colour in call order, so a test can check
    // both the number of calls and their contents.
    void SetRendererEmissiveColor(Renderer& renderer, const ColorRGBAf& color) override { calls.push_back({ &renderer, color }); }

    std::vector<std::pair<Renderer*, ColorRGBAf>> calls;
};

const uint32_t kTarvoColorBit = RendererMaterialAnimationBinding::kColorBit;
const uint32_t kTarvoFloatBit = RendererMaterialAnimationBinding::kFloatBit;
}

// Runs both parsers over one table of accepted and refused paths. No renderer is needed, since
// parsing looks at the text and the curve kind alone.
TEST_F(RendererBindingTest, AttributePathsParseOrAreRefused)
{
    RendererAnimationBinding slots;
    RendererMaterialAnimationBinding properties;
    struct Case
    {
        const IAnimationBinding* binding;
        const char* path;
        // Passed as pptrCurve: the slot binding accepts reference curves alone, the property
        // binding float curves alone, so the same path appears with both values.
        bool referenceCurve;
        bool parses;
        uint32_t attribute;
    };
    // The expected attributes spell out the bit layout: alpha is component 3 with the colour bit,
    // x is component 0 with no bits above the hash, and a name without a component carries the
    // float bit. "materials._Color.a" fails on its ninth character, where the prefix has a dot.
    const Case cases[] = {
        { &properties, "material._Color.a", false, true, Hash("_Color") | (3u << 28) | kTarvoColorBit },
        { &properties, "material._Offset.x", false, true, Hash("_Offset") },
        { &properties, "material._Offset.z", false, true, Hash("_Offset") | (2u << 28) },
        { &properties, "material._Glossiness", false, true, Hash("_Glossiness") | kTarvoFloatBit },
        { &properties, "material._Color.ab", false, false, 0 },
        { &properties, "material._Color.q", false, false, 0 },
        { &properties, "material._Color.", false, false, 0 },
        { &properties, "material.", false, false, 0 },
        { &properties, "material._Color.a", true, false, 0 },
        { &properties, "materials._Color.a", false, false, 0 },
        { &slots, "m_Materials.Array.data[2]", true, true, 2 },
        { &slots, "m_Materials.Array.data[17]", true, true, 17 },
        { &slots, "m_Materials.Array.data[2]", false, false, 0 },
        // A slot from a clip is file data: no sign, at least one digit.
        { &slots, "m_Materials.Array.data[-5]", true, false, 0 },
        { &slots, "m_Materials.Array.data[-1]", true, false, 0 },
        { &slots, "m_Materials.Array.data[+2]", true, false, 0 },
        { &slots, "m_Materials.Array.data[]", true, false, 0 },
        { &slots, "m_Materials.Array.data[2", true, false, 0 },
        { &slots, "m_Materials.Array.data[99999999999]", true, false, 0 },
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.path);
        // A marker no case expects as its result, so the second check below proves that a refused
        // path leaves the output untouched.
        GenericBinding parsed = { 0xDEADBEEFu };
        EXPECT_EQ(c.parses, c.binding->GenerateBinding(core::string(c.path), c.referenceCurve, parsed));
        EXPECT_EQ(c.parses ? c.attribute : 0xDEADBEEFu, parsed.attribute);
    }
    EXPECT_EQ(&TypeRecords::Material, slots.GetBindingType(GenericBinding{ 2 }));
    EXPECT_EQ(&TypeRecords::Float, properties.GetBindingType(GenericBinding{ kTarvoFloatBit }));
    EXPECT_TRUE(slots.SerializedPropertyPathToCurveAttribute(*shader, "m_Materials").empty());
}

// With two slots, index 1 is the last valid one and index 2 the first past the end, which is where
// the bound would be off by one.
TEST_F(RendererBindingTest, MaterialSlotsBelowTheCountAreSetAndRead)
{
    TarvoTestRenderer& renderer = AddRenderer(2);
    Material* first = Create();
    Material* second = Create();
    renderer.SetMaterial(PPtr<Material>(first), 0);
    RendererAnimationBinding binding;
    const BoundCurve slot1 = { &renderer, 1 };
    const BoundCurve slot2 = { &renderer, 2 };
    binding.SetPPtrValue(slot1, second->GetInstanceID());
    EXPECT_EQ(second->GetInstanceID(), renderer.GetMaterial(1));
    EXPECT_EQ(second->GetInstanceID(), binding.GetPPtrValue(slot1));
    // Must be ignored: the count stays 2 and the read gives 0 instead of growing the array.
    binding.SetPPtrValue(slot2, first->GetInstanceID());
    EXPECT_EQ(2, renderer.GetMaterialCount());
    EXPECT_EQ(0, binding.GetPPtrValue(slot2));
    // Reference bindings have no float value and answer 0 even for a filled slot.
    EXPECT_EQ(0.0f, binding.GetFloatValue(slot1));
}

// Follows the read order step by step: an empty slot, a material in a later slot, an earlier
// material, then the renderer's sheet. After that it checks that writes do not reach a sheet
// someone else holds.
TEST_F(RendererBindingTest, PropertiesReadTheSheetThenTheMaterialsAndWriteTheSheet)
{
    TarvoTestRenderer& renderer = AddRenderer(2);
    Material* plain = Create();
    Material* tinted = Create();
    tinted->SetColor(MaterialPropertyId("_Color"), ColorRGBAf(0.1f, 0.2f, 0.3f, 0.4f));
    tinted->SetFloat(MaterialPropertyId("_Gloss"), 0.75f);
    // Only the second material's values: the first has the defaults.
    renderer.SetMaterial(PPtr<Material>(tinted), 1);

    RendererMaterialAnimationBinding binding;
    auto bound = [&](const char* path) { return Bind(binding, renderer, path); };
    const BoundCurve colorB = bound("material._Color.b");
    const BoundCurve gloss = bound("material._Gloss");
    const BoundCurve windW = bound("material._Wind.w");
    // Parsing interns this name, so the curve has a valid id, yet no material has the property.
    // This is a different route to 0 than the unbound hash checked below.
    const BoundCurve missing = bound("material._TarvoNowhere");
    // After binding, the low 28 bits hold the name's id and no longer its hash.
    EXPECT_EQ(static_cast<uint32_t>(MaterialPropertyId("_Color")), colorB.propertyIndex & RendererMaterialAnimationBinding::kNameMask);
    // A hash no interned name has binds to all ones.
    EXPECT_EQ(kTarvoFloatBit | RendererMaterialAnimationBinding::kNameMask,
        RendererMaterialAnimationBinding::BindAttribute(GenericBinding{ Hash("tarvo never interned") | kTarvoFloatBit }));

    struct Read
    {
        const char* name;
        const BoundCurve* curve;
        float expected;
    };
    // Slot 0 is empty: the tinted material in slot 1 answers.
    const Read materialReads[] = { { "colour b", &colorB, 0.3f }, { "float", &gloss, 0.75f }, { "vector w", &windW, 4.0f }, { "none", &missing, 0.0f } };
    for (const Read& r : materialReads)
        EXPECT_FLOAT_EQ(r.expected, binding.GetFloatValue(*r.curve)) << r.name;
    // Slot 0 now has the property too, at its default of 0.5, and comes before the 0.75 of slot 1.
    renderer.SetMaterial(PPtr<Material>(plain), 0);
    EXPECT_FLOAT_EQ(0.5f, binding.GetFloatValue(gloss));

    // A render node holds the sheet: the write goes into a fresh copy.
    ShaderPropertySheet* held = renderer.GetWritablePropertyBlock();
    ASSERT_NE(nullptr, held);
    // Differs from both materials' values, so the read of 0.125 below can come from the sheet
    // alone.
    held->SetFloat(MaterialPropertyId("_Gloss"), 0.125f);
    // The extra reference plays the part of the render node and forces the next write to copy.
    held->Retain();
    EXPECT_FLOAT_EQ(0.125f, binding.GetFloatValue(gloss));
    // The first write makes the copy; the second must land in that same copy, because both values
    // are read back together further down.
    binding.SetFloatValue(gloss, 0.25f);
    binding.SetFloatValue(colorB, 0.9f);
    ShaderPropertySheet* own = renderer.GetPackedData().customProperties;
    ASSERT_NE(held, own);
    // The held sheet keeps its old value, and the next check shows that the colour was not added
    // to it either.
    EXPECT_FLOAT_EQ(0.125f, held->GetFloat(held->FindProperty(MaterialPropertyId("_Gloss"), ShaderPropertySheet::kFloat)));
    EXPECT_EQ(-1, held->FindProperty(MaterialPropertyId("_Color"), ShaderPropertySheet::kVector));
    // Gives back the reference taken above, once the held sheet needs no more checks.
    held->Release(held->GetMemoryLabel());
    EXPECT_FLOAT_EQ(0.25f, binding.GetFloatValue(gloss));
    EXPECT_FLOAT_EQ(0.9f, binding.GetFloatValue(colorB));
    renderer.ClearPropertyBlock();
}

// Registration is tried without a module, then with one. The receive-shadows binding is then used
// as the module would use it, from path to flag.
TEST_F(RendererBindingTest, TheClassRegistersItsBindingsOnlyWithAnAnimationModule)
{
    // No module is installed yet, so this call must return without making any binding.
    RegisterRendererAnimationBindings();
    {
        TarvoRendererBindingRecorder animation;
        EXPECT_TRUE(animation.registrations.empty()) << "nothing made without the module";
    }
    TarvoRendererBindingRecorder animation;
    RegisterRendererAnimationBindings();
    // Material slot, material property and renderer properties; the sprite kind is not registered
    // here.
    ASSERT_EQ(3u, animation.registrations.size());
    for (const TarvoRendererBindingRecorder::Registration& registration : animation.registrations)
        EXPECT_EQ(&TypeRecords::Renderer, registration.type);
    EXPECT_NE(nullptr, dynamic_cast<RendererAnimationBinding*>(animation.Find(kBindRendererMaterialSlot)));
    EXPECT_NE(nullptr, dynamic_cast<RendererMaterialAnimationBinding*>(animation.Find(kBindRendererMaterialProperty)));
    GenericPropertyBinding* properties = dynamic_cast<GenericPropertyBinding*>(animation.Find(kBindRendererProperties));
    ASSERT_NE(nullptr, properties);

    GenericBinding parsed = { 0 };
    ASSERT_TRUE(properties->GenerateBinding(core::string("m_ReceiveShadows"), false, parsed));
    // BindValue replaces this with the index of the property, which the curve then carries as its
    // propertyIndex.
    uint32_t index = 99;
    ASSERT_EQ(&TypeRecords::Float, properties->BindValue(parsed, index));
    TarvoTestRenderer& renderer = AddRenderer(1);
    const BoundCurve curve = { &renderer, index };
    struct Case
    {
        float value;
        bool receives;
    };
    // Within 0.001 of zero is off.
    const Case cases[] = { { 1.0f, true }, { 0.0005f, false }, { -1.0f, true }, { -0.0005f, false }, { 0.002f, true }, { 0.0f, false } };
    // The flag is checked on the renderer itself and through the binding, which must report
    // exactly 1 or 0: writing -1 reads back as 1.
    for (const Case& c : cases)
    {
        properties->SetFloatValue(curve, c.value);
        EXPECT_EQ(c.receives, (renderer.GetFlags() & kRendererReceiveShadowsBit) != 0) << c.value;
        EXPECT_EQ(c.receives ? 1.0f : 0.0f, properties->GetFloatValue(curve)) << c.value;
    }
}

// A clip writes the components one at a time, so the lighting should get one call per colour, made
// with the blue and holding the red and green written before it.
TEST_F(RendererBindingTest, AnAnimatedEmissiveColourReachesTheRealtimeLightingAfterItsBlue)
{
    TarvoTestRenderer& renderer = AddRenderer(1);
    // Lit by the first real-time lightmap.
    renderer.GetWritablePackedData().dynamicLightmapIndex = 0;
    RendererMaterialAnimationBinding binding;
    auto bound = [&](const char* path) { return Bind(binding, renderer, path); };
    const BoundCurve red = bound("material._EmissionColor.r");
    const BoundCurve green = bound("material._EmissionColor.g");
    const BoundCurve blue = bound("material._EmissionColor.b");
    const BoundCurve otherBlue = bound("material._Color.b");

    // Without the module nothing is handed over, and nothing fails.
    binding.SetFloatValue(blue, 0.1f);

    // Installed after the first write, so calls holds nothing from it.
    TarvoEmissionRecorder lighting;
    binding.SetFloatValue(red, 0.2f);
    binding.SetFloatValue(green, 0.4f);
    // Also component 2, but of another property: the name id has to match as well.
    binding.SetFloatValue(otherBlue, 0.5f);
    EXPECT_TRUE(lighting.calls.empty()) << "only the emissive colour's blue hands it over";
    binding.SetFloatValue(blue, 0.6f);
    // Red and green were written before this blue, so the one call carries all three values.
    ASSERT_EQ(1u, lighting.calls.size());
    EXPECT_EQ(&renderer, lighting.calls[0].first);
    EXPECT_FLOAT_EQ(0.2f, lighting.calls[0].second.r);
    EXPECT_FLOAT_EQ(0.4f, lighting.calls[0].second.g);
    EXPECT_FLOAT_EQ(0.6f, lighting.calls[0].second.b);

    // A renderer without a real-time lightmap keeps its colour to itself.
    renderer.GetWritablePackedData().dynamicLightmapIndex = 0xFFFE;
    // 0xFFFE is one above the limit, so the sheet takes the 0.7 but the call count stays at 1.
    binding.SetFloatValue(blue, 0.7f);
    EXPECT_EQ(1u, lighting.calls.size());
    // The limit itself still counts as lit by a real-time lightmap, so the next blue makes the
    // second call.
    renderer.GetWritablePackedData().dynamicLightmapIndex = 0xFFFD;
    binding.SetFloatValue(blue, 0.8f);
    EXPECT_EQ(2u, lighting.calls.size());
    renderer.ClearPropertyBlock();
}
