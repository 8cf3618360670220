/*
 * Builds the script classes and the fixture that tree-kind tests use to write, open and read back
 * behaviours. EnsureRegistered describes the classes to the script runtime once, SetUp then
 * produces a manager over their image, and the Make helpers create behaviours and hand out typed
 * references to their script instances. WriteAndOpen stores one behaviour under local ID 1, and
 * ReadInto reads that same ID into another. The text helpers flatten lists and arrays to strings
 * so that a test can compare a whole container at once.
 */
#pragma once
// Tests: a behaviour script with nested classes and structs, arrays and
// lists of them, references and serialization callbacks, a reshaped twin of
// it, and a fixture that loads their image (with the registered tables of
// every kind) and makes behaviours running them, and opens serialized files
// written from them.
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "Platform/ScriptRuntime/Corlib/Collections/List.h"
#include "Platform/ScriptRuntime/Metadata/ScriptAttributes.h"
#include "Platform/ScriptRuntime/Metadata/ScriptRegistration.h"
#include "Platform/ScriptRuntime/ScriptArray.h"
#include "Runtime/Mono/MonoBehaviour/MonoBehaviour.h"
#include "Runtime/Mono/MonoManagerTestSupport.h"
#include "Runtime/Mono/ScriptingStrings.h"
#include "Runtime/Objects/BaseClasses/ObjectDestruction.h"
#include "Runtime/Serialization/SafeReader/SafeReaderTestSupport.h"
#include "Runtime/Serialization/SerializedFile/SerializedFileTestSupport.h"
#include "Runtime/Serialization/TypeTree/TypeTreeTestSupport.h"
#include "Scripts/Engine/EngineObject.h"
#include "Scripts/Engine/SerializationCallbackReceiver.h"
#include "Tests/Support/LogSink.h"
#include "Tests/Support/ScriptText.h"

namespace ScriptTreeKindTests
{
    constexpr const char* kImage = "TreeKindTests.dll";

    // A struct of fixed size: its stored arrays are read on the fast path.
    struct Spot
    {
        TARVO_STRUCT_NAMED(Spot, "Spot", "Tests", kImage)
        int32_t x = 0;
        int32_t y = 0;
    };

    // A class whose stored size varies (its label).
    class Part : public ScriptObject
    {
        TARVO_CLASS_NAMED(Part, ScriptObject, "Part", "Tests", kImage)
    public:
        // The field initializer gives 0, so a weight of 7 shows that this constructor ran and
        // nothing was read over it. A null element of a stored Part array, for example, comes back
        // as weight 7 with an empty label.
        void Ctor() { weight = 7; }
        int32_t weight = 0;
        Ref<String> label;
        Ref<TarvoEngine::Object> owner;
    };

    // Its serialized fields cover each shape once: a plain value, a value array, a nested class, a
    // nested struct, a class array, a reference, a reference array, a struct list and a string
    // array.
    class Sample : public TarvoEngine::MonoBehaviour, public TarvoEngine::ISerializationCallbackReceiver
    {
        TARVO_CLASS_NAMED(Sample, TarvoEngine::MonoBehaviour, "Sample", "Tests", kImage, TarvoEngine::ISerializationCallbackReceiver)
    public:
        // What the callbacks saw of the fields when they ran.
        void OnBeforeSerialize() override
        {
            ++before;
            // Changes target from inside the callback, so a writer stores the replacement only if
            // it runs the callback before it reaches that field.
            if (replacement != nullptr)
                target = replacement;
        }
        void OnAfterDeserialize() override
        {
            ++after;
            // Taken at callback time, so a test can tell whether the fields were already filled
            // when the callback ran.
            spotsOnAfter = spots == nullptr ? -1 : spots->get_Count();
            targetOnAfter = target;
        }
        int32_t count = 0;
        Ref<Array<int32_t>> numbers;
        Ref<Part> part;
        Spot spot;
        Ref<Array<Ref<Part>>> parts;
        Ref<TarvoEngine::Object> target;
        Ref<Array<Ref<TarvoEngine::Object>>> targets;
        Ref<List<Spot>> spots;
        Ref<Array<Ref<String>>> titles;

        // From here on the members are bookkeeping: EnsureRegistered does not register them as
        // fields, so they get no tree nodes and a read leaves them alone.
        int32_t before = 0;
        int32_t after = 0;
        // -2 means the callback has not run, -1 that it ran with a null list, and 0 or more is the
        // list's count.
        int32_t spotsOnAfter = -2;
        Ref<TarvoEngine::Object> targetOnAfter;
        Ref<TarvoEngine::Object> replacement;
    };

    // Sample's data in another shape: spot, target and targets removed,
    // extra added, the rest reordered; its constructor fills titles.
    class Reshaped : public TarvoEngine::MonoBehaviour
    {
        TARVO_CLASS_NAMED(Reshaped, TarvoEngine::MonoBehaviour, "Reshaped", "Tests", kImage)
    public:
        void Ctor()
        {
            // Three known strings let a test tell titles left by the constructor from titles read
            // out of stored data.
            titles = Array<Ref<String>>::New(3);
            for (int32_t i = 0; i < 3; ++i)
                titles->Set(i, String::NewFromUTF8("default"));
        }
        Ref<List<Spot>> spots;
        Ref<Array<Ref<String>>> titles;
        int32_t extra = 0;
        Ref<Array<Ref<Part>>> parts;
        Ref<Part> part;
        Ref<Array<int32_t>> numbers;
        int32_t count = 0;
    };

    inline void EnsureRegistered()
    {
        // The static runs the registration once per process, however many tests call this.
        static const int32_t s_Errors = [] {
            ScriptRegistration r(kImage);
            r.Class<Spot>("Tests", "Spot").Serializable().Field("x", &Spot::x, kFieldPublic).Field("y", &Spot::y, kFieldPublic);
            // Former names are given here as well: stored data may call label "title" and Sample's
            // count "total". Reshaped declares none.
            r.Class<Part>("Tests", "Part").Serializable()
                .Field("weight", &Part::weight, kFieldPublic)
                .Field("label", &Part::label, kFieldPublic, FormerlySerializedAs{ "title" })
                .Field("owner", &Part::owner, kFieldPublic);
            r.Class<Sample>("Tests", "Sample").Implements<TarvoEngine::ISerializationCallbackReceiver>()
                .Method<&Sample::OnBeforeSerialize>("OnBeforeSerialize")
                .Method<&Sample::OnAfterDeserialize>("OnAfterDeserialize")
                .Field("count", &Sample::count, kFieldPublic, FormerlySerializedAs{ "total" })
                .Field("numbers", &Sample::numbers, kFieldPublic)
                .Field("part", &Sample::part, kFieldPublic)
                .Field("spot", &Sample::spot, kFieldPublic)
                .Field("parts", &Sample::parts, kFieldPublic)
                .Field("target", &Sample::target, kFieldPublic)
                .Field("targets", &Sample::targets, kFieldPublic)
                .Field("spots", &Sample::spots, kFieldPublic)
                .Field("titles", &Sample::titles, kFieldPublic);
            r.Class<Reshaped>("Tests", "Reshaped")
                .Field("spots", &Reshaped::spots, kFieldPublic)
                .Field("titles", &Reshaped::titles, kFieldPublic)
                .Field("extra", &Reshaped::extra, kFieldPublic)
                .Field("parts", &Reshaped::parts, kFieldPublic)
                .Field("part", &Reshaped::part, kFieldPublic)
                .Field("numbers", &Reshaped::numbers, kFieldPublic)
                .Field("count", &Reshaped::count, kFieldPublic);
            return r.GetErrorCount();
        }();
        // Checked on each call, not just the first, so a failed registration shows up in every
        // test that uses the fixture.
        EXPECT_EQ(0, s_Errors);
    }

    inline Ref<Part> MakePart(int32_t weight, const char* label)
    {
        Ref<Part> part = New<Part>();
        part->weight = weight;
        part->label = String::NewFromUTF8(label);
        return part;
    }

    // "x,y" per element.
    inline std::vector<std::string> SpotTexts(const Ref<List<Spot>>& spots)
    {
        std::vector<std::string> texts;
        // A null list ends the loop at once and gives the same empty result as an empty list;
        // check for null separately where the difference matters.
        for (int32_t i = 0; spots != nullptr && i < spots->get_Count(); ++i)
            texts.push_back(std::to_string(spots->get_Item(i).x) + "," + std::to_string(spots->get_Item(i).y));
        return texts;
    }

    // "weight label" per element.
    inline std::vector<std::string> PartTexts(const Ref<Array<Ref<Part>>>& parts)
    {
        std::vector<std::string> texts;
        for (int32_t i = 0; parts != nullptr && i < parts->GetLength(); ++i)
        {
            const Ref<Part> part = parts->Get(i);
            // A null element stays visible as "<null>", so positions in the result match the
            // array's indices.
            texts.push_back(part == nullptr ? "<null>" : std::to_string(part->weight) + " " + ScriptText(part->label));
        }
        return texts;
    }

    // Owns the manager and the behaviours made through it; tests must not destroy either
    // themselves.
    class ScriptTreeKindFixture : public SerializedFileFixture
    {
    protected:
        void SetUp() override
        {
            // The classes must be registered before the manager is produced, since it is asked to
            // load their image.
            EnsureRegistered();
            m_Manager = ProduceMonoManager({ "TarvoEngine.dll", kImage });
            ASSERT_NE(nullptr, m_Manager);
        }

        void TearDown() override
        {
            // Behaviours go first, while the manager that loaded their classes still exists.
            for (Object* object : m_Made)
                DestroySingleObject(object);
            // TearDown also runs after a failed SetUp, when the manager may be null.
            if (m_Manager != nullptr)
                DestroySingleObject(m_Manager);
        }

        // A behaviour (no game object) running a new instance of the class.
        ::MonoBehaviour* MakeBehaviour(const ScriptClass* klass)
        {
            ::MonoBehaviour* behaviour =
                static_cast<::MonoBehaviour*>(Object::Produce(&TypeRecords::MonoBehaviour, 0, kMemBaseObject, kCreateObjectDefault));
            EXPECT_NE(nullptr, behaviour);
            // A function that returns a value cannot use ASSERT, so the null case is reported
            // above and left here by hand.
            if (behaviour == nullptr)
                return nullptr;
            // Recorded before the script is set, so TearDown destroys the behaviour even if the
            // steps below fail.
            m_Made.push_back(behaviour);
            behaviour->SetScriptFromClass(klass);
            EXPECT_NE(nullptr, behaviour->GetInstance());
            return behaviour;
        }

        template<class T>
        static Ref<T> Script(::MonoBehaviour* behaviour) { return Ref<T>::FromObject(ToScriptObject(behaviour->GetInstance())); }

        template<class T>
        Ref<T> MakeScript(::MonoBehaviour*& behaviour)
        {
            behaviour = MakeBehaviour(T::StaticClass());
            // On failure both the out parameter and the returned reference are null, so a caller
            // may test either.
            return behaviour != nullptr ? Script<T>(behaviour) : Ref<T>();
        }

        // A behaviour whose Sample has every field set but the references;
        // the second of its parts is null.
        Ref<Sample> MakeFilledSample(::MonoBehaviour*& behaviour)
        {
            Ref<Sample> sample = MakeScript<Sample>(behaviour);
            if (sample == nullptr)
                return sample;
            sample->count = 41;
            sample->numbers = Array<int32_t>::New(3);
            (*sample->numbers)[2] = 9;
            sample->part = MakePart(4, "four");
            sample->spot = Spot{ 5, 6 };
            // Index 1 is never set. target, targets and titles are not assigned here either, nor
            // are the parts' owners.
            sample->parts = Array<Ref<Part>>::New(2);
            sample->parts->Set(0, MakePart(3, "three"));
            sample->spots = New<List<Spot>>();
            sample->spots->Add(Spot{ 1, 2 });
            return sample;
        }

        // The file of the behaviour alone (local ID 1) with its generated
        // tree and its streamed data, opened.
        void WriteAndOpen(::MonoBehaviour& behaviour)
        {
            SerializedFileWriter writer;
            writer.AddObject(behaviour, 1);
            dynamic_array<uint8_t> bytes(kMemTempAlloc);
            // A failed ASSERT leaves only this helper; the calling test goes on.
            ASSERT_TRUE(writer.WriteToBytes(bytes));
            ASSERT_EQ(kSerializedFileOpened, Open(bytes));
        }

        // Reads local ID 1 of the open file into the behaviour; returns
        // whether the read went through the stored tree.
        bool ReadInto(::MonoBehaviour& behaviour, const TypeTree** storedTree = nullptr)
        {
            // Starts as false, which stands for a read that took the streamed path.
            bool safeRead = false;
            file->ReadObject(1, 0, false, storedTree, &safeRead, behaviour);
            return safeRead;
        }

        // As a member it is destroyed after TearDown, so its destructor runs once the fixture's
        // manager is gone.
        RunningMonoManagerRestorer m_Running;

        MonoManager* m_Manager = nullptr;
        std::vector<Object*> m_Made;
    };
}
