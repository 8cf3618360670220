#pragma once
// JsonTreeReader: the serialization kind that reads serialize functions'
// fields back from JSON text. The whole text is parsed first; every named
// field is then looked up by name in the node being read (or under a former
// name of the enclosing type), members come in any order, unknown members
// are ignored, and a field whose member is absent keeps its value. Members
// of an unexpected kind are converted (mostly to 0 or the empty string).
//
// Options it reads: kTransferReadWriteFromSerializedFile (references as
// m_FileID and m_PathID of the file being read) and kJsonSkipSkippableFields.
// Meta flags: kJsonMetaSkippable, kMetaToggle (true or false read into a
// byte) and kJsonMetaHex64 (a 64-bit integer given as 16 hexadecimal
// characters).
//
// The text is strict JSON with one root value and nothing but white space
// after it, taken with its length: a NUL byte anywhere in it is a parse
// error at its offset, so nothing after one is silently dropped. NaN, Inf,
// Infinity and their negatives are accepted as numbers on purpose: the
// writer writes non-finite floats that way, and what it writes reads back.
#include <cstdint>
#include "Runtime/Core/Containers/DynamicArray.h"
#include "Runtime/Core/Strings/CoreString.h"
#include "Runtime/Serialization/Json/JsonTransferTraits.h"
#include "Runtime/Serialization/Json/JsonTypes.h"
#include "Runtime/Serialization/SafeReader/FieldRenames.h"
#include "Runtime/Serialization/Transfer/ContainerAccess.h"
#include "Runtime/Serialization/Transfer/SerializeTraits.h"
#include "Runtime/Serialization/Transfer/TransferBase.h"

// Where a field's read returns to.
struct JsonReadScope
{
    const JsonValue* node = nullptr;
    const char* typeName = nullptr;
};

class JsonTreeReader : public TransferBase
{
public:
    static constexpr bool kIsReading = true;
    static constexpr bool kIsJson = true;

    // Parses a copy of the text's length bytes. Arrays without storage that
    // the reader fills take arrayLabel.
    JsonTreeReader(const char* text, size_t length, uint32_t options, MemoryLabel arrayLabel = kMemTempAlloc);
    // Parses the writable buffer's length bytes in place: they are changed
    // and must outlive the reader.
    JsonTreeReader(char* buffer, size_t length, uint32_t options, MemoryLabel arrayLabel, bool inSitu);
    ~JsonTreeReader();
    JsonTreeReader(const JsonTreeReader&) = delete;
    JsonTreeReader& operator=(const JsonTreeReader&) = delete;

    // Malformed text is not reported while reading (nothing is found); a
    // caller reading outside text asks here.
    bool HasParseError() const { return m_ParseError != 0; }
    // The library's description of the error (or that the text holds a NUL
    // byte), "" without one.
    const char* GetParseErrorMessage() const;
    size_t GetParseErrorOffset() const { return m_ParseErrorOffset; }

    template<class T>
    void Transfer(T& data, const char* name, uint32_t metaFlags = 0)
    {
        TransferWithTypeName(data, name, SerializeTraits<T>::GetTypeString(&data), metaFlags);
    }
    template<class T>
    void TransferWithTypeName(T& data, const char* name, const char* typeName, uint32_t metaFlags = 0)
    {
        JsonReadScope scope;
        if (!BeginField(name, typeName, metaFlags, scope))
            return;
        TransferValue(data);
        EndField(scope);
    }
    template<class T>
    void TransferArray(T& array, const char* name, uint32_t metaFlags = 0) { Transfer(array, name, metaFlags); }

    // Decodes the current node into data.
    template<class T>
    void TransferValue(T& data)
    {
        if constexpr (kIsJsonString<T>)
            ReadStringData(data);
        else
            SerializeTraits<T>::Transfer(data, *this);
    }

    // The current node's elements: null empties the container, an array
    // sets its size and fills the elements in order, anything else is
    // refused with an error and leaves it unchanged.
    template<class Container>
    void TransferSTLStyleArray(Container& container, uint32_t = 0)
    {
        typedef ContainerAccess<Container> Access;
        typedef typename Access::value_type Element;
        int32_t count = GetArrayElementCount();
        if (count < 0)
            return;
        Access::ResizeForRead(container, size_t(count), m_MemoryLabel);
        if (Access::Size(container) != size_t(count) || count == 0)
            return;
        Element* elements = Access::Data(container);
        const char* elementType = SerializeTraits<Element>::GetTypeString(elements);
        for (int32_t i = 0; i < count; ++i)
        {
            JsonReadScope scope;
            EnterArrayElement(i, elementType, scope);
            TransferValue(elements[i]);
            LeaveArrayElement(scope);
        }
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

    // The current node as text (numbers and flags formatted, anything else
    // empty).
    void ReadStringData(core::string& text);
    // "m_FileID" and "m_PathID" of the current node; absent members count
    // as 0.
    void TransferPPtr(int32_t& instanceID);
    // A typeless block is an array of byte values: the size is its element
    // count (0 when absent or not an array), the bytes are read up to it.
    void TransferTypelessSize(uint32_t& byteCount, const char* name, uint32_t metaFlags = 0);
    void TransferTypelessBytes(uint32_t byteCount, void* buffer);
    void Align() {}

    // Whether the last field transfer found and read its member.
    bool DidReadLastProperty() const { return m_DidReadLastProperty; }

    // The version of the object being read: its "serializedVersion" member
    // (1 when absent), read once per nesting level.
    int32_t GetVersion();
    bool IsOldVersion(int32_t version) { return GetVersion() == version; }
    bool IsVersionSmallerOrEqual(int32_t version) { return GetVersion() <= version; }

    // The member of the current node with exactly this name, or null.
    const JsonValue* HasMember(const char* name) const;

    // Former field names consulted before the engine-wide table.
    void SetLocalFieldRenames(const FieldRenameTable* renames) { m_LocalRenames = renames; }
    // The enclosing type name under which renames are looked up (a script
    // class's name while its top-level fields are read).
    void SetCurrentTypeName(const char* typeName) { m_TypeName = typeName; }
    const char* GetCurrentTypeName() const { return m_TypeName; }

    // Opening and closing one named field by hand (structural transfers).
    // BeginField is false when the member is absent or the field skipped;
    // otherwise the member is the current node until EndField(scope).
    bool BeginField(const char* name, const char* typeName, uint32_t metaFlags, JsonReadScope& scope);
    void EndField(const JsonReadScope& scope);
    // The current node's element count for an array read (0 for null); -1,
    // with the error logged, for any other node.
    int32_t GetArrayElementCount();
    // Element index of the current array becomes the current node, read as
    // typeName with the array field's meta flags and version.
    void EnterArrayElement(int32_t index, const char* typeName, JsonReadScope& scope);
    void LeaveArrayElement(const JsonReadScope& scope);

private:
    struct MetaFlagEntry
    {
        int32_t version;
        uint32_t metaFlags;
    };
    uint32_t CurrentMetaFlags() const { return m_MetaFlags.back().metaFlags; }
    const JsonValue* FindMember(const JsonValue* node, const char* name);
    const JsonValue* FindMemberOrRenamed(const char* name);
    void Parse(char* text, size_t length, bool inSitu);

    struct Tree;
    Tree* m_Tree;
    bool m_DidReadLastProperty;
    const char* m_TypeName;
    const JsonValue* m_Current;
    dynamic_array<MetaFlagEntry> m_MetaFlags;
    dynamic_array<uint32_t> m_ElementCounters;
    const FieldRenameTable* m_LocalRenames;
    int m_ParseError;
    size_t m_ParseErrorOffset;
    // The typeless block found by TransferTypelessSize.
    const JsonValue* m_TypelessNode;
};
