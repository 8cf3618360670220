#pragma once
// JsonTreeWriter: the serialization kind that turns serialize functions into
// a JSON document. Every named field becomes one member of the node being
// filled (an object), scalars become JSON scalars, arrays JSON arrays whose
// elements are written as unnamed "data" fields, and structures objects
// holding their own fields. The tree is kept in memory and printed at the
// end with OutputToString.
//
// Options (serialization flags) it reads: kTransferReadWriteFromSerializedFile
// (references as m_FileID and m_PathID of the file being written) and
// kJsonSkipSkippableFields. Meta flags: kJsonMetaSkippable, kMetaToggle (a byte
// written as true or false) and kJsonMetaHex64 (a 64-bit integer written as 16
// hexadecimal characters, least significant byte first).
#include <cstdint>
#include "Runtime/Core/Containers/DynamicArray.h"
#include "Runtime/Core/Strings/CoreString.h"
#include "Runtime/Serialization/Json/JsonTransferTraits.h"
#include "Runtime/Serialization/Json/JsonTypes.h"
#include "Runtime/Serialization/Transfer/ContainerAccess.h"
#include "Runtime/Serialization/Transfer/SerializeTraits.h"
#include "Runtime/Serialization/Transfer/TransferBase.h"

class JsonTreeWriter : public TransferBase
{
public:
    static constexpr bool kIsWriting = true;
    static constexpr bool kIsJson = true;

    explicit JsonTreeWriter(uint32_t options);
    ~JsonTreeWriter();
    JsonTreeWriter(const JsonTreeWriter&) = delete;
    JsonTreeWriter& operator=(const JsonTreeWriter&) = delete;

    template<class T>
    void Transfer(T& data, const char* name, uint32_t metaFlags = 0)
    {
        JsonValue* parent = nullptr;
        if (!BeginField(name, metaFlags, parent))
            return;
        TransferValue(data);
        EndField(parent);
    }
    template<class T>
    void TransferWithTypeName(T& data, const char* name, const char*, uint32_t metaFlags = 0) { Transfer(data, name, metaFlags); }
    template<class T>
    void TransferArray(T& array, const char* name, uint32_t metaFlags = 0) { Transfer(array, name, metaFlags); }

    // The current node's value: a string or a scalar replaces the node, a
    // structure adds its fields to it.
    template<class T>
    void TransferValue(T& data)
    {
        if constexpr (kIsJsonString<T>)
            TransferStringData(data.c_str(), data.size());
        else
            SerializeTraits<T>::Transfer(data, *this);
    }

    // The current node becomes an array holding the elements in order.
    template<class Container>
    void TransferSTLStyleArray(Container& container, uint32_t = 0)
    {
        typedef ContainerAccess<Container> Access;
        const size_t count = Access::Size(container);
        BeginArray(count);
        typename Access::value_type* elements = Access::Data(container);
        for (size_t i = 0; i < count; ++i)
            Transfer(elements[i], "data");
    }

    void TransferBasicData(bool& data);
    void TransferBasicData(int8_t& data);
    void TransferBasicData(uint8_t& data);
    void TransferBasicData(int16_t& data);
    void TransferBasicData(uint16_t& data);
    void TransferBasicData(int32_t& data);
    void TransferBasicData(uint32_t& data);
    void TransferBasicData(int64_t& data);
    void TransferBasicData(uint64_t& data);
    void TransferBasicData(float& data);
    void TransferBasicData(double& data);

    // The current node becomes a string holding a copy of the text.
    void TransferStringData(const char* text, size_t length);
    // The current node gets "m_FileID" and "m_PathID".
    void TransferPPtr(int32_t& instanceID);
    // A typeless block is written as an array of its bytes, named when the
    // size is transferred and filled when the bytes are.
    void TransferTypelessSize(uint32_t& byteCount, const char* name, uint32_t metaFlags = 0);
    void TransferTypelessBytes(uint32_t byteCount, const void* buffer);
    void Align() {}

    // Adds "serializedVersion" to the current node at once, as a string.
    void SetVersion(int32_t version);

    // Opening and closing one named field by hand (structural transfers that
    // run their own steps inside a member). BeginField is false when the
    // field is skipped; otherwise EndField(parent) must follow.
    bool BeginField(const char* name, uint32_t metaFlags, JsonValue*& parent);
    void EndField(JsonValue* parent);
    // The current node becomes an empty array, with room for elementCount
    // elements when the caller knows how many follow (one allocation in
    // place of regrowing it while they are pushed).
    void BeginArray(size_t elementCount = 0);

    // Moves node into parent: pushed as the next element of an array, added
    // as a member named name to an object (the name copied; members keep
    // their order), dropped with an error for any other parent. Returns
    // where the node now lives, or null when it was dropped.
    JsonValue* AppendToParent(JsonValue& parent, const char* name, JsonValue& node);

    // Prints the whole document: compact, or with kJsonOutputPretty indented
    // by 4 spaces per level. The compact text is printed into out itself,
    // whose block may then hold up to twice the text's length.
    void OutputToString(core::string& out, uint32_t mode = 0) const;

    JsonDocument& GetDocument();

private:
    uint32_t CurrentMetaFlags() const { return m_MetaFlags.back(); }

    struct Tree;
    Tree* m_Tree;
    dynamic_array<uint32_t> m_MetaFlags;
    JsonValue* m_Current;
    // A typeless block's member name between its two transfers.
    const char* m_TypelessName;
    uint32_t m_TypelessMetaFlags;
};
