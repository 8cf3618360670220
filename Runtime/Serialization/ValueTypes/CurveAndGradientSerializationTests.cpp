// The float curve's and the gradient's serialized forms: their type trees,
// their streamed bytes in both byte orders, and reading with every reader.
#include <gtest/gtest.h>
#include <algorithm>
#include <string>
#include <vector>
#include "Runtime/Serialization/SafeReader/SafeReaderTestSupport.h"
#include "Runtime/Serialization/Transfer/TransferInstantiation.h"
#include "Runtime/Serialization/ValueTypes/AnimationCurveSerialization.h"
#include "Runtime/Serialization/ValueTypes/GradientSerialization.h"

namespace
{
    // One type tree node copied into plain values, so that a whole tree can be checked against a
    // written-out list. The defaulted equality covers all five fields, so a change in version or
    // meta flags fails as surely as a renamed field.
    struct CurveTreeNode
    {
        int depth;
        std::string type;
        std::string name;
        uint32_t meta;
        int version;
        bool operator==(const CurveTreeNode&) const = default;
    };

    // Found by googletest through argument-dependent lookup, so it has to stay in the namespace of
    // CurveTreeNode. Meta flags print in hex, and the stream returns to decimal before the
    // version.
    std::ostream& operator<<(std::ostream& out, const CurveTreeNode& n)
    {
        return out << n.depth << " " << n.type << " " << n.name << " 0x" << std::hex << n.meta << std::dec << " v" << n.version;
    }

    // Gets the tree by running the value's own transfer with a generator, so it follows the
    // serialize code and not a second description of the layout.
    template<class T>
    TypeTree GenerateCurveTree(T& value, const char* typeName)
    {
        TypeTree tree;
        TypeTreeGenerator generator(tree, 0, nullptr, 0);
        generator.TransferWithTypeName(value, "Base", typeName);
        return tree;
    }

    // Keeps the tree's storage order, in which a parent comes before its children; the depth alone
    // tells the nesting.
    std::vector<CurveTreeNode> Nodes(const TypeTree& tree)
    {
        std::vector<CurveTreeNode> nodes;
        for (size_t i = 0; i < tree.m_Nodes.size(); ++i)
        {
            const TypeTreeIterator it(&tree, i);
            nodes.push_back({ it.GetNode().m_Depth, it.Type(), it.Name(), it.GetNode().m_MetaFlag, it.GetNode().m_Version });
        }
        return nodes;
    }

    // Every 4-byte word reversed: the curve's and gradient's streams hold
    // nothing narrower but the gradient's times and counts.
    Bytes SwapWords(Bytes bytes)
    {
        // A tail shorter than four bytes is left as it is. The word 1 0 0 0 becomes 0 0 0 1.
        for (size_t at = 0; at + 4 <= bytes.size(); at += 4)
            std::reverse(bytes.begin() + at, bytes.begin() + at + 4);
        return bytes;
    }

    // Two keys, at times 0 and 1, with the slope set only on the sides that face each other.
    // MakeCurve(0, 1, 1) is a straight line worth 0.5 at 0.5, and MakeCurve(10, 10, 0) is 10
    // throughout. The two wrap modes differ, so a read that exchanged them would show.
    AnimationCurve MakeCurve(float start, float end, float slope)
    {
        AnimationCurve curve;
        Keyframe keys[2] = { Keyframe(0.0f, start), Keyframe(1.0f, end) };
        keys[0].outSlope = keys[1].inSlope = slope;
        curve.Assign(keys, keys + 2);
        curve.SetPreInfinity(kCurveWrapRepeat);
        curve.SetPostInfinity(kCurveWrapPingPong);
        curve.SetRotationOrder(3);
        return curve;
    }

    // Nodes inherit the meta flags of the fields they lie in.
    TEST(CurveSerialization, TypeTreeIsVersionTwoWithInternalFields)
    {
        AnimationCurve curve;
        // The array is described by its size and a single "data" node that stands for the element
        // type, so the list does not grow with the number of keys.
        const std::vector<CurveTreeNode> expected = {
            { 0, "AnimationCurve", "Base", 0, 2 },
            { 1, "vector", "m_Curve", kMetaInternalField, 1 },
            { 2, "Array", "Array", kMetaInternalField, 1 },
            { 3, "int", "size", kMetaInternalField, 1 },
            { 3, "Keyframe", "data", kMetaInternalField, 2 },
            { 4, "float", "time", kMetaInternalField, 1 },
            { 4, "float", "value", kMetaInternalField, 1 },
            { 4, "float", "inSlope", kMetaInternalField, 1 },
            { 4, "float", "outSlope", kMetaInternalField, 1 },
            { 1, "int", "m_PreInfinity", kMetaInternalField, 1 },
            { 1, "int", "m_PostInfinity", kMetaInternalField, 1 },
            { 1, "int", "m_RotationOrder", kMetaInternalField, 1 },
        };
        EXPECT_EQ(expected, Nodes(GenerateCurveTree(curve, "AnimationCurve")));
    }

    // The curve read into has evaluated its segment [0, 1): only dropping the
    // cache on read lets the new keys decide the value at 0.5.
    TEST(CurveSerialization, EveryReaderReplacesKeysAndDropsTheCaches)
    {
        AnimationCurve written = MakeCurve(10.0f, 10.0f, 0.0f);
        const Bytes bytes = WriteValue(written);
        // Four bytes of count, two keys of four floats each, then three ints: 4 + 32 + 12 = 48
        // bytes.
        ASSERT_EQ(4u + 2 * 16 + 12, bytes.size());
        AnimationCurve templateCurve;
        // The safe reader needs a description of the stored bytes; this tree, made from a separate
        // curve, serves as that.
        const TypeTree tree = GenerateCurveTree(templateCurve, "AnimationCurve");

        // Reader 0 takes the bytes as written, reader 1 takes them with every word reversed, and
        // reader 2 goes through the type tree.
        for (int reader = 0; reader < 3; ++reader)
        {
            SCOPED_TRACE(reader);
            // A new target for each reader, so values left by one pass cannot make the next one
            // succeed.
            AnimationCurve read = MakeCurve(0.0f, 1.0f, 1.0f);
            // These two calls are more than checks: they evaluate the old keys before the read.
            // Without them there would be no earlier result for the read to drop, and the
            // comparisons with 10 below would prove less.
            ASSERT_FLOAT_EQ(0.5f, read.Evaluate(0.5f));
            ASSERT_FLOAT_EQ(0.5f, read.EvaluateClamp(0.5f));
            if (reader == 0)
                ReadValue<StreamedReader>(bytes, read);
            else if (reader == 1)
                ReadValue<SwappedStreamedReader>(SwapWords(bytes), read);
            else
                SafeReadObject(tree, bytes, read, "AnimationCurve");
            EXPECT_EQ(2, read.GetKeyCount());
            EXPECT_FLOAT_EQ(10.0f, read.Evaluate(0.5f));
            EXPECT_FLOAT_EQ(10.0f, read.EvaluateClamp(0.5f));
            EXPECT_EQ(kCurveWrapRepeat, read.GetPreInfinity());
            EXPECT_EQ(kCurveWrapPingPong, read.GetPostInfinity());
            EXPECT_EQ(3, read.GetRotationOrder());
        }
    }

    TEST(GradientSerialization, TypeTreeListsKeysTimesThenModeAndCounts)
    {
        Gradient gradient;
        const std::vector<CurveTreeNode> nodes = Nodes(GenerateCurveTree(gradient, "Gradient"));
        // The root, eight keys of five nodes (the colour and its four floats), sixteen times and
        // three last fields make 60. Key i therefore sits at 1 + 5 * i, which puts key7 at 36, and
        // the times start at 41. The assertion also guards the fixed indices used below.
        ASSERT_EQ(1u + 8 * 5 + 8 + 8 + 3, nodes.size());
        EXPECT_EQ((CurveTreeNode{ 0, "Gradient", "Base", kMetaAnyChildAligned, 2 }), nodes[0]);
        EXPECT_EQ((CurveTreeNode{ 1, "ColorRGBA", "key0", kMetaInternalField | kMetaVectorValue, 1 }), nodes[1]);
        EXPECT_EQ((CurveTreeNode{ 2, "float", "r", kMetaInternalField | kMetaVectorValue, 1 }), nodes[2]);
        EXPECT_EQ((CurveTreeNode{ 1, "ColorRGBA", "key7", kMetaInternalField | kMetaVectorValue, 1 }), nodes[36]);
        EXPECT_EQ((CurveTreeNode{ 1, "UInt16", "ctime0", kMetaInternalField, 1 }), nodes[41]);
        EXPECT_EQ((CurveTreeNode{ 1, "UInt16", "atime7", kMetaInternalField, 1 }), nodes[56]);
        EXPECT_EQ((CurveTreeNode{ 1, "int", "m_Mode", kMetaInternalField, 1 }), nodes[57]);
        EXPECT_EQ((CurveTreeNode{ 1, "UInt8", "m_NumColorKeys", kMetaInternalField, 1 }), nodes[58]);
        // The alignment that follows the two counts is recorded on the last field before it.
        EXPECT_EQ((CurveTreeNode{ 1, "UInt8", "m_NumAlphaKeys", kMetaInternalField | kMetaAlignBytes, 1 }), nodes[59]);
    }

    TEST(GradientSerialization, StreamHasTheModeBeforeTheCountsAndRoundTripsInEveryReader)
    {
        Gradient written;
        // Three colour keys against two alpha keys: with unequal counts, a mix-up of the two count
        // bytes cannot go unnoticed.
        const Gradient::ColorKey colors[3] = { { ColorRGBAf(1, 0, 0, 1), 0.0f }, { ColorRGBAf(0, 1, 0, 1), 0.5f }, { ColorRGBAf(0, 0, 1, 1), 1.0f } };
        const Gradient::AlphaKey alphas[2] = { { 0.25f, 0.0f }, { 0.75f, 1.0f } };
        written.SetColorKeys(colors, 3);
        written.SetAlphaKeys(alphas, 2);
        written.SetMode(kGradientModeFixed);
        const Bytes bytes = WriteValue(written);
        // Keys 8 * 16 = 128, times 16 * 2 = 32, mode 4, counts 2 and padding 2 add up to 168.
        ASSERT_EQ(168u, bytes.size());
        // The mode's low byte comes first, then the counts 3 and 2, then two bytes of padding.
        EXPECT_EQ(Bytes({ 1, 0, 0, 0, 3, 2, 0, 0 }), Bytes(bytes.begin() + 160, bytes.end()));

        // Big-endian: floats and the mode per word, the times per half word.
        Bytes swapped = SwapWords(Bytes(bytes.begin(), bytes.begin() + 128));
        for (size_t at = 128; at < 160; at += 2)
            swapped.insert(swapped.end(), { bytes[at + 1], bytes[at] });
        // Only the mode is reversed here. The counts are single bytes and keep their places;
        // reversing their word would give 0, 0, 2, 3 and so move them into the padding.
        swapped.insert(swapped.end(), { 0, 0, 0, 1, 3, 2, 0, 0 });
        Gradient templateGradient;
        const TypeTree tree = GenerateCurveTree(templateGradient, "Gradient");

        for (int reader = 0; reader < 3; ++reader)
        {
            SCOPED_TRACE(reader);
            Gradient read;
            if (reader == 0)
                ReadValue<StreamedReader>(bytes, read);
            else if (reader == 1)
                ReadValue<SwappedStreamedReader>(swapped, read);
            else
                SafeReadObject(tree, bytes, read, "Gradient");
            EXPECT_EQ(kGradientModeFixed, read.GetMode());
            EXPECT_EQ(3, read.GetNumColorKeys());
            EXPECT_EQ(2, read.GetNumAlphaKeys());
            // Compares all eight slots, not just the three and two in use, because the stream
            // carries the unused ones too.
            for (int i = 0; i < Gradient::kMaxKeys; ++i)
            {
                EXPECT_EQ(written.GetKey(i), read.GetKey(i)) << i;
                EXPECT_EQ(written.GetColorTime(i), read.GetColorTime(i)) << i;
                EXPECT_EQ(written.GetAlphaTime(i), read.GetAlphaTime(i)) << i;
            }
        }
    }

    TEST(GradientSerialization, StoredCountsAboveEightKeysReadAsEight)
    {
        Gradient gradient;
        Bytes bytes = WriteValue(gradient);
        // The mode ends at byte 164, so this is the colour count and the next byte the alpha
        // count. 200 is far out of range, and 9 is the first value past the limit.
        bytes[164] = 200;
        bytes[165] = 9;
        Gradient read;
        ReadValue<StreamedReader>(bytes, read);
        EXPECT_EQ(Gradient::kMaxKeys, read.GetNumColorKeys());
        EXPECT_EQ(Gradient::kMaxKeys, read.GetNumAlphaKeys());
    }
}
