/*
 * Registers a small image of script classes and builds command lists for them, so that tests can
 * check the compiled commands without running any. The table's transfers are empty functions that
 * serve only as identities: a test builds a list for a class and compares the pointers, names and
 * sub-command counts in it. SetUp registers the image before it produces the manager that loads
 * it, then fills the table; TearDown destroys the manager again.
 */
#pragma once
// Tests: script classes with fields of every compiled shape, and a fixture
// with a small transfer table (Int32, Byte, engine object references) and a
// scripting manager that loads their image.
#include <gtest/gtest.h>
#include "Platform/ScriptRuntime/Corlib/Collections/Dictionary.h"
#include "Platform/ScriptRuntime/Corlib/Collections/List.h"
#include "Platform/ScriptRuntime/Metadata/ScriptRegistration.h"
#include "Platform/ScriptRuntime/ScriptArray.h"
#include "Runtime/Mono/MonoManagerTestSupport.h"
#include "Runtime/Objects/BaseClasses/ObjectDestruction.h"
#include "Runtime/Mono/ScriptClassCaches.h"
#include "Runtime/Scripting/ScriptTransferCommandBuilder.h"
#include "Runtime/Scripting/ScriptTypeTransferTables.h"
#include "Scripts/Engine/EngineObject.h"
#include "Scripts/Engine/SerializationCallbackReceiver.h"
#include "Tests/Support/LogSink.h"

namespace ScriptTransferTests
{
    // The class declarations, the registration and the manager's image list all use this name and
    // have to agree on it.
    constexpr const char* kImage = "TransferBuildTests.dll";

    // The fixture's table has an entry for Byte, which underlies Narrow, but none for the 64-bit
    // type under Wide.
    enum class Wide : int64_t { One = 1 };
    enum class Narrow : uint8_t { One = 1 };

    // Serves both as a single nested object and as a list element in Holder. Its two fields match
    // the table's Int32 entry and its object reference.
    class Inner : public ScriptObject
    {
        TARVO_CLASS_NAMED(Inner, ScriptObject, "Inner", "Tests", kImage)
    public:
        int32_t value = 0;
        Ref<TarvoEngine::Object> target;
    };

    class HolderBase : public ScriptObject
    {
        TARVO_CLASS_NAMED(HolderBase, ScriptObject, "HolderBase", "Tests", kImage)
    public:
        int32_t baseValue = 0;
    };

    // One field for each shape: plain number, array, list of numbers, list of objects, nested
    // object, two enums and an engine reference. baseValue comes from the base class, which is
    // registered separately.
    class Holder : public HolderBase
    {
        TARVO_CLASS_NAMED(Holder, HolderBase, "Holder", "Tests", kImage)
    public:
        int32_t count = 0;
        Ref<Array<int32_t>> numbers;
        Ref<List<int32_t>> list;
        Ref<List<Ref<Inner>>> inners;
        Ref<Inner> inner;
        Wide wide = Wide::One;
        Narrow narrow = Narrow::One;
        Ref<TarvoEngine::Object> target;
    };

    // The interface is named three times, as C++ base, in the class macro and by Implements in the
    // registration. The callbacks can stay empty because only the commands for them are examined.
    class Receiver : public ScriptObject, public TarvoEngine::ISerializationCallbackReceiver
    {
        TARVO_CLASS_NAMED(Receiver, ScriptObject, "Receiver", "Tests", kImage, TarvoEngine::ISerializationCallbackReceiver)
    public:
        void OnBeforeSerialize() override {}
        void OnAfterDeserialize() override {}
        int32_t received = 0;
    };

    // Registers just its own field and no interface, so the callbacks can be found only through
    // Receiver.
    class DerivedReceiver : public Receiver
    {
        TARVO_CLASS_NAMED(DerivedReceiver, Receiver, "DerivedReceiver", "Tests", kImage)
    public:
        int32_t derived = 0;
    };

    // Two classes nesting each other without end.
    class ChainB;
    class ChainA : public ScriptObject
    {
        TARVO_CLASS_NAMED(ChainA, ScriptObject, "ChainA", "Tests", kImage)
    public:
        int32_t value = 0;
        // The cycle lies in the types, not in the objects: next starts out null, but expanding it
        // field by field would go from ChainA to ChainB and back for good.
        Ref<ChainB> next;
    };

    class ChainB : public ScriptObject
    {
        TARVO_CLASS_NAMED(ChainB, ScriptObject, "ChainB", "Tests", kImage)
    public:
        int32_t value = 0;
        Ref<ChainA> next;
    };

    using IntTable = Dictionary<int32_t, int32_t>;

    // Only its own fields are its serialized state.
    class Table : public IntTable
    {
        TARVO_CLASS_NAMED(Table, IntTable, "Table", "Tests", kImage)
    public:
        // The only field registered for Table itself.
        int32_t own = 0;
    };

    // A class the loaded images do not include is no serializable class.
    class Unloaded : public ScriptObject
    {
        TARVO_CLASS_NAMED(Unloaded, ScriptObject, "Unloaded", "Tests", "UnloadedTransferTests.dll")
    public:
        int32_t value = 0;
    };

    // The static initializer runs once per process, so later fixtures do not register the classes
    // a second time. The stored error count is still checked on each call, and a failed
    // registration therefore shows in every test that uses the fixture.
    inline void EnsureRegistered()
    {
        static const int32_t s_Errors = [] {
            ScriptRegistration r(kImage);
            r.Class<Wide>("Tests", "Wide").Value("One", Wide::One);
            r.Class<Narrow>("Tests", "Narrow").Value("One", Narrow::One);
            r.Class<Inner>("Tests", "Inner").Serializable()
                .Field("value", &Inner::value, kFieldPublic)
                .Field("target", &Inner::target, kFieldPublic);
            r.Class<HolderBase>("Tests", "HolderBase").Serializable().Field("baseValue", &HolderBase::baseValue, kFieldPublic);
            r.Class<Holder>("Tests", "Holder").Serializable()
                .Field("count", &Holder::count, kFieldPublic)
                .Field("numbers", &Holder::numbers, kFieldPublic)
                .Field("list", &Holder::list, kFieldPublic)
                .Field("inners", &Holder::inners, kFieldPublic)
                .Field("inner", &Holder::inner, kFieldPublic)
                .Field("wide", &Holder::wide, kFieldPublic)
                .Field("narrow", &Holder::narrow, kFieldPublic)
                .Field("target", &Holder::target, kFieldPublic);
            r.Class<Receiver>("Tests", "Receiver").Serializable().Implements<TarvoEngine::ISerializationCallbackReceiver>()
                .Method<&Receiver::OnBeforeSerialize>("OnBeforeSerialize")
                .Method<&Receiver::OnAfterDeserialize>("OnAfterDeserialize")
                .Field("received", &Receiver::received, kFieldPublic);
            r.Class<DerivedReceiver>("Tests", "DerivedReceiver").Serializable().Field("derived", &DerivedReceiver::derived, kFieldPublic);
            r.Class<ChainA>("Tests", "ChainA").Serializable().Field("value", &ChainA::value, kFieldPublic).Field("next", &ChainA::next, kFieldPublic);
            r.Class<ChainB>("Tests", "ChainB").Serializable().Field("value", &ChainB::value, kFieldPublic).Field("next", &ChainB::next, kFieldPublic);
            r.Class<Table>("Tests", "Table").Serializable().Field("own", &Table::own, kFieldPublic);
            // A separate image that SetUp leaves out of the manager's list, which is what makes
            // Unloaded unloaded.
            ScriptRegistration unloaded("UnloadedTransferTests.dll");
            unloaded.Class<Unloaded>("Tests", "Unloaded").Serializable().Field("value", &Unloaded::value, kFieldPublic);
            return r.GetErrorCount() + unloaded.GetErrorCount();
        }();
        EXPECT_EQ(0, s_Errors);
    }

    // Distinct functions that identify which transfer a command points to.
    inline void Int32Transfer(const ScriptTransferCommand&, ScriptTransferState&) {}
    // Stands for the array form of Int32; Byte has none, its entry holds null there.
    inline void Int32ArrayTransfer(const ScriptTransferCommand&, ScriptTransferState&) {}
    inline void ByteTransfer(const ScriptTransferCommand&, ScriptTransferState&) {}
    inline void ReferenceTransfer(const ScriptTransferCommand&, ScriptTransferState&) {}
    inline void CallbackTransfer(const ScriptTransferCommand&, ScriptTransferState&) {}
    // Goes into the table's slot of the same name, not into an entry, as do the callback and the
    // two nested transfers.
    inline void ArrayAccessor(const ScriptTransferCommand&, ScriptTransferState&) {}
    inline void NestedObjectTransfer(const ScriptTransferCommand&, ScriptTransferState&) {}
    inline void NestedArrayTransfer(const ScriptTransferCommand&, ScriptTransferState&) {}

    class ScriptTransferFixture : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            EnsureRegistered();
            // If this returns null, the assertion below leaves SetUp with the table unfilled, and
            // the test body is not run.
            m_Manager = ProduceMonoManager({ "TarvoEngine.dll", kImage });
            ASSERT_NE(nullptr, m_Manager);
            const CorlibScriptClasses& corlib = GetCorlibScriptClasses();
            m_Table.entries.push_back({ corlib.int32, &Int32Transfer, &Int32ArrayTransfer, 0, 0 });
            m_Table.entries.push_back({ corlib.byte, &ByteTransfer, nullptr, 0, 0 });
            m_Table.arrayAccessor = &ArrayAccessor;
            m_Table.callbackTransfer = &CallbackTransfer;
            m_Table.nestedObjectTransfer = &NestedObjectTransfer;
            m_Table.nestedArrayTransfer = &NestedArrayTransfer;
            m_Table.objectReference = { TarvoEngine::Object::StaticClass(), &ReferenceTransfer, nullptr, 0, 1 };
        }

        void TearDown() override
        {
            // TearDown runs even after SetUp failed, so the manager may be null here.
            if (m_Manager != nullptr)
                DestroySingleObject(m_Manager);
        }

        // Compiles the class against the fixture's own table, so the transfers in the result can
        // be compared with the empty functions above.
        ScriptTransferCommandList Build(const ScriptClass* klass, ScriptTransferKey key)
        {
            ScriptCommandBuildContext context;
            context.klass = klass;
            context.registry = &GetEngineScriptClasses();
            context.key = key;
            context.table = &m_Table;
            ScriptTransferCommandList list;
            BuildScriptTransferCommands(context, list, nullptr, false);
            return list;
        }

        // One expected command; secondary is compared with the descriptor's secondaryTransfer.
        struct Expected { const char* name; ScriptTransferFunction transfer; ScriptTransferFunction secondary; uint32_t subCommands; };

        // The list is flat: a nested object with two fields takes three rows, its header with
        // subCommands 2 and then the fields. The size assertion returns before any indexing, but
        // only from this function, so the calling test continues.
        static void ExpectCommands(const ScriptTransferCommandList& list, std::initializer_list<Expected> expected)
        {
            ASSERT_EQ(expected.size(), list.commands.size());
            size_t i = 0;
            for (const Expected& e : expected)
            {
                // The index is raised before the messages use it, so a wrong name in the first
                // command is reported as 1.
                const ScriptTransferCommand& command = list.commands[i++];
                EXPECT_STREQ(e.name, command.descriptor.name) << i;
                EXPECT_EQ(e.transfer, command.transfer) << e.name;
                EXPECT_EQ(e.secondary, command.descriptor.secondaryTransfer) << e.name;
                EXPECT_EQ(e.subCommands, command.descriptor.subCommandCount) << e.name;
            }
        }

        // As a member it is constructed before SetUp and destroyed after TearDown, and so outlasts
        // the manager produced in between.
        RunningMonoManagerRestorer m_Running;

        // Owned by the fixture from SetUp to TearDown.
        MonoManager* m_Manager = nullptr;
        ScriptTypeTransferTable m_Table;
    };
}
