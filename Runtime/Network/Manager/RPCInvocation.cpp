// A remote call's arguments decoded by the script method's parameter types
// into memory of one invocation, then the call on the behaviour's script
// object.
#include <cstdlib>
#include <cstring>
#include "Platform/ScriptRuntime/Invocation/ScriptInvocation.h"
#include "Platform/ScriptRuntime/Metadata/ScriptLookup.h"
#include "Platform/ScriptRuntime/ScriptArray.h"
#include "Platform/ScriptRuntime/ScriptClass.h"
#include "Platform/ScriptRuntime/ScriptString.h"
#include "Runtime/Core/Memory/Memory.h"
#include "Runtime/Core/Strings/StringUtilities.h"
#include "Runtime/Mono/MonoBehaviour/MonoBehaviour.h"
#include "Runtime/Mono/ScriptExceptionLogging.h"
#include "Runtime/Mono/ScriptingObjects.h"
#include "Runtime/Network/Manager/NetworkManager.h"
#include "Scripts/Engine/Math/Quaternion.h"
#include "Scripts/Engine/Math/Vector3.h"
#include "Scripts/Engine/Networking/NetworkValueTypes.h"

namespace
{
// Turns the bits of a received call into the argument pointers the script runtime expects, and
// runs the method. The bits carry no type information, so the method's declared parameters decide
// what is read and in which order, and the sender must have written the same. InvokeRPCMethod
// makes a table with one pointer per parameter, and DecodeRPCArgument fills it entry by entry.
// Plain values live in the invocation's arena, strings and arrays are script objects. The first
// parameter that can't be decoded ends the call before the method runs.
const size_t kArenaBlockSize = 1024;
const size_t kArenaAlignment = 16;

// An ID is decoded as the native type and handed to the method as the script's type, so the two
// must have the same size.
static_assert(sizeof(NetworkViewID) == sizeof(TarvoEngine::NetworkViewID));

// The invocation's argument memory: aligned pieces out of blocks of at least
// 1 KiB, all freed together.
class RPCArgumentArena
{
public:
    ~RPCArgumentArena()
    {
        // Blocks are freed without running destructors, so only plain data may be placed in them.
        for (void* block : m_Blocks)
            FreeWithLabel(block, kMemNetwork);
    }

    void* Allocate(size_t size)
    {
        // Rounds up to a multiple of 16, which keeps the next piece aligned too: 1 becomes 16 and
        // 17 becomes 32.
        size = (size + kArenaAlignment - 1) / kArenaAlignment * kArenaAlignment;
        // m_Used and m_Capacity describe the last block alone. When a piece doesn't fit, the rest
        // of that block is left unused and a new one begins; pieces already handed out don't move,
        // so pointers to them stay valid.
        if (m_Blocks.empty() || m_Used + size > m_Capacity)
        {
            // A piece larger than 1 KiB gets a block of exactly its own size.
            m_Capacity = size > kArenaBlockSize ? size : kArenaBlockSize;
            m_Blocks.push_back(MallocWithLabel(m_Capacity, kArenaAlignment, kMemNetwork, kAllocateOptionNone, __FILE__, __LINE__));
            m_Used = 0;
        }
        void* piece = static_cast<uint8_t*>(m_Blocks.back()) + m_Used;
        m_Used += size;
        // Callers rely on the zeroes: the argument table starts as null pointers, and a message
        // info field that nobody sets reads as 0.
        std::memset(piece, 0, size);
        return piece;
    }

private:
    dynamic_array<void*> m_Blocks{ kMemNetwork };
    size_t m_Capacity = 0;
    size_t m_Used = 0;
};

template<class T>
const ScriptClass* ClassOf()
{
    return ScriptTypeTraits<T>::Class();
}

// The bytes of one element of an array the call may carry; 0 for others.
size_t RawElementSize(const ScriptClass* element)
{
    switch (ScriptLookup::GetTypeCode(element))
    {
        case kElementTypeBoolean:
        case kElementTypeU1: return 1;
        case kElementTypeI4:
        case kElementTypeR4: return 4;
        default: break;
    }
    if (element == ClassOf<TarvoEngine::NetworkPlayer>())
        return sizeof(TarvoEngine::NetworkPlayer);
    if (element == ClassOf<TarvoEngine::NetworkViewID>())
        return sizeof(TarvoEngine::NetworkViewID);
    if (element == ClassOf<TarvoEngine::Vector3>())
        return sizeof(TarvoEngine::Vector3);
    if (element == ClassOf<TarvoEngine::Quaternion>())
        return sizeof(TarvoEngine::Quaternion);
    // Zero makes the decoder refuse the array, so arrays of strings or of other structs can't be
    // carried.
    return 0;
}

// What the receiver learns of the call.
struct RPCCallContext
{
    // In milliseconds; the message info gives it to the script in seconds.
    uint64_t timestamp;
    int32_t senderPlayerID;
};

bool ReadFloats(BitStream& stream, float* out, int count)
{
    // A stream that runs out leaves the first values written, which does no harm because the
    // caller then drops the whole call.
    for (int i = 0; i < count; ++i)
        if (!stream.Read(out[i]))
            return false;
    return true;
}
// False when the type is none a call carries or its bits are not all there.
bool DecodeRPCArgument(const ScriptClass* type, BitStream& stream, const RPCCallContext& context, RPCArgumentArena& store, void*& argument)
{
    switch (ScriptLookup::GetTypeCode(type))
    {
        case kElementTypeBoolean:
        {
            bool* value = static_cast<bool*>(store.Allocate(1));
            argument = value;
            return stream.Read(*value);
        }
        case kElementTypeI4:
        {
            int32_t* value = static_cast<int32_t*>(store.Allocate(4));
            argument = value;
            return stream.Read(*value);
        }
        case kElementTypeR4:
        {
            float* value = static_cast<float*>(store.Allocate(4));
            argument = value;
            return stream.Read(*value);
        }
        case kElementTypeString:
        {
            core::string text;
            const bool read = stream.ReadString(text);
            // For a reference type the argument is the object itself, where a value type passes a
            // pointer to its storage. Nothing is created when the read failed.
            argument = read ? String::NewFromUTF8(text.c_str(), text.size()).GetObject() : nullptr;
            return read;
        }
        case kElementTypeSZArray:
        {
            const size_t elementSize = RawElementSize(type->elementClass);
            int32_t count = 0;
            // Every count is checked against the bits left before anything
            // is made.
            if (elementSize == 0 || !stream.Read(count) || count < 0 || uint64_t(count) * elementSize > stream.GetNumberOfUnreadBits() / 8)
                return false;
            Ref<ArrayBase> array = ArrayBase::New(type->elementClass, count);
            // An empty array has nothing to read but is still created, so the method receives an
            // array of length 0 and not null.
            if (count != 0 && !stream.ReadBytes(array->GetElements(), size_t(count) * elementSize))
                return false;
            argument = array.GetObject();
            return true;
        }
        default: break;
    }
    if (type == ClassOf<TarvoEngine::NetworkPlayer>())
    {
        // A player travels as a single int32, its index.
        int32_t* value = static_cast<int32_t*>(store.Allocate(4));
        argument = value;
        return stream.Read(*value);
    }
    if (type == ClassOf<TarvoEngine::NetworkViewID>())
    {
        NetworkViewID* value = static_cast<NetworkViewID*>(store.Allocate(sizeof(NetworkViewID)));
        argument = value;
        return value->Read(stream);
    }
    if (type == ClassOf<TarvoEngine::Vector3>())
    {
        float* value = static_cast<float*>(store.Allocate(3 * sizeof(float)));
        argument = value;
        return ReadFloats(stream, value, 3);
    }
    if (type == ClassOf<TarvoEngine::Quaternion>())
    {
        // The order is x, y, z, w, the same as in memory.
        float* value = static_cast<float*>(store.Allocate(4 * sizeof(float)));
        argument = value;
        return ReadFloats(stream, value, 4);
    }
    if (type == ClassOf<TarvoEngine::NetworkMessageInfo>())
    {
        // Made from the call's context without reading a bit, so it may stand anywhere among the
        // parameters. A timestamp of 2500 becomes 2.5 seconds; the view ID is not set and stays
        // zero.
        TarvoEngine::NetworkMessageInfo* info = static_cast<TarvoEngine::NetworkMessageInfo*>(store.Allocate(sizeof(TarvoEngine::NetworkMessageInfo)));
        info->timestamp = double(context.timestamp) / 1000.0;
        info->sender.index = context.senderPlayerID;
        argument = info;
        return true;
    }
    return false;
}
} // namespace

bool NetworkManager::InvokeRPCMethod(MonoBehaviour& behaviour, const ScriptMethodInfo& method, BitStream& arguments, const SystemAddress& sender,
    uint64_t timestamp)
{
    const int32_t count = method.GetParameterCount();
    RPCArgumentArena store;
    // At least one slot, so a method without parameters gets a valid table as well. It comes from
    // the same arena as the values and is freed with them on every return.
    void** args = static_cast<void**>(store.Allocate(sizeof(void*) * size_t(count > 0 ? count : 1)));
    const RPCCallContext context{ timestamp, GetPlayerIDFromAddress(sender) };
    bool decoded = true;
    // Decoding stops at the first failure, because the position of what follows would be unknown.
    // Parameters by reference are refused unread. Bits left after the last parameter are no error.
    for (int32_t i = 0; i < count && decoded; ++i)
        decoded = !method.parameters[size_t(i)].byRef && DecodeRPCArgument(method.parameters[size_t(i)].type, arguments, context, store, args[i]);
    if (!decoded)
    {
        const ScriptClass* klass = behaviour.GetScriptClass();
        LogError(Format("Failed to invoke arriving RPC method because the parameters didn't match the function declaration. '%s' of '%s'.", method.name,
            klass != nullptr ? klass->name : ""));
        return false;
    }
    // A static method can run without an instance, any other is refused.
    ScriptObject* instance = ToScriptObject(behaviour.GetInstance());
    if (instance == nullptr && !method.IsStatic())
    {
        LogError(Format("Failed to invoke arriving RPC method '%s': the behaviour has no script instance.", method.name));
        return false;
    }
    ScriptObject* exception = nullptr;
    ScriptObject* result = ScriptRuntime::InvokeMethod(&method, instance, args, &exception);
    // False here doesn't mean the method was not run: it began and threw, and what it did before
    // that stands.
    if (exception != nullptr)
    {
        Scripting::LogException(ToScriptingObject(exception), behaviour.GetInstanceID());
        return false;
    }
    // A method that returns an enumerator goes on as a coroutine of the behaviour.
    behaviour.TryStartCoroutineFromResult(ScriptingMethod{ &method, 0 }, ToScriptingObject(result));
    return true;
}
