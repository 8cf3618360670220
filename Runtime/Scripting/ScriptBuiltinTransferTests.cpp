// The built-in field types' transfers of the type-tree, streamed and safe
// reading kinds, driven directly with one field.
#include <gtest/gtest.h>
#include <functional>
#include <string>
#include <vector>
#include "Platform/ScriptRuntime/Metadata/ScriptRegistration.h"
#include "Runtime/Scripting/ScriptReferenceTransfer.h"
#include "Runtime/Serialization/TypeTree/TypeTreeTestSupport.h"
#include "Scripts/Engine/EngineObject.h"

namespace
{
    using namespace ScriptBuiltinTransfer;

    // The tree of one field "f" of the value (a reference with V of
    // kScriptBuiltinValueCount), alone or as an array.
    template<ScriptBuiltinValue V>
    std::string Shape(uint32_t metaFlags, bool array)
    {
        // Runs the kind's own transfer on a type-tree generator with no object behind the field (a
        // null address or an empty slot) and returns the field's subtree as text.
        TypeTree tree;
        TypeTreeGenerator generator(tree, 0, nullptr, 0);
        generator.BeginField("Base", "Holder", nullptr, 0);
        ScriptFieldDescriptor field;
        field.name = "f";
        field.metaFlags = metaFlags;
        // Each row gets the Transform class, but only the reference row's text shows it, as
        // PPtr<$Transform>; the other trees come from the name, the flags and the native type.
        field.elementClass = TarvoEngine::Transform::StaticClass();
        ScriptArraySlot none;
        // This case must come first: the value stands for a reference, not a table row, and a
        // discarded if constexpr branch is not instantiated, so the lookup in kScriptBuiltinValues
        // further down is never compiled with it.
        if constexpr (V == ScriptBuiltinValue(kScriptBuiltinValueCount))
        {
            if (array)
                TransferReferenceArray(field, none, generator);
            else
                TransferReferenceField(field, nullptr, generator);
        }
        else if constexpr (V == kScriptBuiltinString)
        {
            if (array)
                TransferStringArray(field, none, generator);
            else
                TransferStringField(field, nullptr, generator);
        }
        else if constexpr (kScriptBuiltinValues[V].placement == kScriptValueWrapper)
        {
            // TransferInPlaceField asserts at compile time that its row is in place, so wrapper
            // rows have to be split off before it; a plain if would instantiate both and fail to
            // build.
            if (array)
                TransferWrapperArray<V>(field, none, generator);
            else
                TransferWrapperField<V>(field, nullptr, generator);
        }
        else if (array)
            TransferInPlaceArray<V>(field, none, generator);
        else
            TransferInPlaceField<V>(field, nullptr, generator);
        generator.EndField();
        // Node 0 is the root "Base", so rendering starts at node 1, the field itself, and the root
        // stays out of the expected texts.
        size_t index = 1;
        return RenderTypeTreeNode(tree, index);
    }

    struct ShapeCase
    {
        const char* row;
        // A template argument cannot vary in a loop, so each row stores a pointer to its own
        // instantiation of Shape.
        std::string (*shape)(uint32_t, bool);
        uint32_t metaFlags;
        const char* single;
        const char* array;
    };

    // A text reads type, name and byte size, then the version and the hex flags where printed,
    // then the children in braces; -1 marks a varying size. A fixed size is the sum of the
    // children: a reference is 4 + 8 = 12, a Gradient is 8 * 16 for colors, 16 * 2 for times, 4
    // for the mode and 1 + 1 for the counts, 166 in all.
    TEST(ScriptBuiltinShapes, EveryInPlaceRowAndItsArrayForm)
    {
        // Array alignment shows in the flags: 0x4000 marks an aligned node, 0x8000 a node with an
        // aligned one below it. Byte's array is aligned after Array and again after vector, so
        // Array has 0x4000 and vector 0x8000 + 0x4000 = 0xC000. SByte's is aligned only after
        // vector, which has a plain 0x4000, and Int32's not at all. Flags given to the field
        // descend to its children: Boolean's 0x100 is on size and data too, and is all that
        // separates it from Byte.
        const ShapeCase cases[] = {
            { "Int32", &Shape<kScriptBuiltinInt32>, 0, 
                "int f 4",
                "vector f -1{Array Array -1{int size 4,int data 4}}" },
            { "Boolean", &Shape<kScriptBuiltinUInt8>, kScriptTransferMetaBoolean, 
                "UInt8 f 1 0x4100",
                "vector f -1 0xC100{Array Array -1 0x4100{int size 4 0x100,UInt8 data 1 0x100}}" },
            { "Byte", &Shape<kScriptBuiltinUInt8>, 0, 
                "UInt8 f 1 0x4000",
                "vector f -1 0xC000{Array Array -1 0x4000{int size 4,UInt8 data 1}}" },
            { "SByte", &Shape<kScriptBuiltinSByte>, 0, 
                "SInt8 f 1 0x4000",
                "vector f -1 0x4000{Array Array -1{int size 4,SInt8 data 1}}" },
            { "Int16", &Shape<kScriptBuiltinInt16>, 0, 
                "SInt16 f 2 0x4000",
                "vector f -1 0x4000{Array Array -1{int size 4,SInt16 data 2}}" },
            { "Char", &Shape<kScriptBuiltinUInt16>, kScriptTransferMetaChar, 
                "UInt16 f 2 0x2004000",
                "vector f -1 0x2004000{Array Array -1 0x2000000{int size 4 0x2000000,UInt16 data 2 0x2000000}}" },
            { "UInt16", &Shape<kScriptBuiltinUInt16>, 0, 
                "UInt16 f 2 0x4000",
                "vector f -1 0x4000{Array Array -1{int size 4,UInt16 data 2}}" },
            { "UInt32", &Shape<kScriptBuiltinUInt32>, 0, 
                "unsigned int f 4",
                "vector f -1{Array Array -1{int size 4,unsigned int data 4}}" },
            { "Int64", &Shape<kScriptBuiltinInt64>, 0, 
                "SInt64 f 8",
                "vector f -1{Array Array -1{int size 4,SInt64 data 8}}" },
            { "UInt64", &Shape<kScriptBuiltinUInt64>, 0, 
                "UInt64 f 8",
                "vector f -1{Array Array -1{int size 4,UInt64 data 8}}" },
            { "Single", &Shape<kScriptBuiltinSingle>, 0, 
                "float f 4",
                "vector f -1{Array Array -1{int size 4,float data 4}}" },
            { "Double", &Shape<kScriptBuiltinDouble>, 0, 
                "double f 8",
                "vector f -1{Array Array -1{int size 4,double data 8}}" },
            { "Vector2", &Shape<kScriptBuiltinVector2>, 0, 
                "Vector2f f 8 0x200000{float x 4 0x200000,float y 4 0x200000}",
                "vector f -1{Array Array -1{int size 4,Vector2f data 8 0x200000{float x 4 0x200000,float y 4 0x200000}}}" },
            { "Vector3", &Shape<kScriptBuiltinVector3>, 0, 
                "Vector3f f 12 0x200000{float x 4 0x200000,float y 4 0x200000,float z 4 0x200000}",
                "vector f -1{Array Array -1{int size 4,Vector3f data 12 0x200000{float x 4 0x200000,float y 4 0x200000,float z 4 0x200000}}}" },
            { "Vector4", &Shape<kScriptBuiltinVector4>, 0, 
                "Vector4f f 16 0x200000{float x 4 0x200000,float y 4 0x200000,float z 4 0x200000,float w 4 0x200000}",
                "vector f -1{Array Array -1{int size 4,Vector4f data 16 0x200000{float x 4 0x200000,float y 4 0x200000,float z 4 0x200000,float w 4 0x200000}}}" },
            { "Quaternion", &Shape<kScriptBuiltinQuaternion>, 0, 
                "Quaternionf f 16 0x200000{float x 4 0x200000,float y 4 0x200000,float z 4 0x200000,float w 4 0x200000}",
                "vector f -1{Array Array -1{int size 4,Quaternionf data 16 0x200000{float x 4 0x200000,float y 4 0x200000,float z 4 0x200000,float w 4 0x200000}}}" },
            { "Color", &Shape<kScriptBuiltinColor>, 0, 
                "ColorRGBA f 16 0x200000{float r 4 0x200000,float g 4 0x200000,float b 4 0x200000,float a 4 0x200000}",
                "vector f -1{Array Array -1{int size 4,ColorRGBA data 16 0x200000{float r 4 0x200000,float g 4 0x200000,float b 4 0x200000,float a 4 0x200000}}}" },
            { "Rect", &Shape<kScriptBuiltinRect>, 0, 
                "Rectf f 16{float x 4,float y 4,float width 4,float height 4}",
                "vector f -1{Array Array -1{int size 4,Rectf data 16{float x 4,float y 4,float width 4,float height 4}}}" },
            { "Bounds", &Shape<kScriptBuiltinBounds>, 0, 
                "AABB f 24{Vector3f m_Center 12 0x200000{float x 4 0x200000,float y 4 0x200000,float z 4 0x200000},Vector3f m_Extent 12 0x200000{float x 4 0x200000,float y 4 0x200000,float z 4 0x200000}}",
                "vector f -1{Array Array -1{int size 4,AABB data 24{Vector3f m_Center 12 0x200000{float x 4 0x200000,float y 4 0x200000,float z 4 0x200000},Vector3f m_Extent 12 0x200000{float x 4 0x200000,float y 4 0x200000,float z 4 0x200000}}}}" },
            { "Matrix4x4", &Shape<kScriptBuiltinMatrix4x4>, 0, 
                "Matrix4x4f f 64{float e00 4,float e01 4,float e02 4,float e03 4,float e10 4,float e11 4,float e12 4,float e13 4,float e20 4,float e21 4,float e22 4,float e23 4,float e30 4,float e31 4,float e32 4,float e33 4}",
                "vector f -1{Array Array -1{int size 4,Matrix4x4f data 64{float e00 4,float e01 4,float e02 4,float e03 4,float e10 4,float e11 4,float e12 4,float e13 4,float e20 4,float e21 4,float e22 4,float e23 4,float e30 4,float e31 4,float e32 4,float e33 4}}}" },
            { "Color32", &Shape<kScriptBuiltinColor32>, 0, 
                "ColorRGBA f 4 v2{unsigned int rgba 4 0x1}",
                "vector f -1{Array Array -1{int size 4,ColorRGBA data 4 v2{unsigned int rgba 4 0x1}}}" },
            { "LayerMask", &Shape<kScriptBuiltinLayerMask>, 0, 
                "BitField f 4 v2{unsigned int m_Bits 4 0x400001}",
                "vector f -1{Array Array -1{int size 4,BitField data 4 v2{unsigned int m_Bits 4 0x400001}}}" },
            { "PropertyName", &Shape<kScriptBuiltinPropertyName>, 0, 
                "string f 4 0x8000{int id 4 0x4000}",
                "vector f -1 0x8000{Array Array -1 0x8000{int size 4,string data 4 0x8000{int id 4 0x4000}}}" },
            { "AnimationCurve", &Shape<kScriptBuiltinAnimationCurve>, 0,
                "AnimationCurve f -1 v2{vector m_Curve -1 0x1{Array Array -1 0x1{int size 4 0x1,Keyframe data 16 v2 0x1{float time 4 0x1,float value 4 0x1,float inSlope 4 0x1,float outSlope 4 0x1}}},int m_PreInfinity 4 0x1,int m_PostInfinity 4 0x1,int m_RotationOrder 4 0x1}",
                "vector f -1{Array Array -1{int size 4,AnimationCurve data -1 v2{vector m_Curve -1 0x1{Array Array -1 0x1{int size 4 0x1,Keyframe data 16 v2 0x1{float time 4 0x1,float value 4 0x1,float inSlope 4 0x1,float outSlope 4 0x1}}},int m_PreInfinity 4 0x1,int m_PostInfinity 4 0x1,int m_RotationOrder 4 0x1}}}" },
            { "Gradient", &Shape<kScriptBuiltinGradient>, 0,
                "Gradient f 166 v2 0x8000{ColorRGBA key0 16 0x200001{float r 4 0x200001,float g 4 0x200001,float b 4 0x200001,float a 4 0x200001},ColorRGBA key1 16 0x200001{float r 4 0x200001,float g 4 0x200001,float b 4 0x200001,float a 4 0x200001},ColorRGBA key2 16 0x200001{float r 4 0x200001,float g 4 0x200001,float b 4 0x200001,float a 4 0x200001},ColorRGBA key3 16 0x200001{float r 4 0x200001,float g 4 0x200001,float b 4 0x200001,float a 4 0x200001},ColorRGBA key4 16 0x200001{float r 4 0x200001,float g 4 0x200001,float b 4 0x200001,float a 4 0x200001},ColorRGBA key5 16 0x200001{float r 4 0x200001,float g 4 0x200001,float b 4 0x200001,float a 4 0x200001},ColorRGBA key6 16 0x200001{float r 4 0x200001,float g 4 0x200001,float b 4 0x200001,float a 4 0x200001},ColorRGBA key7 16 0x200001{float r 4 0x200001,float g 4 0x200001,float b 4 0x200001,float a 4 0x200001},UInt16 ctime0 2 0x1,UInt16 ctime1 2 0x1,UInt16 ctime2 2 0x1,UInt16 ctime3 2 0x1,UInt16 ctime4 2 0x1,UInt16 ctime5 2 0x1,UInt16 ctime6 2 0x1,UInt16 ctime7 2 0x1,UInt16 atime0 2 0x1,UInt16 atime1 2 0x1,UInt16 atime2 2 0x1,UInt16 atime3 2 0x1,UInt16 atime4 2 0x1,UInt16 atime5 2 0x1,UInt16 atime6 2 0x1,UInt16 atime7 2 0x1,int m_Mode 4 0x1,UInt8 m_NumColorKeys 1 0x1,UInt8 m_NumAlphaKeys 1 0x4001}",
                "vector f -1 0x8000{Array Array -1 0x8000{int size 4,Gradient data 166 v2 0x8000{ColorRGBA key0 16 0x200001{float r 4 0x200001,float g 4 0x200001,float b 4 0x200001,float a 4 0x200001},ColorRGBA key1 16 0x200001{float r 4 0x200001,float g 4 0x200001,float b 4 0x200001,float a 4 0x200001},ColorRGBA key2 16 0x200001{float r 4 0x200001,float g 4 0x200001,float b 4 0x200001,float a 4 0x200001},ColorRGBA key3 16 0x200001{float r 4 0x200001,float g 4 0x200001,float b 4 0x200001,float a 4 0x200001},ColorRGBA key4 16 0x200001{float r 4 0x200001,float g 4 0x200001,float b 4 0x200001,float a 4 0x200001},ColorRGBA key5 16 0x200001{float r 4 0x200001,float g 4 0x200001,float b 4 0x200001,float a 4 0x200001},ColorRGBA key6 16 0x200001{float r 4 0x200001,float g 4 0x200001,float b 4 0x200001,float a 4 0x200001},ColorRGBA key7 16 0x200001{float r 4 0x200001,float g 4 0x200001,float b 4 0x200001,float a 4 0x200001},UInt16 ctime0 2 0x1,UInt16 ctime1 2 0x1,UInt16 ctime2 2 0x1,UInt16 ctime3 2 0x1,UInt16 ctime4 2 0x1,UInt16 ctime5 2 0x1,UInt16 ctime6 2 0x1,UInt16 ctime7 2 0x1,UInt16 atime0 2 0x1,UInt16 atime1 2 0x1,UInt16 atime2 2 0x1,UInt16 atime3 2 0x1,UInt16 atime4 2 0x1,UInt16 atime5 2 0x1,UInt16 atime6 2 0x1,UInt16 atime7 2 0x1,int m_Mode 4 0x1,UInt8 m_NumColorKeys 1 0x1,UInt8 m_NumAlphaKeys 1 0x4001}}}" },
            { "RectOffset", &Shape<kScriptBuiltinRectOffset>, 0,
                "RectOffset f 16{int m_Left 4,int m_Right 4,int m_Top 4,int m_Bottom 4}",
                "vector f -1{Array Array -1{int size 4,RectOffset data 16{int m_Left 4,int m_Right 4,int m_Top 4,int m_Bottom 4}}}" },
            { "String", &Shape<kScriptBuiltinString>, 0,
                "string f -1 0x8000{Array Array -1 0x4001{int size 4 0x1,char data 1 0x1}}",
                "vector f -1 0x8000{Array Array -1 0x8000{int size 4,string data -1 0x8000{Array Array -1 0x4001{int size 4 0x1,char data 1 0x1}}}}" },
            { "reference", &Shape<ScriptBuiltinValue(kScriptBuiltinValueCount)>, 0,
                "PPtr<$Transform> f 12{int m_FileID 4 0x1,SInt64 m_PathID 8 0x1}",
                "vector f -1{Array Array -1{int size 4,PPtr<$Transform> data 12{int m_FileID 4 0x1,SInt64 m_PathID 8 0x1}}}" },
        };
        for (const ShapeCase& c : cases)
        {
            // The std::string on one side makes this compare contents, not pointers. A mismatch
            // does not stop the loop, so one run reports each differing row.
            EXPECT_EQ(c.single, c.shape(c.metaFlags, false)) << c.row;
            EXPECT_EQ(c.array, c.shape(c.metaFlags, true)) << c.row << "[]";
        }
    }
}

#include "Runtime/Mono/MonoManagerTestSupport.h"
#include "Runtime/Objects/BaseClasses/ObjectDestruction.h"
#include "Runtime/Scripting/ScriptReferenceTransfer.h"
#include "Runtime/Serialization/CacheReaders/CacheReaderTestSupport.h"
#include "Runtime/Serialization/SafeReader/SafeReaderTestSupport.h"
#include "Runtime/Serialization/TypeTree/TypeTreeTestSupport.h"
#include "Tests/Support/LogSink.h"

namespace
{
    // A scripting manager with the engine image, for the corlib classes and
    // script arrays and strings.
    class ScriptBuiltinStreams : public ::testing::Test
    {
    protected:
        // After a fatal failure in here gtest skips the test body but still runs TearDown, which
        // therefore has to cope with a null manager.
        void SetUp() override
        {
            m_Manager = ProduceMonoManager({ "TarvoEngine.dll" });
            ASSERT_NE(nullptr, m_Manager);
        }
        void TearDown() override
        {
            if (m_Manager != nullptr)
                DestroySingleObject(m_Manager);
        }

        // The class may be null for rows such as Color32 and Vector4: a single in-place transfer
        // looks at it only for byte values. Descriptor members not set here, nameSize among them,
        // keep their defaults.
        static ScriptFieldDescriptor Field(const char* name, const ScriptClass* klass, uint32_t metaFlags = 0)
        {
            ScriptFieldDescriptor field;
            field.name = name;
            field.elementClass = klass;
            field.metaFlags = metaFlags;
            return field;
        }
        // T must be as large as the elements the array was made with, since sizeof(T) is passed on
        // as the element size, and an index into the result must stay below the array's length.
        template<class T>
        static T* Elements(ScriptingObjectPtr array) { return static_cast<T*>(Scripting::GetArrayElementPtr(array, 0, sizeof(T))); }

        // As a member it is constructed before SetUp and destroyed after TearDown, so its lifetime
        // spans both the making and the destruction of the manager.
        RunningMonoManagerRestorer m_Running;

        MonoManager* m_Manager = nullptr;
    };

    // Compares the written bytes themselves, because a reader finds the next value only when both
    // sides pad alike. Numbers are little endian here, and an array starts with a four-byte count.
    TEST_F(ScriptBuiltinStreams, PaddingFollowsTheRowsAlignment)
    {
        const CorlibScriptClasses& corlib = GetCorlibScriptClasses();
        // The arguments are class, element size in bytes and length. The size has to agree with
        // what the transfers assume: 1 for a flag, 2 for a short, 8 for a reference.
        ScriptingObjectPtr flags = Scripting::NewArray(corlib.boolean, 1, 5);
        ScriptingObjectPtr shorts = Scripting::NewArray(corlib.int16, 2, 3);
        ScriptingObjectPtr texts = Scripting::NewArray(corlib.string, 8, 2);
        Scripting::SetArrayStringElement(texts, 0, Scripting::NewString("a"));
        Scripting::SetArrayStringElement(texts, 1, Scripting::NewString("bc"));
        // Only the last element is set, so the expected bytes show where the elements end and the
        // padding begins. The short 0x0102 is written low byte first, as 2, 1.
        Elements<uint8_t>(flags)[4] = 1;
        Elements<int16_t>(shorts)[2] = 0x0102;

        struct Case
        {
            const char* what;
            std::function<void(StreamedWriter&)> write;
            Bytes expected;
        };
        uint8_t flag = 1;
        int32_t number = 0x01020304;
        // Boolean[5] is 4 bytes of count, 5 of flags and 3 of padding, 12 in all; Int16[3] is 4 +
        // 6 + 2, also 12. The string array pads within each string instead: 4 for the count, 4 + 1
        // + 3 for "a" and 4 + 2 + 2 for "bc", 20 in all.
        const Case cases[] = {
            { "Boolean then Int32",
                [&](StreamedWriter& w) {
                    // The flag takes one byte and its row's alignment adds three, so the Int32
                    // starts at offset 4; without that alignment it would start at offset 1.
                    TransferInPlaceField<kScriptBuiltinUInt8>(Field("flag", corlib.boolean, kScriptTransferMetaBoolean), &flag, w);
                    TransferInPlaceField<kScriptBuiltinInt32>(Field("number", corlib.int32), &number, w);
                },
                { 1, 0, 0, 0, 4, 3, 2, 1 } },
            { "Boolean[5]",
                [&](StreamedWriter& w) {
                    // The writer takes the element count from the slot, not from the array, so
                    // this 5 has to match the length the array was made with.
                    ScriptArraySlot slot{ flags, 5 };
                    TransferInPlaceArray<kScriptBuiltinUInt8>(Field("flags", corlib.boolean), slot, w);
                },
                { 5, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0 } },
            { "Int16[3] aligned once",
                [&](StreamedWriter& w) {
                    ScriptArraySlot slot{ shorts, 3 };
                    TransferInPlaceArray<kScriptBuiltinInt16>(Field("shorts", corlib.int16), slot, w);
                },
                { 3, 0, 0, 0, 0, 0, 0, 0, 2, 1, 0, 0 } },
            { "String[2] aligned per element",
                [&](StreamedWriter& w) {
                    ScriptArraySlot slot{ texts, 2 };
                    TransferStringArray(Field("texts", corlib.string), slot, w);
                },
                { 2, 0, 0, 0, 1, 0, 0, 0, 'a', 0, 0, 0, 2, 0, 0, 0, 'b', 'c', 0, 0 } },
        };
        for (const Case& c : cases)
            EXPECT_EQ(c.expected, WriteWith(c.write)) << c.what;
    }

    TEST_F(ScriptBuiltinStreams, SwappedStreamsReverseEachValueAsItsRowSays)
    {
        // The input has the opposite byte order. What is reversed is each number that a value's
        // serialization reads, not the value as a whole, so the pattern differs from row to row.
        const CorlibScriptClasses& corlib = GetCorlibScriptClasses();
        // Color32 as one 32-bit value: its channels land reversed.
        uint8_t color[4] = {};
        ReadWith<SwappedStreamedReader>({ 0x11, 0x22, 0x33, 0x44 },
            [&](SwappedStreamedReader& r) { TransferInPlaceField<kScriptBuiltinColor32>(Field("c", nullptr), color, r); });
        EXPECT_EQ((std::vector<uint8_t>{ 0x44, 0x33, 0x22, 0x11 }), std::vector<uint8_t>(color, color + 4));

        // Vector4: each float swapped, the order kept.
        float vector[4] = {};
        // High byte first, 0x3F800000, 0x40000000, 0x40400000 and 0x40800000 are the floats 1, 2,
        // 3 and 4. Reversing all 16 bytes as one block would give 4, 3, 2, 1 instead.
        ReadWith<SwappedStreamedReader>({ 0x3F, 0x80, 0, 0, 0x40, 0, 0, 0, 0x40, 0x40, 0, 0, 0x40, 0x80, 0, 0 },
            [&](SwappedStreamedReader& r) { TransferInPlaceField<kScriptBuiltinVector4>(Field("v", nullptr), vector, r); });
        EXPECT_EQ((std::vector<float>{ 1, 2, 3, 4 }), std::vector<float>(vector, vector + 4));

        // Double: all eight bytes reversed.
        double number = 0;
        // 0x3FF0000000000000 is 1.0 as a double. Swapping it as two separate 32-bit halves would
        // leave the halves in the wrong order and give another number.
        ReadWith<SwappedStreamedReader>({ 0x3F, 0xF0, 0, 0, 0, 0, 0, 0 },
            [&](SwappedStreamedReader& r) { TransferInPlaceField<kScriptBuiltinDouble>(Field("d", corlib.doubleClass), &number, r); });
        EXPECT_EQ(1.0, number);

        // A string's length swaps, its bytes do not.
        ScriptingObjectPtr text = nullptr;
        // The length 3 is followed by three characters and one byte of padding. Unswapped, the
        // length would be 0x03000000, far more than the eight bytes at hand, and the reference
        // would stay null.
        ReadWith<SwappedStreamedReader>({ 0, 0, 0, 3, 'a', 'b', 'c', 0 },
            [&](SwappedStreamedReader& r) { TransferStringField(Field("s", corlib.string), &text, r); });
        EXPECT_EQ(core::string("abc"), Scripting::StringToUTF8(text));

        // Bytes never swap; a stored flag byte other than 0 or 1 reads as true.
        uint8_t flag = 0;
        // The transfer turns 7 into 1 after the read, and does so only because the field's class
        // is Boolean; a Byte field would keep the 7. The three zeros are the padding consumed by
        // the alignment.
        ReadWith<SwappedStreamedReader>({ 7, 0, 0, 0 },
            [&](SwappedStreamedReader& r) { TransferInPlaceField<kScriptBuiltinUInt8>(Field("b", corlib.boolean), &flag, r); });
        EXPECT_EQ(1, flag);
    }

    // PrepareSlotArray keeps an array that already has the stored length and makes a new one
    // otherwise. Script code that holds the old array therefore sees the new values only when the
    // lengths agree.
    TEST_F(ScriptBuiltinStreams, ArraysAreKeptAtTheSameLengthAndReplacedOtherwise)
    {
        const CorlibScriptClasses& corlib = GetCorlibScriptClasses();
        const ScriptFieldDescriptor field = Field("numbers", corlib.int32);
        for (int32_t stored : { 3, 5 })
        {
            ScriptingObjectPtr original = Scripting::NewArray(corlib.int32, 4, 3);
            ScriptArraySlot slot{ original, 3 };
            StreamBytes bytes;
            // The count comes first, then the elements: for 3 the stream is 3, 10, 11, 12. The
            // slot's array has length 3, so 3 takes the keeping path and 5 the replacing one.
            bytes.Int(stored);
            for (int32_t i = 0; i < stored; ++i)
                bytes.Int(10 + i);
            ReadWith<StreamedReader>(bytes.bytes, [&](StreamedReader& r) { TransferInPlaceArray<kScriptBuiltinInt32>(field, slot, r); });
            EXPECT_EQ(stored == 3, slot.array == original) << stored;
            // The slot's length and the array's real length are both checked, and fatally, because
            // the last element is indexed next. Its value is 12 for three elements and 14 for
            // five.
            ASSERT_EQ(stored, slot.length);
            ASSERT_EQ(stored, Scripting::GetArrayLength(slot.array));
            EXPECT_EQ(10 + stored - 1, Elements<int32_t>(slot.array)[stored - 1]);
        }
    }

    // The refused count takes the reader out of bounds during this very read, so ShouldStoreRead
    // answers false and the transfer returns before it prepares the slot's array.
    TEST_F(ScriptBuiltinStreams, ACorruptCountLeavesTheFieldsArray)
    {
        const CorlibScriptClasses& corlib = GetCorlibScriptClasses();
        ScriptingObjectPtr original = Scripting::NewArray(corlib.int32, 4, 2);
        // A marker: an array that was kept but cleared or overwritten would lose the 42.
        Elements<int32_t>(original)[1] = 42;
        ScriptArraySlot slot{ original, 2 };
        // The capture has to exist before the read, which logs the corrupt count as an error;
        // kAllowErrors lets the test expect that error instead of failing on it.
        LogCapture capture(LogCapture::kAllowErrors);
        ReadWith<StreamedReader>(StreamBytes().Int(0x7FFFFFFF).Int(1).bytes,
            [&](StreamedReader& r) { TransferInPlaceArray<kScriptBuiltinInt32>(Field("numbers", corlib.int32), slot, r); });
        EXPECT_EQ(original, slot.array);
        EXPECT_EQ(2, slot.length);
        EXPECT_EQ(42, Elements<int32_t>(slot.array)[1]);
        capture.ExpectMessage(CorruptFileMessage("MemoryStream"), kLogTypeError);
    }

    // Strings have no counterpart to the arrays' rule of keeping an object that fits: a successful
    // read builds a new string even when the text is the same.
    TEST_F(ScriptBuiltinStreams, ReadingAStringAlwaysStoresANewOne)
    {
        const CorlibScriptClasses& corlib = GetCorlibScriptClasses();
        ScriptingObjectPtr before = Scripting::NewString("same");
        ScriptingObjectPtr text = before;
        ReadWith<StreamedReader>(StreamBytes().String("same").bytes,
            [&](StreamedReader& r) { TransferStringField(Field("s", corlib.string), &text, r); });
        EXPECT_NE(before, text);
        EXPECT_EQ(core::string("same"), Scripting::StringToUTF8(text));
        // A null string is written as an empty one.
        ScriptingObjectPtr none = nullptr;
        // An empty string is just its length 0 in four bytes and needs no padding. The null is not
        // preserved, since reading these bytes back stores a string made from the empty text.
        EXPECT_EQ(Bytes({ 0, 0, 0, 0 }), WriteWith([&](StreamedWriter& w) { TransferStringField(Field("s", corlib.string), &none, w); }));
    }
}

namespace
{
    // Safe reads of one field "f" stored under the root with the rows given.
    template<class Step>
    void SafeReadField(std::initializer_list<TypeTreeTestNode> rows, const Bytes& bytes, Step step, uint32_t flags = 0)
    {
        TypeTree tree;
        // A row gives depth, type, name and byte size, then optionally the flags and whether the
        // node is an array. The depth ties a node to its parent, the nearest row above it that is
        // one level up.
        BuildTestTypeTree(tree, rows);
        SafeReadWith(tree, bytes, [&](SafeReader& reader) {
            // Fields are looked up among the children of the open node, so the root has to be
            // opened first. An absent root was not opened, which is why the early return skips
            // EndField.
            if (reader.BeginField("Base", "Holder", nullptr, true) == kSafeReadAbsent)
                return;
            step(reader);
            reader.EndField();
        }, flags);
    }

    TEST_F(ScriptBuiltinStreams, SafeReadConvertsOrKeepsMismatchedValues)
    {
        const ScriptFieldDescriptor field = Field("f", GetCorlibScriptClasses().int32);
        struct Case { const char* stored; int32_t storedSize; Bytes bytes; int32_t expected; };
        // The same type is read directly. The bytes FE FF are -2 as a signed 16-bit number, which
        // a conversion widens. The vector cannot be converted to an int, so the field keeps its
        // value; its zero bytes would show up as 0 if they were read anyway.
        const Case cases[] = {
            { "int", 4, { 9, 0, 0, 0 }, 9 },
            { "SInt16", 2, { 0xFE, 0xFF, 0, 0 }, -2 },
            { "Vector3f", 12, Bytes(12, 0), 77 },
        };
        for (const Case& c : cases)
        {
            // Starts at a number that neither readable case stores, so an untouched field can be
            // told from one that was read.
            int32_t value = 77;
            SafeReadField({ { 0, "Holder", "Base", -1 }, { 1, c.stored, "f", c.storedSize } }, c.bytes,
                [&](SafeReader& r) { TransferInPlaceField<kScriptBuiltinInt32>(field, &value, r); });
            EXPECT_EQ(c.expected, value) << c.stored;
        }
    }

    TEST_F(ScriptBuiltinStreams, SafeReadOfStructsAndIds)
    {
        // A property name stored as text keeps its id.
        int32_t id = 5;
        // Both stored layouts have the type name string, and only the children differ: characters
        // here, an int in the next read. Characters do not supply an id, so the 5 stays.
        SafeReadField({ { 0, "Holder", "Base", -1 }, { 1, "string", "f", -1 }, { 2, "Array", "Array", -1, kMetaInternalField | kMetaAlignBytes, true },
                          { 3, "int", "size", 4 }, { 3, "char", "data", 1 } },
            StreamBytes().String("name").bytes, [&](SafeReader& r) { TransferInPlaceField<kScriptBuiltinPropertyName>(Field("f", nullptr), &id, r); });
        EXPECT_EQ(5, id);
        // This is the layout that the PropertyName row of the shapes table expects, four bytes
        // with an int child, so the stored 31 is read as the id.
        SafeReadField({ { 0, "Holder", "Base", -1 }, { 1, "string", "f", 4, kMetaAnyChildAligned }, { 2, "int", "id", 4, kMetaAlignBytes } },
            StreamBytes().Int(31).bytes, [&](SafeReader& r) { TransferInPlaceField<kScriptBuiltinPropertyName>(Field("f", nullptr), &id, r); });
        EXPECT_EQ(31, id);

        // A layer mask of version 1 with its "everything" bit gets bits 16-31.
        uint32_t mask = 0;
        // The stored node names no version, whereas the tree made for a LayerMask field carries
        // v2. The stored 0x21 has bits 0 and 5 set; adding 0xFFFF0000 gives 0xFFFF0021.
        SafeReadField({ { 0, "Holder", "Base", -1 }, { 1, "BitField", "f", 4 }, { 2, "unsigned int", "m_Bits", 4 } }, StreamBytes().Int(0x21).bytes,
            [&](SafeReader& r) { TransferInPlaceField<kScriptBuiltinLayerMask>(Field("f", nullptr), &mask, r); });
        EXPECT_EQ(0xFFFF0021u, mask);
    }

    // A single byte has no order to reverse, so 0x80, 0x81 and 1 must come through as stored,
    // while the short and the double around them are swapped in the same stream.
    TEST_F(ScriptBuiltinStreams, SafeReadSwapsNumbersOfTwoBytesAndMoreOnly)
    {
        const CorlibScriptClasses& corlib = GetCorlibScriptClasses();
        int16_t shortValue = 0;
        uint8_t byteValue = 0;
        int8_t signedByte = 0;
        uint8_t flag = 0;
        double doubleValue = 0;
        // The alignment flag on the small values pads each to four bytes: s, b, c and t start at
        // offsets 0, 4, 8 and 12 and the double at 16, for 24 bytes in all.
        SafeReadField({ { 0, "Holder", "Base", -1 }, { 1, "SInt16", "s", 2, kMetaAlignBytes }, { 1, "UInt8", "b", 1, kMetaAlignBytes },
                          { 1, "SInt8", "c", 1, kMetaAlignBytes }, { 1, "UInt8", "t", 1, kMetaAlignBytes }, { 1, "double", "d", 8 } },
            { 0x01, 0x02, 0, 0, 0x80, 0, 0, 0, 0x81, 0, 0, 0, 1, 0, 0, 0, 0x3F, 0xF0, 0, 0, 0, 0, 0, 0 },
            [&](SafeReader& r) {
                TransferInPlaceField<kScriptBuiltinInt16>(Field("s", corlib.int16), &shortValue, r);
                TransferInPlaceField<kScriptBuiltinUInt8>(Field("b", corlib.byte), &byteValue, r);
                TransferInPlaceField<kScriptBuiltinSByte>(Field("c", corlib.sByte), &signedByte, r);
                TransferInPlaceField<kScriptBuiltinUInt8>(Field("t", corlib.boolean, kScriptTransferMetaBoolean), &flag, r);
                TransferInPlaceField<kScriptBuiltinDouble>(Field("d", corlib.doubleClass), &doubleValue, r);
            },
            kTransferSwapEndianess);
        // The bytes 1, 2 taken high byte first give 0x0102; unswapped they would give 0x0201.
        EXPECT_EQ(0x0102, shortValue);
        EXPECT_EQ(0x80, byteValue);
        EXPECT_EQ(int8_t(0x81), signedByte);
        EXPECT_EQ(1, flag);
        EXPECT_EQ(1.0, doubleValue);
    }

    // The stored "data" node decides the path: a plain "int" is read as one
    // block, a flagged one element by element.
    TEST_F(ScriptBuiltinStreams, SafeReadArraysKeepOrReplaceAndBothPathsAgree)
    {
        const CorlibScriptClasses& corlib = GetCorlibScriptClasses();
        const ScriptFieldDescriptor field = Field("f", corlib.int32);
        struct Case { int32_t stored; uint32_t elementMeta; };
        // A count of 3 matches the slot's length and keeps the array, 5 replaces it. The third
        // case repeats 5 with a flagged element, so both reading paths have to produce the same
        // values.
        for (const Case c : { Case{ 3, 0 }, Case{ 5, 0 }, Case{ 5, kMetaAlignBytes } })
        {
            ScriptingObjectPtr original = Scripting::NewArray(corlib.int32, 4, 3);
            ScriptArraySlot slot{ original, 3 };
            StreamBytes bytes;
            bytes.Int(c.stored);
            // The values fall from 100, so five elements are 100, 99, 98, 97, 96, and a shifted or
            // repeated element fails the comparison by index.
            for (int32_t i = 0; i < c.stored; ++i)
                bytes.Int(100 - i);
            // Only the flags of the data row vary. Elements of four bytes need no padding, so the
            // alignment flag changes the path taken but not the bytes, and one stream layout
            // serves all three cases.
            SafeReadField({ { 0, "Holder", "Base", -1 }, { 1, "vector", "f", -1 }, { 2, "Array", "Array", -1, 0, true }, { 3, "int", "size", 4 },
                              { 3, "int", "data", 4, c.elementMeta } },
                bytes.bytes, [&](SafeReader& r) { TransferInPlaceArray<kScriptBuiltinInt32>(field, slot, r); });
            SCOPED_TRACE(testing::Message() << c.stored << " stored, element meta " << c.elementMeta);
            EXPECT_EQ(c.stored == 3, slot.array == original);
            ASSERT_EQ(c.stored, slot.length);
            for (int32_t i = 0; i < c.stored; ++i)
                EXPECT_EQ(100 - i, Elements<int32_t>(slot.array)[i]) << i;
        }
    }
}

#include "Platform/ScriptRuntime/Metadata/ScriptRegistration.h"
#include "Runtime/Mono/ScriptingWrappers.h"
#include "Runtime/Objects/GameObject/DestroyObjects.h"
#include "Runtime/Objects/GameObject/GameObject.h"
#include "Runtime/Objects/GameObject/GameObjectCreation.h"
#include "Scripts/Engine/EngineObject.h"

namespace
{
    // A game object and its transform, with their wrappers.
    class ScriptBuiltinReferences : public ScriptBuiltinStreams
    {
    protected:
        // The base fixture goes first because wrappers are script objects and need its manager.
        // TearDown runs in reverse, so the game object is destroyed while the manager still
        // exists.
        void SetUp() override
        {
            ScriptBuiltinStreams::SetUp();
            m_GameObject = CreateGameObject("Holder", { "Transform" });
            ASSERT_NE(nullptr, m_GameObject);
            // The transform is a component of the game object, so this pointer is borrowed:
            // TearDown destroys only the game object, and the pointer must not be used after that.
            m_Transform = m_GameObject->FindComponentOfType(&TypeRecords::Transform);
            ASSERT_NE(nullptr, m_Transform);
        }
        void TearDown() override
        {
            if (m_GameObject != nullptr)
                DestroyGameObject(*m_GameObject);
            ScriptBuiltinStreams::TearDown();
        }
        // The tests compare results with repeated calls of this, which relies on a living native
        // object giving the same script object each time.
        ScriptingObjectPtr Wrapper(Object* object) { return Scripting::GetScriptingWrapper(object); }

        GameObject* m_GameObject = nullptr;
        Tarvo::Component* m_Transform = nullptr;
    };

    // An ID of 0 and an ID that belongs to no object both give null silently. Only an object that
    // exists but has the wrong class is reported, and the field becomes null then too.
    TEST_F(ScriptBuiltinReferences, ReadReferencesResolveOnlyToObjectsOfTheFieldsClass)
    {
        const ScriptFieldDescriptor field = Field("target", TarvoEngine::Transform::StaticClass());
        struct Case { const char* what; int32_t stored; ScriptingObjectPtr expected; bool error; };
        const Case cases[] = {
            { "its class", m_Transform->GetInstanceID(), Wrapper(m_Transform), false },
            { "0", 0, nullptr, false },
            { "an ID nothing provides", 0x7FFFFFF0, nullptr, false },
            { "another class", m_GameObject->GetInstanceID(), nullptr, true },
        };
        for (const Case& c : cases)
        {
            for (int reader = 0; reader < 2; ++reader)
            {
                SCOPED_TRACE(testing::Message() << c.what << (reader == 0 ? ", streamed" : ", safe read"));
                // Starts as an object that none of the cases expects, so a null afterwards proves
                // that the read stored it and did not merely leave the field alone.
                ScriptingObjectPtr value = Wrapper(m_GameObject);
                // The three cases without an error run in the mode that fails on unexpected
                // errors, so their silence is checked as well.
                LogCapture capture(c.error ? LogCapture::kAllowErrors : LogCapture::kFailOnUnexpectedErrors);
                // A reference takes 12 bytes: four for m_FileID, which holds the instance ID here,
                // and eight for m_PathID, which the two zero ints make up.
                const Bytes bytes = StreamBytes().Int(c.stored).Int(0).Int(0).bytes;
                if (reader == 0)
                    ReadWith<StreamedReader>(bytes, [&](StreamedReader& r) { TransferReferenceField(field, &value, r); });
                else
                    SafeReadField({ { 0, "Holder", "Base", -1 }, { 1, "PPtr<$Transform>", "target", 12 }, { 2, "int", "m_FileID", 4 },
                                      { 2, "SInt64", "m_PathID", 8 } },
                        bytes, [&](SafeReader& r) { TransferReferenceField(field, &value, r); });
                EXPECT_EQ(c.expected, value);
                if (c.error)
                    capture.ExpectMessage("The field target of class Transform cannot hold the object \"Holder\" of class GameObject: it is set to null.",
                        kLogTypeError);
            }
        }
    }

    TEST_F(ScriptBuiltinReferences, WrittenReferencesAreTheNativeObjectsInstanceID)
    {
        const ScriptFieldDescriptor field = Field("target", TarvoEngine::Object::StaticClass());
        ScriptingObjectPtr value = Wrapper(m_Transform);
        EXPECT_EQ(StreamBytes().Int(m_Transform->GetInstanceID()).Int(0).Int(0).bytes,
            WriteWith([&](StreamedWriter& w) { TransferReferenceField(field, &value, w); }));
        value = nullptr;
        // Null is written as ID 0 in the same 12-byte layout, so the stream's length does not
        // depend on whether the reference is set.
        EXPECT_EQ(Bytes(12, 0), WriteWith([&](StreamedWriter& w) { TransferReferenceField(field, &value, w); }));
    }

    // Records what it is handed and answers with the other of the two IDs.
    class SwappingFunctor : public GenerateIDFunctor
    {
    public:
        SwappingFunctor(int32_t a, int32_t b) : m_A(a), m_B(b) {}
        int32_t MapInstanceID(int32_t instanceID, uint32_t metaFlags) override
        {
            // Recorded before the mapping, so calls holds the IDs as the transfer passed them in,
            // including the 0 of a null reference.
            calls.push_back({ instanceID, metaFlags });
            // Each of the two IDs is answered with the other; another ID, such as 0, comes back
            // unchanged.
            return instanceID == m_A ? m_B : instanceID == m_B ? m_A : instanceID;
        }
        std::vector<std::pair<int32_t, uint32_t> > calls;

    private:
        int32_t m_A, m_B;
    };

    // The functor is asked for each ID in both rounds; the write-back setting alone decides
    // whether its answers reach the fields. Without it the pass only reports which objects are
    // referenced.
    TEST_F(ScriptBuiltinReferences, RemappingPassesEveryIDInIndexOrderAndWritesBackOnlyWhenAsked)
    {
        const int32_t objectID = m_GameObject->GetInstanceID();
        const int32_t transformID = m_Transform->GetInstanceID();
        const ScriptFieldDescriptor field = Field("targets", TarvoEngine::Object::StaticClass(), kMetaStrongReference);
        for (bool writeBack : { false, true })
        {
            SCOPED_TRACE(writeBack ? "write back" : "no write back");
            // Element 1 is left null, so the array holds game object, null, transform. The gap
            // must still be passed on as ID 0, which keeps one call per index.
            ScriptingObjectPtr original = Scripting::NewArray(TarvoEngine::Object::StaticClass(), 8, 3);
            Scripting::SetArrayObjectElement(original, 0, Wrapper(m_GameObject));
            Scripting::SetArrayObjectElement(original, 2, Wrapper(m_Transform));
            ScriptArraySlot slot{ original, 3 };
            ScriptingObjectPtr single = Wrapper(m_GameObject);
            SwappingFunctor functor(objectID, transformID);
            PPtrRemapper remapper(0, writeBack);
            remapper.SetGenerateIDFunctor(&functor);
            TransferReferenceArray(field, slot, remapper);
            TransferReferenceField(Field("single", TarvoEngine::Object::StaticClass()), &single, remapper);

            // The three calls for the array carry the field's strong-reference flag. The single
            // field is transferred last and has no flags; its 0 shows that the array's flag does
            // not reach the next field.
            const std::vector<std::pair<int32_t, uint32_t> > expected = { { objectID, uint32_t(kMetaStrongReference) }, { 0, uint32_t(kMetaStrongReference) },
                { transformID, uint32_t(kMetaStrongReference) }, { objectID, 0u } };
            EXPECT_EQ(expected, functor.calls);
            EXPECT_EQ(original, slot.array) << "the same length keeps the array";
            // With write-back the swap puts the transform at index 0 and the game object at index
            // 2; without it both stay. Index 1 is null either way, because the functor maps 0 to
            // itself.
            EXPECT_EQ(writeBack ? Wrapper(m_Transform) : Wrapper(m_GameObject), Scripting::GetArrayObjectElement(slot.array, 0));
            EXPECT_EQ(nullptr, Scripting::GetArrayObjectElement(slot.array, 1));
            EXPECT_EQ(writeBack ? Wrapper(m_GameObject) : Wrapper(m_Transform), Scripting::GetArrayObjectElement(slot.array, 2));
            EXPECT_EQ(writeBack ? Wrapper(m_Transform) : Wrapper(m_GameObject), single);
            // Flags put on for a field have to be taken off again, so the depth must not have
            // grown after the two transfers.
            EXPECT_EQ(1u, remapper.GetMetaFlagDepth());
        }
    }
}

#include "Runtime/Core/Math/AnimationCurve.h"
#include "Scripts/Engine/NativeValues/AnimationCurve.h"

namespace
{
    // The curve behind a wrapper.
    const AnimationCurve* NativeCurve(ScriptingObjectPtr wrapper)
    {
        // The result is borrowed from the wrapper and must not be used once the wrapper's curve is
        // gone. The tests check the wrapper for null before they call this.
        return reinterpret_cast<const AnimationCurve*>(Ref<TarvoEngine::AnimationCurve>::FromObject(ToScriptObject(wrapper))->m_Ptr);
    }

    // A set field is copied out of its object before the write; a null one leaves the temporary as
    // it was constructed. Either way the stream holds a complete curve, so the reader needs no
    // marker for null.
    TEST_F(ScriptBuiltinStreams, ANullCurveIsWrittenAsADefaultCurveAndReadBackAsANewObject)
    {
        const ScriptFieldDescriptor field = Field("curve", TarvoEngine::AnimationCurve::StaticClass());
        ScriptingObjectPtr written = nullptr;
        const Bytes bytes = WriteWith([&](StreamedWriter& w) { TransferWrapperField<kScriptBuiltinAnimationCurve>(field, &written, w); });
        EXPECT_EQ(nullptr, written) << "the field stays null";
        AnimationCurve empty;
        // A streamed write stores no field name, so the field's bytes equal those of a bare
        // default curve.
        EXPECT_EQ(WriteValue(empty), bytes);

        ScriptingObjectPtr read = nullptr;
        ReadWith<StreamedReader>(bytes, [&](StreamedReader& r) { TransferWrapperField<kScriptBuiltinAnimationCurve>(field, &read, r); });
        // The read fills the null reference with a new object, so a null does not survive the
        // round trip: it comes back as a curve with no keys.
        ASSERT_NE(nullptr, read);
        EXPECT_EQ(0, NativeCurve(read)->GetKeyCount());
    }

    // ShouldStoreRead is false when the safe reader did not find the field, so ToScript, the step
    // that would create the object, is not run and the null stays.
    TEST_F(ScriptBuiltinStreams, ASafeReadCurveFieldIsCreatedOnlyWhenStored)
    {
        const ScriptFieldDescriptor field = Field("curve", TarvoEngine::AnimationCurve::StaticClass());
        AnimationCurve stored;
        Keyframe keys[2] = { Keyframe(0.0f, 1.0f), Keyframe(1.0f, 3.0f) };
        stored.Assign(keys, keys + 2);
        TypeTree tree;
        {
            // The stored layout is made by the same transfer on the type-tree generator, so it
            // follows the curve's own serialization instead of repeating its nodes by hand.
            TypeTreeGenerator generator(tree, 0, nullptr, 0);
            generator.BeginField("Base", "Holder", nullptr, 0);
            ScriptingObjectPtr none = nullptr;
            TransferWrapperField<kScriptBuiltinAnimationCurve>(field, &none, generator);
            generator.EndField();
        }
        // The root has this one field and adds no bytes of its own, so the bytes of the bare curve
        // are the data of the whole Holder.
        const Bytes bytes = WriteValue(stored);
        for (bool present : { false, true })
        {
            ScriptingObjectPtr value = nullptr;
            // The tree knows only "curve". Asking for "other" makes the field absent while the
            // tree and the bytes stay the same.
            const ScriptFieldDescriptor read = Field(present ? "curve" : "other", TarvoEngine::AnimationCurve::StaticClass());
            SafeReadWith(tree, bytes, [&](SafeReader& r) {
                if (r.BeginField("Base", "Holder", nullptr, true) == kSafeReadAbsent)
                    return;
                TransferWrapperField<kScriptBuiltinAnimationCurve>(read, &value, r);
                r.EndField();
            });
            if (!present)
            {
                EXPECT_EQ(nullptr, value) << "absent: the field stays null";
                continue;
            }
            // These two checks are fatal because the lines after them rely on them: NativeCurve
            // needs an object, and GetKey(1) needs a second key.
            ASSERT_NE(nullptr, value);
            ASSERT_EQ(2, NativeCurve(value)->GetKeyCount());
            EXPECT_EQ(3.0f, NativeCurve(value)->GetKey(1).value);
        }
    }
}
