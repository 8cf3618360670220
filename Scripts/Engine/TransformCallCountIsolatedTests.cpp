// How many internal calls the composed Transform operations make. The
// registry's entries are wrapped in recording forwarders, which would
// disturb every other test: this runs in a process of its own.
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "Platform/ScriptRuntime/InternalCalls/InternalCalls.h"
#include "Runtime/Scripting/Bindings/BindingTestSupport.h"
#include "Scripts/Engine/TransformTestSupport.h"

namespace
{
    // Null while nothing is being recorded. The test points it at a local vector around each
    // operation and sets it back to null before that vector goes out of scope.
    std::vector<std::string>* s_Calls = nullptr;

    struct Wrapped
    {
        const char* name;
        // The function the registry held before Wrap replaced it, with its type erased. Forward
        // casts it back, so the template arguments given to Wrap are the only record of its real
        // signature.
        InternalCallFunction original;
    };

    // One slot per wrapped call, indexed by N.
    Wrapped s_Wrapped[8];

    // Records the call's name, then runs the registered function.
    template<int N, class... A>
    void Forward(A... args)
    {
        // Calls made outside a recording window still reach the engine but leave no trace.
        if (s_Calls != nullptr)
            s_Calls->push_back(s_Wrapped[N].name);
        // The return type is fixed to void, so this fits only calls that hand their result back
        // through a pointer argument, as the wrapped getters do.
        reinterpret_cast<void (*)(A...)>(s_Wrapped[N].original)(args...);
    }

    // N picks both the slot and the Forward instance, so each name needs its own N, below 8.
    // Wrapping one name twice with the same N would store the forwarder as its own original, and
    // the next call would recurse without end.
    template<int N, class... A>
    void Wrap(const char* name)
    {
        typedef void Native(A...);
        // The registry's entries are its own heap records, written once here
        // before any script call resolves them.
        InternalCallEntry* entry = const_cast<InternalCallEntry*>(InternalCalls::Resolve(name, InternalCallSignatureOf<Native>()));
        // The slot is filled before the entry is redirected, so the forwarder finds its original
        // from the first call on.
        s_Wrapped[N] = { name, entry->function };
        entry->function = reinterpret_cast<InternalCallFunction>(&Forward<N, A...>);
    }

    void WrapTransformCalls()
    {
        // The static's initializer runs once per process, which keeps a repeated call from
        // wrapping the forwarders themselves.
        static const bool s_Done = [] {
            Wrap<0, ScriptObject*, Vector3f*>("TarvoEngine.Transform::INTERNAL_get_position(TarvoEngine.Vector3&)");
            Wrap<1, ScriptObject*, Vector3f*>("TarvoEngine.Transform::INTERNAL_set_position(TarvoEngine.Vector3&)");
            Wrap<2, ScriptObject*, Vector3f*, Vector3f*>(
                "TarvoEngine.Transform::INTERNAL_CALL_TransformDirection(TarvoEngine.Transform,TarvoEngine.Vector3&,TarvoEngine.Vector3&)");
            Wrap<3, ScriptObject*, Quaternionf*>("TarvoEngine.Transform::INTERNAL_get_rotation(TarvoEngine.Quaternion&)");
            Wrap<4, ScriptObject*, Quaternionf*>("TarvoEngine.Transform::INTERNAL_set_rotation(TarvoEngine.Quaternion&)");
            Wrap<5, ScriptObject*, Quaternionf*>("TarvoEngine.Transform::INTERNAL_get_localRotation(TarvoEngine.Quaternion&)");
            Wrap<6, ScriptObject*, Quaternionf*>("TarvoEngine.Transform::INTERNAL_set_localRotation(TarvoEngine.Quaternion&)");
            return true;
        }();
        (void)s_Done;
    }

    typedef std::vector<std::string> Calls;

    // The expected names are in call order, and a name appears once for every time it is called.
    struct CountCase
    {
        const char* what;
        void (*operation)(const Ref<TarvoEngine::Transform>& transform);
        Calls expected;
    };

    TEST_F(ScriptTransformTest, ComposedOperationsMakeOneCallPerValueReadOrWritten)
    {
        WrapTransformCalls();
        const char* getPosition = "TarvoEngine.Transform::INTERNAL_get_position(TarvoEngine.Vector3&)";
        const char* setPosition = "TarvoEngine.Transform::INTERNAL_set_position(TarvoEngine.Vector3&)";
        const char* getRotation = "TarvoEngine.Transform::INTERNAL_get_rotation(TarvoEngine.Quaternion&)";
        const CountCase cases[] = {
            { "Translate self", [](const Ref<TarvoEngine::Transform>& t) { t->Translate(TarvoEngine::Vector3(0.0f, 0.0f, 1.0f)); },
                { getPosition, "TarvoEngine.Transform::INTERNAL_CALL_TransformDirection(TarvoEngine.Transform,TarvoEngine.Vector3&,TarvoEngine.Vector3&)",
                    setPosition } },
            { "Translate world",
                [](const Ref<TarvoEngine::Transform>& t) { t->Translate(TarvoEngine::Vector3(0.0f, 0.0f, 1.0f), TarvoEngine::Space::World); },
                { getPosition, setPosition } },
            { "Rotate world",
                [](const Ref<TarvoEngine::Transform>& t) { t->Rotate(TarvoEngine::Vector3(0.0f, 90.0f, 0.0f), TarvoEngine::Space::World); },
                { getRotation, getRotation, getRotation, "TarvoEngine.Transform::INTERNAL_set_rotation(TarvoEngine.Quaternion&)" } },
            { "Rotate self", [](const Ref<TarvoEngine::Transform>& t) { t->Rotate(TarvoEngine::Vector3(0.0f, 90.0f, 0.0f)); },
                { "TarvoEngine.Transform::INTERNAL_get_localRotation(TarvoEngine.Quaternion&)",
                    "TarvoEngine.Transform::INTERNAL_set_localRotation(TarvoEngine.Quaternion&)" } },
        };
        for (const CountCase& c : cases)
        {
            Calls calls;
            s_Calls = &calls;
            c.operation(Script(child));
            // Recording stops before the comparison and before the vector dies at the end of the
            // loop body.
            s_Calls = nullptr;
            EXPECT_EQ(c.expected, calls) << c.what;
        }
        // The first call raises: nothing is set.
        Calls calls;
        s_Calls = &calls;
        Ref<TarvoEngine::Transform> gone = Destroyed();
        EXPECT_EQ("System.NullReferenceException: ", RaisedBy([&] { gone->Translate(TarvoEngine::Vector3(1.0f, 0.0f, 0.0f)); }));
        s_Calls = nullptr;
        // Forward notes the name before it runs the original, so the call that raises is still
        // listed. A single entry shows that neither the direction call nor the position write
        // followed.
        EXPECT_EQ(Calls{ getPosition }, calls);
    }
}
