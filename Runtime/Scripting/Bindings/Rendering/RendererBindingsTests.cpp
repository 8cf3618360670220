// The Renderer internal calls over a mesh renderer, called as the script
// class calls them: the 16-bit sorting order, empty material slots, the
// refused null array, unknown sorting-layer names and ids, the two shadow
// options sharing one flag word, and a line renderer's position index.
#include <gtest/gtest.h>
#include <string>
#include "Platform/ScriptRuntime/ScriptArray.h"
#include "Runtime/Rendering/Lines/LineRenderer.h"
#include "Runtime/Rendering/Renderers/Renderer.h"
#include "Runtime/Mono/ScriptingWrappers.h"
#include "Runtime/Objects/BaseClasses/ObjectDestruction.h"
#include "Runtime/Objects/Managers/ManagerTable.h"
#include "Runtime/Objects/Managers/TagManager.h"
#include "Runtime/Objects/GameObject/DestroyObjects.h"
#include "Runtime/Objects/GameObject/GameObject.h"
#include "Runtime/Objects/GameObject/GameObjectCreation.h"
#include "Runtime/Scripting/Bindings/BindingTestSupport.h"
#include "Runtime/Scripting/Bindings/Rendering/RenderingBindings.h"
#include "Tests/Support/LogSink.h"
#include "Tests/Support/ScriptText.h"

namespace
{
    // These names carry a parameter list, while the registered ones stop at the method name; the
    // calls find their handler all the same.
    constexpr const char* kSetSharedMaterial = "TarvoEngine.Renderer::set_sharedMaterial(TarvoEngine.Material)";
    constexpr const char* kGetSharedMaterial = "TarvoEngine.Renderer::get_sharedMaterial()";
    constexpr const char* kSetSharedMaterials = "TarvoEngine.Renderer::set_sharedMaterials(TarvoEngine.Material[])";
    constexpr const char* kGetSharedMaterials = "TarvoEngine.Renderer::get_sharedMaterials()";

    // Gives each test a fresh game object with a mesh renderer and the script wrapper the calls
    // take as their first argument. Checks go through the native renderer where the stored state
    // matters, and through the getters where the script's view does.
    class RendererBindingsTest : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            // Runs before every test, so the same names are registered again and again within one
            // process.
            RegisterRendererBindings();
            gameObject = CreateGameObject("tarvo_renderer", { "Transform", "MeshRenderer" });
            renderer = static_cast<Renderer*>(gameObject->FindComponentOfType(Renderer::GetStaticTypeRecord()));
            self = Wrap(renderer);
            // Starts from no slots at all, so that set_sharedMaterial has to create the first one.
            renderer->SetMaterialCount(0);
        }
        void TearDown() override
        {
            // The renderer is a component of this object, so it is not destroyed separately.
            DestroyObjectImmediate(gameObject);
        }

        static ScriptObject* Wrap(Object* object) { return ToScriptObject(Scripting::GetScriptingWrapper(object)); }

        // Call and Set cover the getters and setters that pass script objects. Calls with an int,
        // a bool or a vector spell out their signature, which must match the registered handler's.
        ScriptObject* Call(const char* name) { return CallInternal<ScriptObject*(ScriptObject*)>(name, self); }
        void Set(const char* name, ScriptObject* value) { CallInternal<void(ScriptObject*, ScriptObject*)>(name, self, value); }

        GameObject* gameObject = nullptr;
        Renderer* renderer = nullptr;
        ScriptObject* self = nullptr;
    };

    // Traces the narrowing to int16_t through setter and getter: 40000 - 65536 = -25536, -1 has
    // all bits set and stays -1, and 65536 + 7 loses its high part and leaves 7.
    TEST_F(RendererBindingsTest, SortingOrderKeepsTheLow16BitsSigned)
    {
        const struct
        {
            int32_t set;
            int32_t read;
        } cases[] = { { 40000, -25536 }, { -1, -1 }, { 65536 + 7, 7 } };
        for (const auto& c : cases)
        {
            CallInternal<void(ScriptObject*, int32_t)>("TarvoEngine.Renderer::set_sortingOrder(System.Int32)", self, c.set);
            EXPECT_EQ(CallInternal<int32_t(ScriptObject*)>("TarvoEngine.Renderer::get_sortingOrder()", self), c.read) << c.set;
        }
    }

    // Null entries are stored as 0 (slots of real materials are in
    // MaterialBindingsTests).
    TEST_F(RendererBindingsTest, MaterialSlotsTakeNullAsAnEmptySlot)
    {
        // The renderer has no slots here, so this also covers the growth from zero to one.
        Set(kSetSharedMaterial, nullptr);
        ASSERT_EQ(renderer->GetMaterialCount(), 1);
        EXPECT_EQ(renderer->GetMaterial(0), 0);
        // With one slot present, this null comes from resolving the id 0 and not from the getter's
        // shortcut for no slots.
        EXPECT_EQ(Call(kGetSharedMaterial), nullptr);

        // A new array of references holds only nulls, so three empty slots are asked for.
        Set(kSetSharedMaterials, Array<Ref<ScriptObject>>::New(3).GetObject());
        ASSERT_EQ(renderer->GetMaterialCount(), 3);
        Ref<Array<Ref<ScriptObject>>> read = Ref<Array<Ref<ScriptObject>>>::FromObject(Call(kGetSharedMaterials));
        ASSERT_EQ(read->GetLength(), 3);
        // The middle element stands for a null kept in place: empty slots are neither skipped nor
        // closed up.
        EXPECT_EQ((*read)[1].GetObject(), nullptr);

        EXPECT_EQ(RaisedBy([&] { Set(kSetSharedMaterials, nullptr); }), "System.NullReferenceException: material array is null");
        // The count is still that of the last accepted array; the null was refused before any
        // resizing.
        EXPECT_EQ(renderer->GetMaterialCount(), 3);
    }

    TEST_F(RendererBindingsTest, AnUnknownSortingLayerNameSelectsTheDefaultLayerSilently)
    {
        // Kept so that the manager table can be put back as it was for later tests.
        Object* previous = GetManagerByIndex(kTagManagerSlot);
        TagManager* tags = static_cast<TagManager*>(Object::Produce(TagManager::GetStaticTypeRecord(), 0, kMemBaseObject, kCreateObjectDefault));
        // The test needs a tag manager with known layers, so it brings its own and does not depend
        // on what the table held.
        tags->Reset();
        SetManager(kTagManagerSlot, tags);
        // Starts after the tag manager is in place, so that only messages from the setter are
        // captured.
        LogCapture log;
        CallInternal<void(ScriptObject*, ScriptObject*)>("TarvoEngine.Renderer::set_sortingLayerName(System.String)", self,
            String::NewFromUTF8("tarvo_no_such_layer").GetObject());
        EXPECT_TRUE(log.GetMessages().empty());
        // Id and name are both checked: 0 alone would not show that the layer resolves to Default.
        EXPECT_EQ(CallInternal<int32_t(ScriptObject*)>("TarvoEngine.Renderer::get_sortingLayerID()", self), 0);
        EXPECT_EQ(ScriptText(Ref<String>::FromObject(CallInternal<ScriptObject*(ScriptObject*)>("TarvoEngine.Renderer::get_sortingLayerName()", self))), "Default");
        // The old manager goes back before the temporary one is destroyed, so the table never
        // points at a destroyed object.
        SetManager(kTagManagerSlot, previous);
        DestroySingleObject(tags);
    }

    // The counterpart of the unknown name: an unknown id is reported as an error, while an unknown
    // name is accepted without a message.
    TEST_F(RendererBindingsTest, AnUnknownSortingLayerIdIsLoggedAndChangesNothing)
    {
        LogCapture log;
        CallInternal<void(ScriptObject*, int32_t)>("TarvoEngine.Renderer::set_sortingLayerID(System.Int32)", self, 12345);
        log.ExpectMessage("Invalid layer id. Please use the unique id of the layer (which is not the same as its index in the list).", kLogTypeError);
        // Still the 0 the fresh renderer began with.
        EXPECT_EQ(CallInternal<int32_t(ScriptObject*)>("TarvoEngine.Renderer::get_sortingLayerID()", self), 0);
        EXPECT_EQ(CallInternal<int32_t(int32_t)>("TarvoEngine.SortingLayer::GetLayerValueFromID(System.Int32)", 12345), 0);
    }

    // Each option is changed while the other holds a value that could be lost. Clearing the
    // receive bit must leave mode 3, and later setting the mode to 0 must leave the receive bit
    // on.
    TEST_F(RendererBindingsTest, ShadowOptionsLeaveEachOther)
    {
        const char* const kCast = "TarvoEngine.Renderer::set_shadowCastingMode(TarvoEngine.Rendering.ShadowCastingMode)";
        const char* const kReceive = "TarvoEngine.Renderer::set_receiveShadows(System.Boolean)";
        CallInternal<void(ScriptObject*, int32_t)>(kCast, self, 3);
        CallInternal<void(ScriptObject*, bool)>(kReceive, self, false);
        EXPECT_EQ(renderer->GetShadowCastingMode(), 3u);
        EXPECT_EQ(renderer->GetFlags() & kRendererReceiveShadowsBit, 0u);
        CallInternal<void(ScriptObject*, bool)>(kReceive, self, true);
        CallInternal<void(ScriptObject*, int32_t)>(kCast, self, 0);
        EXPECT_EQ(renderer->GetShadowCastingMode(), 0u);
        EXPECT_NE(renderer->GetFlags() & kRendererReceiveShadowsBit, 0u);
    }

    TEST_F(RendererBindingsTest, ALinePositionOutOfRangeIsLoggedAndChangesNothing)
    {
        GameObject* line = CreateGameObject("tarvo_line", { "Transform", "LineRenderer" });
        // Hides the fixture's renderer of the same name; from here on it means the line.
        LineRenderer* renderer = static_cast<LineRenderer*>(line->FindComponentOfType(LineRenderer::GetStaticTypeRecord()));
        // Two positions make 0 and 1 the valid indices, so -1 and 2 below are the nearest ones
        // outside on either side.
        ASSERT_EQ(renderer->GetPositions().size(), 2u);
        const char* const kSetPosition = "TarvoEngine.LineRenderer::INTERNAL_CALL_SetPosition(TarvoEngine.LineRenderer,System.Int32,TarvoEngine.Vector3&)";
        Vector3f position(3.0f, 4.0f, 5.0f);
        CallInternal<void(ScriptObject*, int32_t, Vector3f*)>(kSetPosition, Wrap(renderer), 1, &position);
        EXPECT_EQ(renderer->GetPositions()[1], position);
        for (int32_t index : { -1, 2 })
        {
            // One capture for each index, so each call has to log its own message.
            LogCapture log;
            Vector3f outside(9.0f, 9.0f, 9.0f);
            CallInternal<void(ScriptObject*, int32_t, Vector3f*)>(kSetPosition, Wrap(renderer), index, &outside);
            log.ExpectMessage("LineRenderer.SetPosition index out of bounds!", kLogTypeError);
            // Position 0 was never written and position 1 holds (3, 4, 5); a 9 in either would
            // mean the refused index had been clamped or wrapped.
            EXPECT_EQ(renderer->GetPositions()[0], Vector3f(0.0f, 0.0f, 0.0f)) << index;
            EXPECT_EQ(renderer->GetPositions()[1], position) << index;
        }
        // A null script object is raised before the index or the vector is used. Nothing follows
        // the colon because the exception has no message.
        EXPECT_EQ(RaisedBy([&] { CallInternal<void(ScriptObject*, int32_t, Vector3f*)>(kSetPosition, nullptr, 0, &position); }),
            "System.NullReferenceException: ");
        DestroyObjectImmediate(line);
    }
}
