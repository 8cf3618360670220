/*
 * Exercises Material through a fixture that supplies shaders, a recording device and the error
 * shader. Most tests follow a value through a setter into the saved property sheet and the built
 * sheet of the shared record, then read back both along with the state dirty flag. The record is
 * reference counted, so a test that acquires it releases it again, and holding one is how the
 * tests reach the clone-on-write path. Later tests cover shader changes and destruction, copies,
 * hashing, pass setup and dependency marking.
 */
#include <gtest/gtest.h>
#include <algorithm>
#include <string>
#include "Runtime/Core/Math/ColorSpaceTestSupport.h"
#include "Runtime/Player/UnusedAssets/GarbageCollector.h"
#include "Runtime/Shaders/Materials/MaterialHash.h"
#include "Runtime/Shaders/Materials/MaterialTestSupport.h"
#include "Runtime/Shaders/Passes/RuntimeShader.h"

namespace
{
void ExpectFourFloats(const Vector4f& expected, const Vector4f& actual)
{
    // EXPECT_FLOAT_EQ allows a few units of rounding error and does not stop the loop, so one run
    // reports all the components that differ.
    for (int i = 0; i < 4; ++i)
        EXPECT_FLOAT_EQ(expected[i], actual[i]) << "component " << i;
}

TEST_F(MaterialTest, CreationBuildsTheSheetOverTheShadersDefaultsAndCompletesTheSavedProperties)
{
    Material* material = Create();
    EXPECT_STREQ("Fixture/Material", material->GetName());
    EXPECT_EQ(shader->GetInstanceID(), material->GetShaderInstanceID());
    const SharedMaterialData& data = Data(*material);
    EXPECT_TRUE(data.ArePropertiesBuilt());
    EXPECT_FALSE(data.IsStateDirty());
    EXPECT_EQ(shader, data.m_Shader);
    EXPECT_EQ(material->GetInstanceID(), data.m_OwnerInstanceID);
    // The default of 0.5 must show up twice: in the built sheet, which GetFloat reads, and in the
    // saved sheet, which creation completes from it.
    EXPECT_EQ(0.5f, material->GetFloat(MaterialPropertyId("_Gloss")));
    const TarvoPropertySheet& saved = material->GetSavedProperties();
    EXPECT_EQ(0.5f, *saved.FindFloat(MaterialPropertyId("_Gloss")));
    EXPECT_NE(nullptr, saved.FindColor(MaterialPropertyId("_Wind")));
    ASSERT_NE(nullptr, saved.FindTexEnv(MaterialPropertyId("_MainTex")));
    // Scale and offset are saved inside the _MainTex texture entry, so a color entry for this
    // vector would hold the same values a second time.
    EXPECT_EQ(nullptr, saved.FindColor(MaterialPropertyId("_MainTex_ST"))); // derived: never saved
    EXPECT_EQ(-1, material->GetCustomRenderQueue());
    EXPECT_EQ(4u, material->GetLightmapFlags());
    EXPECT_EQ(2, material->GetPassCount());

    // Taken while the sheet is built, so that the drop after ClearBuiltProperties can be measured
    // against it.
    const int64_t built = material->GetMemoryUsage();
    EXPECT_GE(built, static_cast<int64_t>(sizeof(ShaderPropertySheet)));
    material->ClearBuiltProperties();
    EXPECT_FALSE(Data(*material).ArePropertiesBuilt());
    EXPECT_LT(material->GetMemoryUsage(), built);
    // This variant does not build on demand: with the sheet gone it answers null and leaves the
    // record unbuilt, unlike the getter below.
    EXPECT_EQ(nullptr, material->AcquireSharedDataIfCurrent());
    // A reader builds again.
    EXPECT_EQ(0.5f, material->GetFloat(MaterialPropertyId("_Gloss")));
}

TEST_F(MaterialTest, KeywordsKeepTheirTextSortedAndOnlyChangesDirtyTheState)
{
    Material* material = Create();
    // B is enabled before A, so the expected text proves that the order comes from sorting and not
    // from the calls.
    material->EnableKeyword("MATKW_B");
    material->EnableKeyword("MATKW_A");
    EXPECT_EQ("MATKW_A MATKW_B", std::string(material->GetShaderKeywords().c_str()));
    EXPECT_TRUE(Data(*material).IsStateDirty());
    // Acquiring the record clears the dirty flag, which gives the no-change checks below a clean
    // start.
    SharedMaterialData* held = material->AcquireSharedData();
    ASSERT_NE(nullptr, held);
    EXPECT_FALSE(held->IsStateDirty());
    // EnableKeyword asks for a writable record before it looks at the keyword, so a record still
    // held here would be cloned by the calls that follow.
    held->Release(kMemMaterial);

    // The keyword is already on, so the call returns before UpdateKeywordString, the step that
    // sets the dirty flag.
    material->EnableKeyword("MATKW_A");
    EXPECT_EQ("MATKW_A MATKW_B", std::string(material->GetShaderKeywords().c_str()));
    EXPECT_FALSE(Data(*material).IsStateDirty());
    // Disabling looks the name up through the registry as well, but the material's set does not
    // contain it, so neither text nor flag changes.
    material->DisableKeyword("MATKW_C");
    EXPECT_FALSE(Data(*material).IsStateDirty());
    material->DisableKeyword("MATKW_B");
    EXPECT_EQ("MATKW_A", std::string(material->GetShaderKeywords().c_str()));
    EXPECT_TRUE(Data(*material).m_Keywords.IsEnabled(GetKeywordIndex("MATKW_A")));
    EXPECT_FALSE(Data(*material).m_Keywords.IsEnabled(GetKeywordIndex("MATKW_B")));
}

TEST_F(MaterialTest, OnlyPropertiesOfRenderStatesOrTheShadowCasterDirtyTheState)
{
    // The first two properties feed neither render states nor the shadow caster and must leave the
    // flag alone; the last two each cover one of the reasons to set it.
    const struct
    {
        const char* name;
        bool dirty;
    } cases[] = { { "_FragOnly", false }, { "_Gloss", false }, { "_ZWriteProp", true }, { "_CasterOnly", true } };
    // A record of the material's own is written in place; a held one is
    // cloned first: both ways reach the same value and flag.
    for (const bool recordHeld : { false, true })
        for (const auto& test : cases)
        {
            SCOPED_TRACE(test.name + std::string(recordHeld ? " held" : " private"));
            // A new material for each case keeps a flag set by one property from leaking into the
            // next check.
            Material* material = Create();
            ASSERT_FALSE(Data(*material).IsStateDirty());
            SharedMaterialData* holder = recordHeld ? material->AcquireSharedData() : nullptr;
            material->SetFloat(MaterialPropertyId(test.name), 0.125f);
            // Checks both variants at once: with a holder the write must have moved the material
            // to another record, and without one the right side is false because the holder is
            // null.
            EXPECT_EQ(recordHeld, holder != nullptr && holder != material->GetSharedMaterialData());
            EXPECT_EQ(test.dirty, Data(*material).IsStateDirty());
            EXPECT_EQ(0.125f, material->GetFloat(MaterialPropertyId(test.name)));
            if (holder != nullptr)
            {
                // The flag belongs to the clone. The held record still matches its own values, so
                // it must stay clean.
                EXPECT_FALSE(holder->IsStateDirty());
                holder->Release(kMemMaterial);
            }
            // Passing the record on brings its hashes up to date.
            SharedMaterialData* held = material->AcquireSharedData();
            EXPECT_FALSE(held->IsStateDirty());
            // A current record is handed out as it is, with a reference of its own. That is why
            // two releases follow, one for each acquire.
            EXPECT_EQ(held, material->AcquireSharedDataIfCurrent());
            held->Release(kMemMaterial);
            held->Release(kMemMaterial);
        }
}

TEST_F(MaterialTest, AHeldRecordIsClonedOnTheNextWriteAndAPrivateOneChangesInPlace)
{
    Material* material = Create();
    const int32_t gloss = MaterialPropertyId("_Gloss");
    const SharedMaterialData* own = material->GetSharedMaterialData();
    material->SetFloat(gloss, 0.25f);
    // With a reference count of 1 nobody else can see the record, so the write keeps the same
    // address.
    EXPECT_EQ(own, material->GetSharedMaterialData());

    SharedMaterialData* held = material->AcquireSharedData();
    // Acquiring adds a reference to the same record and copies nothing; the copy waits for the
    // next write.
    ASSERT_EQ(own, held);
    material->SetFloat(gloss, 0.75f);
    EXPECT_NE(held, material->GetSharedMaterialData());
    // The count was 2 while the record was shared. The write gives the material a clone with count
    // 1 and drops its reference to the old record, which leaves the holder's 1.
    EXPECT_EQ(1, material->GetSharedMaterialData()->GetRefCount());
    EXPECT_EQ(1, held->GetRefCount());
    // The sheet is read by index, so the name is resolved first. The holder still sees 0.25, the
    // value from before the split.
    EXPECT_EQ(0.25f, held->m_Properties.GetFloat(held->m_Properties.FindProperty(gloss, ShaderPropertySheet::kFloat)));
    EXPECT_EQ(0.75f, material->GetFloat(gloss));
    EXPECT_EQ(0.75f, *material->GetSavedProperties().FindFloat(gloss));
    held->Release(kMemMaterial);

    // Keyword, tag and flag writes unshare too.
    held = material->AcquireSharedData();
    material->SetOverrideTag(Varnith::GetShaderTagID("MatTag"), Varnith::GetShaderTagID("MatValue"));
    EXPECT_NE(held, material->GetSharedMaterialData());
    // The tag went into the clone, so the record acquired before the call has none.
    EXPECT_TRUE(held->m_Tags.empty());
    held->Release(kMemMaterial);
}

TEST_F(MaterialTest, SettersSaveOnlyIntoExistingEntriesAndGettersReadTheBuiltSheet)
{
    ScopedActiveColorSpace gamma(kGammaColorSpace);
    Material* material = Create();
    const int32_t color = MaterialPropertyId("_Color");
    const int32_t extra = MaterialPropertyId("_Undeclared");

    // SetVector writes the built sheet alone: GetColor returns the new value while the saved color
    // stays at the shader's white.
    material->SetVector(color, Vector4f(0.1f, 0.2f, 0.3f, 0.4f));
    EXPECT_EQ(ColorRGBAf(0.1f, 0.2f, 0.3f, 0.4f), material->GetColor(color));
    EXPECT_EQ(ColorRGBAf(1, 1, 1, 1), *material->GetSavedProperties().FindColor(color));
    material->SetColor(color, ColorRGBAf(0.5f, 0.6f, 0.7f, 0.8f));
    EXPECT_EQ(ColorRGBAf(0.5f, 0.6f, 0.7f, 0.8f), *material->GetSavedProperties().FindColor(color));
    // Component 2 is blue, so 0.7 becomes 0.25 in both sheets and the other three channels keep
    // their values.
    material->SetColorComponent(color, 2, 0.25f);
    EXPECT_EQ(ColorRGBAf(0.5f, 0.6f, 0.25f, 0.8f), material->GetColor(color));
    EXPECT_EQ(ColorRGBAf(0.5f, 0.6f, 0.25f, 0.8f), *material->GetSavedProperties().FindColor(color));

    // The built sheet accepts names the shader does not declare, but no saved entry exists for
    // them and the setters do not create one.
    material->SetColor(extra, ColorRGBAf(1, 0, 0, 1));
    material->SetFloat(MaterialPropertyId("_UndeclaredFloat"), 3.0f);
    EXPECT_TRUE(material->HasProperty(extra));
    EXPECT_EQ(3.0f, material->GetFloat(MaterialPropertyId("_UndeclaredFloat")));
    EXPECT_EQ(nullptr, material->GetSavedProperties().FindColor(extra));
    EXPECT_EQ(nullptr, material->GetSavedProperties().FindFloat(MaterialPropertyId("_UndeclaredFloat")));
    EXPECT_FALSE(material->HasProperty(MaterialPropertyId("_Nothing")));
    EXPECT_EQ(0.0f, material->GetFloat(MaterialPropertyId("_Nothing")));
    EXPECT_EQ(ColorRGBAf(0, 0, 0, 0), material->GetColor(MaterialPropertyId("_Nothing")));

    const int32_t mainTex = MaterialPropertyId("_MainTex");
    material->SetTextureScaleAndOffset(mainTex, Vector2f(2, 3), Vector2f(0.5f, 0.25f));
    ExpectFourFloats(Vector4f(2, 3, 0.5f, 0.25f), material->GetTextureScaleAndOffset(mainTex));
    // Components run scale x, scale y, offset x, offset y, so 3 replaces the offset's y of 0.25
    // with 0.75.
    material->SetTextureScaleOffsetComponent(mainTex, 3, 0.75f);
    ExpectFourFloats(Vector4f(2, 3, 0.5f, 0.75f), material->GetTextureScaleAndOffset(mainTex));
    EXPECT_EQ(0.75f, material->GetSavedProperties().FindTexEnv(mainTex)->m_Offset.y);

    // A texture the shader does not declare: the saved entry, else the identity.
    const int32_t detail = MaterialPropertyId("_DetailTex");
    // Neither sheet knows the name yet, so the answer is scale 1 and offset 0.
    ExpectFourFloats(Vector4f(1, 1, 0, 0), material->GetTextureScaleAndOffset(detail));
    TarvoTexEnv env;
    env.m_Scale = Vector2f(4, 5);
    env.m_Offset = Vector2f(6, 7);
    env.m_Texture = shader->GetInstanceID(); // an object that is no texture
    // Written straight into the saved map, because a setter would not create the entry. The built
    // sheet does not have the property, so the getter falls back to this one.
    material->GetWritableSavedProperties().m_TexEnvs[detail] = env;
    ExpectFourFloats(Vector4f(4, 5, 6, 7), material->GetTextureScaleAndOffset(detail));
    // The ID resolves to a live shader, but the type check in ResolveSavedTextureObject turns it
    // into null.
    EXPECT_EQ(nullptr, material->GetTexture(detail));
    EXPECT_EQ(nullptr, material->GetTexture(MaterialPropertyId("_NoEntry")));
    // The entry exists now, so SetTexture updates it, and a null texture is stored as ID 0.
    material->SetTexture(detail, nullptr);
    EXPECT_EQ(0, material->GetSavedProperties().FindTexEnv(detail)->m_Texture);
}

TEST_F(MaterialTest, AMaterialWhoseShaderCannotBuildAnswersTheDefaults)
{
    // Read but not parsed: no runtime shader.
    Shader* unparsed = objects.Make("Fixture/Unparsed");
    unparsed->AwakeAfterLoadThreaded();
    ASSERT_EQ(nullptr, unparsed->GetRuntimeShader());
    Material* material = Create(unparsed);
    // Starts the getters from an unbuilt record; their own attempt to build then has no runtime
    // shader to work from.
    material->ClearBuiltProperties();
    EXPECT_FALSE(Data(*material).ArePropertiesBuilt());
    EXPECT_EQ(0.0f, material->GetFloat(MaterialPropertyId("_Gloss")));
    EXPECT_EQ(ColorRGBAf(0, 0, 0, 0), material->GetColor(MaterialPropertyId("_Color")));
    EXPECT_EQ(nullptr, material->GetTexture(MaterialPropertyId("_MainTex")));
    // Scale and offset fall back to the identity and not to zeros, unlike the color and float
    // getters.
    ExpectFourFloats(Vector4f(1, 1, 0, 0), material->GetTextureScaleAndOffset(MaterialPropertyId("_MainTex")));
    EXPECT_FALSE(material->HasProperty(MaterialPropertyId("_Gloss")));
    EXPECT_EQ(nullptr, material->AcquireSharedDataIfCurrent());
    ShaderPassContext context;
    EXPECT_EQ(-1, material->SetPass(0, context));
}

TEST_F(MaterialTest, ChangingTheShaderDropsTheOverridesAndRebuildsKeepingSavedValues)
{
    Shader* other = objects.Load(MaterialFixtureForm("Fixture/Other", 0.125f));
    Material* material = Create();
    const int32_t gloss = MaterialPropertyId("_Gloss");
    const ShaderTag renderType = Varnith::GetWellKnownShaderTags().renderType;
    const ShaderTag kept = Varnith::GetShaderTagID("MatKept");
    material->SetOverrideTag(renderType, Varnith::GetShaderTagID("Opaque"));
    material->SetOverrideTag(kept, Varnith::GetShaderTagID("Yes"));
    material->SetCustomRenderQueue(3000);
    material->SetFloat(gloss, 0.75f);
    // Leaves a gap in the saved values, which the rebuild for the new shader has to fill with that
    // shader's default.
    material->GetWritableSavedProperties().m_Floats.erase(MaterialPropertyId("_FragOnly"));

    material->SetShader(other);
    // The queue and the renderType tag are dropped with the old shader, while a tag of another
    // name survives.
    EXPECT_EQ(-1, material->GetCustomRenderQueue());
    EXPECT_EQ(nullptr, Data(*material).FindTag(renderType));
    ASSERT_NE(nullptr, Data(*material).FindTag(kept));
    EXPECT_EQ(other, Data(*material).m_Shader);
    // The saved 0.75 is applied over the new shader's default.
    EXPECT_EQ(0.75f, material->GetFloat(gloss));
    EXPECT_EQ(0.0f, *material->GetSavedProperties().FindFloat(MaterialPropertyId("_FragOnly")));

    // A value id of 0 or less removes an override.
    material->SetOverrideTag(kept, -1);
    // The renderType tag already went with the shader change, so removing this one empties the
    // list.
    EXPECT_TRUE(Data(*material).m_Tags.empty());

    // Without a shader, the error shader.
    material->SetShader(nullptr);
    EXPECT_EQ(errorShader, Data(*material).m_Shader);
    EXPECT_EQ(errorShader, material->GetShader());
    EXPECT_EQ(2, material->GetPassCount());
}

TEST_F(MaterialTest, InstancesAndCopiesCarryTheSourcesValuesAndSettings)
{
    Material* source = Create();
    const int32_t gloss = MaterialPropertyId("_Gloss");
    source->SetFloat(gloss, 0.75f);
    source->EnableKeyword("MATKW_COPY");
    source->SetCustomRenderQueue(2500);
    source->SetOverrideTag(Varnith::GetShaderTagID("MatTag"), Varnith::GetShaderTagID("MatValue"));
    // No shader property matches this entry. It goes in directly, since SetFloat would not save
    // it, and copies have to carry it along as plain data.
    source->GetWritableSavedProperties().m_Floats[MaterialPropertyId("_Orphan")] = 9.0f;

    Material* instance = Track(Material::Instantiate(source, 77));
    EXPECT_STREQ("Fixture/Material (Instance)", instance->GetName());
    EXPECT_EQ(77, instance->GetOwnerRenderer());
    EXPECT_EQ(instance->GetInstanceID(), Data(*instance).m_OwnerInstanceID);
    // A record of its own is what lets the instance change _Gloss below without touching the
    // source.
    EXPECT_NE(source->GetSharedMaterialData(), instance->GetSharedMaterialData());
    EXPECT_EQ(0.75f, instance->GetFloat(gloss));
    EXPECT_EQ(2500, instance->GetCustomRenderQueue());
    EXPECT_EQ(source->GetShaderKeywords(), instance->GetShaderKeywords());
    EXPECT_EQ(1u, Data(*instance).m_Tags.size());
    EXPECT_EQ(9.0f, *instance->GetSavedProperties().FindFloat(MaterialPropertyId("_Orphan")));
    // Instantiating for the owner the material already has returns the same object, so repeated
    // calls do not pile up instances.
    EXPECT_EQ(instance, Material::Instantiate(instance, 77));
    instance->SetFloat(gloss, 0.25f);
    EXPECT_EQ(0.75f, source->GetFloat(gloss));

    // A copy keeps the plain name and here has owner 0, where an instance gets the suffix and its
    // renderer's ID.
    Material* copy = Track(Material::CreateMaterialCopy(*source, 0));
    EXPECT_STREQ("Fixture/Material", copy->GetName());
    EXPECT_EQ(0.75f, copy->GetFloat(gloss));
    EXPECT_EQ(9.0f, *copy->GetSavedProperties().FindFloat(MaterialPropertyId("_Orphan")));
    EXPECT_EQ(2500, copy->GetCustomRenderQueue());
    EXPECT_EQ(Data(*source).m_Keywords, Data(*copy).m_Keywords);
    EXPECT_EQ(0, copy->GetOwnerRenderer());

    // The target starts on a different shader than the source, so the copy has to work across
    // shaders.
    Material* target = Create(errorShader);
    target->CopyPropertiesFromMaterial(*source);
    EXPECT_EQ(0.75f, target->GetFloat(gloss));
    EXPECT_TRUE(Data(*target).IsStateDirty());
}

TEST_F(MaterialTest, TheHashFollowsTheSavedValues)
{
    Material* material = Create();
    const uint32_t before = material->ComputeHash();
    // Shader ID, keywords and saved values are the complete input; the built sheet plays no part
    // in the hash.
    EXPECT_EQ(ComputeMaterialHash(shader->GetInstanceID(), Data(*material).m_Keywords, material->GetSavedProperties()), before);
    material->SetFloat(MaterialPropertyId("_Gloss"), 0.0f);
    EXPECT_NE(before, material->ComputeHash());
    // Drawing-only values are not saved and do not change it.
    const uint32_t saved = material->ComputeHash();
    material->SetVector(MaterialPropertyId("_Color"), Vector4f(0, 0, 0, 0));
    EXPECT_EQ(saved, material->ComputeHash());
}

TEST_F(MaterialTest, PassSetupAddsTheKeywordsForTheCallOnlyAndRefusesIndicesOutsideTheShader)
{
    Material* material = Create();
    // Also leaves the state dirty, which the refused calls below must not change.
    material->EnableKeyword("MATKW_PASS");
    ShaderPassContext context;
    // A keyword already in the context makes the later comparison prove that the old set is
    // restored and not merely emptied.
    context.keywords.Enable(3);
    const ShaderKeywordSet before = context.keywords;

    device->calls.clear();
    // The shader has two passes in one sub-shader, so pass 2 and sub-shader 1 are the first
    // indices past the end; -1 covers the lower side of both.
    const struct
    {
        int32_t pass;
        int32_t subShader;
    } outside[] = { { 2, 0 }, { -1, 0 }, { 0, 1 }, { 0, -1 } };
    for (const auto& test : outside)
        EXPECT_EQ(-1, material->SetPass(test.pass, context, test.subShader));
    EXPECT_TRUE(device->calls.empty());
    // A refused call returns before the step that brings the state up to date.
    EXPECT_TRUE(Data(*material).IsStateDirty());

    EXPECT_NE(-1, material->SetPass(0, context));
    // The material's keyword is merged in for the duration of the call only, so the caller's set
    // comes back unchanged.
    EXPECT_EQ(before, context.keywords);
    EXPECT_FALSE(Data(*material).IsStateDirty());
    EXPECT_NE(device->calls.end(), std::find(device->calls.begin(), device->calls.end(), "CountPassSetup"));
}

TEST_F(MaterialTest, DestroyingTheShaderPointsBuiltMaterialsAtTheErrorShader)
{
    Shader* doomed = objects.Load(MaterialFixtureForm("Fixture/Doomed"));
    Material* material = Create(doomed);
    Material* bystander = Create();
    // The reference makes the record shared, so pointing the material at the error shader has to
    // clone it first.
    SharedMaterialData* held = material->AcquireSharedData();
    objects.Destroy(doomed);
    EXPECT_EQ(errorShader, Data(*material).m_Shader);
    // Compares the address alone. The shader has been destroyed, so this pointer must not be
    // dereferenced.
    EXPECT_EQ(doomed, held->m_Shader); // the snapshot is left alone
    EXPECT_EQ(shader, Data(*bystander).m_Shader);
    EXPECT_EQ(errorShader, material->GetShader());
    held->Release(kMemMaterial);
}

TEST_F(MaterialTest, DestroyingTheErrorShaderLeavesItsMaterialsWithoutShader)
{
    Material* material = Create(errorShader);
    Material* bystander = Create();
    // Cleared before the destruction, so that no error shader is left to fall back to and the
    // material ends up with null.
    resources.errorShader = nullptr;
    objects.Destroy(errorShader);
    EXPECT_EQ(nullptr, Data(*material).m_Shader);
    EXPECT_EQ(shader, Data(*bystander).m_Shader);
    // The object is gone, so the fixture must not keep pointing at it.
    errorShader = nullptr;
}

TEST_F(MaterialTest, DependenciesAreTheShaderAndTheSavedTextures)
{
    // Persistent shaders stand in for assets; one is saved as a texture.
    Shader* texture = objects.Load(MaterialFixtureForm("Fixture/TextureStandIn"));
    // The control: persistent like the others but not referenced by the material, so it must stay
    // unmarked.
    Shader* unrelated = objects.Load(MaterialFixtureForm("Fixture/Unrelated"));
    Material* material = Create();
    TarvoTexEnv env;
    env.m_Texture = texture->GetInstanceID();
    material->GetWritableSavedProperties().m_TexEnvs[MaterialPropertyId("_DetailTex")] = env;
    for (Shader* asset : { shader, texture, unrelated })
        asset->SetIsPersistent(true);

    GenericSlowGarbageCollector collector(false);
    // The list of live objects and its mapping come before marking, whose result is read from the
    // flags of the list's entries.
    collector.FindLiveObjects();
    collector.CreateObjectMapping();
    material->MarkDependencies(collector);
    auto marked = [&](const Object* object) {
        for (const GenericSlowGarbageCollector::Entry& entry : collector.GetObjects())
            if (entry.object == object)
                return (entry.flags & GenericSlowGarbageCollector::kMarked) != 0;
        // An object that is not in the list counts as unmarked.
        return false;
    };
    EXPECT_TRUE(marked(shader));
    EXPECT_TRUE(marked(texture));
    EXPECT_FALSE(marked(unrelated));
    // Takes back the persistence set above, so the shaders are ordinary objects again when the
    // test ends.
    for (Shader* asset : { shader, texture, unrelated })
        asset->SetIsPersistent(false);
}
}
