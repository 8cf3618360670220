// The Material and Shader internal calls over a material of the fixture
// shader, called as the script class calls them: property ids, integers
// stored as floats, missing colours, the texture pair kept half by half,
// the refused pass index, keywords and copying from null; and a renderer's
// own material instance and material slots over real materials.
#include <gtest/gtest.h>
#include <string>
#include "Platform/ScriptRuntime/ScriptArray.h"
#include "Platform/ScriptRuntime/ScriptString.h"
#include "Runtime/Rendering/Immediate/ScriptPassState.h"
#include "Runtime/Core/Math/Color.h"
#include "Runtime/Core/Math/Vector2.h"
#include "Runtime/Core/Math/Vector4.h"
#include "Runtime/Rendering/Renderers/Renderer.h"
#include "Runtime/Mono/ScriptingWrappers.h"
#include "Runtime/Objects/GameObject/DestroyObjects.h"
#include "Runtime/Objects/GameObject/GameObject.h"
#include "Runtime/Objects/GameObject/GameObjectCreation.h"
#include "Runtime/Objects/BaseClasses/PPtr.h"
#include "Runtime/Scripting/Bindings/BindingTestSupport.h"
#include "Runtime/Scripting/Bindings/Rendering/RenderingBindings.h"
#include "Runtime/Shaders/Materials/MaterialTestSupport.h"
#include "Tests/Support/LogSink.h"

namespace
{
    // Each constant holds the full signature, parameter types included, by which CallInternal
    // finds the call.
    constexpr const char* kPropertyToID = "TarvoEngine.Shader::PropertyToID(System.String)";
    constexpr const char* kGetColor = "TarvoEngine.Material::INTERNAL_CALL_GetColorImpl(TarvoEngine.Material,System.Int32,TarvoEngine.Color&)";
    constexpr const char* kGetPair = "TarvoEngine.Material::INTERNAL_CALL_GetTextureScaleAndOffsetImpl(TarvoEngine.Material,System.Int32,TarvoEngine.Vector4&)";
    constexpr const char* kSetOffset = "TarvoEngine.Material::INTERNAL_CALL_SetTextureOffsetImpl(TarvoEngine.Material,System.Int32,TarvoEngine.Vector2&)";
    constexpr const char* kSetScale = "TarvoEngine.Material::INTERNAL_CALL_SetTextureScaleImpl(TarvoEngine.Material,System.Int32,TarvoEngine.Vector2&)";
    constexpr const char* kEnableKeyword = "TarvoEngine.Material::EnableKeyword(System.String)";

    // Runs the internal calls on materials of the base fixture, with small helpers that pack
    // arguments as the script class would.
    class MaterialBindingsTest : public MaterialTest
    {
    protected:
        void SetUp() override
        {
            MaterialTest::SetUp();
            // Four groups are registered because the tests reach past Material itself: property
            // access, Shader.PropertyToID and the Renderer calls each come from a group of their
            // own.
            RegisterMaterialBindings();
            RegisterMaterialPropertyBindings();
            RegisterShaderBindings();
            RegisterRendererBindings();
        }

        // The internal calls take script objects as receivers, so each native object is passed by
        // its wrapper.
        static ScriptObject* Wrap(Object* object) { return ToScriptObject(Scripting::GetScriptingWrapper(object)); }

        static int32_t PropertyToID(const char* name)
        {
            // A null name is passed as a null reference, so that case can be tested too. The
            // temporary string lives until the end of the full expression, so its object is still
            // held during the call.
            return CallInternal<int32_t(ScriptObject*)>(kPropertyToID, name != nullptr ? String::NewFromUTF8(name).GetObject() : nullptr);
        }

        // Reads the pair back in one vector: scale in x and y, offset in z and w.
        static Vector4f ScaleAndOffset(ScriptObject* self, int32_t id)
        {
            Vector4f pair(0.0f, 0.0f, 0.0f, 0.0f);
            CallInternal<void(ScriptObject*, int32_t, Vector4f*)>(kGetPair, self, id, &pair);
            return pair;
        }

        // The value is taken by copy because the call needs the address of a vector, and callers
        // pass temporaries.
        static void WritePair(const char* call, ScriptObject* self, int32_t id, Vector2f value)
        {
            CallInternal<void(ScriptObject*, int32_t, Vector2f*)>(call, self, id, &value);
        }
    };

    TEST_F(MaterialBindingsTest, PropertiesByIdReadAndWriteAsTheScriptSeesThem)
    {
        EXPECT_EQ(PropertyToID(nullptr), -1);
        const int32_t gloss = PropertyToID("_Gloss");
        // Asking twice must give the same id, and the next check shows that script and native code
        // share one set of ids.
        EXPECT_EQ(PropertyToID("_Gloss"), gloss);
        EXPECT_EQ(gloss, MaterialPropertyId("_Gloss"));

        Material* material = Create();
        ScriptObject* self = Wrap(material);
        CallInternal<void(ScriptObject*, int32_t, int32_t)>("TarvoEngine.Material::SetIntImpl(System.Int32,System.Int32)", self, gloss, 3);
        // The property holds a float, so the integer 3 is read back as 3.0f.
        EXPECT_EQ(material->GetFloat(gloss), 3.0f);

        // Filled with 0.5 beforehand, so the zeros expected next prove that the call writes its
        // output for a missing property and does not just leave it alone.
        ColorRGBAf color(0.5f, 0.5f, 0.5f, 0.5f);
        CallInternal<void(ScriptObject*, int32_t, ColorRGBAf*)>(kGetColor, self, PropertyToID("_TarvoMissingColor"), &color);
        EXPECT_EQ(color, ColorRGBAf(0.0f, 0.0f, 0.0f, 0.0f));
        CallInternal<void(ScriptObject*, int32_t, ColorRGBAf*)>(kGetColor, self, PropertyToID("_Wind"), &color);
        // The components come back as stored, so values above 1 are not clamped when read as a
        // colour.
        EXPECT_EQ(color, ColorRGBAf(1.0f, 2.0f, 3.0f, 4.0f));
    }

    TEST_F(MaterialBindingsTest, TextureOffsetAndScaleEachKeepTheOtherHalf)
    {
        ScriptObject* self = Wrap(Create());
        const int32_t mainTex = PropertyToID("_MainTex");
        // An untouched texture property has scale (1, 1) and offset (0, 0).
        EXPECT_EQ(ScaleAndOffset(self, mainTex), Vector4f(1.0f, 1.0f, 0.0f, 0.0f));
        WritePair(kSetOffset, self, mainTex, Vector2f(0.25f, 0.5f));
        // Only z and w change. A setter that rebuilt the whole pair would pass this step, since
        // the scale is still at its default; the later steps catch that.
        EXPECT_EQ(ScaleAndOffset(self, mainTex), Vector4f(1.0f, 1.0f, 0.25f, 0.5f));
        WritePair(kSetScale, self, mainTex, Vector2f(2.0f, 3.0f));
        // The scale changes and the offset (0.25, 0.5) written before it must survive.
        EXPECT_EQ(ScaleAndOffset(self, mainTex), Vector4f(2.0f, 3.0f, 0.25f, 0.5f));
        WritePair(kSetOffset, self, mainTex, Vector2f(-1.0f, 0.0f));
        // The scale is no longer the default, so this shows that the offset setter keeps the
        // stored (2, 3) and does not fall back to (1, 1).
        EXPECT_EQ(ScaleAndOffset(self, mainTex), Vector4f(2.0f, 3.0f, -1.0f, 0.0f));
    }

    TEST_F(MaterialBindingsTest, APassOutOfRangeIsLoggedAndLeavesThePassState)
    {
        Material* material = Create();
        ScriptObject* self = Wrap(material);
        const int32_t count = CallInternal<int32_t(ScriptObject*)>("TarvoEngine.Material::get_passCount()", self);
        // The messages below name two passes, so the test stops here if the fixture shader has
        // another count; the global state is still untouched at this point.
        ASSERT_EQ(count, 2);
        ImmediatePassRecord& state = GetScriptPassState();
        // The state is a reference to the global record, so the original has to be copied before
        // the markers are written.
        const ImmediatePassRecord before = state;
        // The two numbers are only markers: if a refused SetPass wrote to the record, they would
        // be replaced.
        state.shaderInstanceID = 77;
        state.result = 5;
        // The two indices just outside the valid range: one below 0 and, with two passes, index 2.
        for (int32_t pass : { -1, count })
        {
            LogCapture log;
            EXPECT_FALSE(CallInternal<bool(ScriptObject*, int32_t)>("TarvoEngine.Material::SetPass(System.Int32)", self, pass)) << pass;
            log.ExpectMessage("Trying to access pass " + std::to_string(pass) + ", but material 'Fixture/Material' subshader (0) has only 2 valid passes.",
                kLogTypeError);
            EXPECT_EQ(state.shaderInstanceID, 77) << pass;
            EXPECT_EQ(state.result, 5) << pass;
        }
        // The checks in the loop do not end the test when they fail, so this restore is still
        // reached.
        state = before;
    }

    TEST_F(MaterialBindingsTest, KeywordsAndCopyingFromNull)
    {
        Material* material = Create();
        ScriptObject* self = Wrap(material);
        const Ref<String> keyword = String::NewFromUTF8("TARVO_KEYWORD_A");
        CallInternal<void(ScriptObject*, ScriptObject*)>(kEnableKeyword, self, keyword.GetObject());
        EXPECT_EQ(std::string(material->GetShaderKeywords().c_str()), "TARVO_KEYWORD_A");

        // Enabling it again neither rewrites the keywords nor marks the state.
        const_cast<SharedMaterialData&>(Data(*material)).SetFlag(SharedMaterialData::kStateDirtyFlag, false);
        CallInternal<void(ScriptObject*, ScriptObject*)>(kEnableKeyword, self, keyword.GetObject());
        EXPECT_EQ(std::string(material->GetShaderKeywords().c_str()), "TARVO_KEYWORD_A");
        // The flag was cleared by hand just before the second call, so finding it clear means that
        // call did not set it.
        EXPECT_FALSE(Data(*material).IsStateDirty());

        const int32_t gloss = MaterialPropertyId("_Gloss");
        // A value set in advance, so that a copy which went ahead despite the null source could
        // show as a change.
        material->SetFloat(gloss, 0.75f);
        {
            LogCapture log;
            CallInternal<void(ScriptObject*, ScriptObject*)>("TarvoEngine.Material::CopyPropertiesFromMaterial(TarvoEngine.Material)", self, nullptr);
            log.ExpectMessage("Trying to copy properties from null material.", kLogTypeError);
        }
        // A null source is logged as an error, and the material keeps its 0.75.
        EXPECT_EQ(material->GetFloat(gloss), 0.75f);
    }

    TEST_F(MaterialBindingsTest, ARenderersOwnMaterialIsOneInstanceThatBecomesItsSharedOne)
    {
        GameObject* gameObject = CreateGameObject("tarvo_renderer", { "Transform", "MeshRenderer" });
        // The renderer is owned by the game object, so it is valid only until the object is
        // destroyed at the end of the test.
        Renderer* renderer = static_cast<Renderer*>(gameObject->FindComponentOfType(Renderer::GetStaticTypeRecord()));
        ScriptObject* self = Wrap(renderer);
        Material* shared = Create();
        CallInternal<void(ScriptObject*, ScriptObject*)>("TarvoEngine.Renderer::set_sharedMaterial(TarvoEngine.Material)", self, Wrap(shared));

        ScriptObject* first = CallInternal<ScriptObject*(ScriptObject*)>("TarvoEngine.Renderer::get_material()", self);
        // The first read makes the renderer's own instance, and the second must find that one and
        // not make another. Comparing pointers works because an object keeps one wrapper.
        ScriptObject* second = CallInternal<ScriptObject*(ScriptObject*)>("TarvoEngine.Renderer::get_material()", self);
        ASSERT_NE(first, nullptr);
        EXPECT_EQ(first, second);
        EXPECT_NE(first, Wrap(shared));
        // This material was made by the renderer and not by the test's Create call, so it is
        // handed to Track separately.
        Material* instance = Track(static_cast<Material*>(PPtr<Material>(renderer->GetMaterial(0))));
        EXPECT_STREQ(instance->GetName(), "Fixture/Material (Instance)");
        EXPECT_EQ(first, Wrap(instance));
        // Reading the own material has changed the slot: the shared getter now gives the instance
        // and no longer the material assigned above.
        EXPECT_EQ(CallInternal<ScriptObject*(ScriptObject*)>("TarvoEngine.Renderer::get_sharedMaterial()", self), first);

        // Three slots, the middle one empty.
        Ref<Array<Ref<ScriptObject>>> materials = Array<Ref<ScriptObject>>::New(3);
        // Slot 0 gets the original material and slot 2 the instance. Slot 1 is never set, so it
        // stays null.
        materials->Set(0, Ref<ScriptObject>::FromObject(Wrap(shared)));
        materials->Set(2, Ref<ScriptObject>::FromObject(first));
        CallInternal<void(ScriptObject*, ScriptObject*)>("TarvoEngine.Renderer::set_sharedMaterials(TarvoEngine.Material[])", self, materials.GetObject());
        ASSERT_EQ(renderer->GetMaterialCount(), 3);
        EXPECT_EQ(renderer->GetMaterial(0), shared->GetInstanceID());
        // The empty slot is kept as instance id 0 and is not dropped, so the material after it
        // keeps index 2.
        EXPECT_EQ(renderer->GetMaterial(1), 0);
        EXPECT_EQ(renderer->GetMaterial(2), instance->GetInstanceID());
        Ref<Array<Ref<ScriptObject>>> read =
            Ref<Array<Ref<ScriptObject>>>::FromObject(CallInternal<ScriptObject*(ScriptObject*)>("TarvoEngine.Renderer::get_sharedMaterials()", self));
        ASSERT_EQ(read->GetLength(), 3);
        EXPECT_EQ((*read)[0].GetObject(), Wrap(shared));
        // Id 0 turns back into a null element, so the array read has the same length and order as
        // the one written.
        EXPECT_EQ((*read)[1].GetObject(), nullptr);
        EXPECT_EQ((*read)[2].GetObject(), first);
        // Comes last because the checks above still read the renderer.
        DestroyObjectImmediate(gameObject);
    }
}
