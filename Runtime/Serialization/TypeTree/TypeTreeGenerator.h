#pragma once
// The serialization kind that records a class's serialized layout: running a
// serialize function with it appends one node per transferred field to a
// type tree, with the byte offsets of fields that lie inside the object.
#include <cstdint>
#include "Runtime/Serialization/Transfer/ContainerAccess.h"
#include "Runtime/Serialization/Transfer/SerializeTraits.h"
#include "Runtime/Serialization/Transfer/TransferBase.h"
#include "Runtime/Serialization/TypeTree/TypeTree.h"

class Object;

class TypeTreeGenerator : public TransferBase
{
public:
    // The tree must be fresh (one root). Fields lying in [nativeBase,
    // nativeBase + nativeSize) get their offset recorded, fields in the
    // script object's range their offset with the top bit.
    TypeTreeGenerator(TypeTree& tree, uint32_t flags, const void* nativeBase, uint32_t nativeSize, const void* scriptBase = nullptr, uint32_t scriptSize = 0);

    static constexpr bool kHasRootField = true;

    template<class T>
    void Transfer(T& data, const char* name, uint32_t metaFlags = 0)
    {
        TransferWithTypeName(data, name, SerializeTraits<T>::GetTypeString(&data), metaFlags);
    }

    template<class T>
    void TransferWithTypeName(T& data, const char* name, const char* typeName, uint32_t metaFlags = 0)
    {
        BeginField(name, typeName, &data, metaFlags);
        SerializeTraits<T>::Transfer(data, *this);
        EndField();
    }

    template<class T>
    void TransferBasicData(T&) { CurrentNode().m_ByteSize = int32_t(sizeof(T)); }

    // An "Array" node with its "size" and one element recorded as "data".
    template<class C>
    void TransferSTLStyleArray(C&, uint32_t metaFlags = 0)
    {
        typedef typename ContainerAccess<C>::value_type Element;
        BeginArrayField("Array", "Array", nullptr, metaFlags);
        Element element = Element();
        Transfer(element, "data");
        EndArrayField();
    }

    // A "TypelessData" array of "UInt8", followed by alignment.
    void TransferTypelessSize(uint32_t& byteCount, const char* name, uint32_t metaFlags = 0);
    void TransferTypelessBytes(uint32_t byteCount, const void* buffer);
    // A reference's "m_FileID" ("int", with the byte offset of the instance
    // ID) and "m_PathID" ("SInt64", no offset), both internal fields.
    void TransferPPtr(int32_t& instanceID);
    // Records alignment after the last closed field of the current node.
    void Align();

    void SetVersion(int32_t version) { CurrentNode().m_Version = int16_t(version); }
    void AddMetaFlag(uint32_t metaFlags) { CurrentNode().m_MetaFlag |= metaFlags; }

    void BeginField(const char* name, const char* typeName, const void* data, uint32_t metaFlags);
    void EndField();
    void BeginArrayField(const char* name, const char* typeName, const void* count, uint32_t metaFlags);
    void EndArrayField();

    bool IsTypelessDataPending() const { return m_TypelessDataPending; }

private:
    static const size_t kNoNode = ~size_t(0);

    TypeTreeNode& CurrentNode() { return m_Tree.m_Nodes[m_Current]; }
    void RecordByteOffset(size_t node, const void* data);

    TypeTree& m_Tree;
    size_t m_Current;     // kNoNode before the root is opened and after it is closed
    size_t m_LastClosed;  // the node whose field ended last, kNoNode for none
    const uint8_t* m_NativeBase;
    uint32_t m_NativeSize;
    const uint8_t* m_ScriptBase;
    uint32_t m_ScriptSize;
    int32_t m_NodeIndex;
    bool m_TypelessDataPending;
};

// Resets the tree to a fresh root and records the object's layout: its
// serialize function runs with a generator over the object's memory (its
// class's instance size).
void GenerateTypeTree(Object& object, TypeTree& tree, uint32_t flags);
