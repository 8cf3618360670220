#pragma once
// The engine-object reference entry's transfers: a field (or array element)
// holding the script object of an engine object moves as a PPtr, the
// instance ID of the native object behind it. Only an object of the
// declared class (or a class derived from it) is stored; another one would
// be used by script code as the wrong class, so it is stored as null with
// an error naming the field and the object.
#include "Runtime/Mono/ScriptingWrappers.h"
#include "Runtime/Scripting/ScriptBuiltinTransfer.h"
#include "Runtime/Scripting/ScriptObjectReferences.h"
#include "Runtime/Serialization/ValueTypes/PPtrSerialization.h"

namespace ScriptBuiltinTransfer
{
    // The script object of the instance ID (null for 0 and for an ID no
    // object has), refused as above when its class is not expectedClass or
    // derived from it.
    ScriptingObjectPtr GetCheckedScriptObjectForInstanceID(int32_t instanceID, uint32_t transferFlags, const ScriptFieldDescriptor& field);
    template<class Serializer>
    void TransferReferenceField(const ScriptFieldDescriptor& field, void* address, Serializer& serializer)
    {
        if constexpr (kIsTypeTree<Serializer>)
            GenerateScriptPPtrTypeTree(field.name, field.elementClass, field.metaFlags, serializer);
        else if constexpr (Serializer::kIsJson)
        {
            // A member of its own: an object with m_FileID and m_PathID.
            PPtr<Object> reference(Serializer::kIsWriting ? Scripting::GetInstanceIDFromObject(LoadReference(address)) : 0);
            serializer.TransferWithTypeName(reference, field.name, "PPtr<$>", field.metaFlags);
            if constexpr (Serializer::kIsReading)
                if (serializer.DidReadLastProperty())
                    StoreReference(address, GetCheckedScriptObjectForInstanceID(reference.GetInstanceID(), serializer.GetFlags(), field));
        }
        else if constexpr (Serializer::kIsWriting)
        {
            int32_t instanceID = Scripting::GetInstanceIDFromObject(LoadReference(address));
            serializer.TransferPPtr(instanceID);
        }
        else if constexpr (Serializer::kIsRemapping)
        {
            int32_t instanceID = Scripting::GetInstanceIDFromObject(LoadReference(address));
            if (field.metaFlags != 0)
                serializer.PushMetaFlag(field.metaFlags);
            serializer.TransferPPtr(instanceID);
            if (field.metaFlags != 0)
                serializer.PopMetaFlag();
            if (serializer.IsWritingBack())
                StoreReference(address, GetCheckedScriptObjectForInstanceID(instanceID, serializer.GetFlags(), field));
        }
        else if constexpr (kIsSafeReader<Serializer>)
        {
            if (serializer.BeginField(field.name, "PPtr<$>", nullptr, true) == kSafeReadAbsent)
                return;
            int32_t instanceID = 0;
            serializer.TransferPPtr(instanceID);
            serializer.EndField();
            StoreReference(address, GetCheckedScriptObjectForInstanceID(instanceID, serializer.GetFlags(), field));
        }
        else
        {
            int32_t instanceID = 0;
            serializer.TransferPPtr(instanceID);
            StoreReference(address, GetCheckedScriptObjectForInstanceID(instanceID, serializer.GetFlags(), field));
        }
    }

    // Every kind but the type tree: the elements' instance IDs (0 for null)
    // in index order, read, written or remapped as one array.
    template<class Serializer>
    void TransferReferenceIDs(const ScriptFieldDescriptor& field, ScriptArraySlot& slot, Serializer& serializer)
    {
        dynamic_array<PPtr<Object> > ids(kMemTempAlloc);
        if constexpr (!Serializer::kIsReading)
        {
            ids.resize_initialized(slot.length > 0 ? size_t(slot.length) : 0, PPtr<Object>());
            for (int32_t i = 0; i < slot.length; ++i)
                ids[i] = PPtr<Object>(Scripting::GetInstanceIDFromObject(Scripting::GetArrayObjectElement(slot.array, i)));
        }
        if constexpr (Serializer::kIsWriting)
        {
            serializer.Transfer(ids, field.name, field.metaFlags);
            return;
        }
        else if constexpr (Serializer::kIsRemapping)
        {
            if (field.metaFlags != 0)
                serializer.PushMetaFlag(field.metaFlags);
            for (PPtr<Object>& id : ids)
                serializer.TransferPPtr(*reinterpret_cast<int32_t*>(&id));
            if (field.metaFlags != 0)
                serializer.PopMetaFlag();
            if (!serializer.IsWritingBack())
                return;
        }
        else
        {
            const bool wasOutOfBounds = IsReadOutOfBounds(serializer);
            serializer.Transfer(ids, field.name, field.metaFlags);
            if (!ShouldStoreRead(serializer, wasOutOfBounds))
                return;
        }
        const int32_t count = static_cast<int32_t>(ids.size());
        ScriptingObjectPtr target = PrepareSlotArray(field, slot, count);
        if (target == nullptr)
            return;
        for (int32_t i = 0; i < count; ++i)
            Scripting::SetArrayObjectElement(target, i, GetCheckedScriptObjectForInstanceID(ids[i].GetInstanceID(), serializer.GetFlags(), field));
    }

    template<class Serializer>
    void TransferReferenceArray(const ScriptFieldDescriptor& field, ScriptArraySlot& slot, Serializer& serializer)
    {
        if constexpr (kIsTypeTree<Serializer>)
            GenerateScriptPPtrArrayTypeTree(field.name, field.elementClass, field.metaFlags, serializer);
        else
            TransferReferenceIDs(field, slot, serializer);
    }
}
