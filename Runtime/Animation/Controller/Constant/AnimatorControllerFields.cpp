/*
 * Moves an animator controller's stored fields through each kind of transfer in one fixed order,
 * and decides after a read whether the constant may be kept. The traits at the top describe the
 * behaviour tables' small records to the serializer. While the blob is transferred, an allocator
 * wrapper notes refused requests; ReadFault then combines that note with the reader's bounds state
 * and the validation of the constant. On a fault the constant is dropped together with its memory,
 * while the tables stay as they were read.
 */
#include "Runtime/Animation/Controller/Constant/AnimatorControllerFields.h"

#include "Runtime/Animation/Controller/Constant/ControllerConstantTransfer.h"
#include "Runtime/Animation/Controller/Constant/ControllerConstantValidation.h"
#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Strings/StringUtilities.h"
#include "Runtime/Serialization/Transfer/TransferInstantiation.h"
#include "Runtime/Serialization/ValueTypes/ContainerSerialization.h"
#include "Runtime/Serialization/ValueTypes/MapSerialization.h"
#include "Runtime/Serialization/ValueTypes/PPtrSerialization.h"
#include "Runtime/Serialization/ValueTypes/ValueTypeSerializeTraits.h"

using namespace motus;

// The names and the order of the two fields are the stored form of a key, so changing either one
// changes how existing data is read.
template<>
struct SerializeTraits<StateKey> : ValueTypeSerializeTraits<8>
{
    static const char* GetTypeString(const StateKey*) { return "StateKey"; }
    template<class TransferFunction>
    static void Transfer(StateKey& data, TransferFunction& transfer)
    {
        transfer.Transfer(data.m_StateID, "m_StateID");
        transfer.Transfer(data.m_LayerIndex, "m_LayerIndex");
    }
};

template<>
struct SerializeTraits<StateRange> : ValueTypeSerializeTraits<8>
{
    static const char* GetTypeString(const StateRange*) { return "StateRange"; }
    template<class TransferFunction>
    static void Transfer(StateRange& data, TransferFunction& transfer)
    {
        transfer.Transfer(data.m_StartIndex, "m_StartIndex");
        transfer.Transfer(data.m_Count, "m_Count");
    }
};

template<>
struct SerializeTraits<StateBehaviourRange> : ValueTypeSerializeTraits<16>
{
    // The type name and the field names first and second make each element look like a map entry,
    // matching the map type name given to the whole sequence below.
    static const char* GetTypeString(const StateBehaviourRange*) { return "pair"; }
    template<class TransferFunction>
    static void Transfer(StateBehaviourRange& data, TransferFunction& transfer)
    {
        transfer.Transfer(data.first, "first");
        transfer.Transfer(data.second, "second");
    }
};

template<>
struct SerializeTraits<StateMachineBehaviourVectorDescription> : ValueTypeSerializeTraits<4>
{
    static const char* GetTypeString(const StateMachineBehaviourVectorDescription*) { return "StateMachineBehaviourVectorDescription"; }
    template<class TransferFunction>
    static void Transfer(StateMachineBehaviourVectorDescription& data, TransferFunction& transfer)
    {
        // Kept as a sequence in stored order, stored as a map.
        transfer.TransferWithTypeName(data.m_StateMachineBehaviourRanges, "m_StateMachineBehaviourRanges", "map");
        // Each range's start and count select a run of this list, and the numbers in it select
        // behaviours. With indices 1, 9, 0, 1 the range (0, 3) covers 1, 9, 0.
        transfer.Transfer(data.m_StateMachineBehaviourIndices, "m_StateMachineBehaviourIndices");
    }
};

namespace
{
// Hands requests on to the blob's allocator and remembers a refused one.
class NotingAllocator final : public memory::Allocator
{
public:
    explicit NotingAllocator(memory::Allocator& inner) : m_Inner(inner) {}

    // The failure flag is sticky: a later request that succeeds does not clear it. The caller
    // still receives the null, and the read as a whole is judged at its end.
    void* Allocate(size_t size, size_t alignment) override
    {
        void* memory = m_Inner.Allocate(size, alignment);
        m_Failed = m_Failed || memory == nullptr;
        return memory;
    }
    void Deallocate(void* memory) override { m_Inner.Deallocate(memory); }
    bool Failed() const { return m_Failed; }

private:
    // Held by reference, so the blob's allocator must outlive the wrapper and still owns all the
    // memory.
    memory::Allocator& m_Inner;
    bool m_Failed = false;
};

// The reason to refuse what was read, or null.
template<class TransferFunction>
const char* ReadFault(AnimatorControllerFields& fields, const NotingAllocator& allocator, TransferFunction& transfer, core::string& fault)
{
    // The cheap checks come first because validation walks the records, which can be incomplete if
    // the data ran out or memory was refused. When several faults apply, the earliest check names
    // the reason.
    if (transfer.GetCachedReader().IsOutOfBounds())
        return "the data ends early";
    if (allocator.Failed())
        return "its memory could not be had";
    // A null constant is not a fault. The clip count limits the leaves' clip ids, so the clip list
    // must have been read by now.
    if (fields.m_Controller != nullptr && !ValidateControllerConstant(*fields.m_Controller, uint32_t(fields.m_AnimationClips.size()), fault))
        return fault.c_str();
    return nullptr;
}
}

template<class TransferFunction>
void TransferAnimatorControllerFields(AnimatorControllerFields& fields, const char* controllerName, TransferFunction& transfer)
{
    transfer.SetVersion(5);
    NotingAllocator allocator(fields.m_Allocator);
    // The blob and the name table hold no object references, so a remap passes them by.
    if constexpr (!TransferFunction::kIsRemapping)
    {
        // The wrapper is a local, so the user data pointing at it is set just before the blob and
        // cleared again before the function returns.
        transfer.SetUserData(&allocator);
        TransferControllerConstantBlob(fields.m_Controller, fields.m_ControllerSize, fields.m_Allocator, transfer);
        transfer.Transfer(fields.m_TOS, "m_TOS");
    }
    transfer.Transfer(fields.m_AnimationClips, "m_AnimationClips");
    if constexpr (!TransferFunction::kIsRemapping)
        transfer.Transfer(fields.m_StateMachineBehaviourVectorDescription, "m_StateMachineBehaviourVectorDescription");
    transfer.Transfer(fields.m_StateMachineBehaviours, "m_StateMachineBehaviours");
    // A remap has visited both reference lists by this point and must not touch the flag or the
    // user data.
    if constexpr (TransferFunction::kIsRemapping)
        return;
    transfer.Transfer(fields.m_MultiThreadedStateMachine, "m_MultiThreadedStateMachine", kMetaInternalField);
    // The flag takes a single byte, so padding is needed to bring the stream back to its alignment
    // for whatever follows.
    transfer.Align();
    transfer.SetUserData(nullptr);
    if constexpr (TransferFunction::kIsReading)
    {
        core::string fault;
        if (const char* reason = ReadFault(fields, allocator, transfer, fault))
        {
            ErrorString(FormatString("The controller constant of animator controller '%s' is corrupt (%s); the controller holds none", controllerName, reason).c_str());
            // The pointer leads into memory that the reset gives back, so it has to be cleared
            // along with it. The asset then looks like one that never held a constant.
            fields.m_Controller = nullptr;
            fields.m_Allocator.Reset();
        }
    }
}

// The template's body is visible only here, so each transfer type that callers use needs its own
// instantiation; a type left out fails at link time.
template void TransferAnimatorControllerFields<StreamedWriter>(AnimatorControllerFields&, const char*, StreamedWriter&);
template void TransferAnimatorControllerFields<StreamedReader>(AnimatorControllerFields&, const char*, StreamedReader&);
template void TransferAnimatorControllerFields<SwappedStreamedReader>(AnimatorControllerFields&, const char*, SwappedStreamedReader&);
template void TransferAnimatorControllerFields<TypeTreeGenerator>(AnimatorControllerFields&, const char*, TypeTreeGenerator&);
template void TransferAnimatorControllerFields<SafeReader>(AnimatorControllerFields&, const char*, SafeReader&);
template void TransferAnimatorControllerFields<PPtrRemapper>(AnimatorControllerFields&, const char*, PPtrRemapper&);
