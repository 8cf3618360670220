// The 2D physics tests' classes and their registration. The file name ends
// in "Tests" so that it builds into the test executable only.
#include "Runtime/Physics2D/Physics2DTestClasses.h"

#include "Runtime/Objects/BaseClasses/InstanceIDMap.h"
#include "Runtime/Objects/GameObject/DestroyObjects.h"
#include "Runtime/Objects/GameObject/GameObject.h"
#include "Runtime/Objects/Messages/EngineMessages.h"
#include "Runtime/Objects/Messages/MessageHandler.h"
#include "Runtime/Physics2D/Collider2D.h"
#include "Runtime/Physics2D/CollisionListener2D.h"
#include "Runtime/Objects/Transform/Transform.h"
#include "Runtime/Objects/Types/ClassTable.h"
#include "Runtime/Objects/Types/TypeRegistryTestSupport.h"

// The records stay placeholders until RegisterTestClasses fills them in. GetStaticTypeRecord hands
// out their addresses, which do not change when that happens.
TypeRecord Physics2DTestRenderer::s_TypeRecord = MakeUnregisteredTypeRecord();
TypeRecord Physics2DTestHandler::s_TypeRecord = MakeUnregisteredTypeRecord();
TypeRecord Physics2DTestTwinBox::s_TypeRecord = MakeUnregisteredTypeRecord();
// One log serves every handler, so the order of messages across several receivers can be read from
// it.
std::vector<Physics2DTestMessage> Physics2DTestHandler::s_Log;

namespace
{
// RegisterTestClasses subscribes to this table and LogPhysics2DTestMessage looks messages up in
// it, so an entry added here is both received and named in the log.
const MessageIdentifier* const kLogged2DMessages[] = { &EngineMessages::OnCollisionEnter2D, &EngineMessages::OnCollisionStay2D,
    &EngineMessages::OnCollisionExit2D, &EngineMessages::OnTriggerEnter2D, &EngineMessages::OnTriggerStay2D, &EngineMessages::OnTriggerExit2D };

void LogPhysics2DTestMessage(Object* receiver, int32_t messageIndex, const MessageData& data)
{
    Physics2DTestHandler& handler = *static_cast<Physics2DTestHandler*>(receiver);
    Physics2DTestMessage entry = {};
    entry.receiver = handler.GetGameObject();
    // The callback is shared by six messages and gets just an index, so the identifier is found by
    // comparison. It stays null when nothing matches.
    for (const MessageIdentifier* message : kLogged2DMessages)
        if (message->messageIndex == messageIndex)
            entry.message = message;
    // The payload type decides how the pointer is read. For a trigger it is the other collider
    // itself, and state and contacts stay 0.
    if (data.type == &TypeRecords::Collision2D)
    {
        const ContactPairRecord& report = *static_cast<const ContactPairRecord*>(data.value.pointerValue);
        entry.collider = report.receivingCollider;
        entry.state = report.state;
        entry.contacts = report.contacts.size();
    }
    else
        entry.collider = static_cast<Object*>(data.value.pointerValue);
    if (Object* target = handler.destroyTarget)
    {
        // The ID is taken first because the pointer may not be used after the destruction; looking
        // the ID up again shows whether the object is gone.
        const int32_t id = target->GetInstanceID();
        // Cleared before the call, so a message that arrives during the destruction does not start
        // a second one.
        handler.destroyTarget = nullptr;
        DestroyObjectImmediate(target);
        entry.destroyed = FindObjectInMemory(id) == nullptr;
    }
    // Logged after the attempt so that the entry holds its outcome. Messages logged while the
    // destruction runs therefore stand before this one.
    Physics2DTestHandler::s_Log.push_back(entry);
    // The callback gets the local entry, not the element in the log, which could move if the
    // callback causes more messages.
    if (handler.onMessage)
        handler.onMessage(entry);
}
}

Matrix4x4f Physics2DTestRendererBounds::GetTransformInfo(Tarvo::Component& renderer)
{
    return renderer.GetGameObject()->FindTransform()->GetLocalToWorldMatrix();
}

Transform& Physics2DTestRendererBounds::GetProbeAnchorTransform(Tarvo::Component& renderer)
{
    return *renderer.GetGameObject()->FindTransform();
}

bool Physics2DTestTwinBox::GenerateShapes(ColliderShapeList2D& shapes, const Matrix4x4f& colliderToBody)
{
    // An empty list is refused too, since the copy below is made from the last shape.
    if (!BoxCollider2D::GenerateShapes(shapes, colliderToBody) || shapes.empty())
        return false;
    TarvoPolygonShape twin = shapes.back();
    // The shift is added to the finished vertices, so colliderToBody does not scale or turn it: an
    // x of -0.5 becomes 2.5.
    for (int32 i = 0; i < twin.m_count; ++i)
        twin.m_vertices[i].x += 3.0f;
    // A shift leaves edge normals as they are, but the centroid has to move with the vertices.
    twin.m_centroid.x += 3.0f;
    shapes.push_back(twin);
    return true;
}

// Called by the shared test start-up before the type table is built.
void RegisterTestClasses()
{
    RegisterTestClass<Physics2DTestRenderer>(Physics2DTestRenderer::s_TypeRecord, TypeRecords::Renderer, "Physics2DTestRenderer", 91100);
    RegisterTestClass<Physics2DTestTwinBox>(Physics2DTestTwinBox::s_TypeRecord, TypeRecords::BoxCollider2D, "Physics2DTestTwinBox", 91102);
    // Each message is registered with the parameter type it declares itself.
    RegisterTestClass<Physics2DTestHandler>(Physics2DTestHandler::s_TypeRecord, TypeRecords::Component, "Physics2DTestHandler", 91101, [] {
        MessageHandler& handler = GetMessageHandler();
        for (const MessageIdentifier* message : kLogged2DMessages)
            handler.RegisterMessageCallback(Physics2DTestHandler::s_TypeRecord, *message, &LogPhysics2DTestMessage, message->parameterType);
    });
}
