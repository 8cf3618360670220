/*
 * Pins the JSON text of engine value types and what reading such text gives back. The two helpers
 * wrap a value in a root object under the member "v" and run it through JsonTreeWriter or
 * JsonTreeReader, so a test can state just the inner JSON. Exact strings fix member order and
 * number format, while the reading cases cover older versions, absent members and null. References
 * are tested both as plain instance IDs and through a translator installed for the length of one
 * test.
 */
#include <gtest/gtest.h>
#include <string>
#include "Runtime/Core/Math/Gradient.h"
#include "Runtime/Serialization/Json/JsonTreeReader.h"
#include "Runtime/Serialization/Json/JsonTreeWriter.h"
#include "Runtime/Serialization/ValueTypes/AnimationCurveSerialization.h"
#include "Runtime/Serialization/ValueTypes/BitField.h"
#include "Runtime/Serialization/ValueTypes/GradientSerialization.h"
#include "Runtime/Serialization/ValueTypes/MathSerialization.h"
#include "Runtime/Serialization/ValueTypes/Matrix4x4Serialization.h"
#include "Runtime/Serialization/ValueTypes/PPtrSerialization.h"
#include "Runtime/Serialization/Remapping/ReferenceTranslator.h"
#include "Runtime/Serialization/ValueTypes/RectSerialization.h"

namespace
{
    template<class T>
    std::string WriteShape(T value, uint32_t options = 0)
    {
        JsonTreeWriter writer(options);
        writer.Transfer(value, "v");
        core::string text(kMemTempAlloc);
        writer.OutputToString(text);
        return std::string(text.c_str(), text.size());
    }

    // The value read into begins as start, so a case can show whether a member absent from the
    // text keeps the old value or resets it.
    template<class T>
    T ReadShape(const char* member, T start)
    {
        const std::string text = std::string("{\"v\": ") + member + "}";
        JsonTreeReader reader(text.c_str(), text.size(), 0);
        reader.Transfer(start, "v");
        return start;
    }

    TEST(JsonShapes, ValueTypesWriteTheirMembersInOrder)
    {
        // Whole floats keep their ".0", while the byte channels of the colour below are written as
        // plain integers.
        EXPECT_EQ(WriteShape(Rectf(1, 2, 3, 4)), "{\"v\":{\"serializedVersion\":\"2\",\"x\":1.0,\"y\":2.0,\"width\":3.0,\"height\":4.0}}");
        EXPECT_EQ(WriteShape(ColorRGBA32(1, 2, 3, 255)), "{\"v\":{\"r\":1,\"g\":2,\"b\":3,\"a\":255}}");
        BitField mask;
        mask.m_Bits = 32;
        EXPECT_EQ(WriteShape(mask), "{\"v\":{\"serializedVersion\":\"2\",\"m_Bits\":32}}");
        EXPECT_EQ(WriteShape(Vector3f(1, 2, 3)), "{\"v\":{\"x\":1.0,\"y\":2.0,\"z\":3.0}}");

        // eRC is row R, column C of a matrix stored column by column.
        Matrix4x4f identity;
        identity.SetIdentity();
        const std::string written = WriteShape(identity);
        EXPECT_EQ(written, "{\"v\":{\"e00\":1.0,\"e01\":0.0,\"e02\":0.0,\"e03\":0.0,\"e10\":0.0,\"e11\":1.0,\"e12\":0.0,\"e13\":0.0,"
                           "\"e20\":0.0,\"e21\":0.0,\"e22\":1.0,\"e23\":0.0,\"e30\":0.0,\"e31\":0.0,\"e32\":0.0,\"e33\":1.0}}");
        Matrix4x4f translation;
        translation.SetTranslate(Vector3f(5, 6, 7));
        const std::string moved = WriteShape(translation);
        // The translation sits in the fourth column, so it shows up in e03, e13 and e23; a
        // transposed matrix would have it in e30, e31 and e32.
        EXPECT_NE(moved.find("\"e03\":5.0"), std::string::npos) << moved;
        EXPECT_NE(moved.find("\"e13\":6.0"), std::string::npos) << moved;
        EXPECT_NE(moved.find("\"e23\":7.0"), std::string::npos) << moved;
        // Cuts the inner value out of the written text: the first 5 characters are the root's
        // opening up to the colon, the sixth one dropped is its closing brace. From
        // {"v":{"x":1.0}}, 15 characters, the 9 of {"x":1.0} remain.
        const Matrix4x4f read = ReadShape(moved.substr(5, moved.size() - 6).c_str(), Matrix4x4f());
        EXPECT_EQ(read.GetPosition(), Vector3f(5, 6, 7));
    }

    TEST(JsonShapes, LayerMaskVersionOneWidensBitFive)
    {
        struct MaskCase
        {
            const char* member;
            uint32_t expected;
        };
        // A missing serializedVersion counts as version 1. There 32, which is bit 5, comes back
        // with the upper 16 bits set as well, but 32768, bit 15, stays as it is. Version 2 takes
        // 32 unchanged.
        const MaskCase cases[] = {
            { "{\"m_Bits\": 32}", 0xFFFF0020u },
            { "{\"serializedVersion\": \"2\", \"m_Bits\": 32}", 32u },
            { "{\"m_Bits\": 32768}", 32768u },
        };
        for (const MaskCase& c : cases)
            EXPECT_EQ(ReadShape(c.member, BitField()).m_Bits, c.expected) << c.member;
    }

    TEST(JsonShapes, GradientKeysFollowTheVersionAndAreCompleted)
    {
        Gradient oneKey = ReadShape("{\"serializedVersion\": \"2\", \"key0\": {\"r\": 0.5, \"g\": 0.25, \"b\": 0, \"a\": 1}, \"m_NumColorKeys\": 1}", Gradient());
        // A single key is completed with a copy of itself, the pair standing at times 0 and 65535.
        // The count is asserted because the checks below index the second key.
        ASSERT_EQ(oneKey.GetNumColorKeys(), 2);
        EXPECT_EQ(oneKey.GetKey(0), ColorRGBAf(0.5f, 0.25f, 0, 1));
        EXPECT_EQ(oneKey.GetKey(1), oneKey.GetKey(0));
        EXPECT_EQ(oneKey.GetColorTime(0), 0);
        EXPECT_EQ(oneKey.GetColorTime(1), 65535);

        // Without a version the keys are 8-bit colours, even when written
        // with fractions.
        Gradient old = ReadShape("{\"key0\": {\"r\": 255, \"g\": 0, \"b\": 0, \"a\": 255}, \"key1\": {\"r\": 1.0, \"g\": 0, \"b\": 0, \"a\": 0}}", Gradient());
        EXPECT_EQ(old.GetKey(0), ColorRGBAf(1, 0, 0, 1));
        // The text 1.0 is taken as the byte value 1, giving 1/255 and not full red.
        EXPECT_EQ(old.GetKey(1).r, 1.0f / 255.0f);
    }

    TEST(JsonShapes, CurveKeysAndReferencesRoundTrip)
    {
        AnimationCurve curve;
        curve.AddKey(Keyframe(1.5f, -2.0f));
        const std::string written = WriteShape(curve);
        // Position 0 means the text starts this way; what follows the first key's value is left
        // open.
        EXPECT_EQ(written.find("{\"v\":{\"serializedVersion\":\"2\",\"m_Curve\":[{\"serializedVersion\":\"2\",\"time\":1.5,\"value\":-2.0"), 0u)
            << written;
        AnimationCurve read = ReadShape(written.substr(5, written.size() - 6).c_str(), AnimationCurve());
        ASSERT_EQ(read.GetKeyCount(), 1);
        EXPECT_EQ(read.GetKey(0).value, -2.0f);
        // A null array counts as zero elements, so the one key already in the curve is removed.
        EXPECT_EQ(ReadShape("{\"m_Curve\": null}", curve).GetKeyCount(), 0);

        // Without file translation a reference is its instance ID.
        PPtr<Object> reference(1234);
        EXPECT_EQ(WriteShape(reference), "{\"v\":{\"m_FileID\":1234,\"m_PathID\":0}}");
        // The path ID is read but has no effect on the result here.
        EXPECT_EQ(ReadShape("{\"m_FileID\": 77, \"m_PathID\": 5}", PPtr<Object>()).GetInstanceID(), 77);
        // An absent m_FileID is read as 0 and does not keep the starting ID 3.
        EXPECT_EQ(ReadShape("{\"m_PathID\": 5}", PPtr<Object>(3)).GetInstanceID(), 0);
    }

    // Maps instance ID n to the pair (n + 1, n * 10) and back.
    class OffsetTranslator : public ReferenceTranslator
    {
    public:
        FileIDAndPathID InstanceIDToFileIDAndPathID(int32_t instanceID) override { return { instanceID + 1, int64_t(instanceID) * 10 }; }
        // Instance 40 becomes (41, 400), and 400 == (41 - 1) * 10 leads back to 40. A pair whose
        // halves don't belong together gives -1, so a lost or altered half shows up in the test.
        int32_t FileIDAndPathIDToInstanceID(int32_t fileID, int64_t pathID) override { return pathID == int64_t(fileID - 1) * 10 ? fileID - 1 : -1; }
    };

    TEST(JsonShapes, ReferencesGoThroughTheFileWithTheFileOption)
    {
        OffsetTranslator translator;
        // The translator is global state and the one set here lives on this function's stack, so
        // the previous one must be put back before returning. The checks in between are EXPECTs,
        // which carry on after a failure; a failing ASSERT would return early and leave a dangling
        // pointer.
        ReferenceTranslator* previous = GetReferenceTranslator();
        SetReferenceTranslator(&translator);
        const std::string written = WriteShape(PPtr<Object>(40), kTransferReadWriteFromSerializedFile);
        EXPECT_EQ(written, "{\"v\":{\"m_FileID\":41,\"m_PathID\":400}}");
        // The reader needs the same option as the writer: without it the file ID 41 would itself
        // be taken as the instance ID.
        JsonTreeReader reader(written.c_str(), written.size(), kTransferReadWriteFromSerializedFile);
        PPtr<Object> read;
        reader.Transfer(read, "v");
        EXPECT_EQ(read.GetInstanceID(), 40);
        SetReferenceTranslator(previous);
    }
}
