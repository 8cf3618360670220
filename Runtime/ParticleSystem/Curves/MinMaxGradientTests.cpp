// MinMaxGradient: gradients made only for the modes that use them, kept
// across mode changes and stored as defaults while unused, every stored
// kind, and the byte colours of version 1.
#include <gtest/gtest.h>
#include "Runtime/ParticleSystem/Curves/MinMaxGradient.h"
#include "Runtime/Serialization/SafeReader/SafeReaderTestSupport.h"
#include "Runtime/Serialization/Transfer/TransferInstantiation.h"
#include "Runtime/Serialization/ValueTypes/GradientSerialization.h"
#include "Runtime/Serialization/ValueTypes/MathSerialization.h"

namespace
{
    // Red at the start and blue at the end of the colour keys, tinted by shade.
    void Paint(Gradient& gradient, float shade)
    {
        // Two keys at the ends of the range; shade scales the colour so that two gradients can be
        // told apart.
        const Gradient::ColorKey keys[2] = { { ColorRGBAf(shade, 0, 0, 1), 0.0f }, { ColorRGBAf(0, 0, shade, 1), 1.0f } };
        gradient.SetColorKeys(keys, 2);
    }

    // Compares every key slot up to kMaxKeys, not just those in use, so gradients that look alike
    // but differ in leftover slots count as different.
    bool SameGradient(const Gradient& a, const Gradient& b)
    {
        if (a.GetNumColorKeys() != b.GetNumColorKeys() || a.GetNumAlphaKeys() != b.GetNumAlphaKeys() || a.GetMode() != b.GetMode())
            return false;
        for (int i = 0; i < Gradient::kMaxKeys; ++i)
            if (!(a.GetKey(i) == b.GetKey(i)) || a.GetColorTime(i) != b.GetColorTime(i) || a.GetAlphaTime(i) != b.GetAlphaTime(i))
                return false;
        return true;
    }

    // Builds the sample for one mode. The colours are set after Reset, which would turn them white
    // again. The Has checks come before painting because GetOrCreate would make a gradient the
    // mode does not use. Max is painted with 0.5 and min with 0.25, so a mix-up of the two is
    // noticed.
    MinMaxGradient InMode(uint16_t mode)
    {
        MinMaxGradient value;
        value.Reset(mode);
        value.minColor = ColorRGBAf(0.25f, 0.5f, 0.75f, 1.0f);
        value.maxColor = ColorRGBAf(1.0f, 0.0f, 0.5f, 0.5f);
        if (value.HasMaxGradient())
            Paint(*value.GetOrCreateMaxGradient(), 0.5f);
        if (value.HasMinGradient())
            Paint(*value.GetOrCreateMinGradient(), 0.25f);
        return value;
    }

    // Existence is checked apart from content, because the getters return the default for a
    // gradient that was not made and would hide the difference between a missing one and a default
    // one.
    void ExpectSame(const MinMaxGradient& expected, const MinMaxGradient& actual)
    {
        EXPECT_EQ(expected.minMaxState, actual.minMaxState);
        EXPECT_TRUE(expected.minColor == actual.minColor);
        EXPECT_TRUE(expected.maxColor == actual.maxColor);
        EXPECT_EQ(expected.HasMaxGradient(), actual.HasMaxGradient());
        EXPECT_EQ(expected.HasMinGradient(), actual.HasMinGradient());
        EXPECT_TRUE(SameGradient(expected.GetMaxGradient(), actual.GetMaxGradient()));
        EXPECT_TRUE(SameGradient(expected.GetMinGradient(), actual.GetMinGradient()));
    }

    TEST(MinMaxGradient, ModesMakeTheGradientsTheyUse)
    {
        const struct
        {
            uint16_t mode;
            bool max, min;
        } cases[] = { { 0, false, false }, { 1, true, false }, { 2, false, false }, { 3, true, true }, { 4, true, false } };
        // Each case starts from a new object, since gradients are never freed by a mode change and
        // would carry over into the next case.
        for (const auto& c : cases)
        {
            MinMaxGradient value;
            value.SetMode(c.mode);
            EXPECT_EQ(c.max, value.HasMaxGradient()) << c.mode;
            EXPECT_EQ(c.min, value.HasMinGradient()) << c.mode;
            // In modes 0 and 2 this looks at the shared default gradient, in the others at the
            // allocated one; both must sit on a 16-byte boundary.
            EXPECT_EQ(0u, reinterpret_cast<uintptr_t>(&value.GetMaxGradient()) % 16) << c.mode;
        }
    }

    TEST(MinMaxGradient, AnUnusedGradientIsKeptAndStoredAsTheDefault)
    {
        MinMaxGradient value = InMode(MinMaxGradient::ModeRandomBetweenTwoGradients);
        // A copy, not a reference: the getter returns the live gradient, which the later steps act
        // on.
        const Gradient painted = value.GetMaxGradient();
        value.SetMode(MinMaxGradient::ModeColor);
        ASSERT_TRUE(value.HasMaxGradient() && value.HasMinGradient());

        MinMaxGradient read;
        read.Reset(MinMaxGradient::ModeRandomBetweenTwoGradients);
        const Bytes bytes = WriteValue(value);
        ReadValue<StreamedReader>(bytes, read);
        read.SetMode(MinMaxGradient::ModeRandomBetweenTwoGradients);
        EXPECT_TRUE(SameGradient(Gradient(), read.GetMaxGradient())) << "written as the default";

        // Returning to the mode finds the gradients already made, so SetMode creates nothing and
        // the painted keys are still there.
        value.SetMode(MinMaxGradient::ModeRandomBetweenTwoGradients);
        EXPECT_TRUE(SameGradient(painted, value.GetMaxGradient())) << "unchanged while unused";
        // A reset puts the kept gradients back to the default.
        value.Reset(MinMaxGradient::ModeGradient);
        EXPECT_TRUE(SameGradient(Gradient(), value.GetMaxGradient()));
        EXPECT_TRUE(SameGradient(Gradient(), value.GetMinGradient()));
    }

    // Each mode goes through the plain reader, the type-tree reader and the remapper.
    TEST(MinMaxGradient, EveryKindRoundTripsEveryMode)
    {
        for (uint16_t mode = 0; mode < 5; ++mode)
        {
            SCOPED_TRACE(mode);
            const MinMaxGradient written = InMode(mode);
            // Transfer is not const, so a deep copy is written and the const original stays as the
            // reference for comparing.
            MinMaxGradient source = written;
            const Bytes bytes = WriteValue(source);

            MinMaxGradient streamed;
            EXPECT_EQ(bytes.size(), ReadValue<StreamedReader>(bytes, streamed));
            ExpectSame(written, streamed);

            const TypeTree tree = StoredTreeOf(source, "MinMaxGradient");
            MinMaxGradient safe;
            SafeReadObject(tree, bytes, safe, "MinMaxGradient");
            ExpectSame(written, safe);

            MinMaxGradient remapped;
            // Set directly and not with SetMode, so that the gradients can only come from the
            // remapper's pass through Transfer.
            remapped.minMaxState = mode;
            PPtrRemapper remapper(0, true);
            remapper.Transfer(remapped, "value");
            EXPECT_EQ(written.HasMaxGradient(), remapped.HasMaxGradient());
            EXPECT_EQ(written.HasMinGradient(), remapped.HasMinGradient());
        }
    }

    TEST(MinMaxGradient, AColourModeReadMakesNoGradient)
    {
        MinMaxGradient stored = InMode(MinMaxGradient::ModeRandomBetweenTwoGradients);
        // Changing the field leaves both gradients allocated in the source. What decides is the
        // mode: the writer stores defaults for both, and the reader has to consume them, as the
        // size check shows, without creating either.
        stored.minMaxState = MinMaxGradient::ModeRandomBetweenTwoColors;
        const Bytes bytes = WriteValue(stored);
        MinMaxGradient read;
        EXPECT_EQ(bytes.size(), ReadValue<StreamedReader>(bytes, read));
        EXPECT_FALSE(read.HasMaxGradient());
        EXPECT_FALSE(read.HasMinGradient());
        EXPECT_TRUE(stored.minColor == read.minColor);
    }

    // Version 1 kept the colours as bytes.
    struct OldMinMaxGradient
    {
        // A mode with no gradient in use, so this sample puts the colours to the test.
        uint16_t minMaxState = MinMaxGradient::ModeRandomBetweenTwoColors;
        // The bytes include both ends of the range and a middle value, with different channels in
        // min and max, so swapped channels or swapped colours are seen.
        ColorRGBA32 minColor{ 255, 128, 0, 255 };
        ColorRGBA32 maxColor{ 0, 0, 255, 128 };
        Gradient maxGradient;
        Gradient minGradient;

        // The same type name as the current class, so the old layout is read as an earlier version
        // of it.
        static const char* GetTypeString() { return "MinMaxGradient"; }
        template<class TransferFunction>
        void Transfer(TransferFunction& transfer)
        {
            // Version 1 is what makes TransferColor read bytes instead of floats.
            transfer.SetVersion(1);
            transfer.Transfer(minMaxState, "minMaxState");
            transfer.Align();
            transfer.Transfer(minColor, "minColor");
            transfer.Transfer(maxColor, "maxColor");
            transfer.Transfer(maxGradient, "maxGradient");
            transfer.Transfer(minGradient, "minGradient");
        }
    };

    // Each byte is divided by 255, so 255 becomes 1, 0 stays 0 and 128 becomes about 0.502, not
    // 0.5. The expected colours use the same division as the reader. The tree is taken from the
    // old struct because it carries the version and the byte fields.
    TEST(MinMaxGradient, VersionOneByteColoursReadAsShares)
    {
        OldMinMaxGradient stored;
        const TypeTree tree = StoredTreeOf(stored, "MinMaxGradient");
        MinMaxGradient read;
        const Bytes bytes = WriteValue(stored);
        SafeReadObject(tree, bytes, read, "MinMaxGradient");
        EXPECT_TRUE(ColorRGBAf(1.0f, 128.0f / 255.0f, 0.0f, 1.0f) == read.minColor);
        EXPECT_TRUE(ColorRGBAf(0.0f, 0.0f, 1.0f, 128.0f / 255.0f) == read.maxColor);
    }

    TEST(MinMaxGradient, PreparationBuildsTheGradientsInUse)
    {
        MinMaxGradient value = InMode(MinMaxGradient::ModeRandomBetweenTwoGradients);
        OptimizedGradient tables[2];
        value.PrepareForEvaluation(tables);
        // The first entry is the red key at time 0, as bytes: 0.5 * 255 = 127.5 rounds to 128 for
        // the max gradient.
        EXPECT_EQ(ColorRGBA32(128, 0, 0, 255), tables[0].colors[0]);
        // The min gradient goes into the second table: 0.25 * 255 = 63.75 rounds to 64.
        EXPECT_EQ(ColorRGBA32(64, 0, 0, 255), tables[1].colors[0]);
        OptimizedGradient untouched[2];
        // A colour mode returns before building anything, so the count keeps the 0 a new table
        // starts with.
        InMode(MinMaxGradient::ModeRandomBetweenTwoColors).PrepareForEvaluation(untouched);
        EXPECT_EQ(0, untouched[0].keyCount);
    }
}
