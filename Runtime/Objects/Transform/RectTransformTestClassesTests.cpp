// The rectangle transform tests' classes and their registration. The file
// name ends in "Tests" so that it builds into the test executable only.
#include "Runtime/Objects/Transform/RectTransformTestClasses.h"
#include "Runtime/Objects/Types/TypeRegistryTestSupport.h"
#include "Runtime/Objects/Messages/EngineMessages.h"
#include "Runtime/Objects/Messages/MessageHandler.h"
#include "Runtime/Objects/Types/ClassTable.h"
#include "Runtime/Objects/Types/TypeRegistry.h"

// Starts unregistered; RegisterRectTransformTestClasses passes it to the registration below, which
// has to run before objects of the class are made.
TypeRecord RectMessageRecorder::s_TypeRecord = MakeUnregisteredTypeRecord();
// Static, so that the captureless handlers can append to it and events of several GameObjects keep
// their relative order. It grows until a test clears it.
std::vector<RectMessageRecorder::Event> RectMessageRecorder::events;

RectMessageRecorder::RectMessageRecorder(MemoryLabel label, ObjectCreationMode mode)
    : Tarvo::Component(label, mode)
{
}

void RectMessageRecorder::InitializeClass()
{
    MessageHandler& handler = GetMessageHandler();
    // The change bits travel as the message's integer, hence the Int parameter type; the cast
    // returns them to the unsigned form the tests compare.
    handler.RegisterMessageCallback(s_TypeRecord, EngineMessages::OnTransformChanged,
        [](Object* receiver, int32_t, const MessageData& data) {
            events.push_back(Event{ static_cast<RectMessageRecorder*>(receiver)->GetGameObject(), kTransformChanged, static_cast<uint32_t>(data.value.intValue) });
        },
        &TypeRecords::Int);
    // This message is registered without a parameter, so the bits are stored as 0 and whole events
    // can be compared for equality.
    handler.RegisterMessageCallback(s_TypeRecord, EngineMessages::OnRectTransformDimensionsChange,
        [](Object* receiver, int32_t, const MessageData&) {
            events.push_back(Event{ static_cast<RectMessageRecorder*>(receiver)->GetGameObject(), kDimensionsChanged, 0 });
        },
        nullptr);
    handler.RegisterMessageCallback(s_TypeRecord, EngineMessages::OnRectTransformRemoved,
        [](Object* receiver, int32_t, const MessageData&) {
            events.push_back(Event{ static_cast<RectMessageRecorder*>(receiver)->GetGameObject(), kRemoved, 0 });
        },
        nullptr);
}

void RegisterRectTransformTestClasses()
{
    // The record and InitializeClass are private; the friend declaration opens them to this
    // function.
    RegisterTestClass<RectMessageRecorder>(RectMessageRecorder::s_TypeRecord, TypeRecords::Component, "RectMessageRecorder", 90210,
        &RectMessageRecorder::InitializeClass);
}
