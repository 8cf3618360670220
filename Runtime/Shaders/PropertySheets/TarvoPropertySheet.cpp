/*
 * Moves the three maps of a property sheet between memory, where entries are keyed by run-specific
 * ids, and stored data, where they are keyed by name. The type tree and the streamed write share
 * one pair-array form, while the streamed reads follow the same layout by hand. The safe read goes
 * by the stored type tree instead and accepts the older key records too. Streamed data has no
 * field names, so textures, floats and colours must be visited in that order by each streamed
 * operation and by the type tree. Remapping changes texture ids and leaves keys alone.
 */
#include "Runtime/Shaders/PropertySheets/TarvoPropertySheet.h"
#include <algorithm>
#include <cstring>
#include <vector>
#include "Runtime/Serialization/Transfer/TransferInstantiation.h"
#include "Runtime/Serialization/ValueTypes/MapSerialization.h"
#include "Runtime/Serialization/ValueTypes/MathSerialization.h"
#include "Runtime/Serialization/ValueTypes/Vector2Serialization.h"
#include "Runtime/Shaders/PropertyNames/FastPropertyName.h"

namespace
{
// The texture as a reference to a class the shader code does not know: its
// instance ID under the reference type name the texture class has.
struct TextureReference
{
    // Points into the entry being transferred, so a read or a remap writes straight through to
    // m_Texture. The wrapper must not outlive that entry.
    int32_t* instanceID;
};
}

template<>
struct SerializeTraits<TextureReference>
{
    static const char* GetTypeString(const TextureReference*) { return "PPtr<Texture>"; }
    template<class TransferFunction>
    static void Transfer(TextureReference& data, TransferFunction& transfer) { transfer.TransferPPtr(*data.instanceID); }

    static constexpr bool kIsBasicType = false;
    static constexpr bool kMightContainPPtr = true;
    static constexpr bool kAllowTypeMismatch = true;
    // A stored reference is a 4-byte m_FileID followed by an 8-byte m_PathID.
    static constexpr uint32_t kMinimumByteSize = 12;
};

template<class TransferFunction>
void TarvoTexEnv::Transfer(TransferFunction& transfer)
{
    // The order of these three transfers is the stored order. Streamed readers cannot detect a
    // swap, so changing it would misread data already written.
    TextureReference texture = { &m_Texture };
    transfer.Transfer(texture, "m_Texture");
    transfer.Transfer(m_Scale, "m_Scale", kMetaVectorValue);
    transfer.Transfer(m_Offset, "m_Offset", kMetaVectorValue);
}

namespace
{
const int32_t kSavedPropertiesVersion = 3;
// Versions up to this one keep each key as a FastPropertyName record.
const int32_t kLastNameRecordVersion = 2;

// Fewest bytes one stored entry takes: the name's length, then the value.
template<class Value>
constexpr uint32_t kMinimumEntryBytes = 4 + sizeof(Value);
// The general formula would count the 4-byte instance ID held in memory, giving 24. A stored entry
// has a 12-byte reference and two vectors of 8 bytes each, so the least is 32.
template<>
constexpr uint32_t kMinimumEntryBytes<TarvoTexEnv> = 4 + 12 + 16;

// One stored entry as the writer and the type tree see it.
template<class Value>
using SavedEntry = SerializedMapPair<core::string, Value>;

// Stands in for the std::map when writing, since a vector can be put in name order and the map
// cannot. It presents itself as a "map" holding an array of pairs.
template<class Value>
struct SavedMapForm
{
    std::vector<SavedEntry<Value>, stl_allocator<SavedEntry<Value>, kMemTempAlloc> > entries;

    static const char* GetTypeString() { return "map"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer) { transfer.TransferSTLStyleArray(entries); }
};

// Ids differ between runs, so each stored name is looked up again on reading. The name "<noninit>"
// gives -1, which is also the id written under that name, so such an entry survives a round trip.
int32_t InternName(const core::string& name)
{
    Varnith::FastPropertyName id;
    id.Init(name.c_str());
    return id.index;
}

template<class Value>
void GenerateSavedMap(TypeTreeGenerator& generator, const char* name)
{
    // An empty form is enough, because the tree describes the types and not the entries.
    SavedMapForm<Value> form;
    generator.Transfer(form, name);
}

template<class Value>
void WriteSavedMap(StreamedWriter& writer, const SavedPropertyMap<Value>& map, const char* name)
{
    SavedMapForm<Value> form;
    form.entries.resize(map.size());
    size_t i = 0;
    for (const typename SavedPropertyMap<Value>::value_type& entry : map)
    {
        form.entries[i].first = Varnith::FastPropertyName(entry.first).GetName();
        form.entries[i].second = entry.second;
        ++i;
    }
    // The map was walked in id order, so the names arrive in an order that can change between
    // runs. Sorting by byte value makes equal sheets give equal bytes.
    std::sort(form.entries.begin(), form.entries.end(),
        [](const SavedEntry<Value>& a, const SavedEntry<Value>& b) { return std::strcmp(a.first.c_str(), b.first.c_str()) < 0; });
    writer.Transfer(form, name);
}

// Both streamed byte orders. The first entry of a name wins.
template<class Reader, class Value>
void ReadSavedMap(Reader& reader, SavedPropertyMap<Value>& map)
{
    int32_t storedCount = 0;
    reader.Read(storedCount);
    // Emptied before the count is judged, so a zero, negative or refused count leaves an empty map
    // rather than the old entries.
    map.clear();
    // The sign is tested before the cast, since -1 would turn into 4294967295. The check by
    // minimum entry size stops a damaged count from driving a huge loop.
    if (storedCount <= 0 || !CheckSerializedCount(reader.GetCachedReader(), uint32_t(storedCount), kMinimumEntryBytes<Value>))
        return;
    SavedEntry<Value> scratch;
    for (int32_t i = 0; i < storedCount; ++i)
    {
        reader.Transfer(scratch.first, "first");
        const int32_t key = InternName(scratch.first);
        reader.Transfer(scratch.second, "second");
        // emplace does nothing when the key exists: "_Twice" stored with 1 and then 9 keeps 1.
        map.emplace(key, scratch.second);
    }
}

// The safe read keeps one scratch entry across all elements of a map, so a
// field missing from an element keeps the previous element's value.
template<class Value>
struct SafeMapContext
{
    SavedPropertyMap<Value>* map;
    bool nameRecordKeys;
    // Stays -1 until some element supplies a name.
    int32_t key = -1;
    Value value = Value();
};

// The key of the older versions: a record with one field "name".
struct NameRecordKey
{
    core::string* text;
    // Starts false, so a record whose Transfer never runs counts as unread.
    bool read = false;

    static const char* GetTypeString() { return "FastPropertyName"; }
    void Transfer(SafeReader& reader)
    {
        reader.Transfer(*text, "name");
        read = reader.DidReadLastProperty();
    }
};

template<class Value>
struct SafeMapElement
{
    SafeMapContext<Value>* context;

    static const char* GetTypeString() { return "pair"; }
    void Transfer(SafeReader& reader)
    {
        core::string text(kMemTempAlloc);
        bool read = false;
        if (context->nameRecordKeys)
        {
            NameRecordKey key = { &text };
            reader.Transfer(key, "first");
            read = key.read;
        }
        else
        {
            reader.Transfer(text, "first");
            read = reader.DidReadLastProperty();
        }
        // Without this test a missing name would be interned as the empty string, replacing the
        // key carried over from the previous element.
        if (read)
            context->key = InternName(text);
        reader.Transfer(context->value, "second");
        // Two elements without a key both arrive as -1; with values 1.5 and 2.5 the map keeps 1.5.
        context->map->emplace(context->key, context->value);
    }
};

// The stored map seen as an array: sizing it for a read empties the map, and
// each element inserts itself.
template<class Value>
struct SafeMapSink
{
    SafeMapContext<Value> context;
    dynamic_array<SafeMapElement<Value> > slots{ kMemTempAlloc };
};
}

// A map stored under another type goes through the framework's conversion.
template<class Value>
struct SerializeTraits<SafeMapSink<Value> >
{
    static const char* GetTypeString(const SafeMapSink<Value>*) { return "map"; }
    static void Transfer(SafeMapSink<Value>& data, SafeReader& reader) { reader.TransferSTLStyleArray(data); }

    static constexpr bool kIsBasicType = false;
    static constexpr bool kMightContainPPtr = false;
    static constexpr bool kAllowTypeMismatch = false;
    // An empty map still stores its 4-byte count.
    static constexpr uint32_t kMinimumByteSize = 4;
};

template<class Value>
struct ContainerAccess<SafeMapSink<Value> >
{
    typedef SafeMapSink<Value> Container;
    typedef SafeMapElement<Value> value_type;

    static size_t Size(const Container& c) { return c.slots.size(); }
    static value_type* Data(Container& c) { return c.slots.data(); }
    static void ResizeForRead(Container& c, size_t count, MemoryLabel)
    {
        c.context.map->clear();
        // Every slot points at the context inside this sink, so the sink must stay where it is
        // until the elements have been read.
        c.slots.resize_initialized(count, value_type{ &c.context }, true);
    }
    static void Clear(Container& c)
    {
        c.context.map->clear();
        c.slots.clear();
    }
};

namespace
{
template<class Value>
void SafeReadSavedMap(SafeReader& reader, SavedPropertyMap<Value>& map, const char* name, bool nameRecordKeys)
{
    // Only the resize or clear callbacks empty the map. If the stored record has no such field,
    // neither runs and the map keeps what it held.
    SafeMapSink<Value> sink;
    sink.context.map = &map;
    sink.context.nameRecordKeys = nameRecordKeys;
    reader.Transfer(sink, name);
}
}

void TarvoPropertySheet::SerializeTypeTree(TypeTreeGenerator& generator)
{
    generator.SetVersion(kSavedPropertiesVersion);
    GenerateSavedMap<TarvoTexEnv>(generator, "m_TexEnvs");
    GenerateSavedMap<float>(generator, "m_Floats");
    GenerateSavedMap<ColorRGBAf>(generator, "m_Colors");
}

void TarvoPropertySheet::SerializeSafeRead(SafeReader& reader)
{
    reader.SetVersion(kSavedPropertiesVersion);
    // Asked while the reader is still at the sheet's own record, then handed down to the elements.
    // Version 2 selects name records, version 3 plain strings.
    const bool nameRecordKeys = reader.IsVersionSmallerOrEqual(kLastNameRecordVersion);
    SafeReadSavedMap(reader, m_TexEnvs, "m_TexEnvs", nameRecordKeys);
    SafeReadSavedMap(reader, m_Floats, "m_Floats", nameRecordKeys);
    SafeReadSavedMap(reader, m_Colors, "m_Colors", nameRecordKeys);
}

void TarvoPropertySheet::SerializeStreamedRead(StreamedReader& reader)
{
    ReadSavedMap(reader, m_TexEnvs);
    ReadSavedMap(reader, m_Floats);
    ReadSavedMap(reader, m_Colors);
}

void TarvoPropertySheet::SerializeStreamedReadSwapped(SwappedStreamedReader& reader)
{
    ReadSavedMap(reader, m_TexEnvs);
    ReadSavedMap(reader, m_Floats);
    ReadSavedMap(reader, m_Colors);
}

void TarvoPropertySheet::SerializeStreamedWrite(StreamedWriter& writer)
{
    WriteSavedMap(writer, m_TexEnvs, "m_TexEnvs");
    WriteSavedMap(writer, m_Floats, "m_Floats");
    WriteSavedMap(writer, m_Colors, "m_Colors");
}

void TarvoPropertySheet::SerializeRemapPPtrs(PPtrRemapper& remapper, uint32_t metaFlags)
{
    // Only the mapped values change, never the keys, so writing during the walk is fine. Each push
    // has its pop, which leaves the remapper's flag stack as the caller had it.
    for (TexEnvMap::value_type& entry : m_TexEnvs)
    {
        if (metaFlags != 0)
            remapper.PushMetaFlag(metaFlags);
        remapper.TransferPPtr(entry.second.m_Texture);
        if (metaFlags != 0)
            remapper.PopMetaFlag();
    }
}
