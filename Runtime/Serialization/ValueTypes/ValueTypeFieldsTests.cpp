// The field names, type names, meta flags and versions the value types give
// every kind that records fields, checked through a small recording kind
// built on the transfer interface alone.
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "Runtime/Serialization/Transfer/ContainerAccess.h"
#include "Runtime/Serialization/Transfer/TransferBase.h"
#include "Runtime/Serialization/ValueTypes/AABB.h"
#include "Runtime/Serialization/ValueTypes/BitField.h"
#include "Runtime/Serialization/ValueTypes/ContainerSerialization.h"
#include "Runtime/Serialization/ValueTypes/Matrix4x4Serialization.h"
#include "Runtime/Serialization/ValueTypes/PPtrSerialization.h"
#include "Runtime/Serialization/ValueTypes/StreamedResource.h"
#include "Runtime/Serialization/ValueTypes/RectSerialization.h"
#include "Runtime/Serialization/ValueTypes/StreamingInfo.h"
#include "Runtime/Serialization/ValueTypes/Vector2Serialization.h"

namespace
{
    // One node of the recorded tree. Entries are stored parent first, so a field's children follow
    // it with a depth one greater.
    struct RecordedField
    {
        int depth;
        std::string name;
        std::string type;
        uint32_t meta;
        int32_t version;
        // Compares all five members, so a wrong depth, flag or version fails a test just as a
        // wrong name does.
        bool operator==(const RecordedField&) const = default;
    };

    std::ostream& operator<<(std::ostream& out, const RecordedField& f)
    {
        // Lets a failed comparison print readable fields. The stream goes back to decimal after
        // the flags, or the version and later numbers would come out in hex.
        return out << f.depth << " " << f.name << " " << f.type << " 0x" << std::hex << f.meta << std::dec << " v" << f.version;
    }

    // Records one entry per field, as a tree would; reads as if the stored
    // data had storedVersion.
    class FieldRecorder : public TransferBase
    {
    public:
        // Being a reading kind, the recorder also runs the value types' reading branches, such as
        // the one that rebuilds a ColorRGBA32 from its number.
        static constexpr bool kIsReading = true;

        // The default version 0 differs from the 1 a field starts with, so a plain recorder does
        // not pass for version 1 data.
        explicit FieldRecorder(int32_t version = 0) : TransferBase(0), storedVersion(version) {}

        template<class T>
        void Transfer(T& data, const char* name, uint32_t meta = 0)
        {
            TransferWithTypeName(data, name, SerializeTraits<T>::GetTypeString(&data), meta);
        }
        template<class T>
        void TransferWithTypeName(T& data, const char* name, const char* type, uint32_t meta = 0)
        {
            // The field stays open while its traits run. Nested transfers therefore land one level
            // deeper, and SetVersion and AddMetaFlag called by the traits reach this field.
            Open(name, type, meta);
            SerializeTraits<T>::Transfer(data, *this);
            Close();
        }
        // Leaves the value as it is, so whatever a test put there beforehand acts as the value
        // just read.
        template<class T>
        void TransferBasicData(T&) {}
        template<class C>
        void TransferSTLStyleArray(C&, uint32_t meta = 0)
        {
            // A single value-initialized element stands for the element type, so the container's
            // contents don't matter and an empty one records the same fields as a full one.
            typename ContainerAccess<C>::value_type element{};
            Open("Array", "Array", meta);
            int32_t size = 0;
            Transfer(size, "size");
            Transfer(element, "data");
            Close();
        }
        // Typeless data adds no entries to the record.
        void TransferTypelessSize(uint32_t&, const char*, uint32_t = 0) {}
        void TransferTypelessBytes(uint32_t, const void*) {}
        void TransferPPtr(int32_t&)
        {
            // Placeholders that supply the types "int" and "SInt64"; the instance ID passed in is
            // neither read nor changed.
            int32_t fileID = 0;
            int64_t pathID = 0;
            Transfer(fileID, "m_FileID", kMetaInternalField);
            Transfer(pathID, "m_PathID", kMetaInternalField);
        }
        // Marks the field closed last, which must exist by then. For a string that is its "Array":
        // "data" closes earlier, and "value" is still open, so neither gets the flag.
        void Align() { fields[m_LastClosed].meta |= kMetaAlignBytes; }
        // Like AddMetaFlag, this changes the innermost open field, so it has to be called from
        // within a value's Transfer, where m_Open is not empty.
        void SetVersion(int32_t version) { fields[m_Open.back()].version = version; }
        void AddMetaFlag(uint32_t meta) { fields[m_Open.back()].meta |= meta; }
        bool IsOldVersion(int32_t version) const { return version == storedVersion; }

        std::vector<RecordedField> fields;
        int32_t storedVersion;

    private:
        void Open(const char* name, const char* type, uint32_t meta)
        {
            // The number of open fields, taken before this one is added, is its depth: 0 for
            // "value", 1 for its members. The version stays 1 unless SetVersion changes it.
            fields.push_back({ static_cast<int>(m_Open.size()), name, type, meta, 1 });
            m_Open.push_back(fields.size() - 1);
        }
        void Close()
        {
            m_LastClosed = m_Open.back();
            m_Open.pop_back();
        }
        // Indices into fields, innermost last. They stay valid when push_back moves the entries,
        // which pointers would not.
        std::vector<size_t> m_Open;
        size_t m_LastClosed = 0;
    };

    template<class T>
    std::vector<RecordedField> Record(T value)
    {
        // Works on its own copy of the value, since Transfer needs a modifiable object and reading
        // branches may write to it.
        FieldRecorder recorder;
        recorder.Transfer(value, "value");
        return recorder.fields;
    }

    typedef std::vector<RecordedField> Fields;

    TEST(ValueTypeFields, NamesTypesAndMetaFlags)
    {
        // The flags are given as the number 1 here, so this also pins the value of
        // kMetaInternalField.
        EXPECT_EQ((Fields{ { 0, "value", "PPtr<Object>", 0, 1 }, { 1, "m_FileID", "int", 1, 1 }, { 1, "m_PathID", "SInt64", 1, 1 } }),
            Record(PPtr<Object>()));
        EXPECT_EQ((Fields{ { 0, "value", "Vector3f", kMetaVectorValue, 1 }, { 1, "x", "float", 0, 1 }, { 1, "y", "float", 0, 1 },
                      { 1, "z", "float", 0, 1 } }),
            Record(Vector3f()));
        EXPECT_EQ((Fields{ { 0, "value", "Vector4f", kMetaVectorValue, 1 }, { 1, "x", "float", 0, 1 }, { 1, "y", "float", 0, 1 },
                      { 1, "z", "float", 0, 1 }, { 1, "w", "float", 0, 1 } }),
            Record(Vector4f()));
        // Unlike the three- and four-component vectors, Vector2f carries no kMetaVectorValue.
        EXPECT_EQ((Fields{ { 0, "value", "Vector2f", 0, 1 }, { 1, "x", "float", 0, 1 }, { 1, "y", "float", 0, 1 } }), Record(Vector2f()));
        EXPECT_EQ((Fields{ { 0, "value", "Rectf", 0, 1 }, { 1, "x", "float", 0, 1 }, { 1, "y", "float", 0, 1 }, { 1, "width", "float", 0, 1 },
                      { 1, "height", "float", 0, 1 } }),
            Record(Rectf{ 0, 0, 0, 0 }));
        EXPECT_EQ((Fields{ { 0, "value", "Quaternionf", kMetaVectorValue, 1 }, { 1, "x", "float", 0, 1 }, { 1, "y", "float", 0, 1 },
                      { 1, "z", "float", 0, 1 }, { 1, "w", "float", 0, 1 } }),
            Record(Quaternionf()));
        EXPECT_EQ((Fields{ { 0, "value", "ColorRGBA", kMetaVectorValue, 1 }, { 1, "r", "float", 0, 1 }, { 1, "g", "float", 0, 1 },
                      { 1, "b", "float", 0, 1 }, { 1, "a", "float", 0, 1 } }),
            Record(ColorRGBAf{ 0, 0, 0, 0 }));
        // Both colour types are named "ColorRGBA"; the version, 2 here and 1 for the float form,
        // tells them apart.
        EXPECT_EQ((Fields{ { 0, "value", "ColorRGBA", 0, 2 }, { 1, "rgba", "unsigned int", 0, 1 } }), Record(ColorRGBA32{ 0, 0, 0, 0 }));
        EXPECT_EQ((Fields{ { 0, "value", "BitField", 0, 2 }, { 1, "m_Bits", "unsigned int", kMetaBitMask | kMetaInternalField, 1 } }),
            Record(BitField()));
        // The array's two flags are expected together on "Array", while the "string" field around
        // it has none.
        EXPECT_EQ((Fields{ { 0, "value", "string", 0, 1 }, { 1, "Array", "Array", kMetaInternalField | kMetaAlignBytes, 1 },
                      { 2, "size", "int", 0, 1 }, { 2, "data", "char", 0, 1 } }),
            Record(core::string()));
        // An array of floats records the same shape as a string but without the alignment flag.
        EXPECT_EQ((Fields{ { 0, "value", "vector", 0, 1 }, { 1, "Array", "Array", 0, 1 }, { 2, "size", "int", 0, 1 }, { 2, "data", "float", 0, 1 } }),
            Record(dynamic_array<float>()));
    }

    TEST(ValueTypeFields, CompositeValueTypes)
    {
        const Fields hash = Record(Hash128());
        // The value itself plus 16 bytes. The size is asserted first because the checks below
        // index up to 16.
        ASSERT_EQ(17u, hash.size());
        EXPECT_EQ((RecordedField{ 0, "value", "Hash128", 0, 1 }), hash[0]);
        EXPECT_EQ((RecordedField{ 1, "bytes[0]", "UInt8", 0, 1 }), hash[1]);
        EXPECT_EQ((RecordedField{ 1, "bytes[15]", "UInt8", 0, 1 }), hash[16]);

        const Fields box = Record(AABB());
        // One field for the box and four for each vector (itself, x, y, z): m_Center is at 1, so
        // m_Extent is at 1 + 4 = 5.
        ASSERT_EQ(9u, box.size());
        EXPECT_EQ((RecordedField{ 1, "m_Center", "Vector3f", kMetaVectorValue, 1 }), box[1]);
        EXPECT_EQ((RecordedField{ 1, "m_Extent", "Vector3f", kMetaVectorValue, 1 }), box[5]);

        // Stored row after row: the second value is row 0, column 1, the
        // matrix's fifth float.
        const Fields matrix = Record(Matrix4x4f());
        // Row R, column C is found at 1 + R * 4 + C, so e10 is at 5 and e33 at 16.
        ASSERT_EQ(17u, matrix.size());
        EXPECT_EQ((RecordedField{ 0, "value", "Matrix4x4f", 0, 1 }), matrix[0]);
        EXPECT_EQ((RecordedField{ 1, "e00", "float", 0, 1 }), matrix[1]);
        EXPECT_EQ((RecordedField{ 1, "e01", "float", 0, 1 }), matrix[2]);
        EXPECT_EQ((RecordedField{ 1, "e10", "float", 0, 1 }), matrix[5]);
        EXPECT_EQ((RecordedField{ 1, "e33", "float", 0, 1 }), matrix[16]);

        const Fields info = Record(StreamingInfo());
        // The string takes four entries (path, Array, size, data), which with the value, offset
        // and size makes seven.
        ASSERT_EQ(7u, info.size());
        EXPECT_EQ((RecordedField{ 1, "offset", "unsigned int", 0, 1 }), info[1]);
        EXPECT_EQ((RecordedField{ 1, "size", "unsigned int", 0, 1 }), info[2]);
        EXPECT_EQ((RecordedField{ 1, "path", "string", 0, 1 }), info[3]);

        const Fields resource = Record(StreamedResource());
        // Here the string comes first and fills entries 1 to 4, which moves m_Offset to 5.
        ASSERT_EQ(7u, resource.size());
        EXPECT_EQ((RecordedField{ 1, "m_Source", "string", 0, 1 }), resource[1]);
        EXPECT_EQ((RecordedField{ 1, "m_Offset", "UInt64", 0, 1 }), resource[5]);
        EXPECT_EQ((RecordedField{ 1, "m_Size", "UInt64", 0, 1 }), resource[6]);
    }

    TEST(ValueTypeFields, BitFieldOfVersionOneWidensItsEverythingBit)
    {
        struct Case { int32_t storedVersion; uint32_t stored; uint32_t expected; };
        // Version 1 data with bit 0x20 set gains the upper 16 bits: 0x20 becomes 0xFFFF0020. The
        // same bits stored as version 2 stay as they are, and so does version 1 data without that
        // bit.
        const Case cases[] = { { 1, 0x20, 0xFFFF0020u }, { 2, 0x20, 0x20 }, { 1, 0x10, 0x10 } };
        for (const Case& c : cases)
        {
            BitField mask;
            // Set before the transfer because the recorder reads no data; the upgrade then works
            // on this as the stored value.
            mask.m_Bits = c.stored;
            FieldRecorder recorder(c.storedVersion);
            recorder.Transfer(mask, "mask");
            EXPECT_EQ(c.expected, mask.m_Bits) << "version " << c.storedVersion << " bits " << c.stored;
        }
    }
}
