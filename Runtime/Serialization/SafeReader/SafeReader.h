#pragma once
// SafeReader: the serialization kind that reads data whose stored layout may
// differ from the current one, guided by the stored type tree. The serialize
// function asks for its fields in its own order; each is found among the
// stored fields by name (or a registered former name), read where the tree
// places it when the stored type is the requested one, converted through a
// registered conversion when the types differ, and left untouched when the
// stored data has no such field. Fields the code does not ask for are
// skipped. Every BeginField that returns non-zero is balanced by one
// EndField, every BeginArrayField by one EndArrayField.
#include <cstdint>
#include "Runtime/Core/Containers/DynamicArray.h"
#include "Runtime/Serialization/CacheReaders/CachedReader.h"
#include "Runtime/Serialization/SafeReader/FieldRenames.h"
#include "Runtime/Serialization/SafeReader/SafeReaderNodes.h"
#include "Runtime/Serialization/SafeReader/TypeConversions.h"
#include "Runtime/Serialization/Transfer/ContainerAccess.h"
#include "Runtime/Serialization/Transfer/SerializeTraits.h"
#include "Runtime/Serialization/Transfer/SwapEndian.h"
#include "Runtime/Serialization/Transfer/TransferBase.h"
#include "Runtime/Serialization/Transfer/TransferCountCheck.h"
#include "Runtime/Serialization/TypeTree/TypeTree.h"

template<class T>
class PPtr;

// Values whose serialize step the reader knows, so that it may read their
// stored form without walking it: the containers transfer one array (here
// of scalars; a string aligns after it, which the reader does not see) and
// a reference makes one TransferPPtr call. Types whose traits derive from
// these have steps of their own, and are not them.
namespace SafeReadShapes
{
    template<class T>
    inline constexpr bool kIsScalarContainer = false;
    template<class T, size_t Alignment>
    inline constexpr bool kIsScalarContainer<dynamic_array<T, Alignment> > = SerializeTraits<T>::kIsBasicType;
    template<class T, class Allocator>
    inline constexpr bool kIsScalarContainer<std::vector<T, Allocator> > = SerializeTraits<T>::kIsBasicType;
    template<>
    inline constexpr bool kIsScalarContainer<core::string> = true;

    template<class T>
    inline constexpr bool kIsReference = false;
    template<class T>
    inline constexpr bool kIsReference<PPtr<T> > = true;
}

// BeginField's answers.
enum SafeReaderFieldResult
{
    kSafeReadTypeMismatch = -1,  // found with another type (a conversion may apply)
    kSafeReadAbsent = 0,
    kSafeReadFound = 1,          // read it (or its children) normally
    kSafeReadFixedSize = 2       // same type, fixed size, no alignment in or after it
};

class SafeReader : public TransferBase
{
public:
    static constexpr bool kIsReading = true;
    static constexpr bool kHasRootField = true;

    SafeReader();
    // A reader set up as Init sets it up, in one step: each object's read
    // makes one.
    SafeReader(const TypeTreeIterator& storedRoot, uint64_t start, uint64_t byteSize, uint32_t flags, MemoryLabel label);
    // The field and array stacks start in storage of the reader itself.
    SafeReader(const SafeReader&) = delete;
    SafeReader& operator=(const SafeReader&) = delete;

    // Sets up a read of the object stored at [start, start + byteSize) with
    // the stored tree's root; returns the cursor, which the caller binds to
    // the same range with CachedReader::InitRead.
    CachedReader& Init(const TypeTreeIterator& storedRoot, uint64_t start, uint64_t byteSize, uint32_t flags, MemoryLabel label);
    CachedReader& GetCachedReader() { return m_Cache; }

    // An optional second rename table of this reader.
    void SetLocalFieldRenames(const FieldRenameTable* renames) { m_LocalRenames = renames; }

    int BeginField(const char* name, const char* typeName, ConversionFunction* conversion, bool ignoreTypeMismatch)
    {
        return BeginNamedField(name, kNameUnsized, typeName, conversion, ignoreTypeMismatch);
    }
    void EndField();
    // 0 when absent; else 1, count set from the stored "size" (kept when the
    // array has none).
    int BeginArrayField(const char* name, const char* typeName, int32_t& count);
    void EndArrayField();
    bool DidReadLastProperty() const { return m_DidReadLastProperty; }

    void SetVersion(int32_t version);
    bool IsCurrentVersion() const;
    bool IsVersion(int32_t version) const;
    bool IsOldVersion(int32_t version) const { return IsVersion(version); }
    bool IsVersionSmallerOrEqual(int32_t version) const;
    // The type name under which the current field's children are looked up
    // among the registered former names (null outside every field).
    void SetCurrentTypeName(const char* typeName);
    const char* GetCurrentTypeName() const { return m_FieldCount == 0 ? nullptr : Current().typeName; }

    // Reading the elements of an array opened with BeginArrayField by hand.
    // The count check of the current array's count with its stored element:
    // false (the corrupt-file report made) when they cannot fit.
    bool CheckArrayCount(uint32_t count);
    // After a "data" probe that answered kSafeReadFixedSize: that entry moved
    // to element index, addressed as first element + index * element size.
    void MoveToFixedSizeElement(int32_t index);
    // After the probe was ended: the next "data" is element 0 again.
    void ResetArrayElementIndex() { m_Arrays.back().elementIndex = 0; }

    // Advances position over the stored data of node, a node of the stored
    // tree. A count that cannot fit in the object is refused through the
    // count check: position then stands at the object's end and the answer
    // is false.
    bool SkipNodeData(const TypeTreeIterator& node, uint64_t& position, bool swap);

    // The current field's stored node and the absolute position of its data.
    TypeTreeIterator GetCurrentNode() const { return TypeTreeIterator(m_Tree, Current().node); }
    uint64_t GetCurrentDataPosition() const { return Current().dataPosition; }

    // The current field's value read with the width of T, swapped under
    // kTransferSwapEndianess.
    template<class T>
    void ReadCurrentValue(T& value) { ReadValueAt(Current().dataPosition, value); }

    // The name is a text pointer or a character array (a literal, as a
    // rule), which HasName may compare as one block of bytes.
    template<class T, class Name>
    void Transfer(T& data, const Name& name, uint32_t metaFlags = 0)
    {
        TransferWithTypeName(data, name, RequestedTypeName(data), metaFlags);
    }
    // Transfer for a name kept with its size, as script field names are:
    // nameSize is the text's bytes with its end (strlen + 1; 0 when not
    // known, never more than the text holds). Such a name is compared as one
    // block, as a literal is, where a bare pointer is compared as a text;
    // the answer is the text compare's. A size that stops before the
    // name's end, or too short to gain, leaves the name to the text compare.
    template<class T>
    void TransferWithNameSize(T& data, const char* name, uint32_t nameSize, uint32_t = 0)
    {
        TransferNamed(data, name, KnownNameSize(name, nameSize), RequestedTypeName(data));
    }

    template<class T, class Name>
    void TransferWithTypeName(T& data, const Name& name, const char* typeName, uint32_t = 0)
    {
        TransferNamed(data, name, NameSize(name), typeName);
    }

    template<class T>
    void TransferBasicData(T& data) { ReadCurrentValue(data); }

    template<class Container>
    void TransferSTLStyleArray(Container& container, uint32_t = 0);

    // The stored count of a "TypelessData" field, 0 when absent or when it
    // cannot fit; the cursor then stands right after the count.
    void TransferTypelessSize(uint32_t& byteCount, const char* name, uint32_t = 0);
    // With a count and a buffer, the bytes at the cursor.
    void TransferTypelessBytes(uint32_t byteCount, void* buffer);
    // "m_FileID" and "m_PathID", translated with kTransferReadWriteFromSerializedFile.
    void TransferPPtr(int32_t& instanceID);
    // Positions come from the tree.
    void Align() {}

private:
    static constexpr uint64_t kUnknownEnd = UINT64_MAX;
    // Fields are nodes of the one stored tree, named by position. The root
    // is nobody's child, so 0 stands for "no child".
    static constexpr uint32_t kNoNode = 0;
    // A field's recordStart while it records no plan.
    static constexpr uint32_t kNotRecording = UINT32_MAX;
    struct FieldEntry
    {
        uint32_t node;
        // The child found last (the first child before any), and where its
        // data starts.
        uint32_t scanChild;
        const char* typeName;
        uint64_t dataPosition;
        uint64_t scanPosition;
        // Where scanChild's data ends, once known: the next field in order
        // is then found without stepping back over it.
        uint64_t scanChildEnd;
        // Where this field's own data ends, when known before it is read.
        uint64_t end;
        int32_t expectedVersion;
        // The stored node is an array: its elements are positioned by the
        // array record, not found in order.
        bool isArray;
        // The read plan of the stored node made by a read of this field's
        // type, and its next step; null when there is none to follow.
        const TypeTreeReadPlan* plan;
        uint32_t planStep;
        // While the node has no plan, this field's lookups are recorded
        // from m_Recorded[recordStart] on (kNotRecording when not), and
        // published under planType, the requested type it was opened with,
        // when the field ends.
        uint32_t recordStart;
        const char* planType;
    };
    struct ArrayRecord
    {
        int32_t elementIndex;
        int64_t cachedPosition;
        int32_t cachedElementIndex;
        // The stored count the array's end was worked out with, and where
        // its elements start (kUnknownEnd when not worked out): it passed
        // the count check there.
        uint32_t checkedCount;
        uint64_t checkedAt;
    };

    // The stored tree, its tables and the object's range of Init.
    void Bind(const TypeTreeIterator& storedRoot, uint64_t start, uint64_t byteSize);
    // The cursor is bound to the object's bytes, the range Init was given:
    // standing at position already, within them, it is not moved (nor
    // checked) again.
    void MoveCursorTo(uint64_t position)
    {
        if (position != m_Cache.GetPosition() || position > m_StartPosition + m_ByteSize)
            m_Cache.SetPosition(position);
    }

    // Every scalar read: inlined, as the in-block read it mostly is.
    template<class T>
    [[gnu::always_inline]] void ReadValueAt(uint64_t position, T& value)
    {
        if (!m_Cache.ReadAtInBlock(position, &value, sizeof(T)))
            ReadBytesAt(position, &value, sizeof(T));
        if (ConvertEndianess())
            SwapEndianBytes(value);
    }
    // ReadValueAt's bytes outside the block the cursor stands in (or a read
    // that reports): a call of its own, so that the in-block read inlined
    // into every lookup stays small.
    void ReadBytesAt(uint64_t position, void* destination, uint64_t size);
    // A stored flag byte other than 0 or 1 is true, never an invalid bool.
    void ReadValueAt(uint64_t position, bool& value)
    {
        uint8_t stored = 0;
        ReadValueAt(position, stored);
        value = stored != 0;
    }

    const TypeTreeNode& NodeAt(uint32_t node) const { return m_Nodes[node]; }
    uint32_t FirstChild(uint32_t node) const;
    uint32_t NextSibling(uint32_t node) const;
    [[gnu::always_inline]] const char* NameOf(uint32_t node) const { return SafeReaderNodes::TextOf(m_Strings, m_Nodes[node].m_FieldNameOffset); }
    [[gnu::always_inline]] const char* TypeOf(uint32_t node) const { return SafeReaderNodes::TextOf(m_Strings, m_Nodes[node].m_TypeNameOffset); }
    uint64_t MinimumStoredByteSize(uint32_t node) const;
    // Whether node's stored name is own, a name of the reader's own (a
    // literal, so its size is its text's with the end).
    template<size_t N>
    [[gnu::always_inline]] bool HasOwnName(uint32_t node, const char (&own)[N]) const
    {
        // The whole-array compare reads a word from each end.
        static_assert(N >= kShortestSizedName, "an own name is compared as one block of at least a word");
        return HasName(node, own, uint32_t(N));
    }

    // The names and types this reader asks for itself, as the common-string
    // table's copies: a stored name at the same offset is equal without a
    // text compare (other stored copies are compared as texts).
    struct OwnNames
    {
        const char* array;
        const char* size;
        const char* data;
        const char* intType;
        const char* int64Type;
    };
    [[gnu::always_inline]] static const OwnNames& GetOwnNames()
    {
        static const OwnNames names = FindOwnNames();
        return names;
    }
    static OwnNames FindOwnNames();
    // The common table's first copy of text, else text itself.
    static const char* CommonCopy(const char* text);
    // A scalar's type name as the common table's copy, which stored trees
    // point at: the type test of every scalar read is then an address
    // compare rather than a text compare.
    template<class T>
    static const char* CommonTypeName()
    {
        static const char* const name = CommonCopy(SerializeTraits<T>::GetTypeString(nullptr));
        return name;
    }

    // The size, end included, of a name given as an array that ends in its
    // end (a literal, as a rule), which HasName may compare as one block of
    // bytes; kNameUnsized for a name given as a pointer, or as an array too
    // short to gain from it, which is compared as a text. (Both overloads are
    // templates, so that an array argument takes the array one.)
    static constexpr uint32_t kNameUnsized = 0;
    // The byte loop compares a name of a few letters (a vector's "x")
    // faster than its size is passed on and tested.
    static constexpr size_t kShortestSizedName = 5;
    template<size_t N>
    [[gnu::always_inline]] static uint32_t NameSize(const char (&name)[N])
    {
        if constexpr (N < kShortestSizedName)
            return kNameUnsized;
        else
            return name[N - 1] == '\0' ? uint32_t(N) : kNameUnsized;
    }
    template<class Name>
    static uint32_t NameSize(const Name&)
    {
        return kNameUnsized;
    }
    // NameSize for a text whose size the caller gives (0 when unknown).
    [[gnu::always_inline]] static uint32_t KnownNameSize(const char* name, uint32_t nameSize)
    {
        return nameSize >= kShortestSizedName && name[nameSize - 1] == '\0' ? nameSize : kNameUnsized;
    }
    // The type name a Transfer requests for data.
    template<class T>
    [[gnu::always_inline]] static const char* RequestedTypeName(T& data)
    {
        if constexpr (SerializeTraits<T>::kIsBasicType)
            return CommonTypeName<T>();
        else
            return SerializeTraits<T>::GetTypeString(&data);
    }
    // How many bytes the buffer of node's stored name holds from the name's
    // start on (0 when the offset lies outside it).
    [[gnu::always_inline]] size_t StoredNameRoom(uint32_t node) const
    {
        const uint32_t offset = m_Nodes[node].m_FieldNameOffset;
        const bool common = (offset & kCommonStringOffsetBit) != 0;
        const size_t start = common ? offset & ~kCommonStringOffsetBit : offset;
        const size_t size = common ? kCommonStringTableSize : m_StringsSize;
        return start < size ? size - start : 0;
    }
    // Whether node's stored name is name, of nameSize bytes with its end
    // (NameSize's answer). When the stored text's buffer holds that many
    // bytes from the text's start and they are name's, the texts are equal
    // up to and with name's end; else (bytes after an early end may differ)
    // they are compared as texts.
    [[gnu::always_inline]] bool HasName(uint32_t node, const char* name, uint32_t nameSize) const
    {
        const char* stored = NameOf(node);
        if (nameSize != kNameUnsized && StoredNameRoom(node) >= nameSize && SafeReaderNodes::SameBytes(stored, name, nameSize))
            return true;
        return SafeReaderNodes::SameText(stored, name);
    }

    // TransferWithTypeName with NameSize's answer for name: inlined into
    // each Transfer, as TransferWithTypeName's one step.
    template<class T>
    [[gnu::always_inline]] void TransferNamed(T& data, const char* name, uint32_t nameSize, const char* typeName)
    {
        // The root, which each object's read opens once, in a call of its
        // own: BeginNamedField's frame is made for the search.
        if (m_FieldCount == 0)
        {
            if (BeginRoot(name, nameSize, typeName) == kSafeReadAbsent)
                return;
            SerializeTraits<T>::Transfer(data, *this);
            EndRoot();
            return;
        }
        if constexpr (SerializeTraits<T>::kIsBasicType)
        {
            TransferValue(data, name, nameSize, typeName);
            return;
        }
        if constexpr (SafeReadShapes::kIsScalarContainer<T>)
        {
            TransferScalarContainer(data, name, nameSize, typeName);
            return;
        }
        if constexpr (SafeReadShapes::kIsReference<T>)
        {
            TransferReferenceField(data, name, nameSize, typeName);
            return;
        }
        ConversionFunction conversion = nullptr;
        TransferOpened(data, BeginNamedField(name, nameSize, typeName, &conversion, SerializeTraits<T>::kAllowTypeMismatch), conversion);
    }
    // BeginField with NameSize's answer for name.
    int BeginNamedField(const char* name, uint32_t nameSize, const char* typeName, ConversionFunction* conversion, bool ignoreTypeMismatch);

    // A scalar inside the current field: read where it is found, without
    // opening it unless a conversion reads it.
    template<class T>
    [[gnu::always_inline]] void TransferValue(T& data, const char* name, uint32_t nameSize, const char* typeName)
    {
        if (!ReadPlannedValue(data, name, nameSize, typeName))
            TransferFoundValue(data, name, typeName);
    }
    // TransferValue past the plan: out of line, so that the planned read
    // stays small enough to inline into each Transfer.
    template<class T>
    [[gnu::noinline]] void TransferFoundValue(T& data, const char* name, const char* typeName)
    {
        ConversionFunction conversion = nullptr;
        uint32_t node;
        uint64_t position;
        const int result = BeginValueField(name, typeName, &conversion, SerializeTraits<T>::kAllowTypeMismatch, node, position);
        if (result == kSafeReadFound || result == kSafeReadFixedSize)
            ReadValueAt(position, data);
        else if (result == kSafeReadTypeMismatch)
        {
            if (conversion != nullptr)
                conversion(&data, *this);
            EndField();
        }
    }
    // TransferValue's common case, inlined into it: the father's plan
    // places the child at a fixed distance from its data, not before the
    // field found last (which the search would reach only by stepping over
    // every field after that one), and the stored type is the requested
    // one by address (the common copy both point at). The name is compared
    // as the search compares it; false leaves the request to the general
    // path, with the plan step not taken.
    template<class T>
    [[gnu::always_inline]] bool ReadPlannedValue(T& data, const char* name, uint32_t nameSize, const char* typeName)
    {
        FieldEntry& father = Current();
        if (father.plan == nullptr || father.planStep >= father.plan->stepCount)
            return false;
        const TypeTreeReadStep& step = father.plan->Steps()[father.planStep];
        if (step.offset == kNoPlannedOffset || step.child == kNoPlannedChild || step.child < father.scanChild || TypeOf(step.child) != typeName ||
            !HasName(step.child, name, nameSize))
            return false;
        ++father.planStep;
        const uint64_t position = father.dataPosition + step.offset;
        father.scanChild = step.child;
        father.scanPosition = position;
        father.scanChildEnd = FixedEnd(NodeAt(step.child), position);
        m_DidReadLastProperty = true;
        ReadValueAt(position, data);
        return true;
    }
    // The rest of TransferWithTypeName once BeginField answered result.
    template<class T>
    void TransferOpened(T& data, int result, ConversionFunction conversion)
    {
        if (result == kSafeReadAbsent)
            return;
        if (result != kSafeReadTypeMismatch)
            SerializeTraits<T>::Transfer(data, *this);
        else if (conversion != nullptr)
            conversion(&data, *this);
        EndField();
    }
    // The answer of the openers below when they read what they were asked
    // for from its stored form and opened nothing.
    static constexpr int kReadUnopened = 3;
    // TransferWithTypeName below the root for a container read as its one
    // scalar array: found as any field, then, stored as
    // ReadScalarContainerCount describes, read as that array without
    // opening the container or the array; else opened and read as usual.
    // Inlined into each Transfer; the block read stays a call of its own:
    // inlined too it saved ~35 instructions a container read but added
    // ~40 KB of code over the tree's serialize functions.
    template<class Container>
    void TransferScalarContainer(Container& container, const char* name, uint32_t nameSize, const char* typeName);
    // TransferWithTypeName below the root for a reference: found as any
    // field, then, stored as ReadStoredReference describes, its two words
    // read without opening it; else opened and read as usual.
    // Inlined into each Transfer, as the container's read is.
    template<class T>
    void TransferReferenceField(T& data, const char* name, uint32_t nameSize, const char* typeName);
    // BeginField (with mismatches ignored) for a reference:
    // kReadUnopened with instanceID the one the words ReadStoredReference
    // read stand for, else BeginField's answer.
    int BeginReferenceField(const char* name, uint32_t nameSize, const char* typeName, int32_t& instanceID);
    // A found reference at position stored as its current form: "m_FileID"
    // first, of the type "int" by address and a size of its own, then
    // "m_PathID" of "SInt64" by address (the tree's links mark these types
    // once per tree). Both words are read where reading them in the opened
    // field finds them, and the reference's end is known to its father as
    // closing it would tell; false, with nothing read, for any other stored
    // form.
    bool ReadStoredReference(uint32_t reference, uint64_t position, int32_t& fileID, int64_t& pathID);
    // The two words at their positions, as two ReadValueAt calls read them.
    void ReadReferenceWords(uint64_t filePosition, uint64_t pathPosition, int32_t& fileID, int64_t& pathID);
    // The instance ID a reference's two stored words stand for. Defined,
    // inlined, in SafeReader.cpp for its reference reads only: a caller
    // here would not link.
    int32_t ReferenceInstanceID(int32_t fileID, int64_t pathID) const;
    // BeginField (with mismatches ignored) for a container read as its one
    // array of elementType scalars: kReadUnopened with the count and
    // first element as ReadScalarContainerCount found them, else BeginField's
    // answer.
    int BeginScalarContainer(const char* name, uint32_t nameSize, const char* typeName, const char* elementType, uint32_t elementSize,
        ConversionFunction* conversion, int32_t& count, uint64_t& elements);
    // A found container at position whose only child is an "Array" stored
    // in the common form the tree's links mark (TypeTreeNodeLinks), of
    // elements of elementType by address and width elementSize: the count
    // read and checked as BeginScalarArrayField does, and the container's
    // end known to its father; false, with nothing read, for any other
    // stored form.
    bool ReadScalarContainerCount(uint32_t container, uint64_t position, const char* elementType, uint32_t elementSize, int32_t& count,
        uint64_t& elements);
    // The stored count of a scalar array at position, checked against the
    // element width; where the array's data ends, kUnknownEnd when the count
    // does not fit (the cursor then out of bounds).
    uint64_t ReadScalarArrayCount(uint32_t array, uint64_t position, uint32_t elementSize, int32_t& count, uint64_t& elements);
    // BeginField once the child is found: opens it and compares its type.
    int OpenChild(uint32_t child, const char* typeName, uint64_t position, ConversionFunction* conversion, bool ignoreTypeMismatch);
    // OpenChild as a call, for the openers that as a rule read their field
    // unopened: their frames stay small.
    int OpenChildApart(uint32_t child, const char* typeName, uint64_t position, ConversionFunction* conversion, bool ignoreTypeMismatch);
    // BeginArrayField once the array is open: its count and array record.
    void ReadArrayCount(int32_t& count);
    // BeginArrayField("Array") for an array of scalars of elementType (the
    // common copy) and width elementSize. Stored as IsScalarBlockArray
    // describes, the array is not opened: the answer is kReadUnopened,
    // with the stored count read and checked (the cursor out of bounds when
    // it does not fit) and elements the position of the first element.
    // Otherwise it answers as BeginArrayField.
    int BeginScalarArrayField(const char* elementType, uint32_t elementSize, int32_t& count, uint64_t& elements);
    bool IsScalarBlockArray(uint32_t array, const char* elementType, uint32_t elementSize) const;
    // The rest of an array BeginScalarArrayField did not open: count
    // elements from elements on, as one block; the container left empty when
    // the count did not fit.
    template<class Container>
    void ReadScalarBlock(Container& container, uint32_t count, uint64_t elements);
    // count scalars stored at their own width from position on, as one
    // block, swapped under kTransferSwapEndianess; inlined into both block
    // reads, as the copy it mostly is.
    template<class Element>
    void ReadScalars(Element* elements, uint32_t count, uint64_t position);
    // BeginField for a field below the root that holds no fields to read:
    // when it is found with the requested type (kSafeReadFound, or
    // kSafeReadFixedSize) it is already ended, and node and position are
    // its stored node and data.
    // A type mismatch opens it as BeginField does.
    int BeginValueField(const char* name, const char* typeName, ConversionFunction* conversion, bool ignoreTypeMismatch, uint32_t& node,
        uint64_t& position);
    // The first "data" probe of an array just opened with its count read,
    // in its common form: the element node stored right after the count,
    // of the requested scalar type by address and a fixed size. Found as
    // the search finds it (the count's name compared first) and positioned
    // at element 0 as the search positions it; false leaves the probe to
    // BeginValueField.
    bool FindFixedScalarElements(const char* elementType, uint32_t& element, uint64_t& position);
    // Moves the current field's scan to its child named name (or a former
    // name); false when it has none. nameSize is NameSize's answer for
    // name.
    bool FindChild(const char* name, uint32_t nameSize, uint32_t& child, uint64_t& position);
    // FindChild's common case: the scan child, or the sibling after it
    // once the scan child's end is known; false leaves the search to
    // FindChild.
    bool FindInOrder(FieldEntry& father, const char* name, uint32_t& child, uint64_t& position);
    // FindChild when the father has a plan: the child its next step found,
    // when that child still has the name asked and its position follows
    // from the tree or from the field found last; false leaves the request
    // to the search.
    bool FindPlanned(FieldEntry& father, const char* name, uint32_t nameSize, uint32_t& child, uint64_t& position);
    // The search of FindChild, without the plan, recording the lookup.
    bool SearchChild(FieldEntry& father, const char* name, uint32_t& child, uint64_t& position);
    // The search in order: on from the field found last; else from the
    // first child.
    bool SearchFromLast(FieldEntry& father, const char* name, uint32_t& child, uint64_t& position);

    const FieldEntry& Current() const { return m_Fields[m_FieldCount - 1]; }
    FieldEntry& Current() { return m_Fields[m_FieldCount - 1]; }
    int BeginRootField(const char* name, uint32_t nameSize, const char* typeName);
    // BeginNamedField for the root.
    int BeginRoot(const char* name, uint32_t nameSize, const char* typeName);
    // EndField for the root: inline when the root is the one open field and
    // records no plan, as it is once its type's plan is made. EndField's
    // other steps do nothing then, so only its last one is taken.
    [[gnu::always_inline]] void EndRoot()
    {
        if (m_FieldCount == 1 && m_Fields[0].recordStart == kNotRecording)
            LeaveField(1);
        else
            EndField();
    }
    // EndField's last step, for the field open at depth (none when 0).
    [[gnu::always_inline]] void LeaveField(size_t depth)
    {
        if (depth != 0)
            m_FieldCount = depth - 1;
        m_DidReadLastProperty = true;
    }
    void PushField(uint32_t node, const char* typeName, uint64_t position);
    // A field just opened, or an element entry moved on: follows the plan
    // of its node for its type, or records one while the node has none.
    void TakePlan(FieldEntry& field);
    void RecordStep(const FieldEntry& father, bool found, const char* name, uint32_t child);
    // Publishes what field recorded as its node's plan and stops recording.
    void PublishRecording(FieldEntry& field);
    // Where child's data stands from its father's when every sibling before
    // it takes a size of its own without padding; kNoPlannedOffset else.
    uint64_t PlannedOffset(uint32_t father, uint32_t child) const;
    bool HasUniqueName(uint32_t father, uint32_t child) const;
    // Room for one more open field; false without memory for it.
    bool GrowFields();
    // Finds the child named name (or a former name) of the current field
    // from its first child on; on success child and position are its node
    // and data position.
    bool FindChildAnywhere(const char* name, uint32_t& child, uint64_t& position);
    bool ScanChildren(uint32_t child, uint64_t childEnd, uint64_t& position, const char* name, const FieldRenameSet* localRenames,
        const FieldRenameSet* renames, uint32_t& found);
    // Where the data at position of a node of a size it alone gives ends;
    // kUnknownEnd for other nodes.
    [[gnu::always_inline]] static uint64_t FixedEnd(const TypeTreeNode& node, uint64_t position)
    {
        return SafeReaderNodes::HasOwnFixedSize(node) ? SafeReaderNodes::AlignedEnd(node, position + uint64_t(node.m_ByteSize)) : kUnknownEnd;
    }
    // Where the field's data ends, from its tree alone or from what reading
    // it in order learnt; kUnknownEnd when only skipping would tell.
    uint64_t KnownEnd(const FieldEntry& field) const;
    // The position of the element the current array record points at.
    void PositionArrayElement(uint32_t element, uint64_t& position);
    bool SkipNode(uint32_t node, uint64_t& position, bool swap);
    bool SkipCompoundNode(uint32_t node, uint64_t& position, bool swap);
    // From just after the stored count of array: past its count elements,
    // refused as SkipNodeData refuses.
    bool SkipArrayElements(uint32_t array, uint32_t count, uint64_t& position, bool swap);
    // The same with the array's element node already known.
    bool SkipElements(uint32_t element, uint32_t count, uint64_t& position, bool swap);

    CachedReader m_Cache;
    uint64_t m_StartPosition;
    uint64_t m_ByteSize;
    // The stored tree, its nodes, its own strings and the nodes' links
    // (null without memory for them).
    const TypeTree* m_Tree;
    const TypeTreeNode* m_Nodes;
    const char* m_Strings;
    size_t m_StringsSize;
    const TypeTreeNodeLinks* m_Links;
    uint32_t m_NodeCount;
    uint32_t m_RootNode;
    // The stored tree's plan slots (null without memory for them), and the
    // steps of the fields now recording, innermost last.
    TypeTreeReadPlan* const* m_Plans;
    dynamic_array<TypeTreeReadStep> m_Recorded;
    // Nesting depths the common types stay within: a reader is made for
    // every object read, so these are not allocated unless a type goes
    // deeper.
    static constexpr size_t kInlineFieldDepth = 24;
    static constexpr size_t kInlineArrayDepth = 8;
    FieldEntry m_InlineFields[kInlineFieldDepth];
    ArrayRecord m_InlineArrays[kInlineArrayDepth];
    // The open fields, innermost last: m_InlineFields, or m_DeepFields once
    // a type nests deeper.
    FieldEntry* m_Fields;
    size_t m_FieldCount;
    size_t m_FieldCapacity;
    dynamic_array<FieldEntry> m_DeepFields;
    dynamic_array<ArrayRecord> m_Arrays;
    bool m_DidReadLastProperty;
    const FieldRenameTable* m_LocalRenames;
};

template<class Container>
[[gnu::always_inline]] inline void SafeReader::TransferScalarContainer(Container& container, const char* name, uint32_t nameSize, const char* typeName)
{
    typedef typename ContainerAccess<Container>::value_type Element;
    // Its stored type is not compared: the container is read whatever it is.
    static_assert(SerializeTraits<Container>::kAllowTypeMismatch, "a scalar container reads under any stored type name");
    ConversionFunction conversion = nullptr;
    int32_t count;
    uint64_t elements;
    const int result = BeginScalarContainer(name, nameSize, typeName, CommonTypeName<Element>(), sizeof(Element), &conversion, count, elements);
    if (result == kReadUnopened)
        ReadScalarBlock(container, uint32_t(count), elements);
    else
        TransferOpened(container, result, conversion);
}

template<class T>
[[gnu::always_inline]] inline void SafeReader::TransferReferenceField(T& data, const char* name, uint32_t nameSize, const char* typeName)
{
    // Its stored type is not compared: the reference is read whatever it is.
    static_assert(SerializeTraits<T>::kAllowTypeMismatch, "a reference reads under any stored type name");
    int32_t instanceID = 0;
    const int result = BeginReferenceField(name, nameSize, typeName, instanceID);
    if (result == kReadUnopened)
    {
        // The traits' own step, handed the instance ID the words stand for.
        struct ReadWords
        {
            int32_t instanceID;
            void TransferPPtr(int32_t& target) { target = instanceID; }
        } words = { instanceID };
        SerializeTraits<T>::Transfer(data, words);
    }
    else
        TransferOpened(data, result, nullptr);
}

template<class Container>
void SafeReader::ReadScalarBlock(Container& container, uint32_t count, uint64_t elements)
{
    typedef ContainerAccess<Container> Access;
    if (m_Cache.IsOutOfBounds())
    {
        Access::Clear(container);
        return;
    }
    Access::ResizeForRead(container, count, m_MemoryLabel);
    if (count == 0 || Access::Size(container) != count)
        return;
    ReadScalars(Access::Data(container), count, elements);
}

template<class Element>
[[gnu::always_inline]] inline void SafeReader::ReadScalars(Element* elements, uint32_t count, uint64_t position)
{
    MoveCursorTo(position);
    m_Cache.ReadBlock(elements, uint64_t(count) * sizeof(Element));
    if constexpr (sizeof(Element) > 1)
        if (ConvertEndianess())
            for (uint32_t i = 0; i < count; ++i)
                SwapEndianBytes(elements[i]);
}

// Inside the container's own field: the "Array" with its "size", then the
// elements. Elements of the requested type and a fixed size are addressed
// by index (scalars stored at their own width as one block); others are
// found one by one, reusing the cached position of the previous element.
template<class Container>
void SafeReader::TransferSTLStyleArray(Container& container, uint32_t)
{
    typedef ContainerAccess<Container> Access;
    typedef typename Access::value_type Element;
    int32_t storedCount = int32_t(Access::Size(container));
    const OwnNames& names = GetOwnNames();
    int opened;
    if constexpr (SerializeTraits<Element>::kIsBasicType)
    {
        uint64_t first;
        opened = BeginScalarArrayField(CommonTypeName<Element>(), sizeof(Element), storedCount, first);
        if (opened == kReadUnopened)
        {
            ReadScalarBlock(container, uint32_t(storedCount), first);
            return;
        }
    }
    else
        opened = BeginArrayField(names.array, names.array, storedCount);
    if (opened == kSafeReadAbsent)
        return;
    const uint32_t count = uint32_t(storedCount);
    if (!CheckArrayCount(count))
    {
        Access::Clear(container);
        EndArrayField();
        return;
    }
    Access::ResizeForRead(container, count, m_MemoryLabel);
    if (count == 0 || Access::Size(container) != count)
    {
        EndArrayField();
        return;
    }
    Element* elements = Access::Data(container);
    if constexpr (SerializeTraits<Element>::kIsBasicType)
    {
        const char* elementType = CommonTypeName<Element>();
        // Scalars stored at their own width without padding are one block;
        // other stored elements are read one by one.
        ConversionFunction conversion = nullptr;
        uint32_t node;
        uint64_t position;
        const int probe =
            FindFixedScalarElements(elementType, node, position) ? kSafeReadFixedSize : BeginValueField(names.data, elementType, &conversion, false, node, position);
        if (probe == kSafeReadTypeMismatch)
            EndField();
        else if (probe == kSafeReadFixedSize && NodeAt(node).m_ByteSize == int32_t(sizeof(Element)))
        {
            ReadScalars(elements, count, position);
            EndArrayField();
            return;
        }
        if (probe != kSafeReadAbsent)
        {
            ResetArrayElementIndex();
            for (uint32_t i = 0; i < count; ++i)
                TransferValue(elements[i], names.data, kNameUnsized, elementType);
        }
        EndArrayField();
        return;
    }
    const char* elementType = SerializeTraits<Element>::GetTypeString(elements);
    const int probe = BeginField(names.data, elementType, nullptr, false);
    if (probe == kSafeReadAbsent)
    {
        // A stored array without elements: nothing to read into them.
        EndArrayField();
        return;
    }
    if (probe == kSafeReadFixedSize)
    {
        for (uint32_t i = 0; i < count; ++i)
        {
            MoveToFixedSizeElement(int32_t(i));
            SerializeTraits<Element>::Transfer(elements[i], *this);
        }
        EndField();
    }
    else
    {
        EndField();
        ResetArrayElementIndex();
        for (uint32_t i = 0; i < count; ++i)
            TransferWithTypeName(elements[i], names.data, SerializeTraits<Element>::GetTypeString(&elements[i]));
    }
    EndArrayField();
}
