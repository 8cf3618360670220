#pragma once
// Serialized form of std::map: "map", an "Array" of "pair" elements with
// "first" and "second"; in the streams a count, then the pairs in the map's
// order. Readers empty the map and keep the first of equal keys. Every
// element is read into one scratch pair that is not reset between elements,
// so a field a stored element lacks keeps the previous element's value.
// Keys hold no references: remapping visits the values only.
#include <map>
#include <vector>
#include "Runtime/Core/Containers/DynamicArray.h"
#include "Runtime/Core/Containers/STLAllocator.h"
#include "Runtime/Serialization/Transfer/ContainerAccess.h"
#include "Runtime/Serialization/Transfer/SerializeTraits.h"

template<class Key, class Value>
struct SerializedMapPair
{
    Key first = Key();
    Value second = Value();

    static const char* GetTypeString() { return "pair"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(first, "first");
        transfer.Transfer(second, "second");
    }
};

template<class Map>
struct MapReadSink;

// One stored element: read into the sink's scratch pair, then inserted.
template<class Map>
struct MapReadSlot
{
    MapReadSink<Map>* sink;
};

// The map as the readers' array: sizing it for a read empties the map.
template<class Map>
struct MapReadSink
{
    explicit MapReadSink(Map& target) : map(&target) {}

    Map* map;
    SerializedMapPair<typename Map::key_type, typename Map::mapped_type> scratch;
    dynamic_array<MapReadSlot<Map> > slots{ kMemTempAlloc };
};

template<class Map>
struct SerializeTraits<MapReadSlot<Map> >
{
    typedef typename Map::key_type Key;
    typedef typename Map::mapped_type Value;

    static const char* GetTypeString(const MapReadSlot<Map>*) { return "pair"; }
    template<class TransferFunction>
    static void Transfer(MapReadSlot<Map>& slot, TransferFunction& transfer)
    {
        slot.sink->scratch.Transfer(transfer);
        slot.sink->map->emplace(slot.sink->scratch.first, slot.sink->scratch.second);
    }

    static constexpr bool kIsBasicType = false;
    static constexpr bool kMightContainPPtr = false;
    static constexpr bool kAllowTypeMismatch = true;
    static constexpr uint32_t kMinimumByteSize = SerializeTraits<Key>::kMinimumByteSize + SerializeTraits<Value>::kMinimumByteSize;
};

template<class Map>
struct ContainerAccess<MapReadSink<Map> >
{
    typedef MapReadSink<Map> Container;
    typedef MapReadSlot<Map> value_type;

    static size_t Size(const Container& c) { return c.slots.size(); }
    static value_type* Data(Container& c) { return c.slots.data(); }
    static void ResizeForRead(Container& c, size_t count, MemoryLabel)
    {
        c.map->clear();
        c.slots.resize_initialized(count, value_type{ &c }, true);
    }
    static void Clear(Container& c)
    {
        c.map->clear();
        c.slots.clear();
    }
};

template<class Key, class Value, class Compare, class Allocator>
struct SerializeTraits<std::map<Key, Value, Compare, Allocator> >
{
    typedef std::map<Key, Value, Compare, Allocator> Map;
    typedef SerializedMapPair<Key, Value> Pair;
    typedef std::vector<Pair, stl_allocator<Pair, kMemTempAlloc> > Pairs;

    static const char* GetTypeString(const Map*) { return "map"; }
    template<class TransferFunction>
    static void Transfer(Map& map, TransferFunction& transfer)
    {
        if constexpr (TransferFunction::kIsReading)
        {
            MapReadSink<Map> sink(map);
            transfer.TransferSTLStyleArray(sink);
        }
        else if constexpr (TransferFunction::kIsRemapping)
        {
            static_assert(!SerializeTraits<Key>::kMightContainPPtr, "map keys hold no references");
            for (typename Map::value_type& entry : map)
                transfer.Transfer(entry.second, "second");
        }
        else
        {
            // The writer's pairs in map order; the type tree's none.
            Pairs pairs;
            if constexpr (TransferFunction::kIsWriting)
            {
                pairs.reserve(map.size());
                for (const typename Map::value_type& entry : map)
                    pairs.push_back(Pair{ entry.first, entry.second });
            }
            transfer.TransferSTLStyleArray(pairs);
        }
    }

    static constexpr bool kIsBasicType = false;
    static constexpr bool kMightContainPPtr = SerializeTraits<Value>::kMightContainPPtr;
    static constexpr bool kAllowTypeMismatch = true;
    // The count.
    static constexpr uint32_t kMinimumByteSize = 4;
};
