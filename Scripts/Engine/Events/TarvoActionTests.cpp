// The TarvoAction delegates: one script class per form, named as script code
// names them, invoked with their arguments in order.
#include <gtest/gtest.h>
#include <string>
#include "Platform/ScriptRuntime/Metadata/ScriptLookup.h"
#include "Platform/ScriptRuntime/Metadata/ScriptMetadata.h"
#include "Platform/ScriptRuntime/Metadata/ScriptRegistration.h"
#include "Platform/ScriptRuntime/ScriptThreads.h"
#include "Scripts/Engine/Events/TarvoAction.h"
#include "Scripts/Engine/Math/Color.h"
#include "Scripts/Engine/Math/Vector2.h"

namespace TarvoActionTests
{
    using namespace TarvoEngine;
    using namespace TarvoEngine::Events;
    // The script API's classes, not the engine's of the same names.
    using TarvoEngine::Object;

    constexpr const char* kImage = "TarvoActionTests.dll";

    enum class Mode : int32_t
    {
        Single = 0,
        Additive = 1
    };

    // What the last Recorder heard.
    std::string g_Heard;

    // The four parameters differ in kind (integer, enum, reference, float), so the text written by
    // Hear shows whether each value arrived in its own place.
    class Recorder : public ScriptObject
    {
        TARVO_CLASS_NAMED(Recorder, ScriptObject, "Recorder", "Tests", kImage)
    public:
        void Hear(int32_t value, Mode mode, const Ref<String>& name, float weight)
        {
            // std::to_string prints a float with six decimals, so a weight of 0.5 is heard as
            // "0.500000". Each call replaces the whole text, leaving only the latest one to
            // compare.
            g_Heard = std::to_string(value) + "," + std::to_string(static_cast<int32_t>(mode)) + "," + ScriptStringToUTF8(name).c_str() + "," +
                std::to_string(weight);
        }
    };

    void EnsureRegistered()
    {
        // The static initializer runs once per process, so any number of tests may call this
        // without registering the classes again. The result is kept, and a failed registration is
        // reported to every caller.
        static const bool s_Registered = [] {
            ScriptRegistration r(kImage);
            r.Class<Mode>("Tests", "Mode").Value("Single", Mode::Single).Value("Additive", Mode::Additive);
            r.Class<Recorder>("Tests", "Recorder").Method<&Recorder::Hear>("Hear");
            return r.GetErrorCount() == 0;
        }();
        ASSERT_TRUE(s_Registered);
    }

    struct Form
    {
        // A pointer to StaticClass rather than its result, so the class is asked for inside the
        // loop, where the trace already names the form being checked.
        const ScriptClass* (*klass)();
        const char* name;
        int32_t parameterCount;
    };

    TEST(TarvoAction, EveryFormIsAScriptDelegateOfTheEventsNamespaceWithItsArguments)
    {
        // Three entries share the name "TarvoAction`1" and differ only in their argument: a
        // primitive, a struct and a reference. The name carries the parameter count, not the
        // types.
        const Form forms[] = {
            { &TarvoAction<>::StaticClass, "TarvoAction", 0 },
            { &TarvoAction<bool>::StaticClass, "TarvoAction`1", 1 },
            { &TarvoAction<Color>::StaticClass, "TarvoAction`1", 1 },
            { &TarvoAction<Ref<Object>>::StaticClass, "TarvoAction`1", 1 },
            { &TarvoAction<Vector2, Mode>::StaticClass, "TarvoAction`2", 2 },
            { &TarvoAction<Ref<String>, Ref<String>, Ref<Object>>::StaticClass, "TarvoAction`3", 3 },
            { &TarvoAction<Ref<Object>, Ref<Object>, Ref<Object>, Ref<Object>>::StaticClass, "TarvoAction`4", 4 },
        };
        for (const Form& form : forms)
        {
            SCOPED_TRACE(form.name);
            const ScriptClass* klass = form.klass();
            const ScriptClassMetadata* metadata = GetMetadata(klass);
            ASSERT_NE(nullptr, metadata);
            EXPECT_STREQ(form.name, klass->name);
            EXPECT_STREQ("TarvoEngine.Events", klass->nameSpace);
            EXPECT_STREQ(kEngineImage, klass->image);
            EXPECT_EQ(MulticastDelegate::StaticClass(), klass->parent);
            EXPECT_EQ(static_cast<size_t>(form.parameterCount), metadata->genericArguments.size());
            const ScriptMethodInfo* invoke = ScriptLookup::FindOwnMethod(klass, "Invoke", form.parameterCount);
            ASSERT_NE(nullptr, invoke);
            // Invoke's parameters must be the generic arguments in the same order: for
            // TarvoAction<Vector2, Mode>, index 0 is Vector2 and index 1 is Mode.
            for (int32_t i = 0; i < form.parameterCount; ++i)
                EXPECT_EQ(metadata->genericArguments[i], invoke->parameters[i].type);
            if (form.parameterCount > 0)
            {
                // Looking up a name such as "TarvoAction`1" must give the generic definition, not
                // one of its instances, so all three one-parameter forms have to lead to the same
                // class. The parameterless form has no definition behind it and is found directly.
                const ScriptClass* definition = metadata->genericDefinition;
                ASSERT_NE(nullptr, definition);
                EXPECT_EQ(definition, ScriptLookup::FindClass(ScriptImages::Find(kEngineImage), "TarvoEngine.Events", form.name));
            }
            else
            {
                EXPECT_EQ(klass, ScriptLookup::FindClass(ScriptImages::Find(kEngineImage), "TarvoEngine.Events", "TarvoAction"));
            }
        }
    }

    TEST(TarvoAction, InvocationPassesEveryArgumentInOrderToMethodsAndLambdas)
    {
        EnsureRegistered();
        ScriptFrameScope frame;
        Ref<Recorder> recorder = New<Recorder>();
        using Heard = TarvoAction<int32_t, Mode, Ref<String>, float>;
        Ref<Heard> bound = Heard::Bind<&Recorder::Hear>(recorder);
        bound->Invoke(7, Mode::Additive, String::NewFromUTF8("door"), 0.5f);
        EXPECT_EQ("7,1,door,0.500000", g_Heard);

        // Doubling the value and the weight makes the lambda's text differ from what the bound
        // method would write for the same arguments.
        Ref<Heard> lambda = Heard::FromLambda([recorder](int32_t value, Mode mode, const Ref<String>& name, float weight) {
            recorder->Hear(value * 2, mode, name, weight * 2);
        });
        // The bound method runs first and writes "3,0,gate,1.000000"; the lambda then overwrites
        // it with "6,0,gate,2.000000". The expected text therefore depends on the order in which
        // the two were combined.
        Ref<Heard> both = Combine(bound, lambda);
        both->Invoke(3, Mode::Single, String::NewFromUTF8("gate"), 1.0f);
        EXPECT_EQ("6,0,gate,2.000000", g_Heard);

        int32_t calls = 0;
        // The lambda captures this pointer by value, so its increments land in the local count,
        // which has to outlive every Invoke below.
        int32_t* counter = &calls;
        Ref<TarvoAction<>> none = TarvoAction<>::FromLambda([counter] { ++*counter; });
        // The field starts out null, and the first combine must accept that. Adding the same
        // delegate twice keeps both entries, so the first Invoke counts 2; removing it once takes
        // away one entry, so the second Invoke adds 1, for a total of 3.
        Ref<TarvoAction<>> field;
        CombineAtomically(field, none);
        CombineAtomically(field, none);
        field->Invoke();
        RemoveAtomically(field, none);
        field->Invoke();
        EXPECT_EQ(3, calls);
    }
}
