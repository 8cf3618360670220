// The transform tests' classes and their registration. The file name ends in
// "Tests" so that it builds into the test executable only.
#include "Runtime/Objects/Transform/TransformTestClasses.h"
#include "Runtime/Objects/Types/TypeRegistryTestSupport.h"
#include "Runtime/Objects/Messages/EngineMessages.h"
#include "Runtime/Objects/Messages/MessageHandler.h"
#include "Runtime/Objects/Transform/Transform.h"
#include "Runtime/Objects/Types/ClassTable.h"
#include "Runtime/Objects/Types/TypeRegistry.h"

// Both records start out unregistered and are handed to the type registry by
// RegisterTransformTestClasses, so the classes are not usable as registered types before that
// call.
TypeRecord TransformChangeRecorder::s_TypeRecord = MakeUnregisteredTypeRecord();
TypeRecord TransformMessageRecorder::s_TypeRecord = MakeUnregisteredTypeRecord();
// Shared by all recorders and only ever appended to in this code, so a test that counts events has
// to clear it first.
std::vector<TransformMessageRecorder::Event> TransformMessageRecorder::events;
Transform* TransformMessageRecorder::watched = nullptr;

TransformChangeRecorder::TransformChangeRecorder(MemoryLabel label, ObjectCreationMode mode)
    : Tarvo::Component(label, mode)
{
}

// Passed to RegisterTestClass as the class's initializer; it ties the message to this type record,
// which is what makes the static_cast of the receiver below valid.
void TransformChangeRecorder::InitializeClass()
{
    GetMessageHandler().RegisterMessageCallback(s_TypeRecord, EngineMessages::OnTransformChanged,
        [](Object* receiver, int32_t, const MessageData& data) {
            // The change bits travel as a signed int in the message and are turned back into
            // unsigned bits here. Each message adds an entry, even if its bits repeat.
            static_cast<TransformChangeRecorder*>(receiver)->received.push_back(static_cast<uint32_t>(data.value.intValue));
        },
        &TypeRecords::Int);
}

TransformMessageRecorder::TransformMessageRecorder(MemoryLabel label, ObjectCreationMode mode)
    : Tarvo::Component(label, mode)
{
}

// Common end of all four callbacks, which keeps the events of different receivers and kinds in one
// sequence.
void TransformMessageRecorder::Record(Object* receiver, Kind kind, uint32_t bits)
{
    // Sampled while the message is being delivered, since the list membership may differ before
    // and after a parent change. With nothing watched it is false; a watched transform must still
    // be alive.
    const bool inList = watched != nullptr && watched->GetSceneRootNode().IsInList();
    events.push_back(Event{ static_cast<TransformMessageRecorder*>(receiver)->GetGameObject(), kind, bits, inList });
}

// Only OnTransformChanged carries a value, so it alone names TypeRecords::Int; the others pass
// nullptr and record 0 as their bits.
void TransformMessageRecorder::InitializeClass()
{
    MessageHandler& handler = GetMessageHandler();
    handler.RegisterMessageCallback(s_TypeRecord, EngineMessages::OnBeforeTransformParentChanged,
        [](Object* receiver, int32_t, const MessageData&) { Record(receiver, kBeforeParentChanged, 0); }, nullptr);
    handler.RegisterMessageCallback(s_TypeRecord, EngineMessages::OnTransformChanged,
        [](Object* receiver, int32_t, const MessageData& data) { Record(receiver, kChanged, static_cast<uint32_t>(data.value.intValue)); },
        &TypeRecords::Int);
    handler.RegisterMessageCallback(s_TypeRecord, EngineMessages::OnTransformParentChanged,
        [](Object* receiver, int32_t, const MessageData&) { Record(receiver, kParentChanged, 0); }, nullptr);
    handler.RegisterMessageCallback(s_TypeRecord, EngineMessages::OnTransformChildrenChanged,
        [](Object* receiver, int32_t, const MessageData&) { Record(receiver, kChildrenChanged, 0); }, nullptr);
}

// A friend of both classes, because it passes on their private records and initializers. The two
// IDs must stay distinct from each other and from other registered classes.
void RegisterTransformTestClasses()
{
    RegisterTestClass<TransformChangeRecorder>(TransformChangeRecorder::s_TypeRecord, TypeRecords::Component, "TransformChangeRecorder", 90200,
        &TransformChangeRecorder::InitializeClass);
    RegisterTestClass<TransformMessageRecorder>(TransformMessageRecorder::s_TypeRecord, TypeRecords::Component, "TransformMessageRecorder", 90201,
        &TransformMessageRecorder::InitializeClass);
}
