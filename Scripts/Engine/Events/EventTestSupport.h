/*
 * Gives event tests a set of listener classes whose methods write a line of text into one shared
 * list instead of doing work. A test derives from the fixture, which registers the classes and
 * empties the list, then creates receivers and listeners with the helpers, invokes an event and
 * compares the list with the calls it expects. The list is shared by the whole process, so tests
 * that bypass the fixture see the entries of earlier ones.
 */
#pragma once
// The script events' tests: listener classes of "EventTests.dll" that record
// their calls, engine-object stand-ins whose null rule a test switches, and
// builders of serialized listeners.
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "Platform/ScriptRuntime/Metadata/ScriptLookup.h"
#include "Platform/ScriptRuntime/Metadata/ScriptRegistration.h"
#include "Platform/ScriptRuntime/ScriptThreads.h"
#include "Scripts/Engine/Events/TarvoEvent.h"

namespace EventTests
{
    constexpr const char* kImage = "EventTests.dll";
    using namespace TarvoEngine;
    using namespace TarvoEngine::Events;
    // The script API's classes, not the engine's of the same names.
    using TarvoEngine::GameObject;
    using TarvoEngine::Object;

    // "<receiver>.<method>(<argument>)" of every call, in order.
    inline std::vector<std::string>& Calls()
    {
        // A local static of an inline function is one object for the whole program, so every test
        // file that includes this header sees the same list.
        static std::vector<std::string> s_Calls;
        return s_Calls;
    }

    // Null becomes "null", a string its own text, and another object its class name. A null
    // argument and the string "null" therefore look the same in the list.
    inline std::string Text(const Ref<ScriptObject>& value)
    {
        if (value.IsNull())
            return "null";
        if (Is<String>(value))
            return ScriptStringToUTF8(Cast<String>(value)).c_str();
        return value->GetClass()->name;
    }

    // An engine object that counts as alive while its native pointer is set.
    class ReceiverBase : public Object
    {
        TARVO_CLASS_NAMED(ReceiverBase, Object, "ReceiverBase", "EventTests", kImage)
    public:
        // A receiver named 'a' whose TakeInt gets 7 adds "a.TakeInt(7)"; without a name it adds
        // "?.TakeInt(7)".
        void Record(const char* method, const std::string& argument) { Calls().push_back(std::string(1, m_Name) + "." + method + "(" + argument + ")"); }
        // Recorded as "BaseScore", so the list shows which of the two Score methods ran.
        void Score(int32_t value) { Record("BaseScore", std::to_string(value)); }

        char m_Name = '?';
    };

    // A class no C++ code makes a listener form for: its forms are made at
    // run time.
    class Crate : public Object
    {
        TARVO_CLASS_NAMED(Crate, Object, "Crate", "EventTests", kImage)
    };

    class Receiver : public ReceiverBase
    {
        TARVO_CLASS_NAMED(Receiver, ReceiverBase, "Receiver", "EventTests", kImage)
    public:
        void Ping() { Record("Ping", ""); }
        void TakeInt(int32_t value) { Record("TakeInt", std::to_string(value)); }
        // std::to_string prints six decimals, so 1.5 is recorded as "1.500000".
        void TakeFloat(float value) { Record("TakeFloat", std::to_string(value)); }
        void TakeString(const Ref<String>& value) { Record("TakeString", Text(value)); }
        void TakeBool(bool value) { Record("TakeBool", value ? "true" : "false"); }
        void TakeCrate(const Ref<Crate>& value) { Record("TakeCrate", Text(value)); }
        void TakeGameObject(const Ref<GameObject>& value) { Record("TakeGameObject", Text(value)); }
        // An object where an int32 is asked for: the base's Score is chosen.
        void Score(const Ref<ScriptObject>& value) { Record("Score", Text(value)); }
        void Boxed(const Ref<ScriptObject>& value) { Record("Boxed", Text(value)); }
        // Static, so there is no receiver to name, and the argument is left out as well.
        static void Shout(int32_t) { Calls().push_back("Shout"); }
        void Pair(const Ref<String>& text, const Ref<Object>& other) { Record("Pair", Text(text) + "," + Text(other)); }
    };

    // An ordinary script object: always alive.
    class Plain : public ScriptObject
    {
        TARVO_CLASS_NAMED(Plain, ScriptObject, "Plain", "EventTests", kImage)
    public:
        void TakeInt(int32_t value) { Calls().push_back("plain.TakeInt(" + std::to_string(value) + ")"); }
    };

    inline void EnsureRegistered()
    {
        // Registration runs once per process, at the first call; later calls only test the stored
        // result again.
        static const bool s_Registered = [] {
            ScriptRegistration r(kImage);
            r.Class<ReceiverBase>("EventTests", "ReceiverBase").Method<&ReceiverBase::Score>("Score");
            r.Class<Crate>("EventTests", "Crate");
            r.Class<Receiver>("EventTests", "Receiver")
                .TARVO_METHOD(Receiver, Ping)
                .TARVO_METHOD(Receiver, TakeInt)
                .TARVO_METHOD(Receiver, TakeFloat)
                .TARVO_METHOD(Receiver, TakeString)
                .TARVO_METHOD(Receiver, TakeBool)
                .TARVO_METHOD(Receiver, TakeCrate)
                .TARVO_METHOD(Receiver, TakeGameObject)
                .TARVO_METHOD(Receiver, Score)
                .TARVO_METHOD(Receiver, Boxed)
                .TARVO_METHOD(Receiver, Shout)
                .TARVO_METHOD(Receiver, Pair);
            r.Class<Plain>("EventTests", "Plain").TARVO_METHOD(Plain, TakeInt);
            return r.GetErrorCount() == 0;
        }();
        // A failed ASSERT returns from this function only, so SetUp still goes on to clear the
        // list.
        ASSERT_TRUE(s_Registered);
    }

    inline Ref<Receiver> NewReceiver(char name, bool alive = true)
    {
        Ref<Receiver> receiver = New<Receiver>();
        receiver->m_Name = name;
        // The 1 is only a mark for "alive" and is not a usable address.
        receiver->nativePtr = alive ? 1 : 0;
        return receiver;
    }

    inline Ref<MethodInfo> MethodOf(const ScriptClass* klass, const char* name) { return MethodInfo::Of(ScriptLookup::FindMethod(klass, name, -1)); }

    // The stored argument is not filled in here: a test whose mode passes one sets it on the
    // returned listener.
    inline Ref<SerializedListener> NewListener(const Ref<Object>& target, const char* method, ListenerArgumentMode mode, int32_t state = 2)
    {
        Ref<SerializedListener> listener = New<SerializedListener>();
        listener->m_TargetObject = target;
        listener->m_Method = String::NewFromUTF8(method);
        listener->m_ArgumentMode = mode;
        listener->m_State = state;
        return listener;
    }

    class EventTest : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            EnsureRegistered();
            Calls().clear();
        }

        // As a member, the frame exists before SetUp runs and lasts until the fixture is
        // destroyed, so it covers the whole test body.
        ScriptFrameScope m_Frame;
    };
}
