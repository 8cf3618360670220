/*
 * Checks against mixed output how volume, mute and suspension combine in a tree of channel groups,
 * how groups move, how added units line up above the fader, and how the speaker mode sets the
 * channel count. A test typically holds a ScopedSystem, wires a generator unit into a group's head
 * and calls Mix(n), which hands back n blocks of 1024 interleaved frames. A group without added
 * units has its fader as head, so Head() stands for the fader until addDSP is called.
 */
#include <gtest/gtest.h>
#include <cmath>
#include "Platform/AudioKit/AudioKitTestSupport.h"

namespace
{
    using namespace AudioKit;

    // Volume and mute scale what was read, while suspension stops the reading itself, so a row
    // states both the gain expected at the output and whether the sine is read at all.
    struct TreeCase
    {
        const char* name;
        float outerVolume;
        float innerVolume;
        bool muteOuter;
        bool muteInner;
        bool suspendOuter; // setActive(false) on the outer group's head
        bool suspendInner;
        float gain; // of the sine at the output
        // Not implied by the gain: the muted rows expect silence and still one read per block, the
        // suspended rows silence and no read.
        bool readsRun;
    };

    // master <- outer <- inner <- a 1 kHz sine unit, three 1024-frame blocks
    // at 48 kHz on the manual-step output.
    TEST(ChannelGroupTest, ASineUnderTwoGroupsRendersTheSineTimesTheGainTheTreeGives)
    {
        // Gains are products along the path to the output, as in 0.5 × 0.25 = 0.125. Each silent
        // row turns on a single switch, so a failure points at one cause; "muted outer" keeps a
        // volume of 0.5 to show that mute overrides it.
        const TreeCase cases[] = {
            { "unit gain", 1.0f, 1.0f, false, false, false, false, 1.0f, true },
            { "volumes multiply", 0.5f, 0.25f, false, false, false, false, 0.125f, true },
            { "muted inner", 1.0f, 1.0f, false, true, false, false, 0.0f, true },
            { "muted outer", 0.5f, 1.0f, true, false, false, false, 0.0f, true },
            { "inactive outer head suspends the subtree", 1.0f, 1.0f, false, false, true, false, 0.0f, false },
            { "inactive inner head", 1.0f, 1.0f, false, false, false, true, 0.0f, false },
        };
        for (const TreeCase& c : cases)
        {
            SCOPED_TRACE(c.name);
            // A new system per row starts the sine at its first frame again, which the comparison
            // by frame index below depends on.
            ScopedSystem system;
            ASSERT_EQ(OK, system.InitResult());
            ChannelGroup* outer = nullptr;
            ChannelGroup* inner = nullptr;
            ASSERT_EQ(OK, system->createChannelGroup("outer", &outer));
            ASSERT_EQ(OK, system->createChannelGroup("inner", &inner));
            ASSERT_EQ(OK, outer->addGroup(inner));
            TestUnitState sine;
            sine.value = 1.0f;
            sine.frequency = 1000.0;
            DSP* unit = system.MakeUnit("sine", GenerateRead, &sine);
            // inner has no added units, so this feeds its fader, and the sine passes inner's gain
            // first and outer's after it.
            ASSERT_EQ(OK, ScopedSystem::Head(inner)->addInput(unit, nullptr));
            outer->setVolume(c.outerVolume);
            inner->setVolume(c.innerVolume);
            outer->setMute(c.muteOuter);
            inner->setMute(c.muteInner);
            ScopedSystem::Head(outer)->setActive(!c.suspendOuter);
            ScopedSystem::Head(inner)->setActive(!c.suspendInner);

            const std::vector<float> out = system.Mix(3);
            ASSERT_EQ(size_t(3 * 1024 * 2), out.size());
            // A separate state with the same value and frequency, so the expected samples don't
            // depend on the state the mixer has been reading.
            TestUnitState reference;
            reference.value = 1.0f;
            reference.frequency = 1000.0;
            int mismatches = 0;
            // Counts mismatches so that a bad row gives one failure instead of up to 6144. The
            // test is written as !(difference <= 1e-6) because a NaN fails every comparison and is
            // counted too; difference > 1e-6 would let it pass.
            for (size_t frame = 0; frame < out.size() / 2; ++frame)
                for (int channel = 0; channel < 2; ++channel)
                    if (!(std::fabs(out[frame * 2 + channel] - c.gain * SineSample(reference, frame)) <= 1e-6f))
                        ++mismatches;
            EXPECT_EQ(0, mismatches);
            // Three blocks make three reads, also when a group is muted.
            EXPECT_EQ(c.readsRun ? 3 : 0, sine.reads.load());
        }
    }

    TEST(ChannelGroupTest, AddGroupMovesAGroupAndRefusesLoopsAndTheMaster)
    {
        ScopedSystem system;
        ChannelGroup* master = system.Master();
        ChannelGroup* a = nullptr;
        ChannelGroup* b = nullptr;
        ASSERT_EQ(OK, system->createChannelGroup("a", &a));
        ASSERT_EQ(OK, system->createChannelGroup("b", &b));
        ChannelGroup* parent = nullptr;
        EXPECT_EQ(OK, b->getParentGroup(&parent));
        EXPECT_EQ(master, parent) << "a new group sits under the master group";
        // parent still holds the master from the call above, so the null check shows that the call
        // succeeds and writes null.
        EXPECT_EQ(OK, master->getParentGroup(&parent));
        EXPECT_EQ(nullptr, parent);

        ASSERT_EQ(OK, a->addGroup(b));
        int count = 0;
        master->getNumGroups(&count);
        EXPECT_EQ(1, count) << "b left the master group";
        ChannelGroup* child = nullptr;
        EXPECT_EQ(OK, a->getGroup(0, &child));
        EXPECT_EQ(b, child);
        // a has one child, so index 1 is the first one out of range.
        EXPECT_EQ(ERR_INVALID_PARAM, a->getGroup(1, &child));
        int feeds = 0;
        ScopedSystem::Head(b)->getNumOutputs(&feeds);
        EXPECT_EQ(1, feeds) << "b's head feeds only its new parent";

        // b is already under a; accepting this would close a loop that never reaches the master.
        EXPECT_EQ(ERR_INVALID_PARAM, b->addGroup(a)) << "an ancestor";
        EXPECT_EQ(ERR_INVALID_PARAM, a->addGroup(a));
        EXPECT_EQ(ERR_INVALID_PARAM, a->addGroup(master));
        EXPECT_EQ(ERR_UNSUPPORTED, master->release());

        // Releasing a moves b to the master group; b still plays.
        TestUnitState constant;
        constant.value = 0.5f;
        ScopedSystem::Head(b)->addInput(system.MakeUnit("constant", GenerateRead, &constant), nullptr);
        ASSERT_EQ(OK, a->release());
        master->getNumGroups(&count);
        // The count is 1 as before, but the child is now b instead of a.
        EXPECT_EQ(1, count);
        EXPECT_EQ(OK, b->getParentGroup(&parent));
        EXPECT_EQ(master, parent);
        // The constant comes through unchanged because b and the master are left at volume 1.
        EXPECT_EQ(0.5f, system.Mix(1)[0]);
        char name[8] = {};
        b->getName(name, sizeof(name));
        EXPECT_STREQ("b", name);
    }

    TEST(ChannelGroupTest, AddDSPPlacesUnitsFromTheHeadDownToTheFader)
    {
        ScopedSystem system;
        ChannelGroup* group = nullptr;
        ASSERT_EQ(OK, system->createChannelGroup("chain", &group));
        // Taken while the chain is empty. After the first addDSP the head is an added unit, and
        // the fader can no longer be had this way.
        DSP* fader = ScopedSystem::Head(group);
        TestUnitState constant;
        constant.value = 0.25f;
        fader->addInput(system.MakeUnit("constant", GenerateRead, &constant), nullptr);
        DSP* first = system.MakeUnit("first", DoubleRead, nullptr);
        DSP* second = system.MakeUnit("second", DoubleRead, nullptr);
        DSP* middle = system.MakeUnit("middle", DoubleRead, nullptr);
        ASSERT_EQ(OK, group->addDSP(first, nullptr));
        DSPConnection* feed = nullptr;
        ASSERT_EQ(OK, group->addDSP(second, &feed));
        // The chain from the head grows as first, fader; then second, first, fader; then, with
        // index 1 counted from the head, second, middle, first, fader.
        ASSERT_EQ(OK, group->addDSP(1, middle, nullptr));
        EXPECT_EQ(second, ScopedSystem::Head(group));

        // second <- middle <- first <- fader, the head feeding the master.
        DSP* below = nullptr;
        const DSP* expected[] = { middle, first, fader };
        // Follows input 0 downwards from the head. Requiring one input at each step also catches
        // an old link left behind by an insertion, such as second still fed by first.
        DSP* unit = second;
        for (const DSP* next : expected)
        {
            int inputs = 0;
            unit->getNumInputs(&inputs);
            EXPECT_EQ(1, inputs);
            ASSERT_EQ(OK, unit->getInput(0, &below, nullptr));
            EXPECT_EQ(next, below);
            unit = below;
        }
        DSP* output = nullptr;
        ASSERT_EQ(OK, second->getOutput(0, &output, nullptr));
        EXPECT_EQ(ScopedSystem::Head(system.Master()), output);
        DSP* feedInput = nullptr;
        // feed was handed back when first fed second directly. Putting middle between them must
        // leave it a connection whose input is first.
        feed->getInputUnit(&feedInput);
        EXPECT_EQ(first, feedInput) << "the connection handed back feeds the new unit";
        // 0.25 × 2 × 2 × 2 = 2.0, which also shows that the float output isn't clipped at 1.0.
        EXPECT_EQ(2.0f, system.Mix(1)[0]) << "0.25 doubled three times";

        // An index past the chain puts the unit just above the fader.
        DSP* last = system.MakeUnit("last", DoubleRead, nullptr);
        // The chain holds three added units, so 99 is far past its end; the order becomes second,
        // middle, first, last, fader.
        ASSERT_EQ(OK, group->addDSP(99, last, nullptr));
        ASSERT_EQ(OK, last->getInput(0, &below, nullptr));
        EXPECT_EQ(fader, below);
        ASSERT_EQ(OK, first->getInput(0, &below, nullptr));
        EXPECT_EQ(last, below);
        EXPECT_EQ(ERR_UNSUPPORTED, fader->release()) << "the fader goes with its group";
    }

    TEST(ChannelGroupTest, TheSpeakerModeSetsTheChannelCountEveryUnitAndTheOutputMixAt)
    {
        // Indexed by the numeric value of the speaker mode, so its order has to follow the enum.
        // The loop starts at SPEAKERMODE_MONO.
        const int channels[] = { 0, 1, 2, 4, 5, 6, 8, 2 };
        for (int mode = SPEAKERMODE_MONO; mode <= SPEAKERMODE_STEREO_COMPATIBLE; ++mode)
        {
            SCOPED_TRACE(mode);
            ScopedSystem system(OUTPUTTYPE_MANUALSTEP, SpeakerMode(mode));
            ASSERT_EQ(OK, system.InitResult());
            int outputChannels = 0;
            system->getSoftwareFormat(nullptr, nullptr, &outputChannels, nullptr, nullptr, nullptr);
            EXPECT_EQ(channels[mode], outputChannels);
            TestUnitState constant;
            constant.value = 0.5f;
            DSP* unit = system.MakeUnit("any channels", GenerateRead, &constant);
            int unitChannels = 0;
            unit->getInfo(nullptr, nullptr, &unitChannels);
            EXPECT_EQ(channels[mode], unitChannels);
            ScopedSystem::Head(system.Master())->addInput(unit, nullptr);
            const std::vector<float> out = system.Mix(1);
            EXPECT_EQ(size_t(1024 * channels[mode]), out.size());
            // The last float belongs to the last channel of the last frame, so a mix that fills
            // just the first channels fails here.
            EXPECT_EQ(0.5f, out.back());
        }
        // Created by hand because the refused settings are tried on a system that was never
        // initialised; it therefore needs its own release.
        System* system = nullptr;
        ASSERT_EQ(OK, System_Create(&system));
        // The table above ends at index 7, so 8 is one past the last mode.
        EXPECT_EQ(ERR_INVALID_PARAM, system->setSpeakerMode(SpeakerMode(8)));
        EXPECT_EQ(ERR_INVALID_PARAM, system->setSoftwareFormat(4000, SOUND_FORMAT_PCMFLOAT, 0, 8, DSP_RESAMPLER_LINEAR)) << "a refused rate";
        system->release();
    }
}
