// Immediate previews over real shaders found by name: the preview materials
// come from their own shaders, or from the fallback shader with one log
// line per missing shader; a mesh reaches the device once its pass is set;
// a pass the quality level leaves out is never set.
#include "Runtime/Rendering/Immediate/ScriptPassState.h"
#include "Runtime/Rendering/Settings/QualitySettings.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Shaders/Build/ShaderBuildTestSupport.h"
#include "Runtime/Shaders/ScriptMapper/ScriptMapper.h"
#include "Scripts/Engine/Shader.h"
#include "Scripts/Kits/TileMap/TileMapTestSupport.h"
#include "Scripts/Kits/TileMap/Utilities/ImmediatePreview.h"
#include "Tests/Support/LogSink.h"
#include "tools/ShaderFixtureWriter/ShaderFixtures.h"

namespace
{
    using namespace TileMapTests;

    // Runs each case on a recording test device with a script mapper of its own, so shader names
    // resolve only to what NamedShader registered. Device, caps, pass context and preview
    // materials are global state, which TearDown has to put back.
    class ImmediatePreviewTest : public TileMapTest
    {
    protected:
        void SetUp() override
        {
            TileMapTest::SetUp();
            // Kept as a plain pointer for reading the recorded calls; the device is destroyed
            // through DestroyGfxDevice in TearDown.
            device = NewWithLabel<PassTestDevice>(kMemGfxDevice);
            SetGfxDevice(device);
            GetGraphicsCaps().gles.gpuProgramKinds[0] = 4;
            GetGraphicsCaps().gles.gpuProgramKindCount = 1;
            // Must be asked before CreateGlobal, after which a context exists in any case. A
            // context that was there before the case is left standing by TearDown.
            ownsPassContext = ShaderPassContext::GetGlobal() == nullptr;
            ShaderPassContext::CreateGlobal();
        }

        void TearDown() override
        {
            // Both preview materials are cached once made (asking for one
            // remakes the other if it is gone): they go with their shaders.
            if (madePreviewMaterials)
            {
                // Both are fetched before either is destroyed: asking for the secondary after
                // destroying the primary would make a new primary that nobody destroys. The flag
                // around this keeps a case that used no preview material from making two here.
                const Ref<TE::Material> primary = PreviewMaterial(false);
                const Ref<TE::Material> secondary = PreviewMaterial(true);
                TE::Object::DestroyImmediate(primary);
                TE::Object::DestroyImmediate(secondary);
            }
            // The choice is a static that outlives the fixture, and fetching the secondary above
            // has just set it to true.
            ImmediatePreview::set_UseSecondaryMaterial(false);
            // The shaders go after the materials that use them and while the device still exists.
            objects.Clear();
            if (ownsPassContext)
                ShaderPassContext::DestroyGlobal();
            Shader::SetDefaultRuntimeShader(nullptr);
            Shader::ClearScheduledShaders();
            DestroyGfxDevice();
            GetGraphicsCaps() = GraphicsCaps();
            TileMapTest::TearDown();
        }

        // A one-pass shader loaded from its form and known to the mapper by
        // name; softVegetation marks its pass as needing it.
        Shader* NamedShader(const char* name, bool softVegetation = false)
        {
            SerializedShader form;
            BuildOnePassShaderForm(form, name, "P", 4, kNoProgramBlobIndex, nullptr);
            if (softVegetation)
                form.m_SubShaders[0].m_Passes[0].m_State.m_Tags.tags[Varnith::GetShaderTagID("REQUIREOPTIONS")] = Varnith::GetShaderTagID("SoftVegetation");
            Shader* shader = objects.Load(form);
            // The entry is made from object to name; the rebuild derives the opposite table,
            // without which a search by name would not find the new shader.
            mapper->m_Shaders.m_ObjectToName.emplace(ShaderReference{ shader->GetInstanceID() }, core::string(name));
            mapper->m_Shaders.RebuildNameToObject();
            return shader;
        }

        // The primary or secondary preview material, destroyed after the
        // case.
        Ref<TE::Material> PreviewMaterial(bool secondary)
        {
            // Set before the call, because even asking for one material makes both, and TearDown
            // must then destroy both.
            madePreviewMaterials = true;
            ImmediatePreview::set_UseSecondaryMaterial(secondary);
            return ImmediatePreview::get_PreviewMaterial();
        }

        static Shader* ShaderOf(const Ref<TE::Material>& material)
        {
            // Goes from the script object to the native material behind it; the leading colons
            // pick the native class, not the script one. The cast is unchecked, so the reference
            // must be to a live material.
            return static_cast<::Material*>(Scripting::GetWrapperNativePtr(ToScriptingObject(material.GetObject())))->GetShader();
        }

        // Declared ahead of the shader objects, so it is destroyed after them.
        ScopedGlobalManager<ScriptMapper> mapper{ kScriptMapperSlot, &TypeRecords::ScriptMapper };
        ShaderObjects objects;
        PassTestDevice* device = nullptr;
        bool ownsPassContext = false;
        bool madePreviewMaterials = false;
    };

    TEST_F(ImmediatePreviewTest, MissingPreviewShadersAreLoggedOnceAndFallBack)
    {
        Shader* fallback = NamedShader(KitTexts::kPreviewFallbackShader);
        LogCapture log;
        // Only the fallback shader is registered, so this first call already makes both materials
        // and logs both messages. The three calls that follow must return the cached ones, which
        // leaves the total at two.
        const Ref<TE::Material> primary = PreviewMaterial(false);
        const Ref<TE::Material> secondary = PreviewMaterial(true);
        EXPECT_EQ(secondary.GetObject(), PreviewMaterial(true).GetObject()) << "made once";
        EXPECT_EQ(primary.GetObject(), PreviewMaterial(false).GetObject()) << "made once";
        EXPECT_NE(primary.GetObject(), secondary.GetObject());
        EXPECT_EQ(fallback, ShaderOf(primary));
        EXPECT_EQ(fallback, ShaderOf(secondary));
        EXPECT_EQ(static_cast<int32_t>(ImmediatePreview::kPreviewObjectFlags), static_cast<int32_t>(primary->get_hideFlags()));
        EXPECT_TRUE(log.ExpectMessage(KitTexts::kPreviewPrimaryShaderMissing, kLogTypeLog));
        EXPECT_TRUE(log.ExpectMessage(KitTexts::kPreviewSecondaryShaderMissing, kLogTypeLog));
        EXPECT_EQ(2u, log.GetMessages().size()) << "each missing shader is logged once";
    }

    TEST_F(ImmediatePreviewTest, PreviewShadersFoundByNameDrawAfterTheirPassIsSet)
    {
        Shader* primaryShader = NamedShader(KitTexts::kPreviewPrimaryShader);
        // Registered although the case draws with the primary only: the secondary material is made
        // in the same call, and its missing shader would put a message in the log expected to be
        // empty below.
        NamedShader(KitTexts::kPreviewSecondaryShader);
        LogCapture log;
        const Ref<TE::Material> material = PreviewMaterial(false);
        EXPECT_EQ(primaryShader, ShaderOf(material));
        ASSERT_EQ(1, material->get_passCount());
        const Ref<TE::Mesh> quad = ImmediatePreview::GetQuadForUvRect(TE::Rect(0, 0, 1, 1));

        // Drops the calls recorded during setup, so that the counts below belong to the draw
        // alone.
        device->calls.clear();
        ImmediatePreview::DrawMesh(material, quad, TE::Matrix4x4::get_identity());
        // The pass is set, then the draw hands the mesh to the device.
        EXPECT_EQ(1, device->CountCalls("BindPreparedPrograms"));
        // At least one buffer shows that the mesh was uploaded; the exact number is left open.
        EXPECT_LT(0, device->CountCalls("CreateBuffer"));
        EXPECT_TRUE(log.GetMessages().empty()) << "no draw error, no missing shader";
    }

    TEST_F(ImmediatePreviewTest, APassNeedingSoftVegetationIsSetOnlyWhenTheQualityLevelHasIt)
    {
        const Ref<TE::Material> plain = New<TE::Material>(Cast<TE::Shader>(Ref<ScriptObject>::FromObject(Bindings::WrapperOf(NamedShader("tarvo_plain")))));
        const Ref<TE::Material> vegetation = New<TE::Material>(Cast<TE::Shader>(Ref<ScriptObject>::FromObject(Bindings::WrapperOf(NamedShader("tarvo_vegetation", true)))));
        ScopedGlobalManager<QualitySettings> quality(kQualitySettingsSlot, &TypeRecords::QualitySettings);
        // One level at index 0 is enough, since each case below rewrites that level's setting.
        quality->GetLevels().resize(1);
        quality->SetCurrentIndex(0);
        struct Case
        {
            bool softVegetation;
            const Ref<TE::Material>* material;
            bool set;
        };
        // The marked pass follows the setting both ways. The plain pass with the setting off shows
        // that the setting alone does not hold a pass back; the mark on the pass is needed too.
        const Case cases[] = { { true, &vegetation, true }, { false, &vegetation, false }, { false, &plain, true } };
        for (const Case& c : cases)
        {
            quality->GetLevels()[0].softVegetation = c.softVegetation;
            // Cleared for each case, as the shader recorded by the first one would otherwise still
            // be there when the second expects none.
            GetScriptPassState() = ImmediatePassRecord{};
            EXPECT_EQ(c.set, (*c.material)->SetPass(0)) << "soft vegetation " << c.softVegetation;
            EXPECT_EQ(c.set, GetScriptPassState().shaderInstanceID != 0) << "a pass left out leaves the pass state alone";
        }
        // Made by this case and not cached by the preview, so TearDown does not know them; they go
        // before it clears their shaders.
        TE::Object::DestroyImmediate(plain);
        TE::Object::DestroyImmediate(vegetation);
    }
}
