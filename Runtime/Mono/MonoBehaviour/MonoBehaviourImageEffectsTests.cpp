// A script component's "OnRenderImage" as an image filter of the camera on
// its GameObject: registered while enabled, removed when disabled, and
// called through the filter with the delayed Start first.
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "Platform/ScriptRuntime/Metadata/ScriptRegistration.h"
#include "Runtime/Rendering/Camera/Camera.h"
#include "Runtime/Rendering/RenderLoops/RenderLoop.h"
#include "Runtime/Graphics/RenderTexture/RenderTexture.h"
#include "Runtime/Mono/MonoBehaviour/MonoBehaviour.h"
#include "Runtime/Objects/GameObject/ComponentAdding.h"
#include "Runtime/Objects/GameObject/GameObjectTestSupport.h"
#include "Scripts/Engine/Camera/Camera.h"
#include "Scripts/Engine/EngineObject.h"
#include "Tests/Support/EngineScriptRegistry.h"

namespace TarvoImageEffectTests
{
constexpr const char* kImage = "TarvoImageEffectTests.dll";

// The log shared by the test scripts. It lives for the whole process, so a test that checks its
// content has to clear it first.
std::vector<std::string>& FilterCalls()
{
    static std::vector<std::string> s_Calls;
    return s_Calls;
}

class TarvoFilterScript : public TarvoEngine::MonoBehaviour
{
    TARVO_CLASS_NAMED(TarvoFilterScript, MonoBehaviour, "TarvoFilterScript", "Tests", kImage)
public:
    void Start() { FilterCalls().push_back("Start"); }
    void OnRenderImage(Ref<ScriptObject> source, Ref<ScriptObject> destination)
    {
        // Writes down which argument was null, so the log shows whether source and destination
        // arrive in the right order.
        FilterCalls().push_back(std::string("OnRenderImage ") + (source.IsNull() ? "null" : "texture") + " " + (destination.IsNull() ? "null" : "texture"));
    }
};

// The same filter marked to run on the opaque image and to make it
// low-range.
class TarvoOpaqueFilterScript : public TarvoEngine::MonoBehaviour
{
    TARVO_CLASS_NAMED(TarvoOpaqueFilterScript, MonoBehaviour, "TarvoOpaqueFilterScript", "Tests", kImage)
public:
    void OnRenderImage(Ref<ScriptObject>, Ref<ScriptObject>) { FilterCalls().push_back("opaque OnRenderImage"); }
};

// Carries an attribute class into the registration of a method; the two tags are passed as
// trailing arguments for OnRenderImage below.
struct OpaqueTag
{
    static const ScriptClass* AttributeClass() { return TarvoEngine::ImageEffectOpaque::StaticClass(); }
};
struct ToLDRTag
{
    static const ScriptClass* AttributeClass() { return TarvoEngine::ImageEffectTransformsToLDR::StaticClass(); }
};

void EnsureFilterScriptRegistered()
{
    // The static's initializer runs once per process, so both tests can call this without
    // registering the classes twice.
    static const bool s_Registered = [] {
        ScriptRegistration r(kImage);
        r.Class<TarvoFilterScript>("Tests", "TarvoFilterScript").MessageMethods();
        // OnRenderImage is registered by hand here, since the attribute tags have to be attached
        // to the method.
        r.Class<TarvoOpaqueFilterScript>("Tests", "TarvoOpaqueFilterScript")
            .Method<&TarvoOpaqueFilterScript::OnRenderImage>("OnRenderImage", kMethodPublic, OpaqueTag{}, ToLDRTag{});
        return true;
    }();
    (void)s_Registered;
}
}

TEST(ScriptImageEffect, OnRenderImageIsTheCamerasFilterWhileTheComponentIsEnabled)
{
    using namespace TarvoImageEffectTests;
    // The test scripts derive from the engine's MonoBehaviour, so the engine registry is set up
    // ahead of theirs.
    EnsureEngineScriptRegistry();
    EnsureFilterScriptRegistered();
    FilterCalls().clear();
    TestGameObjects objects;
    GameObject* gameObject = objects.MakeGameObject("Filtered");
    TestGameObjects::BuildHierarchy(*gameObject);
    core::string error;
    Camera* camera = static_cast<Camera*>(AddComponent(*gameObject, Camera::GetStaticTypeRecord(), nullptr, &error));
    ASSERT_NE(nullptr, camera) << error.c_str();
    objects.Keep(camera);
    ::MonoBehaviour* behaviour = static_cast<::MonoBehaviour*>(AddComponent(*gameObject, &TypeRecords::MonoBehaviour, TarvoFilterScript::StaticClass(), &error));
    ASSERT_NE(nullptr, behaviour) << error.c_str();
    objects.Keep(behaviour);
    // Camera and script are both in place before activation, so the script finds its camera when
    // it is enabled.
    gameObject->Activate();

    // Held by reference, so the checks after SetEnabled and after the second script see the
    // current lists.
    ImageFilters& filters = camera->GetRenderLoop()->GetImageEffects();
    ASSERT_EQ(1u, filters.final.size());
    EXPECT_TRUE(filters.opaque.empty());
    EXPECT_EQ(behaviour, filters.final[0].behaviour);
    // TarvoFilterScript carries neither attribute, hence the final list and a false flag.
    EXPECT_FALSE(filters.final[0].transformsToLDR);

    RenderTexture* texture = objects.Keep(static_cast<RenderTexture*>(Object::Produce(RenderTexture::GetStaticTypeRecord(), 0, kMemBaseObject, kCreateObjectDefault)));
    // Calls the stored callback directly, without rendering a frame. Swapping the null between the
    // two calls shows that neither argument takes the other's place.
    filters.final[0].callback(filters.final[0].behaviour, texture, nullptr);
    filters.final[0].callback(filters.final[0].behaviour, nullptr, texture);
    // Two filter calls leave three entries: the delayed Start runs ahead of the first image and is
    // not repeated for the second.
    EXPECT_EQ((std::vector<std::string>{ "Start", "OnRenderImage texture null", "OnRenderImage null texture" }), FilterCalls());

    // Disabling has to take the entry out and enabling has to put back exactly one, so a leftover
    // entry would show up as a count of 2.
    behaviour->SetEnabled(false);
    EXPECT_TRUE(filters.final.empty());
    behaviour->SetEnabled(true);
    EXPECT_EQ(1u, filters.final.size());

    // The attributes on the method place the filter.
    ::MonoBehaviour* opaque = static_cast<::MonoBehaviour*>(AddComponent(*gameObject, &TypeRecords::MonoBehaviour, TarvoOpaqueFilterScript::StaticClass(), &error));
    ASSERT_NE(nullptr, opaque) << error.c_str();
    objects.Keep(opaque);
    // The GameObject is already active, so adding the component registers its filter without a
    // further Activate.
    ASSERT_EQ(1u, filters.opaque.size());
    EXPECT_EQ(opaque, filters.opaque[0].behaviour);
    EXPECT_TRUE(filters.opaque[0].transformsToLDR);
    // The opaque filter must not appear in the final list as well, which still holds the first
    // script's entry alone.
    EXPECT_EQ(1u, filters.final.size());
}

// A camera added after the script components takes the filters of the
// enabled ones; a disabled one adds none.
TEST(ScriptImageEffect, ACameraMadeFromCodeTakesTheFiltersOfItsGameObjectsEnabledScripts)
{
    using namespace TarvoImageEffectTests;
    EnsureEngineScriptRegistry();
    EnsureFilterScriptRegistered();
    TestGameObjects objects;
    GameObject* gameObject = objects.MakeGameObject("LateCamera");
    TestGameObjects::BuildHierarchy(*gameObject);
    // Active before it has a camera, so the scripts added next find none and register no filter
    // themselves.
    gameObject->Activate();
    core::string error;
    ::MonoBehaviour* enabled = static_cast<::MonoBehaviour*>(AddComponent(*gameObject, &TypeRecords::MonoBehaviour, TarvoFilterScript::StaticClass(), &error));
    ASSERT_NE(nullptr, enabled) << error.c_str();
    objects.Keep(enabled);
    ::MonoBehaviour* disabled = static_cast<::MonoBehaviour*>(AddComponent(*gameObject, &TypeRecords::MonoBehaviour, TarvoOpaqueFilterScript::StaticClass(), &error));
    ASSERT_NE(nullptr, disabled) << error.c_str();
    objects.Keep(disabled);
    // Disabled before the camera arrives; the empty opaque list below depends on this order.
    disabled->SetEnabled(false);

    Camera* camera = static_cast<Camera*>(AddComponent(*gameObject, Camera::GetStaticTypeRecord(), nullptr, &error));
    ASSERT_NE(nullptr, camera) << error.c_str();
    objects.Keep(camera);
    ImageFilters& filters = camera->GetRenderLoop()->GetImageEffects();
    // The one entry comes from the camera's side, as the script was enabled while there was no
    // camera to register with.
    ASSERT_EQ(1u, filters.final.size());
    EXPECT_EQ(enabled, filters.final[0].behaviour);
    EXPECT_TRUE(filters.opaque.empty());

    // Loaded again from code, the entry is replaced, not doubled; a load
    // from disk leaves the lists to the scripts' own registration.
    camera->AwakeAfterLoad(kInstantiateOrCreateFromCodeAwakeFromLoad);
    EXPECT_EQ(1u, filters.final.size());
    // Emptied by hand so that a filter added by the load from disk would be visible; with the old
    // entry left in, a replacement would look the same as no change.
    filters.final.clear();
    camera->AwakeAfterLoad(kDidLoadFromDisk);
    EXPECT_TRUE(filters.final.empty());
}
