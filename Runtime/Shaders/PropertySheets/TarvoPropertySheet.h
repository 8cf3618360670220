#pragma once
// The property values saved on a material, kept by shader property id
// independently of any shader: textures with their tiling and offset, floats
// and colours. Each map is ordered by the id as a signed integer; only the
// streamed write orders by name (ids change from run to run, names do not).
#include <cstdint>
#include <map>
#include "Runtime/Core/Containers/STLAllocator.h"
#include "Runtime/Core/Math/Color.h"
#include "Runtime/Core/Math/Vector2.h"

class PPtrRemapper;
class SafeReader;
class StreamedReader;
class StreamedWriter;
class SwappedStreamedReader;
class TypeTreeGenerator;

// A texture entry. Memory order is scale, offset, texture; the serialized
// order is texture, scale, offset.
struct TarvoTexEnv
{
    Vector2f m_Scale = Vector2f(1.0f, 1.0f);
    Vector2f m_Offset = Vector2f(0.0f, 0.0f);
    // Instance ID of the texture; 0 for none.
    int32_t m_Texture = 0;

    static const char* GetTypeString() { return "TarvoTexEnv"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer);
};

template<class Value>
using SavedPropertyMap = std::map<int32_t, Value, std::less<int32_t>, stl_allocator<std::pair<const int32_t, Value>, kMemDefault> >;

class TarvoPropertySheet
{
public:
    typedef SavedPropertyMap<TarvoTexEnv> TexEnvMap;
    typedef SavedPropertyMap<float> FloatMap;
    typedef SavedPropertyMap<ColorRGBAf> ColorMap;

    TexEnvMap m_TexEnvs;
    FloatMap m_Floats;
    ColorMap m_Colors;

    // The entry of id, or null.
    const TarvoTexEnv* FindTexEnv(int32_t id) const { return Find(m_TexEnvs, id); }
    const float* FindFloat(int32_t id) const { return Find(m_Floats, id); }
    const ColorRGBAf* FindColor(int32_t id) const { return Find(m_Colors, id); }

    static const char* GetTypeString() { return "TarvoPropertySheet"; }

    void SerializeTypeTree(TypeTreeGenerator& generator);
    void SerializeSafeRead(SafeReader& reader);
    void SerializeStreamedRead(StreamedReader& reader);
    void SerializeStreamedReadSwapped(SwappedStreamedReader& reader);
    void SerializeStreamedWrite(StreamedWriter& writer);
    // Passes every texture through the remapper in map order; non-zero
    // metaFlags are pushed around each texture.
    void SerializeRemapPPtrs(PPtrRemapper& remapper, uint32_t metaFlags = 0);

    // The record as a field of its owner: each kind goes to its operation.
    void Transfer(TypeTreeGenerator& generator) { SerializeTypeTree(generator); }
    void Transfer(SafeReader& reader) { SerializeSafeRead(reader); }
    void Transfer(StreamedReader& reader) { SerializeStreamedRead(reader); }
    void Transfer(SwappedStreamedReader& reader) { SerializeStreamedReadSwapped(reader); }
    void Transfer(StreamedWriter& writer) { SerializeStreamedWrite(writer); }
    void Transfer(PPtrRemapper& remapper) { SerializeRemapPPtrs(remapper); }

private:
    template<class Map>
    static const typename Map::mapped_type* Find(const Map& map, int32_t id)
    {
        typename Map::const_iterator it = map.find(id);
        return it == map.end() ? nullptr : &it->second;
    }
};
