// The transform tests' classes and their registration. The file name ends in
// "Tests" so that it builds into the test executable only.
#include "Runtime/Objects/Transform/TransformTestClasses.h"
#include "Runtime/Objects/Messages/EngineMessages.h"
#include "Runtime/Objects/Messages/MessageHandler.h"
#include "Runtime/Objects/Types/ClassTable.h"
#include "Runtime/Objects/Types/TypeRegistry.h"

TypeRecord TransformChangeRecorder::s_TypeRecord = MakeUnregisteredTypeRecord();

TransformChangeRecorder::TransformChangeRecorder(MemoryLabel label, ObjectCreationMode mode)
    : Tarvo::Component(label, mode)
{
}

void TransformChangeRecorder::InitializeClass()
{
    GetMessageHandler().RegisterMessageCallback(s_TypeRecord, EngineMessages::OnTransformChanged,
        [](Object* receiver, int32_t, const MessageData& data) {
            static_cast<TransformChangeRecorder*>(receiver)->received.push_back(static_cast<uint32_t>(data.value.intValue));
        },
        &TypeRecords::Int);
}

void RegisterTransformTestClasses()
{
    TypeRegistration registration = {};
    registration.record = TypeRecord{ &TypeRecords::Component, &ObjectFactoryOf<TransformChangeRecorder>, "TransformChangeRecorder", "",
        90200, static_cast<int32_t>(sizeof(TransformChangeRecorder)), kUndefinedRuntimeTypeIndex, 0, false, false, false };
    registration.destination = &TransformChangeRecorder::s_TypeRecord;
    registration.initialize = &TransformChangeRecorder::InitializeClass;
    GetTypeRegistry().RegisterType(registration);
}
