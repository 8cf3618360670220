/*
 * Checks the conversions with real script objects, together with the wrappers' cleanup, the lookup
 * of objects by instance ID and the type trees made for script references. The fixture produces a
 * script manager before a test and destroys it afterwards. Its helpers turn a typed script array
 * into a slot and reach the native value behind a wrapper. Most tests build the input by hand, run
 * a conversion and compare the result with literal values or with the identity of the objects
 * involved.
 */
#include <string>
#include <thread>
#include <vector>
#include <gtest/gtest.h>
#include "Platform/ScriptRuntime/ScriptArray.h"
#include "Platform/ScriptRuntime/ScriptString.h"
#include "Platform/ScriptRuntime/ScriptThreads.h"
#include "Runtime/Mono/MonoManagerTestSupport.h"
#include "Runtime/Mono/ScriptingArrays.h"
#include "Runtime/Mono/ScriptingStrings.h"
#include "Runtime/Mono/ScriptingThinOperations.h"
#include "Runtime/Mono/ScriptingWrappers.h"
#include "Runtime/Objects/BaseClasses/ObjectDestruction.h"
#include "Runtime/Objects/GameObject/DestroyObjects.h"
#include "Runtime/Objects/GameObject/GameObject.h"
#include "Runtime/Objects/GameObject/GameObjectCreation.h"
#include "Runtime/Scripting/NativeValueWrapperBindings.h"
#include "Runtime/Scripting/ScriptObjectReferences.h"
#include "Runtime/Scripting/ScriptTransferRunner.h"
#include "Runtime/Scripting/ScriptValueConversions.h"
#include "Runtime/Serialization/PersistentManager/PersistentManagerTestSupport.h"
#include "Runtime/Serialization/TypeTree/TypeTreeGenerator.h"
#include "Scripts/Engine/EngineObject.h"
#include "Scripts/Engine/NativeValues/AnimationCurve.h"
#include "Scripts/Engine/NativeValues/Gradient.h"
#include "Scripts/Engine/NativeValues/RectOffset.h"
#include "Tests/Support/LogSink.h"

namespace
{
    using TarvoEngine::Keyframe;

    // The test framework makes a new fixture object for each test, so the manager is not shared
    // between tests.
    class ScriptValueConversionsTest : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            RegisterNativeValueWrapperBindings();
            m_Manager = ProduceMonoManager({ "TarvoEngine.dll" });
            // A fatal failure here skips the test body but TearDown still runs, which is why
            // TearDown tests the pointer for null.
            ASSERT_NE(nullptr, m_Manager);
        }

        void TearDown() override
        {
            if (m_Manager != nullptr)
                DestroySingleObject(m_Manager);
        }

        template<class T>
        static ScriptArraySlot Slot(const Ref<Array<Ref<T>>>& array)
        {
            // A null array gets length -1, which keeps it distinct from an empty array with length
            // 0. The conversions to native form treat both as no elements.
            return { ToScriptingObject(array.GetObject()), array == nullptr ? -1 : array->GetLength() };
        }

        // Returns a reference to the native value itself, not a copy, so a test can change it
        // behind the wrapper's back. The wrapper must still have a nonzero m_Ptr.
        template<class Native, class T>
        static Native& NativeOf(const Ref<T>& wrapper) { return *reinterpret_cast<Native*>(wrapper->m_Ptr); }

        // As a member it is constructed before SetUp and destroyed after TearDown, so its lifetime
        // encloses that of the manager.
        RunningMonoManagerRestorer m_Running;

        MonoManager* m_Manager = nullptr;
    };

    // The three elements cover three cases: index 0 has keys, index 1 stays null, and index 2 is a
    // default curve with one setting changed.
    TEST_F(ScriptValueConversionsTest, CurveArrayToNativeGivesDefaultsForNullElements)
    {
        Ref<Array<Ref<TarvoEngine::AnimationCurve>>> curves = Array<Ref<TarvoEngine::AnimationCurve>>::New(3);
        // The keys are given out of order, times 2 and then 1. Finding time 1 first in the result
        // shows that the value comes from the curve the constructor built.
        Ref<Array<Keyframe>> keys = Array<Keyframe>::New(2);
        (*keys)[0].time = 2;
        (*keys)[1].time = 1;
        curves->Set(0, New<TarvoEngine::AnimationCurve>(keys));
        curves->Set(2, New<TarvoEngine::AnimationCurve>());
        // Changes only the native value. The result must then show 0 and not the 2 of a default
        // curve, which tells a copied element from one that was skipped.
        NativeOf<AnimationCurve>(curves->Get(2)).SetPreInfinity(0);
        ScriptNativeVector<AnimationCurve> natives;
        AnimationCurveArrayFromScript(TarvoEngine::AnimationCurve::StaticClass(), Slot(curves), natives);
        ASSERT_EQ(3u, natives.size());
        ASSERT_EQ(2, natives[0].GetKeyCount());
        EXPECT_EQ(1.0f, natives[0].GetKey(0).time) << "the constructor sorts the keys by time";
        // Index 1 was null, so this entry must equal a default native curve: no keys, and the
        // three settings below.
        EXPECT_EQ(0, natives[1].GetKeyCount());
        EXPECT_EQ(2, natives[1].GetPreInfinity());
        EXPECT_EQ(2, natives[1].GetPostInfinity());
        EXPECT_EQ(4, natives[1].GetRotationOrder());
        EXPECT_EQ(0, natives[2].GetPreInfinity());
    }

    // Runs the same conversion into an array that is too long, one that fits and none at all.
    TEST_F(ScriptValueConversionsTest, GradientArrayToScriptReplacesOnlyArraysOfAnotherLength)
    {
        // Both keys have green 0, so a green of 0 read back from an element is the sign that this
        // gradient was written to it.
        Gradient red;
        const Gradient::ColorKey keys[] = { { ColorRGBAf(1, 0, 0, 1), 0 }, { ColorRGBAf(1, 0, 0, 1), 1 } };
        red.SetColorKeys(keys, 2);
        ScriptNativeVector<Gradient> natives(2, red);
        struct Case { const char* what; int32_t before; bool keepsArray; };
        // Two native values are written, so only the case with two elements beforehand may keep
        // its array. A count of -1 means that no array is made.
        const Case cases[] = { { "five elements", 5, false }, { "two elements", 2, true }, { "no array", -1, false } };
        for (const Case& c : cases)
        {
            Ref<Array<Ref<TarvoEngine::Gradient>>> before;
            if (c.before >= 0)
            {
                before = Array<Ref<TarvoEngine::Gradient>>::New(c.before);
                for (int32_t i = 0; i < c.before; ++i)
                    before->Set(i, New<TarvoEngine::Gradient>());
            }
            // The conversion changes this slot only; before still refers to the old array and
            // serves as the reference for the comparisons.
            ScriptArraySlot slot = Slot(before);
            GradientArrayToScript(TarvoEngine::Gradient::StaticClass(), natives, slot);
            ASSERT_EQ(2, slot.length) << c.what;
            // With no array beforehand the right side is null while the slot now has an array, so
            // the comparison gives false, as expected for that case.
            EXPECT_EQ(c.keepsArray, slot.array == ToScriptingObject(before.GetObject())) << c.what;
            Ref<Array<Ref<TarvoEngine::Gradient>>> after = Ref<Array<Ref<TarvoEngine::Gradient>>>::FromObject(ToScriptObject(slot.array));
            for (int32_t i = 0; i < 2; ++i)
            {
                ASSERT_TRUE(after->Get(i) != nullptr) << c.what;
                if (c.keepsArray)
                {
                    // Compares object identity: when the array is kept, CopyToScript must write
                    // through the existing wrappers instead of making new ones.
                    EXPECT_EQ(before->Get(i).GetObject(), after->Get(i).GetObject()) << "the element objects stay: " << c.what;
                }
                EXPECT_EQ(0.0f, NativeOf<Gradient>(after->Get(i)).GetKey(0).g) << "the native value is overwritten: " << c.what;
            }
        }
    }

    TEST_F(ScriptValueConversionsTest, StringsAndRectOffsetsConvertBothWays)
    {
        Ref<Array<Ref<String>>> strings = Array<Ref<String>>::New(3);
        // The text has a character that takes two bytes in UTF-8, so a conversion that handled
        // bytes as single characters would not return it unchanged.
        strings->Set(0, Ref<String>::FromObject(ToScriptObject(Scripting::NewString("a\xC3\xA9"))));
        // Index 1 is left null on purpose, next to a real empty string at index 2. Both arrive as
        // empty native text.
        strings->Set(2, Ref<String>::FromObject(ToScriptObject(Scripting::NewString(""))));
        ScriptNativeVector<core::string> texts;
        ScriptStringArrayToNative(Slot(strings), texts);
        ASSERT_EQ(3u, texts.size());
        EXPECT_EQ("a\xC3\xA9", texts[0]);
        EXPECT_EQ("", texts[1]) << "a null element";
        ScriptArraySlot back;
        NativeStringArrayToScript(GetCorlibScriptClasses().string, texts, back);
        ASSERT_EQ(3, back.length);
        EXPECT_EQ("a\xC3\xA9", ScriptStringFromNative(Scripting::GetArrayObjectElement(back.array, 0)));
        // The null from index 1 became an empty native string, and writing that back makes a
        // string object, so null is not restored.
        EXPECT_NE(nullptr, Scripting::GetArrayObjectElement(back.array, 1)) << "every element becomes a string";

        ScriptingObjectPtr offset = nullptr;
        // The address of a local works as a slot: the new wrapper is stored in offset and read
        // again below.
        CopyRectOffsetToScript(TarvoEngine::RectOffset::StaticClass(), RectOffset{ 1, 2, 3, 4 }, &offset);
        ASSERT_NE(nullptr, offset) << "a null slot gets a new object";
        RectOffset copied;
        CopyRectOffsetFromScript(TarvoEngine::RectOffset::StaticClass(), &offset, copied);
        EXPECT_EQ(4, copied.bottom);
        ScriptingObjectPtr none = nullptr;
        // At this point copied still holds four nonzero values from the previous conversion, so a
        // 0 afterwards proves that it was overwritten with the defaults of the object made for the
        // null slot.
        CopyRectOffsetFromScript(TarvoEngine::RectOffset::StaticClass(), &none, copied);
        EXPECT_EQ(0, copied.left) << "a null field converts as a new object's value";
    }

    TEST_F(ScriptValueConversionsTest, CleanupClearsThePointerSoASecondIsHarmless)
    {
        Ref<TarvoEngine::AnimationCurve> curve = New<TarvoEngine::AnimationCurve>();
        Ref<TarvoEngine::Gradient> gradient = New<TarvoEngine::Gradient>();
        Ref<TarvoEngine::RectOffset> offset = New<TarvoEngine::RectOffset>();
        EXPECT_NE(0, curve->m_Ptr);
        EXPECT_NE(0, gradient->m_Ptr);
        EXPECT_NE(0, offset->m_Ptr);
        // The second pass calls Cleanup when m_Ptr is already 0, so it must accept a wrapper that
        // has no native value left.
        for (int pass = 0; pass < 2; ++pass)
        {
            curve->Cleanup();
            gradient->Cleanup();
            offset->Cleanup();
            EXPECT_EQ(0, curve->m_Ptr) << pass;
            EXPECT_EQ(0, gradient->m_Ptr) << pass;
            EXPECT_EQ(0, offset->m_Ptr) << pass;
        }
    }

    // Hands out one object for every instance ID it is asked about.
    class ProducingPersistentManager : public PersistentManager
    {
    public:
        // The overrides other than GetOrProduceObjectThreadSafe do nothing and return null, false
        // or zero, so an object can come from this manager by that one route only.
        Object* LoadObject(int32_t) override { return nullptr; }
        Object* GetOrProduceObjectThreadSafe(int32_t instanceID) override
        {
            // Recorded before the answer is given, so a request that ends in null is listed too.
            asked.push_back(instanceID);
            return produced;
        }
        Object* FindReadActivatingObject(int32_t) override { return nullptr; }
        bool IsInstanceIDAvailable(int32_t) override { return false; }
        void MakeObjectUnpersistent(int32_t, UnpersistMode) override {}
        bool ReloadFromDisk(Object&) override { return false; }
        FileIDAndPathID InstanceIDToLocalFileID(int32_t) override { return { 0, 0 }; }
        int32_t LocalFileIDToInstanceID(const FileIDAndPathID&) override { return 0; }

        // Not owned: the test that sets it also destroys the object.
        Object* produced = nullptr;
        std::vector<int32_t> asked;
    };

    // Looks up three IDs on a second thread: zero, one of an object in memory, and one that only
    // the manager can answer.
    TEST_F(ScriptValueConversionsTest, ThreadSafeLookupOnALoadingThreadAsksThePersistentManagerOnlyForIDsNotInMemory)
    {
        GameObject* inMemory = CreateGameObject("InMemory", {});
        GameObject* produced = CreateGameObject("Produced", {});
        ProducingPersistentManager manager;
        manager.produced = produced;
        // Declared after manager, so it is destroyed first and the installation ends while the
        // manager still exists.
        ScopedPersistentManager installed(manager);
        // The test relies on no live object having this ID; otherwise the lookup would find that
        // object and never ask the manager.
        const int32_t missing = 2 * 1000 * 1000;
        const int32_t ids[] = { 0, inMemory->GetInstanceID(), missing };
        ScriptingObjectPtr found[3] = {};
        std::thread loading([&] {
            // The thread has to be attached before it touches script objects. The inner braces end
            // the access scope before the thread is detached.
            ScriptRuntime::AttachCurrentThread();
            {
                ScriptAccessScope access;
                for (int i = 0; i < 3; ++i)
                    found[i] = GetScriptObjectForInstanceID(ids[i], kTransferThreadedRead);
            }
            ScriptRuntime::DetachCurrentThread();
        });
        // The thread writes found and manager.asked without a lock, so both may be read only after
        // the join.
        loading.join();
        EXPECT_EQ(nullptr, found[0]);
        EXPECT_EQ(Scripting::GetScriptingWrapper(inMemory), found[1]) << "made on the loading thread";
        EXPECT_EQ(Scripting::GetScriptingWrapper(produced), found[2]);
        // Equality with a one-element list also rules out requests for ID 0 and for the object in
        // memory.
        EXPECT_EQ(std::vector<int32_t>{ missing }, manager.asked) << "only the ID not in memory";
        // With nothing to hand out, the same missing ID must give null instead of an object.
        manager.produced = nullptr;
        EXPECT_EQ(nullptr, GetScriptObjectForInstanceID(missing, kTransferThreadedRead));
        DestroyGameObject(*inMemory);
        DestroyGameObject(*produced);
    }

    TEST_F(ScriptValueConversionsTest, ReferenceArraysStoreNullForObjectsOfAnotherClass)
    {
        GameObject* holder = CreateGameObject("Holder", { "Transform" });
        ASSERT_NE(nullptr, holder);
        Tarvo::Component* transform = holder->FindComponentOfType(&TypeRecords::Transform);
        ASSERT_NE(nullptr, transform);
        // Index 2 is never assigned, so it keeps ID 0 and stands for an empty reference.
        ScriptNativeVector<ScriptObjectReferenceRecord> references(4);
        references[0].instanceID = holder->GetInstanceID();
        references[1].instanceID = transform->GetInstanceID();
        references[3].instanceID = holder->GetInstanceID();
        struct Case { const ScriptClass* elementClass; bool holderKept; };
        // The holder is not a Transform, so the first case drops it. Object is a base of both
        // classes, so the second case keeps all references.
        const Case cases[] = { { TarvoEngine::Transform::StaticClass(), false }, { TarvoEngine::Object::StaticClass(), true } };
        for (const Case& c : cases)
        {
            // Made anew for each case, so the message of the first case cannot be taken for one of
            // the second.
            LogCapture capture;
            ScriptArraySlot slot;
            ObjectReferenceArrayToScript(c.elementClass, references, slot, 0, "Tests::Holder.targets");
            ASSERT_EQ(4, slot.length);
            // The expected element is either the holder's own wrapper or null; indices 0 and 3
            // hold the same reference and must agree.
            ScriptingObjectPtr holderWrapper = c.holderKept ? Scripting::GetScriptingWrapper(holder) : nullptr;
            EXPECT_EQ(holderWrapper, Scripting::GetArrayObjectElement(slot.array, 0));
            EXPECT_EQ(Scripting::GetScriptingWrapper(transform), Scripting::GetArrayObjectElement(slot.array, 1));
            EXPECT_EQ(nullptr, Scripting::GetArrayObjectElement(slot.array, 2));
            EXPECT_EQ(holderWrapper, Scripting::GetArrayObjectElement(slot.array, 3));
            if (!c.holderKept)
            {
                // Two elements are refused, but one message is expected, and it must name the
                // field path, the ID and both classes.
                EXPECT_TRUE(capture.ExpectMessage("The reference array 'Tests::Holder.targets' holds object " + std::to_string(holder->GetInstanceID())
                    + " of class 'GameObject', which is not a 'Transform'; it reads as null", kLogTypeError)) << "once per array";
            }

            ScriptNativeVector<ScriptObjectReferenceRecord> back;
            ObjectReferenceArrayFromScript(slot, back);
            ASSERT_EQ(4u, back.size());
            // Only the entries whose result is the same in both cases are compared; the holder's
            // entries depend on the element class.
            EXPECT_EQ(transform->GetInstanceID(), back[1].instanceID);
            EXPECT_EQ(0, back[2].instanceID);
        }
        DestroyGameObject(*holder);
    }

    // One type tree node with its names resolved to text, so that whole trees can be compared with
    // literal rows.
    struct NodeRow
    {
        int depth;
        std::string type;
        std::string name;
        uint32_t metaFlags;
        // Compares all four members, so a difference in the meta flags alone also fails a test.
        bool operator==(const NodeRow&) const = default;
    };

    // The test framework uses this operator to print rows when a comparison fails. It has to be in
    // the namespace of NodeRow to be found.
    std::ostream& operator<<(std::ostream& out, const NodeRow& row)
    {
        return out << row.depth << " " << row.type << " " << row.name << " " << row.metaFlags;
    }

    // Wraps the generated fields in a root node, so row 0 is the root at depth 0 and the fields
    // under test start at depth 1.
    template<class Generate>
    std::vector<NodeRow> Generated(Generate generate)
    {
        TypeTree tree;
        TypeTreeGenerator generator(tree, 0, nullptr, 0);
        generator.BeginField("Base", "Holder", nullptr, 0);
        generate(generator);
        generator.EndField();
        std::vector<NodeRow> rows;
        // The names are copied into the row's own strings, because the tree that holds them is
        // gone when the function returns.
        for (const TypeTreeNode& node : tree.m_Nodes)
            rows.push_back({ node.m_Depth, tree.GetString(node.m_TypeNameOffset), tree.GetString(node.m_FieldNameOffset), node.m_MetaFlag });
        return rows;
    }

    TEST_F(ScriptValueConversionsTest, ReferenceTypeTreesNameTheScriptClass)
    {
        const std::vector<NodeRow> single = Generated([](TypeTreeGenerator& generator) {
            GenerateScriptPPtrTypeTree("target", TarvoEngine::Transform::StaticClass(), kMetaStrongReference, generator);
        });
        // The flag passed for the reference appears on its two children as well, each with the
        // internal-field flag added.
        EXPECT_EQ((std::vector<NodeRow>{ { 0, "Holder", "Base", 0 }, { 1, "PPtr<$Transform>", "target", kMetaStrongReference },
            { 2, "int", "m_FileID", kMetaStrongReference | kMetaInternalField }, { 2, "SInt64", "m_PathID", kMetaStrongReference | kMetaInternalField } }),
            single);
        // The cast gives both list entries one type, without which the list could not be deduced.
        // A null class must still give a full tree, with an empty class name in the type.
        for (const ScriptClass* element : { TarvoEngine::Transform::StaticClass(), static_cast<const ScriptClass*>(nullptr) })
        {
            const std::vector<NodeRow> array = Generated([&](TypeTreeGenerator& generator) {
                GenerateScriptPPtrArrayTypeTree("targets", element, 0, generator);
            });
            const std::string type = element != nullptr ? "PPtr<$Transform>" : "PPtr<$>";
            // The seven rows are the root, the vector, its Array, the size, the data element and
            // that element's two children.
            ASSERT_EQ(7u, array.size());
            EXPECT_EQ((NodeRow{ 1, "vector", "targets", 0 }), array[1]);
            EXPECT_EQ("Array", array[2].type);
            EXPECT_EQ("size", array[3].name);
            EXPECT_EQ((NodeRow{ 3, type, "data", 0 }), array[4]);
            EXPECT_EQ("m_PathID", array[6].name);
        }
    }
}
