// The particle system's internal calls made as script code makes them:
// emission counts, stop behaviours, looping and start delay, the alive
// test, and the emission module's switch on a live and a destroyed system;
// and the script commands' walk through child systems.
#include <gtest/gtest.h>
#include <vector>
#include "Runtime/Mono/ScriptingWrappers.h"
#include "Runtime/Objects/BaseClasses/InstanceIDResolution.h"
#include "Runtime/Objects/GameObject/DestroyObjects.h"
#include "Runtime/Objects/GameObject/GameObject.h"
#include "Runtime/Objects/GameObject/GameObjectCreation.h"
#include "Runtime/Objects/Transform/Transform.h"
#include "Runtime/Objects/Types/ClassTable.h"
#include "Runtime/ParticleSystem/Modules/ParticleSystemModules.h"
#include "Runtime/ParticleSystem/ParticleSystem.h"
#include "Runtime/Scripting/Bindings/BindingTestSupport.h"
#include "Scripts/Engine/Objects/ObjectGenerics.h"
#include "Scripts/Engine/Particles/ParticleSystem.h"

namespace
{
    using ScriptSystem = Ref<TarvoEngine::ParticleSystem>;

    // CallInternal finds a call by the full text of its name. The slash marks EmissionModule as
    // nested in ParticleSystem, and get_loop lists no parameters although the system is still
    // passed as the first argument.
    const char kStop[] = "TarvoEngine.ParticleSystem::Internal_Stop(TarvoEngine.ParticleSystem,TarvoEngine.ParticleSystemStopBehavior)";
    const char kPlay[] = "TarvoEngine.ParticleSystem::Internal_Play(TarvoEngine.ParticleSystem)";
    const char kLoop[] = "TarvoEngine.ParticleSystem::get_loop()";
    const char kSetEmission[] = "TarvoEngine.ParticleSystem/EmissionModule::SetEnabled(TarvoEngine.ParticleSystem,System.Boolean)";

    // Each test gets a fresh object with one system. The tests change and inspect the native side
    // through m_System and make their calls through the wrapper that Script returns, so a value
    // set on one side and read on the other proves that both mean the same system.
    class ParticleSystemBindingsTest : public testing::Test
    {
    protected:
        void SetUp() override
        {
            m_Object = CreateGameObject("Effect", { "Transform", "ParticleSystem" });
            // The ID is taken while the object is alive, because it is the one handle that can
            // still be used after a test has destroyed the object.
            m_ObjectID = m_Object->GetInstanceID();
            m_System = static_cast<ParticleSystem*>(m_Object->FindComponentOfType(&TypeRecords::ParticleSystem));
            m_System->GetSettings().playOnAwake = false;
        }
        void TearDown() override
        {
            // A test may already have destroyed the object, which leaves m_Object dangling.
            // Looking it up by ID gives null in that case, so nothing is destroyed twice.
            if (Object* object = InstanceIDToObject(m_ObjectID))
                DestroyObjectImmediate(object);
        }

        // The system's wrapper, held on the test's stack.
        ScriptSystem Script() const { return As<TarvoEngine::ParticleSystem>(Ref<ScriptObject>::FromObject(ToScriptObject(Scripting::GetScriptingWrapper(m_System)))); }

        // A raw pointer, like m_System: neither may be used once the object has been destroyed.
        GameObject* m_Object = nullptr;
        int32_t m_ObjectID = 0;
        ParticleSystem* m_System = nullptr;
    };

    TEST_F(ParticleSystemBindingsTest, CallsReachTheSystem)
    {
        const ScriptSystem script = Script();
        ASSERT_FALSE(script.IsNull());
        // 0.75 is exact in binary, so the value can be compared for equality after its way through
        // the call.
        m_System->SetStartDelay(0.75f);
        EXPECT_EQ(0.75f, script->get_startDelay());
        m_System->SetLooping(false);
        EXPECT_FALSE(CallInternal<bool(ScriptSystem)>(kLoop, script));

        // Emitting nothing or less changes nothing.
        for (int32_t count : { 0, -3 })
        {
            script->Emit(count);
            EXPECT_EQ(0u, m_System->GetParticleCount()) << count;
        }
        // The count is still 0 after the loop above, so exactly these four particles are expected.
        // They also serve the two stops below.
        script->Emit(4);
        EXPECT_EQ(4u, m_System->GetParticleCount());

        // Stopping with behaviour 1 keeps the particles, 0 removes them.
        CallInternal<void(ScriptSystem)>(kPlay, script);
        EXPECT_TRUE(m_System->IsPlaying());
        // The behaviour enum travels as a plain int32_t. No update runs between these calls, so
        // the count changes only through the calls themselves.
        CallInternal<void(ScriptSystem, int32_t)>(kStop, script, 1);
        EXPECT_EQ(4u, m_System->GetParticleCount());
        // The system counts as alive while it holds particles, even though it no longer plays or
        // emits.
        EXPECT_TRUE(script->IsAlive(false));
        CallInternal<void(ScriptSystem, int32_t)>(kStop, script, 0);
        EXPECT_EQ(0u, m_System->GetParticleCount());
        EXPECT_FALSE(script->IsAlive(false));

        // Emitting by count needs no Play first: the system was stopped just above.
        script->Emit(2);
        script->Clear(false);
        EXPECT_EQ(0u, m_System->GetParticleCount());

        // The flag is lowered first, so finding it raised afterwards shows that the emission
        // switch raised it and not an earlier call.
        m_System->settingsChanged = false;
        CallInternal<void(ScriptSystem, bool)>(kSetEmission, script, false);
        EXPECT_FALSE(m_System->GetModules().emission.GetEnabled());
        EXPECT_TRUE(m_System->settingsChanged);
    }

    TEST_F(ParticleSystemBindingsTest, TheScriptModuleSwitchAndStopReachTheSystem)
    {
        const ScriptSystem script = Script();
        m_System->SetLooping(true);
        EXPECT_TRUE(script->get_loop());
        // get_emission returns a temporary module. The switch survives it because the module
        // passes the change on to the system it came from.
        script->get_emission().set_enabled(false);
        EXPECT_FALSE(m_System->GetModules().emission.GetEnabled());

        script->Emit(3);
        script->Play(false);
        // emissionStopped is lowered by Play and raised by Stop, whatever particles exist, so it
        // is checked apart from the particle count.
        EXPECT_FALSE(m_System->GetState().emissionStopped);
        // Without a behaviour argument Stop only ends the emission. The three particles remain for
        // the clearing stop that follows.
        script->Stop(false);
        EXPECT_TRUE(m_System->GetState().emissionStopped);
        EXPECT_EQ(3u, m_System->GetParticleCount()) << "stopping lets the particles live";
        script->Stop(false, TarvoEngine::ParticleSystemStopBehavior::StopEmittingAndClear);
        EXPECT_EQ(0u, m_System->GetParticleCount());

        // A module built by hand has no system behind it, so its setter has nothing to change and
        // must raise instead.
        TarvoEngine::EmissionModule handMade;
        EXPECT_EQ("System.NullReferenceException: Do not create your own module instances, get them from a ParticleSystem instance",
            RaisedBy([&] { handMade.set_enabled(true); }));
    }

    // Root → child → grandchild systems, and a grandchild under a child
    // without a system.
    TEST_F(ParticleSystemBindingsTest, CommandsWithChildrenFollowChainsOfSystems)
    {
        // The IDs of the extra objects, parents before their children, for the clean-up at the
        // end.
        std::vector<int32_t> made;
        // Makes an object under the given parent and returns it with its system, which is null
        // when none was asked for. A new system is stopped at once, so that one found playing
        // later was started by the command under test.
        auto child = [&](const char* name, GameObject& parent, bool withSystem) {
            GameObject* object = withSystem ? CreateGameObject(name, { "Transform", "ParticleSystem" }) : CreateGameObject(name, { "Transform" });
            made.push_back(object->GetInstanceID());
            EXPECT_TRUE(object->FindTransform()->SetParent(parent.FindTransform(), kWorldPositionStays));
            ParticleSystem* system = static_cast<ParticleSystem*>(object->FindComponentOfType(&TypeRecords::ParticleSystem));
            if (system != nullptr)
                system->Stop(0);
            return std::make_pair(object, system);
        };
        m_System->Stop(0);
        // The tree is Effect → Middle → Deep and Effect → Bare → Hidden. Deep can be reached
        // because Middle has a system; Bare has none and so cuts Hidden off.
        auto middle = child("Middle", *m_Object, true);
        auto deep = child("Deep", *middle.first, true);
        auto bare = child("Bare", *m_Object, false);
        auto hidden = child("Hidden", *bare.first, true);
        const ScriptSystem script = Script();

        script->Play(true);
        EXPECT_TRUE(m_System->IsPlaying());
        EXPECT_TRUE(middle.second->IsPlaying());
        EXPECT_TRUE(deep.second->IsPlaying()) << "its parent has a system";
        EXPECT_FALSE(hidden.second->IsPlaying()) << "its parent has none";

        // Clears the whole chain, so that the particle emitted into the deep system next is the
        // only one in it.
        script->Stop(true, TarvoEngine::ParticleSystemStopBehavior::StopEmittingAndClear);
        EXPECT_FALSE(script->IsAlive(true));
        deep.second->Emit(1);
        // Without children only the root is asked, and it holds no particles. With children the
        // walk has to go on past the middle system, although that one is empty too.
        EXPECT_FALSE(script->IsAlive(false));
        EXPECT_TRUE(script->IsAlive(true)) << "alive through the middle system, which is not";
        script->Clear(true);
        EXPECT_EQ(0u, deep.second->GetParticleCount());
        // The chain is empty again after the clear, so the hidden system holds the only particle
        // and a true result could come from nowhere else.
        hidden.second->Emit(1);
        EXPECT_FALSE(script->IsAlive(true)) << "not reached without a system between";
        // Each ID is looked up again just before use, so an object that is already gone, for
        // example with its parent, is skipped.
        for (int32_t id : made)
            if (Object* object = InstanceIDToObject(id))
                DestroyObjectImmediate(object);
    }

    // The wrapper and the module outlive the native system here. Each call has to notice that and
    // raise, instead of reaching into the destroyed object.
    TEST_F(ParticleSystemBindingsTest, AModuleOfADestroyedSystemRaisesTheModuleMessage)
    {
        const ScriptSystem script = Script();
        // The module has to be fetched while the system is still alive; it is used only after the
        // destruction.
        const TarvoEngine::EmissionModule module = script->get_emission();
        DestroyObjectImmediate(m_Object);
        EXPECT_EQ("System.NullReferenceException: Do not create your own module instances, get them from a ParticleSystem instance",
            RaisedBy([&] { module.set_enabled(true); }));
        // The wrapper reference itself is not null, only the system behind it is gone. The direct
        // internal call gives the same message as the script setter.
        EXPECT_EQ("System.NullReferenceException: Do not create your own module instances, get them from a ParticleSystem instance",
            RaisedBy([&] { CallInternal<void(ScriptSystem, bool)>(kSetEmission, script, true); }));
        // A call on the system itself, not on a module, raises the same exception type without the
        // module text.
        EXPECT_EQ("System.NullReferenceException: ", RaisedBy([&] { script->Emit(1); }));
    }
}
