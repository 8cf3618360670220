// The colour modules: the baked blend and fixed lookups, the speed
// mapping, the random modes' factors, both modules together in the
// rendering stage, the range repair and unrepaired binding writes, and the
// single-particle form's own rounding.
#include <gtest/gtest.h>
#include <cmath>
#include "Runtime/Core/Math/ColorUtility.h"
#include "Runtime/ParticleSystem/Modules/ColorKernels.h"
#include "Runtime/ParticleSystem/Modules/ParticleRenderModules.h"
#include "Runtime/ParticleSystem/Modules/ParticleRenderTestSupport.h"
#include "Runtime/ParticleSystem/Modules/ParticleSystemModules.h"
#include "Runtime/Serialization/SafeReader/SafeReaderTestSupport.h"
#include "Runtime/Serialization/Transfer/TransferInstantiation.h"

namespace
{
    // Every component, alpha too, from 0 at time 0 to 1 at time 1.
    void Ramp(Gradient& gradient, GradientMode mode = kGradientModeBlend)
    {
        // The drawn byte then shows the gradient time directly: time 0.5 gives about half of 255
        // in each component.
        const Gradient::ColorKey colors[2] = { { ColorRGBAf(0, 0, 0, 0), 0.0f }, { ColorRGBAf(1, 1, 1, 1), 1.0f } };
        const Gradient::AlphaKey alphas[2] = { { 0.0f, 0.0f }, { 1.0f, 1.0f } };
        gradient.SetColorKeys(colors, 2);
        gradient.SetAlphaKeys(alphas, 2);
        gradient.SetMode(mode);
    }

    // A gradient that is one colour throughout.
    void Flat(Gradient& gradient, float value)
    {
        // Equal keys at both ends take time out of the result, so a test can vary age or speed
        // without changing the colour. Alpha follows value through its own keys.
        const Gradient::ColorKey colors[2] = { { ColorRGBAf(value, value, value, 1), 0.0f }, { ColorRGBAf(value, value, value, 1), 1.0f } };
        const Gradient::AlphaKey alphas[2] = { { value, 0.0f }, { value, 1.0f } };
        gradient.SetColorKeys(colors, 2);
        gradient.SetAlphaKeys(alphas, 2);
    }

    ColorRGBA32 GreyAlpha(uint8_t v) { return ColorRGBA32(v, v, v, v); }

    // Gives each test a fresh set of modules and a particle set. A test configures the modules,
    // calls Set, then Render, and reads particles.colors. Rendering multiplies that buffer in
    // place, so the tests call Set again before each further Render.
    struct ColorModulesFixture : testing::Test
    {
        ColorModulesFixture() : modules(ParticleSystemModules::Create()) {}
        ~ColorModulesFixture() override { ParticleSystemModules::Destroy(modules); }

        void Render()
        {
            ParticleRenderBuffers buffers;
            buffers.colors = particles.colors.data();
            buffers.sizeX = particles.sizeX.data();
            UpdateModulesForRendering(*modules, *particles.storage, buffers);
        }
        // Copies just the first n entries, since the buffer is padded to whole groups of four.
        std::vector<ColorRGBA32> Drawn(size_t n) const { return std::vector<ColorRGBA32>(particles.colors.begin(), particles.colors.begin() + n); }

        ParticleSystemModules* modules;
        RenderTestParticles particles;
    };

    TEST_F(ColorModulesFixture, TheBufferTakesTheModuleColourTimesTheParticlesRoundedToNearest)
    {
        ColorModule& color = modules->color;
        color.SetEnabled(true);
        color.gradient.Reset(MinMaxGradient::ModeColor);
        // ModeColor reads a constant, so age plays no part here. The components are chosen to land
        // on the bytes 50, 128, 255 and 0.
        color.gradient.maxColor = ColorRGBAf(50 / 255.0f, 128 / 255.0f, 1.0f, 0.0f);
        particles.Set({ { 0, {}, 1, GreyAlpha(255) }, { 50, {}, 2, GreyAlpha(0) }, { 100, {}, 3, GreyAlpha(50) }, { 10, {}, 4, ColorRGBA32(255, 255, 255, 255) } });
        Render();
        EXPECT_EQ(ColorRGBA32(50, 128, 255, 0), particles.colors[0]) << "white takes the module colour exactly";
        EXPECT_EQ(ColorRGBA32(0, 0, 0, 0), particles.colors[1]);
        // 50 × 50 / 255 = 9.8 rounds to 10 here; the single form rounds down.
        EXPECT_EQ(ColorRGBA32(10, 25, 50, 0), particles.colors[2]);
        // 0x32 is 50, the value given to Set, in all four bytes.
        EXPECT_EQ(0x32323232u, particles.storage->color[2]) << "the stored colour is untouched";
        ParticleExportRecord record = particles.Record(2);
        ColorRGBA32 single = GreyAlpha(50);
        // The return value is the module colour itself; the product goes into the argument,
        // checked next.
        EXPECT_EQ(ColorRGBA32(50, 128, 255, 0), color.EvaluateParticle(record, single));
        EXPECT_EQ(ColorRGBA32(9, 25, 50, 0), single) << "⌊50 × 51 / 256⌋";
        single = GreyAlpha(255);
        color.EvaluateParticle(record, single);
        // 255 × (128 + 1) = 32895, and 32895 / 256 = 128.5 is cut to 128. For white the truncated
        // product therefore agrees with the rounded one checked below.
        EXPECT_EQ(128, single.g) << "white × 128: 32895 / 256";
        EXPECT_EQ(128, particles.colors[3].g);
    }

    TEST_F(ColorModulesFixture, ABlendGradientInterpolatesAndAFixedOneStepsAtItsKeys)
    {
        ColorModule& color = modules->color;
        color.SetEnabled(true);
        // The default mode is ModeGradient, which reads the maximum gradient alone, so the minimum
        // one needs no keys.
        Ramp(*color.gradient.GetOrCreateMaxGradient());
        // The first number acts as age in percent of the lifetime. At 25 the weight is 0.25 × 255
        // = 63.75, cut to 63, and the lerp gives 63 as well. The fifth particle starts a second
        // group and lies just past its lifetime, yet must still draw the last colour.
        particles.Set({ { 0 }, { 50 }, { 100 }, { 25 }, { 100.00001f } });
        Render();
        // f = 127 at 0.5: 0 + ⌊(255 × 127 + 128) / 256⌋; at 1 the last sample.
        EXPECT_EQ((std::vector<ColorRGBA32>{ GreyAlpha(0), GreyAlpha(127), GreyAlpha(255), GreyAlpha(63), GreyAlpha(255) }), Drawn(5));

        // Fixed: black until 0.5, white after; alpha 1 throughout.
        Gradient& fixed = *color.gradient.GetOrCreateMaxGradient();
        // In fixed mode a key's colour covers the times before it, so the black key sits at 0.5
        // and not at 0.
        const Gradient::ColorKey colors[2] = { { ColorRGBAf(0, 0, 0, 1), 0.5f }, { ColorRGBAf(1, 1, 1, 1), 1.0f } };
        const Gradient::AlphaKey alphas[2] = { { 1.0f, 0.0f }, { 1.0f, 1.0f } };
        fixed.SetColorKeys(colors, 2);
        fixed.SetAlphaKeys(alphas, 2);
        fixed.SetMode(kGradientModeFixed);
        // Ages on both sides of the step: 45 still settles on the key at 0.5, while 55 goes on to
        // the one at 1.
        particles.Set({ { 10 }, { 45 }, { 55 }, { 95 } });
        Render();
        const ColorRGBA32 black(0, 0, 0, 255), white(255, 255, 255, 255);
        EXPECT_EQ((std::vector<ColorRGBA32>{ black, black, white, white }), Drawn(4));
    }

    TEST_F(ColorModulesFixture, ColourBySpeedMapsTheSpeedRangeToGradientTime)
    {
        ColorBySpeedModule& bySpeed = modules->colorBySpeed;
        bySpeed.SetEnabled(true);
        Ramp(*bySpeed.gradient.GetOrCreateMaxGradient());
        bySpeed.range = Vector2f(0, 10);
        // The velocities have lengths 5, 20 and 0. Over the range 0 to 10 these give time 0.5, a
        // time held at 1, and 0, hence 127, 255 and 0 below.
        particles.Set({ { 0, Vector3f(3, 4, 0) }, { 0, Vector3f(0, 0, 20) }, { 0, Vector3f() } });
        Render();
        EXPECT_EQ((std::vector<ColorRGBA32>{ GreyAlpha(127), GreyAlpha(255), GreyAlpha(0) }), Drawn(3));
        ParticleExportRecord record = particles.Record(0);
        ColorRGBA32 single = GreyAlpha(255);
        // The single form evaluates the gradient itself, rounding 127.5 up.
        EXPECT_EQ(GreyAlpha(128), bySpeed.EvaluateParticle(record, single));
    }

    TEST_F(ColorModulesFixture, RandomModesDrawOneFactorPerParticleAndModule)
    {
        // Mode 3 between a black and a white gradient: the colour is the
        // factor; mode 4 reads the ramp at the factor.
        for (MinMaxGradient* gradient : { &modules->color.gradient, &modules->colorBySpeed.gradient })
        {
            // Both modules get the same setup, so a difference between their results can come only
            // from their random offsets.
            gradient->SetMode(MinMaxGradient::ModeRandomBetweenTwoGradients);
            Flat(*gradient->GetOrCreateMinGradient(), 0.0f);
            Flat(*gradient->GetOrCreateMaxGradient(), 1.0f);
        }
        // The third number is the seed. The first two particles share seed 77 but differ in age
        // and speed, which must not matter with flat gradients.
        const std::vector<RenderTestParticle> set = { { 10, Vector3f(), 77 }, { 90, Vector3f(1, 0, 0), 77 }, { 10, Vector3f(), 78 }, { 10, Vector3f(), 79 } };
        std::vector<ColorRGBA32> lifetime, speed;
        for (bool bySpeed : { false, true })
        {
            // One module runs per pass, so each result holds that module's factor alone.
            modules->color.SetEnabled(!bySpeed);
            modules->colorBySpeed.SetEnabled(bySpeed);
            particles.Set(set);
            Render();
            (bySpeed ? speed : lifetime) = Drawn(4);
        }
        EXPECT_EQ(lifetime[0], lifetime[1]) << "equal seeds, equal blends";
        EXPECT_NE(lifetime[0], lifetime[2]);
        EXPECT_NE(lifetime, speed) << "the modules' offsets differ";
        // Repeats the value of kColorRandomOffset in ColorModules.cpp; the two have to change
        // together. One unit of tolerance below allows for the 8-bit weight and lerp.
        const uint8_t expected = uint8_t(ParticleRandom(77, 0x591BC05Cu) * 255.0f);
        EXPECT_NEAR(expected, lifetime[0].r, 1);

        ColorModule& color = modules->color;
        color.SetEnabled(true);
        modules->colorBySpeed.SetEnabled(false);
        // The ramp makes the sampled position visible as a grey level, so a time taken from the
        // ages 10 and 90 would show as two different colours.
        color.gradient.SetMode(MinMaxGradient::ModeRandomColor);
        Ramp(*color.gradient.GetOrCreateMaxGradient());
        particles.Set(set);
        Render();
        EXPECT_EQ(particles.colors[0], particles.colors[1]) << "mode 4 ignores the age";
    }

    TEST_F(ColorModulesFixture, BothModulesMultiplyTheDrawnColourInTurn)
    {
        modules->color.SetEnabled(true);
        modules->color.gradient.Reset(MinMaxGradient::ModeColor);
        // For blue, 0.2 is the byte 51: 250 × 51 / 255 = 50, and the speed module's 1.0 leaves it
        // at 50.
        modules->color.gradient.maxColor = ColorRGBAf(0.5f, 1.0f, 0.2f, 1.0f);
        modules->colorBySpeed.SetEnabled(true);
        modules->colorBySpeed.gradient.Reset(MinMaxGradient::ModeColor);
        modules->colorBySpeed.gradient.maxColor = ColorRGBAf(0.6f, 0.3f, 1.0f, 0.5f);
        const ColorRGBA32 stored(200, 100, 250, 255);
        particles.Set({ { 30, Vector3f(1, 0, 0), 5, stored } });
        Render();
        // MultiplyColors4 works on a group of four; slot 0 alone is filled in and compared.
        ColorRGBA32 expected[4] = { stored }, lifetime[4], speed[4];
        ConvertColorRGBAToRGBA32(modules->color.gradient.maxColor, lifetime[0]);
        ConvertColorRGBAToRGBA32(modules->colorBySpeed.gradient.maxColor, speed[0]);
        // Applied in two steps, age before speed, because each product is rounded to 8 bits. One
        // multiplication by the combined factor could differ by a unit.
        MultiplyColors4(expected, lifetime);
        MultiplyColors4(expected, speed);
        EXPECT_EQ(expected[0], particles.colors[0]);
        // Red is in the lowest byte: C8 is 200, 64 is 100, FA is 250 and FF is 255.
        EXPECT_EQ(0xFFFA64C8u, particles.storage->color[0]) << "the stored colour never changes";
    }

    TEST_F(ColorModulesFixture, TheSpeedRangeIsRepairedOnLoadAndMapsSafelyWhenWritten)
    {
        ColorBySpeedModule& bySpeed = modules->colorBySpeed;
        struct Case
        {
            // The upper end is kept and the lower one moves: (8, 2) becomes (2 − 0.001, 2),
            // without swapping the ends. NaN leaves nothing to keep, so the whole range is
            // replaced.
            Vector2f stored, repaired;
        } cases[] = { { Vector2f(5, 5), Vector2f(4.999f, 5) }, { Vector2f(8, 2), Vector2f(1.999f, 2) }, { Vector2f(NAN, 2), Vector2f(0, 1) } };
        for (const Case& c : cases)
        {
            bySpeed.range = c.stored;
            bySpeed.CheckConsistency();
            // x results from a float subtraction and is compared with tolerance; y has to match
            // exactly.
            EXPECT_FLOAT_EQ(c.repaired.x, bySpeed.range.x) << c.stored.x << ", " << c.stored.y;
            EXPECT_EQ(c.repaired.y, bySpeed.range.y);
        }
        // Floats near 20000 lie about 0.002 apart, coarser than the 0.001 span, so the test asks
        // only that x ends up below y.
        bySpeed.range = Vector2f(20000, 20000);
        bySpeed.CheckConsistency();
        EXPECT_LT(bySpeed.range.x, 20000.0f) << "y − 0.001 rounds to y up there";

        // Equal ends written unrepaired: speeds below, at and above still map
        // to 0, a finite time and 1.
        bySpeed.SetEnabled(true);
        Ramp(*bySpeed.gradient.GetOrCreateMaxGradient());
        // CheckConsistency is not called here, as when a binding writes the fields directly, so
        // the remap itself has to cope with a span of zero.
        bySpeed.range = Vector2f(3, 3);
        particles.Set({ { 0, Vector3f(2, 0, 0) }, { 0, Vector3f(3, 0, 0) }, { 0, Vector3f(4, 0, 0) } });
        Render();
        EXPECT_EQ(GreyAlpha(0), particles.colors[0]);
        EXPECT_EQ(GreyAlpha(255), particles.colors[2]);
    }

    TEST_F(ColorModulesFixture, ASingleRecordWithoutLifetimeUsesTimeZero)
    {
        // The module is left disabled: EvaluateParticle does not look at the flag.
        ColorModule& color = modules->color;
        Ramp(*color.gradient.GetOrCreateMaxGradient());
        particles.Set({ { 50 } });
        ParticleExportRecord record = particles.Record(0);
        ColorRGBA32 single = GreyAlpha(255);
        EXPECT_EQ(GreyAlpha(128), color.EvaluateParticle(record, single));
        // Age as a fraction of a zero lifetime has no value; time 0 is expected instead, which is
        // the black end of the ramp.
        record.startLifetime = 0.0f;
        single = GreyAlpha(255);
        EXPECT_EQ(GreyAlpha(0), color.EvaluateParticle(record, single));
        // 255 × (0 + 1) / 256 is just under 1 and is cut to 0.
        EXPECT_EQ(GreyAlpha(0), single);
    }

    TEST(ColorModulesSerialization, TheStoredFormsRoundTrip)
    {
        // The fields set below differ from what Reset gives, so a value lost on the way would show
        // up as a default after reading.
        ColorBySpeedModule written;
        written.SetEnabled(true);
        written.gradient.SetMode(MinMaxGradient::ModeRandomBetweenTwoColors);
        written.gradient.minColor = ColorRGBAf(0.25f, 0.5f, 0.75f, 1.0f);
        written.range = Vector2f(2, 7);
        const TypeTree tree = StoredTreeOf(written, "ColorBySpeedModule");
        // Children come in the order Transfer writes them: the flag, the gradient, then the range
        // two steps on. A field added before the range would break this walk.
        TypeTreeIterator range = TypeTreeIterator(&tree, 0).Children().Next().Next();
        EXPECT_STREQ("range", range.Name());
        EXPECT_NE(0u, range.GetNode().m_MetaFlag & 0x200000u);
        ColorBySpeedModule read;
        // Reads the bytes back by way of the stored type tree into a module that starts from its
        // defaults.
        SafeReadObject(tree, WriteValue(written), read, "ColorBySpeedModule");
        EXPECT_TRUE(read.GetEnabled());
        EXPECT_EQ(7.0f, read.range.y);
        EXPECT_EQ(MinMaxGradient::ModeRandomBetweenTwoColors, read.gradient.minMaxState);
        EXPECT_TRUE(ColorRGBAf(0.25f, 0.5f, 0.75f, 1.0f) == read.gradient.minColor);
    }
}
