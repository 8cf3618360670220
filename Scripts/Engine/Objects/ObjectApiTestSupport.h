/*
 * Lets a C++ test play the part of script code and watch what reaches it. SetUp registers the
 * engine's classes, then the ones here, and empties the call log; a test then builds objects with
 * MakeGameObject and AddBehaviour and crosses to the script side with WrapperOf. What happened is
 * read back from Calls, which the behaviours write to, or from RaisedMessage. The log and the
 * registered classes last for the whole process, the objects and managers only for one test.
 */
#pragma once
// The object API's tests: script classes of "ObjectApiTests.dll" and a
// fixture that builds GameObjects with script behaviours, a tag manager, a
// time manager and delayed calls.
#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <vector>
#include "Platform/ScriptRuntime/Metadata/ScriptRegistration.h"
#include "Platform/ScriptRuntime/ScriptRuntime.h"
#include "Platform/ScriptRuntime/ScriptThreads.h"
#include "Runtime/Mono/MonoBehaviour/MonoBehaviour.h"
#include "Runtime/Mono/MonoScript/MonoScript.h"
#include "Runtime/Mono/ScriptingWrappers.h"
#include "Runtime/Objects/GameObject/ComponentAdding.h"
#include "Runtime/Objects/GameObject/DestroyObjects.h"
#include "Runtime/Objects/GameObject/GameObjectTestSupport.h"
#include "Runtime/Objects/Managers/ScopedManagerTestSupport.h"
#include "Runtime/Objects/Managers/TagManager.h"
#include "Runtime/Player/DelayedCalls/DelayedCallManager.h"
#include "Runtime/Player/Time/TimeTestSupport.h"
#include "Scripts/Engine/Objects/ObjectGenerics.h"
#include "Tests/Support/EngineScriptRegistry.h"
#include "Tests/Support/LogSink.h"

namespace ObjectApiTests
{
    // The class declarations and the ScriptRegistration both use this name, so the two always
    // refer to the same image.
    constexpr const char* kImage = "ObjectApiTests.dll";
    namespace TE = TarvoEngine;
    using TarvoEngine::PrimitiveType;
    using TarvoEngine::SendMessageOptions;
    using TarvoEngine::TrackedReference;
    using TarvoEngine::ScriptTypeOf;

    // "<class>.<method>" of every call the test behaviours receive.
    inline std::vector<std::string>& Calls()
    {
        // One vector for the whole test program, as the function is inline; entries pile up until
        // SetUp clears them.
        static std::vector<std::string> s_Calls;
        return s_Calls;
    }

    class IDamageable
    {
        TARVO_INTERFACE_NAMED(IDamageable, "IDamageable", "Game", kImage)
    public:
        virtual void Damage() = 0;
    };

    class Turret : public TarvoEngine::MonoBehaviour
    {
        TARVO_CLASS_NAMED(Turret, TarvoEngine::MonoBehaviour, "Turret", "Game", kImage)
    public:
        void Ping() { Calls().push_back("Turret.Ping"); }
        void Tick() { Calls().push_back("Turret.Tick"); }
        void Tock() { Calls().push_back("Turret.Tock"); }
    };

    // A Turret that can be damaged.
    class Shield : public Turret, public IDamageable
    {
        TARVO_CLASS_NAMED(Shield, Turret, "Shield", "Game", kImage, IDamageable)
    public:
        void Damage() override {}
        // Hides Turret::Ping without overriding it, as neither is virtual. Which one runs for a
        // script message depends on the methods registered for each class, so the log shows which
        // was picked.
        void Ping() { Calls().push_back("Shield.Ping"); }
    };

    // Destroys its GameObject when it hears Ping.
    class Demolisher : public TarvoEngine::MonoBehaviour
    {
        TARVO_CLASS_NAMED(Demolisher, TarvoEngine::MonoBehaviour, "Demolisher", "Game", kImage)
    public:
        void Ping()
        {
            // Logged before the GameObject is destroyed, and nothing after that line touches the
            // behaviour, whose native component goes with it.
            Calls().push_back("Demolisher.Ping");
            DestroyObjectImmediate(static_cast<Tarvo::Component*>(Scripting::GetWrapperNativePtr(ToScriptingObject(this)))->GetGameObject());
        }
    };

    class Settings : public TarvoEngine::ScriptableObject
    {
        TARVO_CLASS_NAMED(Settings, TarvoEngine::ScriptableObject, "Settings", "Game", kImage)
    public:
        void Awake() { Calls().push_back("Settings.Awake"); }
        void OnEnable() { Calls().push_back("Settings.OnEnable"); }
    };

    inline void EnsureRegistered()
    {
        static const int32_t s_Errors = [] {
            ScriptRegistration r(kImage);
            r.Class<IDamageable>("Game", "IDamageable");
            r.Class<Turret>("Game", "Turret").Method<&Turret::Ping>("Ping").Method<&Turret::Tick>("Tick").Method<&Turret::Tock>("Tock");
            r.Class<Shield>("Game", "Shield").Implements<IDamageable>().Method<&Shield::Ping>("Ping");
            r.Class<Demolisher>("Game", "Demolisher").Method<&Demolisher::Ping>("Ping");
            r.Class<Settings>("Game", "Settings").MessageMethods();
            // Scripts for the classes, as the scripting manager holds them.
            for (const ScriptClass* klass : { Turret::StaticClass(), Shield::StaticClass(), Demolisher::StaticClass(), Settings::StaticClass() })
                MonoScript::CreateForClass(klass);
            return r.GetErrorCount();
        }();
        // Checked on every call although registration runs once, so a faulty registration shows up
        // in each test.
        EXPECT_EQ(0, s_Errors);
    }

    // The message of the script exception of class E the body raises;
    // "<none>" when it raises nothing, "<other>" for another class.
    template<class E, class Body>
    std::string RaisedMessage(Body body)
    {
        std::string text = "<none>";
        try
        {
            body();
        }
        catch (E* exception)
        {
            // E is caught by pointer, so classes derived from E land here too. A null message and
            // an empty one both come out as an empty text.
            Ref<String> message = exception->GetMessage();
            text = message.IsNull() ? "" : message->ToUTF8().c_str();
        }
        catch (ScriptObject*)
        {
            text = "<other>";
        }
        // Done on every path: the exception was caught here in C++, and the runtime must not go on
        // treating it as in flight in later calls.
        ScriptRuntime::SetExceptionInFlight(nullptr);
        return text;
    }

    // Gives the script wrapper of a native object, typed as T. T may be a base of the wrapper's
    // class, as when a test takes a Shield's wrapper as a Turret.
    template<class T>
    Ref<T> WrapperOf(Object* object)
    {
        return Ref<T>::FromObject(ToScriptObject(Scripting::GetScriptingWrapper(object)));
    }

    inline Ref<String> Text(const char* text) { return String::NewFromUTF8(text); }

    class ObjectApiTest : public testing::Test
    {
    protected:
        enum : int32_t { kTagManagerSlot = 2 };

        ObjectApiTest() : m_Tags(kTagManagerSlot, &TypeRecords::TagManager), m_Calls(kDelayedCallManagerSlot, &TypeRecords::DelayedCallManager) {}

        void SetUp() override
        {
            // Comes before the tests' own registration, because those classes derive from the
            // engine's MonoBehaviour and ScriptableObject.
            EnsureEngineScriptRegistry();
            EnsureRegistered();
            m_Tags->Reset();
            Calls().clear();
        }

        // An active GameObject with a Transform, under parent when given.
        GameObject* MakeGameObject(const char* name, GameObject* parent = nullptr, bool active = true)
        {
            GameObject* gameObject = m_Objects.MakeGameObject(name);
            if (parent != nullptr)
                TestGameObjects::Link(*parent, *gameObject);
            // Runs after linking, and from the parent when there is one, so that the new child is
            // part of the hierarchy before it is activated.
            TestGameObjects::BuildHierarchy(parent != nullptr ? *parent : *gameObject);
            if (active)
                gameObject->Activate();
            return gameObject;
        }

        ::MonoBehaviour* AddBehaviour(GameObject& gameObject, const ScriptClass* klass)
        {
            core::string error;
            // The component is created as a MonoBehaviour with klass as its script class, which is
            // what makes the cast below valid. If nothing was added, the error text goes into the
            // failure message.
            Tarvo::Component* component = AddComponent(gameObject, &TypeRecords::MonoBehaviour, klass, &error);
            EXPECT_NE(nullptr, component) << error.c_str();
            return m_Objects.Keep(static_cast<::MonoBehaviour*>(component));
        }

        // Every delayed-call pass of a frame, frames times.
        void RunFrames(int frames)
        {
            // Only the call manager is driven here; a count of zero does nothing.
            for (int i = 0; i < frames; ++i)
                m_Calls->Update(kDelayedCallFrameStart | kDelayedCallFixedStep | kDelayedCallFrame);
        }

        // Members are destroyed in reverse order, so m_Objects goes first, while the time, tag and
        // delayed-call managers still exist. Keep it last.
        ScopedTimeManager m_Time;
        ScopedGlobalManager<TagManager> m_Tags;
        ScopedGlobalManager<DelayedCallManager> m_Calls;
        TestGameObjects m_Objects;
    };
}
