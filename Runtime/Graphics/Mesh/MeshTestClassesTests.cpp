// The mesh tests' component and its registration. The file name ends in
// "Tests" so that it builds into the test executable only.
#include "Runtime/Graphics/Mesh/MeshTestClasses.h"
#include "Runtime/Objects/Messages/EngineMessages.h"
#include "Runtime/Objects/Messages/MessageHandler.h"
#include "Runtime/Objects/Types/ClassTable.h"
#include "Runtime/Objects/Types/TypeRegistryTestSupport.h"

// Stays unregistered until RegisterMeshTestClasses passes it to RegisterTestClass.
TypeRecord MeshUserRecorder::s_TypeRecord = MakeUnregisteredTypeRecord();

MeshUserRecorder::MeshUserRecorder(MemoryLabel label, ObjectCreationMode mode)
    : Tarvo::Component(label, mode), meshNode(this)
{
}

// Each callback appends its message's name to received, so a test can compare both which messages
// came and their order. The casts are unchecked and rely on the callbacks being registered for
// this class's own type record. The delete message alone is registered with the Mesh type record
// as last argument.
void MeshUserRecorder::InitializeClass()
{
    MessageHandler& handler = GetMessageHandler();
    handler.RegisterMessageCallback(s_TypeRecord, EngineMessages::OnDidModifyMesh,
        [](Object* receiver, int32_t, const MessageData&) { static_cast<MeshUserRecorder*>(receiver)->received.push_back("OnDidModifyMesh"); }, nullptr);
    handler.RegisterMessageCallback(s_TypeRecord, EngineMessages::OnDidModifyMeshBounds,
        [](Object* receiver, int32_t, const MessageData&) { static_cast<MeshUserRecorder*>(receiver)->received.push_back("OnDidModifyMeshBounds"); }, nullptr);
    handler.RegisterMessageCallback(s_TypeRecord, EngineMessages::OnDidModifyMeshDelete,
        [](Object* receiver, int32_t, const MessageData&) { static_cast<MeshUserRecorder*>(receiver)->received.push_back("OnDidModifyMeshDelete"); },
        &TypeRecords::Mesh);
}

// Declared a friend because the type record and InitializeClass are private. InitializeClass is
// handed over as a pointer, not called here.
void RegisterMeshTestClasses()
{
    RegisterTestClass<MeshUserRecorder>(MeshUserRecorder::s_TypeRecord, TypeRecords::Component, "MeshUserRecorder", 90710,
        &MeshUserRecorder::InitializeClass);
}
