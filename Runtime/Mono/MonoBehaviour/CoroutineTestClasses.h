#pragma once
// Script classes of the coroutine tests, registered into
// "CoroutineTests.dll" on first use: a behaviour whose update methods and
// coroutines write to one log, and the routines the tests start on it.
#include <string>
#include <vector>
#include "Platform/ScriptRuntime/Corlib/Enumerators/ScriptCoroutine.h"
#include "Platform/ScriptRuntime/Metadata/ScriptRegistration.h"
#include "Platform/ScriptRuntime/ScriptExceptions.h"
#include "Platform/ScriptRuntime/ScriptString.h"
#include "Scripts/Engine/Coroutines/YieldInstructions.h"

namespace CoroutineTests
{
    constexpr const char* kImage = "CoroutineTests.dll";
    using TarvoEngine::MonoBehaviour;
    // The script class, where the engine's MonoBehaviour is in scope too.
    using ScriptBehaviour = TarvoEngine::MonoBehaviour;

    // What ran, in order; the tests prefix entries with the frame.
    inline std::vector<std::string>& Log()
    {
        static std::vector<std::string> s_Log;
        return s_Log;
    }
    inline int& CurrentFrame()
    {
        static int s_Frame = 0;
        return s_Frame;
    }
    inline void Record(const std::string& what) { Log().push_back(std::to_string(CurrentFrame()) + ":" + what); }

    inline Ref<String> Text(const char* text) { return String::NewFromUTF8(text); }
    // An enumerator as the object it is, to be yielded.
    inline Ref<ScriptObject> AsYielded(const Ref<IEnumerator>& enumerator) { return Ref<ScriptObject>::FromObject(enumerator.GetObject()); }

    // IsStillWaiting answers from a flag the test sets.
    class Gate : public TarvoEngine::PollingYieldInstruction
    {
        TARVO_CLASS_NAMED(Gate, TarvoEngine::PollingYieldInstruction, "Gate", "Tests", kImage)
    public:
        bool get_IsStillWaiting() override { return closed; }
        bool closed = false;
        char label = '?';
    };

    // An enumerator class of its own that forwards to another enumerator: a
    // coroutine behind it is stepped through the runtime's invoker, where
    // the C++ coroutine itself would be stepped directly.
    class Forwarder : public ScriptObject, public IEnumerator
    {
        TARVO_CLASS_NAMED(Forwarder, ScriptObject, "Forwarder", "Tests", kImage, IEnumerator)
    public:
        bool MoveNext() override { return inner->MoveNext(); }
        Ref<ScriptObject> get_Current() override { return inner->get_Current(); }
        void Reset() override { inner->Reset(); }
        Ref<IEnumerator> inner;
    };

    // What the behaviour does in its first Update: starts the coroutines
    // of the case on itself.
    typedef void (*Starter)(Ref<MonoBehaviour> owner);

    // Logs "waiting", yields the value, logs "resumed".
    inline Ref<IEnumerator> Wait(Ref<ScriptObject> value)
    {
        Record("waiting");
        co_yield value;
        Record("resumed");
    }
    // The same with its own name in the entries.
    inline Ref<IEnumerator> WaitNamed(const char* name, Ref<ScriptObject> value)
    {
        co_yield value;
        Record(std::string(name) + " resumed");
    }
    // Yields null the given number of times, then logs the name.
    inline Ref<IEnumerator> Frames(const char* name, int32_t frames)
    {
        for (int32_t i = 0; i < frames; ++i)
            co_yield nullptr;
        Record(std::string(name) + " end");
    }
    // Waits two frames, then yields the value.
    inline Ref<IEnumerator> WaitLater(Ref<ScriptObject> value)
    {
        co_yield nullptr;
        co_yield nullptr;
        Record("waiting");
        co_yield value;
        Record("resumed");
    }

    class Stepper : public MonoBehaviour
    {
        TARVO_CLASS_NAMED(Stepper, MonoBehaviour, "Stepper", "Tests", kImage)
    public:
        static inline Starter s_FirstUpdate = nullptr;

        void Update()
        {
            Record("Update");
            if (s_FirstUpdate != nullptr && !m_Started)
            {
                m_Started = true;
                s_FirstUpdate(RefTo(this));
            }
        }
        void LateUpdate() { Record("LateUpdate"); }
        void FixedUpdate() { Record("FixedUpdate"); }

        // Started by name: logs, yields null twice, logs again.
        Ref<IEnumerator> Twice(Ref<String> label)
        {
            const std::string name = label.IsNull() ? std::string("null") : std::string(label->ToUTF8().c_str());
            Record("Twice " + name + " begin");
            co_yield nullptr;
            co_yield nullptr;
            Record("Twice " + name + " end");
        }
        // Waits until the gate opens.
        Ref<IEnumerator> WaitOnGate(Ref<Gate> gate)
        {
            const char label = gate->label;
            co_yield gate;
            Record(std::string(1, label) + " resumed");
        }
        // Not an enumerator: simply called.
        void Plain(Ref<String>) { Record("Plain called"); }
        Ref<IEnumerator> Throwing()
        {
            co_yield nullptr;
            RaiseIndexOutOfRangeException();
        }

    private:
        bool m_Started = false;
    };

    // A message handler returning an enumerator.
    class VisibleWatcher : public MonoBehaviour
    {
        TARVO_CLASS_NAMED(VisibleWatcher, MonoBehaviour, "VisibleWatcher", "Tests", kImage)
    public:
        Ref<IEnumerator> OnBecameVisible()
        {
            Record("visible begin");
            co_yield nullptr;
            Record("visible end");
        }
    };

    // Start returning an enumerator.
    class EnumeratorStarter : public MonoBehaviour
    {
        TARVO_CLASS_NAMED(EnumeratorStarter, MonoBehaviour, "EnumeratorStarter", "Tests", kImage)
    public:
        Ref<IEnumerator> Start()
        {
            Record("Start begin");
            co_yield nullptr;
            Record("Start end");
        }
    };

    inline void EnsureRegistered()
    {
        static const int32_t s_Errors = [] {
            ScriptRegistration r(kImage);
            r.Class<Gate>("Tests", "Gate").Method<&Gate::get_IsStillWaiting>("get_IsStillWaiting");
            r.Class<Forwarder>("Tests", "Forwarder")
                .Implements<IEnumerator>()
                .Method<&Forwarder::MoveNext>("MoveNext")
                .Method<&Forwarder::get_Current>("get_Current")
                .Method<&Forwarder::Reset>("Reset");
            r.Class<Stepper>("Tests", "Stepper")
                .MessageMethods()
                .Method<&Stepper::Twice>("Twice")
                .Method<&Stepper::WaitOnGate>("WaitOnGate")
                .Method<&Stepper::Plain>("Plain", kMethodPrivate)
                .Method<&Stepper::Throwing>("Throwing");
            r.Class<VisibleWatcher>("Tests", "VisibleWatcher").MessageMethods();
            r.Class<EnumeratorStarter>("Tests", "EnumeratorStarter").MessageMethods();
            return r.GetErrorCount();
        }();
        (void)s_Errors;
    }
}
