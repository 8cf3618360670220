// The script Light over a native light, called as scripts call it: the
// setters' rules, the colour and type, and a destroyed light.
#include <gtest/gtest.h>
#include "Runtime/Lighting/Lights/Light.h"
#include "Runtime/Lighting/LightingRegistration.h"
#include "Runtime/Mono/ScriptingWrappers.h"
#include "Runtime/Objects/GameObject/DestroyObjects.h"
#include "Runtime/Objects/GameObject/GameObject.h"
#include "Runtime/Objects/GameObject/GameObjectCreation.h"
#include "Runtime/Scripting/Bindings/BindingTestSupport.h"
#include "Scripts/Engine/Rendering/Light.h"

TEST(LightBindings, ScriptMembersReachTheNativeLight)
{
    RegisterLightBindings();
    GameObject* gameObject = CreateGameObject("tarvo_light", { "Transform", "Light" });
    Light* light = static_cast<Light*>(gameObject->FindComponentOfType(Light::GetStaticTypeRecord()));
    // The script object is the wrapper of this very light, so a value set through one can be
    // checked on the other.
    Ref<TarvoEngine::Light> script = Ref<TarvoEngine::Light>::FromObject(ToScriptObject(Scripting::GetScriptingWrapper(light)));
    ASSERT_TRUE(script != nullptr);

    // The result is read from the native light, so the check covers what was really stored.
    script->set_intensity(-2.0f);
    EXPECT_EQ(0.0f, light->GetIntensity());
    script->set_intensity(1.5f);
    EXPECT_EQ(1.5f, script->get_intensity());
    script->set_range(-1.0f);
    EXPECT_EQ(0.0f, light->GetRange());
    script->set_range(4.0f);
    EXPECT_EQ(4.0f, light->GetRange());
    // These components are exact in binary, so comparing them for equality is sound.
    script->set_color(TarvoEngine::Color(0.25f, 0.5f, 0.75f, 1.0f));
    EXPECT_EQ(ColorRGBAf(0.25f, 0.5f, 0.75f, 1.0f), light->GetColor());
    script->set_type(TarvoEngine::LightType::Area);
    EXPECT_EQ(kLightTypeArea, light->GetType());
    // Never set by the script: SetType changes it along with the area type.
    EXPECT_EQ(2, light->GetLightData().m_Lightmapping);

    // The script reference outlives the native light, which is the state the next call must
    // report.
    DestroyObjectImmediate(gameObject);
    // The first 31 characters are the exception's type, colon and space, which leaves the message
    // free.
    EXPECT_EQ("System.NullReferenceException: ", RaisedBy([&] { script->get_intensity(); }).substr(0, 31));
}
