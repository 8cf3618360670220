/*
 * Lets a test send script objects through the streamed transfers and look at the bytes or at the
 * objects read back. The fixture registers the classes first, then starts a manager that knows
 * their image, and last adds the integer entries to the tables that the command builder searches.
 * Write turns an object into bytes and Read applies bytes to an existing object, both using the
 * static class of the reference. Array readers and writers agree on one layout, a count followed
 * by the elements.
 */
#pragma once
// Tests: script classes whose fields run through the streamed kinds, a
// stand-in Int32 entry (single field and array) for kinds 1, 2 and 3, and a
// fixture that loads their image and puts the entry into the registered
// streamed tables.
#include <gtest/gtest.h>
#include "Platform/ScriptRuntime/Corlib/Collections/List.h"
#include "Platform/ScriptRuntime/Exceptions/ScriptRaise.h"
#include "Platform/ScriptRuntime/Metadata/ScriptRegistration.h"
#include "Platform/ScriptRuntime/ScriptArray.h"
#include "Runtime/Mono/MonoManagerTestSupport.h"
#include "Runtime/Mono/ScriptClassCaches.h"
#include "Runtime/Mono/ScriptingArrays.h"
#include "Runtime/Objects/BaseClasses/ObjectDestruction.h"
#include "Runtime/Scripting/ScriptObjectTransfer.h"
#include "Runtime/Scripting/ScriptTransferRunner.h"
#include "Runtime/Scripting/ScriptTypeTransferTables.h"
#include "Runtime/Serialization/Transfer/TransferTestSupport.h"
#include "Scripts/Engine/EngineObject.h"
#include "Scripts/Engine/SerializationCallbackReceiver.h"
#include "Tests/Support/LogSink.h"

namespace ScriptTransferRunTests
{
    constexpr const char* kImage = "TransferRunTests.dll";

    struct Leaf
    {
        TARVO_STRUCT_NAMED(Leaf, "Leaf", "Tests", kImage)
        int32_t value = 0;
        // Marks the value it was invoked on.
        void Mark() { value += 1000; }
    };

    // A value type inside a value type, so its leaf is reached through two steps of embedded
    // offsets and not through a reference.
    struct Pair
    {
        TARVO_STRUCT_NAMED(Pair, "Pair", "Tests", kImage)
        int32_t first = 0;
        Leaf leaf;
    };

    class Item : public ScriptObject
    {
        TARVO_CLASS_NAMED(Item, ScriptObject, "Item", "Tests", kImage)
    public:
        // The field starts at 0, so a 7 shows that the constructor ran and that the object was not
        // merely allocated.
        void Ctor() { value = 7; }
        int32_t value = 0;
    };

    // Puts the shapes a field can take next to each other: plain value, list, array, object, list
    // of objects, array of structs and embedded struct.
    class Record : public ScriptObject
    {
        TARVO_CLASS_NAMED(Record, ScriptObject, "Record", "Tests", kImage)
    public:
        int32_t count = 0;
        Ref<List<int32_t>> list;
        Ref<Array<int32_t>> numbers;
        Ref<Item> item;
        Ref<List<Ref<Item>>> items;
        Ref<Array<Pair>> pairs;
        Pair pair;
        // Comes after the fields of variable length, so a reader that consumed too much or too
        // little before it gets a wrong value here.
        int32_t last = 0;
    };

    // Records the order of its callbacks in the fields around them.
    class Listener : public ScriptObject, public TarvoEngine::ISerializationCallbackReceiver
    {
        TARVO_CLASS_NAMED(Listener, ScriptObject, "Listener", "Tests", kImage, TarvoEngine::ISerializationCallbackReceiver)
    public:
        void OnBeforeSerialize() override
        {
            // Counted before the raise, so a callback that failed can still be seen to have run.
            ++before;
            if (raise)
                RaiseExceptionByName("System", "InvalidOperationException", "before failed");
        }
        void OnAfterDeserialize() override
        {
            ++after;
            // Keeps the count as it was at the time of the call, which tells whether the fields
            // had been read before the callback.
            seenOnAfter = count;
            if (raise)
                RaiseExceptionByName("System", "InvalidOperationException", "after failed");
        }
        // The one field of this class that is registered. The counters and the raise switch stay
        // out of the stream, so reading does not overwrite what the callbacks recorded.
        int32_t count = 0;
        int32_t before = 0;
        int32_t after = 0;
        int32_t seenOnAfter = 0;
        bool raise = false;
    };

    // A script for a behaviour with one field of its own.
    class Carrier : public TarvoEngine::ScriptableObject
    {
        TARVO_CLASS_NAMED(Carrier, TarvoEngine::ScriptableObject, "Carrier", "Tests", kImage)
    public:
        int32_t count = 0;
    };

    inline void EnsureRegistered()
    {
        // A static local runs the registration once per process, however many tests set up the
        // fixture. The error count is kept, so a failed registration is reported by each later
        // call as well.
        static const int32_t s_Errors = [] {
            ScriptRegistration r(kImage);
            r.Class<Leaf>("Tests", "Leaf").Serializable().Field("value", &Leaf::value, kFieldPublic).Method<&Leaf::Mark>("Mark");
            r.Class<Pair>("Tests", "Pair").Serializable().Field("first", &Pair::first, kFieldPublic).Field("leaf", &Pair::leaf, kFieldPublic);
            r.Class<Item>("Tests", "Item").Serializable().Field("value", &Item::value, kFieldPublic);
            r.Class<Record>("Tests", "Record").Serializable()
                .Field("count", &Record::count, kFieldPublic)
                .Field("list", &Record::list, kFieldPublic)
                .Field("numbers", &Record::numbers, kFieldPublic)
                .Field("item", &Record::item, kFieldPublic)
                .Field("items", &Record::items, kFieldPublic)
                .Field("pairs", &Record::pairs, kFieldPublic)
                .Field("pair", &Record::pair, kFieldPublic)
                .Field("last", &Record::last, kFieldPublic);
            r.Class<Listener>("Tests", "Listener").Serializable().Implements<TarvoEngine::ISerializationCallbackReceiver>()
                .Method<&Listener::OnBeforeSerialize>("OnBeforeSerialize")
                .Method<&Listener::OnAfterDeserialize>("OnAfterDeserialize")
                .Field("count", &Listener::count, kFieldPublic);
            // Not marked serializable, unlike the others. The command builder asks for that mark
            // on nested classes and not on the class a build starts from.
            r.Class<Carrier>("Tests", "Carrier").Field("count", &Carrier::count, kFieldPublic);
            return r.GetErrorCount();
        }();
        EXPECT_EQ(0, s_Errors);
    }

    // The stand-in Int32 transfers of the streamed kinds.
    template<class Reader>
    void ReadInt32(const ScriptTransferCommand& command, ScriptTransferState& state)
    {
        // The value is read before the target is looked at. Without an object the cursor must
        // still move past it, or the fields behind it would be read from the wrong place.
        int32_t value = 0;
        static_cast<Reader&>(*state.transfer).Read(value);
        if (state.target.base != nullptr)
            *static_cast<int32_t*>(GetScriptFieldAddress(state.target, command.descriptor.offset)) = value;
    }

    // Takes the address straight away, so unlike the reader it needs a target that has an object.
    inline void WriteInt32(const ScriptTransferCommand& command, ScriptTransferState& state)
    {
        static_cast<StreamedWriter&>(*state.transfer).Write(*static_cast<int32_t*>(GetScriptFieldAddress(state.target, command.descriptor.offset)));
    }

    template<class Reader>
    void ReadInt32Array(const ScriptTransferCommand& command, ScriptTransferState& state)
    {
        Reader& reader = static_cast<Reader&>(*state.transfer);
        int32_t count = 0;
        // The count comes first in the stream and decides the array's size. A count of 3 is
        // followed by three integers.
        reader.Read(count);
        ScriptArraySlot& slot = *state.arraySlot;
        // An array that already has this length is kept and overwritten in place; otherwise the
        // slot gets a new one. A slot without an array has length -1, so even a count of 0 gives
        // it an empty array.
        ResizeScriptObjectArray(slot, command.descriptor.elementClass, count);
        for (int32_t i = 0; i < count; ++i)
            reader.Read(*static_cast<int32_t*>(Scripting::GetArrayElementPtr(slot.array, i, 4)));
    }

    inline void WriteInt32Array(const ScriptTransferCommand&, ScriptTransferState& state)
    {
        StreamedWriter& writer = static_cast<StreamedWriter&>(*state.transfer);
        const ScriptArraySlot& slot = *state.arraySlot;
        // The slot's length is written and not the array's own, because a list's backing array can
        // be longer than the list.
        writer.Write(slot.length);
        for (int32_t i = 0; i < slot.length; ++i)
            writer.Write(*static_cast<int32_t*>(Scripting::GetArrayElementPtr(slot.array, i, 4)));
    }

    class ScriptTransferRunFixture : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            // Registration has to come before the manager, which is given the image by name.
            EnsureRegistered();
            m_Manager = ProduceMonoManager({ "TarvoEngine.dll", kImage });
            ASSERT_NE(nullptr, m_Manager);
            const ScriptClass* int32 = GetCorlibScriptClasses().int32;
            // The transfers cast the state's transfer to a concrete type without a check, so each
            // table must get the functions made for its own reader or writer.
            AddEntry(kScriptTransferStreamedRead, { int32, &ReadInt32<StreamedReader>, &ReadInt32Array<StreamedReader>, 0, 0 });
            AddEntry(kScriptTransferSwappedStreamedRead, { int32, &ReadInt32<SwappedStreamedReader>, &ReadInt32Array<SwappedStreamedReader>, 0, 0 });
            AddEntry(kScriptTransferStreamedWrite, { int32, &WriteInt32, &WriteInt32Array, 0, 0 });
        }

        void TearDown() override
        {
            // The manager is still null if SetUp stopped at its assertion, and TearDown runs even
            // then.
            if (m_Manager != nullptr)
                DestroySingleObject(m_Manager);
        }

        // Returns nothing because gtest's fatal assertions need a void function. A missing table
        // ends the call before the entry is added.
        static void AddEntry(ScriptTransferKind kind, const ScriptTypeTransferEntry& entry)
        {
            ScriptTypeTransferTable* table = GetScriptTypeTransferTable(kind);
            ASSERT_NE(nullptr, table);
            table->entries.push_back(entry);
        }

        template<class T>
        static ScriptingObjectPtr Ptr(const Ref<T>& object) { return ToScriptingObject(object.GetObject()); }

        // The class handed over is the reference's static type, so a derived object is written
        // with the fields of T.
        template<class T>
        static Bytes Write(const Ref<T>& object, uint32_t flags = 0)
        {
            return WriteWith([&](StreamedWriter& writer) { TransferScriptObjectStreamedWrite(writer, Ptr(object), T::StaticClass(), nullptr); }, flags);
        }

        // Returns whether the cursor ran out of bounds.
        template<class T>
        static bool Read(const Bytes& bytes, const Ref<T>& object, uint32_t flags = 0)
        {
            bool outOfBounds = false;
            ReadWith<StreamedReader>(bytes, [&](StreamedReader& reader) {
                TransferScriptObjectStreamedRead(reader, Ptr(object), T::StaticClass(), nullptr);
                // Noted inside the callback, while the reader still exists.
                outOfBounds = reader.GetCachedReader().IsOutOfBounds();
            }, flags);
            return outOfBounds;
        }

        // As a member it is destroyed after TearDown, hence after the manager made in SetUp is
        // gone.
        RunningMonoManagerRestorer m_Running;

        MonoManager* m_Manager = nullptr;
    };
}
