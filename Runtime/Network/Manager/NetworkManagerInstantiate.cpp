// The call that builds a prefab's clone on every peer: the asset looked up
// in the prefab table, the clone's views given the sender's IDs and its
// scripts told. A server passes the call on and keeps it for later players.
#include "Runtime/Core/Containers/DynamicArray.h"
#include "Runtime/Core/Strings/StringUtilities.h"
#include "Runtime/Core/Math/Quaternion.h"
#include "Runtime/Core/Math/Vector3.h"
#include "Runtime/Mono/MonoBehaviour/MonoBehaviour.h"
#include "Runtime/Mono/MonoScript/MonoScriptCache.h"
#include "Runtime/Network/Manager/NetworkManager.h"
#include "Runtime/Network/State/DeltaStatePacker.h"
#include "Runtime/Objects/GameObject/GameObject.h"
#include "Runtime/Objects/Transform/Transform.h"
#include "Runtime/Objects/Types/ClassTable.h"
#include "Runtime/Player/Instantiation/CloneObject.h"
#include "Runtime/Player/Instantiation/TempRemapTable.h"

namespace
{
// Relayed to the others and kept for later players.
const int32_t kAllBufferedMode = 6;
// IDs read into the stack beyond which the heap holds them.
const int32_t kStackViewIDs = 166;

// The clone is of the same kind as its source, a whole game object or a single component, so both
// ways lead to the transform of the owning object. The cast below holds only because callers pass
// nothing but these two kinds. Null comes back for a component without a game object.
Transform* RootTransformOf(Object& clone)
{
    if (clone.IsDerivedFrom(&TypeRecords::GameObject))
        return static_cast<GameObject&>(clone).FindTransform();
    GameObject* gameObject = static_cast<Tarvo::Component&>(clone).GetGameObject();
    return gameObject != nullptr ? gameObject->FindTransform() : nullptr;
}
} // namespace

void NetworkManager::ReceiveInstantiate(const RPCParameters& parameters)
{
    NetworkManager& manager = *static_cast<NetworkManager*>(parameters.userData);
    // Bits are rounded up to whole bytes: 13 bits give 20 / 8 = 2 bytes.
    BitStream arguments(parameters.input, (parameters.numberOfBitsOfData + 7) / 8);
    int32_t group = 0;
    arguments.Read(group);
    const NetworkPlayerRecord* player = manager.GetPlayerRecord(parameters.sender);
    // The range test must stand before the shift, since 1u << group is defined only for 0 to 31.
    // Group 5, for instance, tests bit value 32 of the sender's mask. A call refused here is
    // neither carried out nor relayed.
    if (player == nullptr || group < 0 || group >= 32 || (player->receiveGroups & (1u << group)) == 0)
    {
        manager.LogInfo(core::string("Network.Instantiate was ignored since the group of the network view is disabled."));
        return;
    }
    // InstantiateFromStream reads the group again as its first field, so it needs the stream from
    // the start.
    arguments.ResetReadPointer();
    manager.InstantiateFromStream(arguments, parameters.sender, parameters.remoteTimestamp);
    // Relayed even when it failed here, so that the others see the call.
    arguments.ResetReadPointer();
    manager.RelayRPC(parameters.functionName, kAllBufferedMode, NetworkViewID(), group, parameters.remoteTimestamp, parameters.sender, arguments);
}

// Everything is read and checked before anything is cloned, so a malformed call leaves no
// half-built object. The clone is then made asleep, given its view IDs, woken, and only then are
// its scripts told. Null means that no usable clone came about.
Object* NetworkManager::InstantiateFromStream(BitStream& stream, const SystemAddress& sender, uint64_t timestamp)
{
    DeltaStatePacker packer(stream, true, nullptr, nullptr);
    int32_t group = 0;
    GUID guid;
    char componentIndex = 0;
    Vector3f position;
    Quaternionf rotation;
    int32_t count = 0;
    packer.Serialize(group);
    // The words travel as signed integers; the conversion back keeps the bits, so -1 becomes
    // 0xFFFFFFFF. Their order must match the sender's.
    for (uint32_t& word : guid.data)
    {
        int32_t value = 0;
        packer.Serialize(value);
        word = uint32_t(value);
    }
    packer.Serialize(componentIndex);
    packer.Serialize(position, 0.0f);
    packer.Serialize(rotation, 0.0f);
    packer.Serialize(count);
    // Each ID takes at least its shortest form: a count past the bits left
    // cannot be real.
    if (!packer.ReadOk() || count < 0 || uint32_t(count) > stream.GetNumberOfUnreadBits() / NetworkViewID::kShortFormBits)
    {
        LogError(Format("Received a malformed Network.Instantiate from %s.", sender.ToString().c_str()));
        return nullptr;
    }
    // 166 IDs still fit here, and 167 go to the heap. Since ids may point into onHeap, that array
    // must not be resized again while ids or cursor is in use.
    NetworkViewID onStack[kStackViewIDs];
    dynamic_array<NetworkViewID> onHeap(kMemNetwork);
    NetworkViewID* ids = onStack;
    if (count > kStackViewIDs)
    {
        onHeap.resize_initialized(size_t(count));
        ids = onHeap.data();
    }
    for (int32_t i = 0; i < count; ++i)
        packer.Serialize(ids[i]);
    // The earlier check assumed the shortest form for each ID, so longer ones can still run past
    // the end of the stream.
    if (!packer.ReadOk())
    {
        LogError(Format("Received a malformed Network.Instantiate from %s.", sender.ToString().c_str()));
        return nullptr;
    }

    // A GUID missing from the table and one whose entry holds no prefab are told apart, each with
    // its own message.
    const auto entry = m_AssetToPrefab.find(guid);
    if (entry == m_AssetToPrefab.end())
    {
        LogError(core::string("Network.Instantiate on the receiving client failed because the asset couldn't be found in the project"));
        return nullptr;
    }
    GameObject* prefab = entry->second;
    if (prefab == nullptr)
    {
        LogError(core::string("Network.Instantiate sent component but found asset is not a prefab."));
        return nullptr;
    }
    Object* source = prefab;
    // Where char is signed, a sent 255 arrives as -1 and would not match the test below without
    // this cast. 255 picks the whole prefab; any other value is a component index, so with three
    // components only 0 to 2 pass.
    const uint8_t index = uint8_t(componentIndex);
    if (index != 255)
    {
        if (index >= prefab->GetComponentCount())
        {
            LogError(core::string("Network.Instantiate component index is out of bounds."));
            return nullptr;
        }
        source = prefab->GetComponentAt(index);
    }
    // One table serves both the cloning and the later waking, so it has to live until
    // AwakeAndActivateClonedObjects is done.
    TempRemapTable table;
    Object* clone = source != nullptr ? InstantiateObjectAsleep(*source, position, rotation, table) : nullptr;
    Transform* root = clone != nullptr ? RootTransformOf(*clone) : nullptr;
    if (root == nullptr)
    {
        LogError(Format("Network.Instantiate could not clone '%s'.", prefab->GetName()));
        return nullptr;
    }
    const NetworkViewID* cursor = ids;
    int32_t left = count;
    // This comes before waking, so that scripts already find the views' IDs in place. A remainder
    // other than zero is logged, yet the clone is kept and woken.
    AssignViewIDs(*root, cursor, left, true);
    if (left != 0)
        LogError(core::string("Network.Instantiate received non-matching number of view id's as contained in prefab"));
    AwakeAndActivateClonedObjects(clone, table);
    // The root is looked up afresh because waking can run script code that changes the object;
    // without a root no script is told.
    if (Transform* awoken = RootTransformOf(*clone))
        CallOnNetworkInstantiate(*awoken, timestamp, sender);
    return clone;
}

// Goes depth first: the scripts on an object are called before those on its children. Component
// and child counts are read anew on each pass, as a called script may change them.
void NetworkManager::CallOnNetworkInstantiate(Transform& transform, uint64_t timestamp, const SystemAddress& sender)
{
    GameObject* gameObject = transform.GetGameObject();
    for (int32_t i = 0; gameObject != nullptr && i < gameObject->GetComponentCount(); ++i)
    {
        Tarvo::Component* component = gameObject->GetComponentAt(i);
        if (component == nullptr || !component->IsDerivedFrom(&TypeRecords::MonoBehaviour))
            continue;
        MonoBehaviour& behaviour = static_cast<MonoBehaviour&>(*component);
        // A component whose script is missing has nothing to call; it is logged and the rest still
        // get their turn.
        if (behaviour.GetInstance() == nullptr)
        {
            LogError(Format("Network instantiated object, %s, has a missing script component attached", gameObject->GetName()));
            continue;
        }
        const MonoScriptCache* cache = behaviour.GetScriptCache();
        const ScriptingMethod method = cache != nullptr ? cache->GetMethod(kNetworkInstantiateSlot) : ScriptingMethod();
        if (method.IsNull())
            continue;
        // The handler gets no arguments from the stream; sender and timestamp are passed beside
        // it.
        BitStream noArguments;
        InvokeRPCMethod(behaviour, *method.method, noArguments, sender, timestamp);
    }
    for (int32_t i = 0; i < transform.GetChildrenCount(); ++i)
        CallOnNetworkInstantiate(*transform.GetChild(i), timestamp, sender);
}
