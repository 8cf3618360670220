/*
 * Keeps one table from pairs of type names to converter functions and fills it with instances of
 * two templates, one for numbers and one for class identifiers. A converter pulls the stored value
 * through the reader and writes the result through an untyped pointer, so the name it is
 * registered under must match its template arguments. RegisterDefaultTypeConversions fills the
 * table, and FindTypeConversion hands a converter to the caller, which runs it on the open field.
 */
#include "Runtime/Serialization/SafeReader/TypeConversions.h"
#include <map>
#include <type_traits>
#include "Runtime/Core/Containers/STLAllocator.h"
#include "Runtime/Core/Startup/InitAndCleanup.h"
#include "Runtime/Objects/Types/TypeRecord.h"
#include "Runtime/Objects/Types/TypeRegistry.h"
#include "Runtime/Serialization/SafeReader/SafeReader.h"
#include "Runtime/Serialization/SafeReader/TextOrder.h"

namespace
{
    typedef std::pair<const char*, const char*> ConversionKey;
    typedef std::map<ConversionKey, ConversionFunction, TextLess,
        stl_allocator<std::pair<const ConversionKey, ConversionFunction>, kMemSerialization> > ConversionTable;

    // constinit rules out run-time initialisation, so the pointer already has its starting state
    // when static initialisers of other files run.
    constinit LazyStaticPointer<ConversionTable> s_Conversions(kMemSerialization);

    // A stored "bool" is read as its byte: any value a file holds is then
    // defined, and converts as that byte.
    template<class T>
    struct StoredAs { typedef T Type; };
    template<>
    struct StoredAs<bool> { typedef uint8_t Type; };

    // Every conversion between numbers: sign or zero extension by the stored
    // type, truncation to narrower ones, non-zero to "bool".
    template<class Stored, class Requested>
    bool ConvertNumber(void* destination, SafeReader& reader)
    {
        typename StoredAs<Stored>::Type stored = 0;
        reader.ReadCurrentValue(stored);
        // The bool case compares the whole value: an int of 256 gives true although its low byte
        // is zero. The cast in the other case keeps the low bits, so 0x12345678 becomes 0x78 as
        // "UInt8".
        if constexpr (std::is_same_v<Requested, bool>)
            *static_cast<bool*>(destination) = stored != 0;
        else
            *static_cast<Requested*>(destination) = static_cast<Requested>(stored);
        return true;
    }

    // A class identifier to its type record: -1 (0xFFFF when stored as
    // "UInt16") is none, an identifier no class registered its placeholder.
    template<class Stored>
    bool ConvertClassID(void* destination, SafeReader& reader)
    {
        Stored stored = 0;
        reader.ReadCurrentValue(stored);
        // Only uint16_t needs the special case, as it cannot hold -1 and 0xFFFF would otherwise be
        // looked up as class 65535. A stored 0xFFFFFFFF becomes -1 through the cast.
        const int32_t classID = std::is_same_v<Stored, uint16_t> && stored == 0xFFFF ? -1 : int32_t(stored);
        const TypeRecord*& record = *static_cast<const TypeRecord**>(destination);
        if (classID == -1)
        {
            record = nullptr;
            return true;
        }
        TypeRegistry& registry = GetTypeRegistry();
        record = registry.FindTypeByClassID(classID);
        // The plain lookup comes first, so a registered class gives its own record and a
        // placeholder is requested only after a miss.
        if (record == nullptr)
            record = registry.GetOrCreateTypeForClassID(classID);
        return true;
    }

    // Each converter writes sizeof(Requested) bytes, so a name paired with a wider C++ type would
    // overrun the caller's field.
    template<class Stored>
    void RegisterIntegerConversionsFrom(const char* storedName)
    {
        RegisterTypeConversion(storedName, "UInt64", &ConvertNumber<Stored, uint64_t>);
        RegisterTypeConversion(storedName, "SInt64", &ConvertNumber<Stored, int64_t>);
        RegisterTypeConversion(storedName, "int", &ConvertNumber<Stored, int32_t>);
        RegisterTypeConversion(storedName, "unsigned int", &ConvertNumber<Stored, uint32_t>);
        RegisterTypeConversion(storedName, "UInt16", &ConvertNumber<Stored, uint16_t>);
        RegisterTypeConversion(storedName, "SInt16", &ConvertNumber<Stored, int16_t>);
        RegisterTypeConversion(storedName, "UInt8", &ConvertNumber<Stored, uint8_t>);
        RegisterTypeConversion(storedName, "SInt8", &ConvertNumber<Stored, int8_t>);
        RegisterTypeConversion(storedName, "bool", &ConvertNumber<Stored, bool>);
    }
}

// Replacing an entry changes only the function. The map keeps the name pointers of the first
// registration, so those are the texts that must stay alive.
void RegisterTypeConversion(const char* storedType, const char* requestedType, ConversionFunction function)
{
    (*s_Conversions)[ConversionKey(storedType, requestedType)] = function;
}

// Uses find rather than operator[], which would insert a null entry for each unknown pair and turn
// a lookup into a write.
ConversionFunction FindTypeConversion(const char* storedType, const char* requestedType)
{
    const ConversionTable& table = *s_Conversions;
    ConversionTable::const_iterator found = table.find(ConversionKey(storedType, requestedType));
    return found != table.end() ? found->second : nullptr;
}

void ClearTypeConversions()
{
    s_Conversions->clear();
}

void RegisterTypeConversionTable()
{
    s_Conversions.Register("TypeConversions", "Serialization", false, 0);
}

void RegisterDefaultTypeConversions()
{
    // "int" is the only integer type that converts to "float", and no floating-point type converts
    // to an integer.
    RegisterTypeConversion("float", "double", &ConvertNumber<float, double>);
    RegisterTypeConversion("double", "float", &ConvertNumber<double, float>);
    RegisterTypeConversion("int", "float", &ConvertNumber<int32_t, float>);

    RegisterIntegerConversionsFrom<uint64_t>("UInt64");
    RegisterIntegerConversionsFrom<int32_t>("int");
    RegisterIntegerConversionsFrom<uint32_t>("unsigned int");
    RegisterIntegerConversionsFrom<uint16_t>("UInt16");
    RegisterIntegerConversionsFrom<int16_t>("SInt16");
    RegisterIntegerConversionsFrom<uint8_t>("UInt8");
    RegisterIntegerConversionsFrom<int8_t>("SInt8");
    RegisterIntegerConversionsFrom<bool>("bool");

    RegisterTypeConversion("SInt16", "Type*", &ConvertClassID<int16_t>);
    RegisterTypeConversion("UInt16", "Type*", &ConvertClassID<uint16_t>);
    RegisterTypeConversion("int", "Type*", &ConvertClassID<int32_t>);
    RegisterTypeConversion("unsigned int", "Type*", &ConvertClassID<uint32_t>);
}
