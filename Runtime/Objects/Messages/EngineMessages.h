/*
 * Holds the table of engine messages as one macro that applies another macro to each row. The
 * header expands it into extern declarations and a row count, and EngineMessages.cpp expands it
 * into definitions and registration calls, so a new row reaches all four places at once.
 * Registration must come before MessageHandler numbers the list, because the numbering covers only
 * the records then in it. Row order has no effect on the indices, since the numbering sorts fast
 * messages first and then by name.
 */
#pragma once
// The engine's messages, each declared once here. Every row yields one
// record, EngineMessages::<Name>, whose name is the row's name.
#include "Runtime/Objects/Messages/MessageIdentifier.h"
#include "Runtime/Objects/Types/ClassTable.h"

// Parameter classes that have no registrar: their records keep the
// "[UNREGISTERED]" placeholder for good, and messages still tell them apart
// by address.
namespace MessageParameterTypes
{
    // A handler for OnCompositeColliderAdded or OnCompositeColliderRemoved names this very record
    // as its parameter type, or null to accept any. MessageHandler compares pointers, so a second
    // record of the same name would count as another type.
    extern TypeRecord CompositeCollider2D;
    // OnJointBreak2D carries this type while OnJointBreak carries a Float, so a handler registered
    // for one with the other's type is excluded.
    extern TypeRecord Joint2D;
    // Having no type number does not keep a message from being handled; only the receiving class
    // needs one.
    extern TypeRecord SpriteTilingProperty;
}

// MESSAGE(name, options, parameter type record or nullptr, script parameter
// class or nullptr). Options as values: 1 sent to scripts, 4 not to disabled
// script components, 8 fast.
#define TARVO_ENGINE_MESSAGE_LIST(MESSAGE) \
    MESSAGE(OnAnimatorIK, 13, &TypeRecords::Int, nullptr) \
    MESSAGE(OnAnimatorMove, 13, nullptr, nullptr) \
    MESSAGE(OnCollisionEnter, 9, &TypeRecords::Collision, nullptr) \
    MESSAGE(OnCollisionEnter2D, 9, &TypeRecords::Collision2D, nullptr) \
    MESSAGE(OnCollisionExit, 9, &TypeRecords::Collision, nullptr) \
    MESSAGE(OnCollisionExit2D, 9, &TypeRecords::Collision2D, nullptr) \
    MESSAGE(OnCollisionStay, 9, &TypeRecords::Collision, nullptr) \
    MESSAGE(OnCollisionStay2D, 9, &TypeRecords::Collision2D, nullptr) \
    MESSAGE(OnDidVelocityChange, 12, &TypeRecords::Vector3f, nullptr) \
    MESSAGE(OnTransformChanged, 8, &TypeRecords::Int, nullptr) \
    MESSAGE(OnTriggerStay, 9, &TypeRecords::Collider, nullptr) \
    MESSAGE(OnWillRenderObject, 13, nullptr, nullptr) \
    MESSAGE(ForceRecreateCollider, 0, nullptr, nullptr) \
    MESSAGE(OnAnimatorMoveBuiltin, 0, &TypeRecords::RootMotionData, nullptr) \
    MESSAGE(OnApplicationFocus, 1, &TypeRecords::Bool, nullptr) \
    MESSAGE(OnApplicationPause, 1, &TypeRecords::Bool, nullptr) \
    MESSAGE(OnApplicationQuit, 1, nullptr, nullptr) \
    MESSAGE(OnBecameInvisible, 1, nullptr, nullptr) \
    MESSAGE(OnBecameVisible, 1, nullptr, nullptr) \
    MESSAGE(OnBeforeTransformParentChanged, 1, nullptr, nullptr) \
    MESSAGE(OnCanvasGroupChanged, 1, nullptr, nullptr) \
    MESSAGE(OnCanvasHierarchyChanged, 1, nullptr, nullptr) \
    MESSAGE(OnCompositeColliderAdded, 0, &MessageParameterTypes::CompositeCollider2D, nullptr) \
    MESSAGE(OnCompositeColliderRemoved, 0, &MessageParameterTypes::CompositeCollider2D, nullptr) \
    MESSAGE(OnConnectedToServer, 1, nullptr, nullptr) \
    MESSAGE(OnControllerColliderHit, 1, &TypeRecords::MonoObject, nullptr) \
    MESSAGE(OnDidAddComponent, 0, &TypeRecords::Component, nullptr) \
    MESSAGE(OnDidDeleteMotion, 0, nullptr, nullptr) \
    MESSAGE(OnDidModifyAnimatorController, 0, nullptr, nullptr) \
    MESSAGE(OnDidModifyAvatar, 0, nullptr, nullptr) \
    MESSAGE(OnDidModifyMesh, 0, nullptr, nullptr) \
    MESSAGE(OnDidModifyMeshBounds, 0, nullptr, nullptr) \
    MESSAGE(OnDidModifyMeshDelete, 0, &TypeRecords::Mesh, nullptr) \
    MESSAGE(OnDidModifyMotion, 0, nullptr, nullptr) \
    MESSAGE(OnDidModifyOverrideClip, 0, nullptr, nullptr) \
    MESSAGE(OnDidRemoveComponent, 0, &TypeRecords::Component, nullptr) \
    MESSAGE(OnDisconnectedFromMasterServer, 1, &TypeRecords::Int, "NetworkDisconnection") \
    MESSAGE(OnDisconnectedFromServer, 1, &TypeRecords::Int, "NetworkDisconnection") \
    MESSAGE(OnFailedToConnect, 1, &TypeRecords::Int, "NetworkConnectionError") \
    MESSAGE(OnFailedToConnectToMasterServer, 1, &TypeRecords::Int, "NetworkConnectionError") \
    MESSAGE(OnJointBreak, 1, &TypeRecords::Float, nullptr) \
    MESSAGE(OnJointBreak2D, 1, &MessageParameterTypes::Joint2D, nullptr) \
    MESSAGE(OnLayersChanged, 0, nullptr, nullptr) \
    MESSAGE(OnLevelWasLoaded, 1, &TypeRecords::Int, nullptr) \
    MESSAGE(OnMasterServerEvent, 1, &TypeRecords::Int, "MasterServerEvent") \
    MESSAGE(OnMeshFilterChanged, 0, nullptr, nullptr) \
    MESSAGE(OnParticleCollision, 1, &TypeRecords::GameObject, nullptr) \
    MESSAGE(OnParticleTrigger, 1, nullptr, nullptr) \
    MESSAGE(OnPlayerConnected, 1, &TypeRecords::Int, "NetworkPlayer") \
    MESSAGE(OnPlayerDisconnected, 1, &TypeRecords::Int, "NetworkPlayer") \
    MESSAGE(OnPostRender, 5, nullptr, nullptr) \
    MESSAGE(OnPreCull, 5, nullptr, nullptr) \
    MESSAGE(OnPreRender, 5, nullptr, nullptr) \
    MESSAGE(OnRectTransformDimensionsChange, 1, nullptr, nullptr) \
    MESSAGE(OnRectTransformRemoved, 1, nullptr, nullptr) \
    MESSAGE(OnServerInitialized, 1, &TypeRecords::Int, "NetworkPlayer") \
    MESSAGE(OnSetPolygon2D, 0, &TypeRecords::Polygon2D, nullptr) \
    MESSAGE(OnSpriteTilingPropertyChange, 0, &MessageParameterTypes::SpriteTilingProperty, nullptr) \
    MESSAGE(OnTerrainChanged, 1, &TypeRecords::Int, "TerrainChangedFlags") \
    MESSAGE(OnTransformChildrenChanged, 1, nullptr, nullptr) \
    MESSAGE(OnTransformParentChanged, 1, nullptr, nullptr) \
    MESSAGE(OnTriggerEnter, 1, &TypeRecords::Collider, nullptr) \
    MESSAGE(OnTriggerEnter2D, 1, &TypeRecords::Collider2D, nullptr) \
    MESSAGE(OnTriggerExit, 1, &TypeRecords::Collider, nullptr) \
    MESSAGE(OnTriggerExit2D, 1, &TypeRecords::Collider2D, nullptr) \
    MESSAGE(OnTriggerStay2D, 1, &TypeRecords::Collider2D, nullptr)

namespace EngineMessages
{
// The records are not const because numbering writes messageIndex into them.
#define TARVO_DECLARE_ENGINE_MESSAGE(name, ...) extern MessageIdentifier name;
    // The row OnPreCull becomes a declaration of EngineMessages::OnPreCull. Its options 5 = 1 + 4
    // send it to scripts but not to disabled script components, while OnDidVelocityChange with 12
    // = 4 + 8 lacks the 1 and so is not offered to default handlers.
    TARVO_ENGINE_MESSAGE_LIST(TARVO_DECLARE_ENGINE_MESSAGE)
#undef TARVO_DECLARE_ENGINE_MESSAGE
}

// Gives the number of rows as a compile-time constant. It counts this list alone, so it is no
// bound on messageIndex once other code registers messages too.
enum
{
// Each row turns into +1 whatever its columns hold, so two rows give 0 +1 +1 = 2.
#define TARVO_COUNT_ENGINE_MESSAGE(...) +1
    kEngineMessageCount = 0 TARVO_ENGINE_MESSAGE_LIST(TARVO_COUNT_ENGINE_MESSAGE)
#undef TARVO_COUNT_ENGINE_MESSAGE
};

// Joins every engine message to the process-wide message list; the object
// model's start-up calls it once, before the messages are numbered.
void RegisterEngineMessages();
