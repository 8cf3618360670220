/*
 * Each case wires constant sources, doublers and pass-through units into the head of the master
 * group, mixes whole blocks and compares the first output sample with arithmetic done by hand.
 * Read counters in the units' user data show whether a callback ran, which the sample alone can't
 * tell. The cases cover bypass, weighted fan-in, shared sources, removal, loop refusal, and the
 * callbacks and parameters of a description.
 */
#include <gtest/gtest.h>
#include <cmath>
#include <limits>
#include "Platform/AudioKit/AudioKitTestSupport.h"

namespace
{
    using namespace AudioKit;

    // Constants feeding units wired by each case into the master group; the
    // first sample of a mixed block tells what reached the output.
    class DSPGraphTest : public ::testing::Test
    {
    protected:
        // The state travels as the unit's user data and is held by reference, so a case can read
        // its counter after mixing.
        DSP* Constant(TestUnitState& state, float value)
        {
            state.value = value;
            return m_System.MakeUnit("constant", GenerateRead, &state);
        }
        DSP* Doubler(TestUnitState* counter = nullptr) { return m_System.MakeUnit("doubler", DoubleRead, counter); }
        DSP* Master() { return ScopedSystem::Head(m_System.Master()); }
        // Each call renders one block, so the number of calls matters wherever reads are counted.
        float Mixed() { return m_System.Mix(1)[0]; }

        ScopedSystem m_System;
    };

    TEST_F(DSPGraphTest, ABypassedUnitPassesItsInput)
    {
        TestUnitState source;
        TestUnitState doubled;
        DSP* doubler = Doubler(&doubled);
        ASSERT_EQ(OK, doubler->addInput(Constant(source, 0.5f), nullptr));
        ASSERT_EQ(OK, Master()->addInput(doubler, nullptr));
        // 0.5 goes through the doubler and reaches the master at 1.0.
        EXPECT_EQ(1.0f, Mixed());
        ASSERT_EQ(OK, doubler->setBypass(true));
        bool bypass = false;
        doubler->getBypass(&bypass);
        EXPECT_TRUE(bypass);
        EXPECT_EQ(0.5f, Mixed());
        // Two blocks were mixed, but only the one before the bypass called the read callback.
        EXPECT_EQ(1, doubled.reads.load()) << "no read while bypassed";
    }

    TEST_F(DSPGraphTest, FanInWeighsEachInputByItsConnectionsMix)
    {
        TestUnitState low;
        TestUnitState high;
        DSP* sum = nullptr;
        ASSERT_EQ(OK, m_System->createDSPByType(DSP_TYPE_PASSTHROUGH, &sum));
        DSPConnection* first = nullptr;
        DSPConnection* second = nullptr;
        ASSERT_EQ(OK, sum->addInput(Constant(low, 0.4f), &first));
        ASSERT_EQ(OK, sum->addInput(Constant(high, 0.8f), &second));
        ASSERT_EQ(OK, first->setMix(0.25f));
        ASSERT_EQ(OK, second->setMix(0.75f));
        ASSERT_EQ(OK, Master()->addInput(sum, nullptr));
        // 0.25 x 0.4 + 0.75 x 0.8 = 0.1 + 0.6 = 0.7. These decimals have no exact binary form,
        // hence the tolerant comparison; the other cases use powers of two and can compare
        // exactly.
        EXPECT_FLOAT_EQ(0.25f * 0.4f + 0.75f * 0.8f, Mixed());
        float mix = 0.0f;
        second->getMix(&mix);
        EXPECT_EQ(0.75f, mix);
        EXPECT_EQ(ERR_INVALID_FLOAT, first->setMix(std::numeric_limits<float>::quiet_NaN()));
        EXPECT_EQ(ERR_INVALID_FLOAT, first->setMix(std::numeric_limits<float>::denorm_min()));
    }

    TEST_F(DSPGraphTest, AUnitFeedingTwoUnitsRunsOncePerBlock)
    {
        TestUnitState shared;
        DSP* source = Constant(shared, 0.25f);
        DSP* left = Doubler();
        DSP* right = Doubler();
        left->addInput(source, nullptr);
        right->addInput(source, nullptr);
        Master()->addInput(left, nullptr);
        Master()->addInput(right, nullptr);
        int outputs = 0;
        source->getNumOutputs(&outputs);
        EXPECT_EQ(2, outputs);
        // Each doubler turns 0.25 into 0.5 and the master sums both branches to 1.0. The second
        // block must give the same, which shows that buffers don't accumulate from block to block.
        EXPECT_EQ(1.0f, Mixed());
        EXPECT_EQ(1.0f, Mixed());
        // Two blocks with two paths each would give four reads if the source ran once per
        // connection.
        EXPECT_EQ(2, shared.reads.load());
    }

    TEST_F(DSPGraphTest, RemoveJoinsTheNeighboursAndDisconnectAllKeepsWhatItIsAskedToKeep)
    {
        TestUnitState source;
        DSP* constant = Constant(source, 0.25f);
        DSP* doubler = Doubler();
        DSPConnection* feed = nullptr;
        doubler->addInput(constant, &feed);
        feed->setMix(0.5f);
        Master()->addInput(doubler, nullptr);
        // 0.25 x 0.5 on the feed, doubled, is 0.25 again.
        EXPECT_EQ(0.25f, Mixed());

        ASSERT_EQ(OK, doubler->remove());
        // Starts at -1 so that a call which writes nothing can't pass for a count of zero.
        int count = -1;
        doubler->getNumInputs(&count);
        EXPECT_EQ(0, count);
        DSP* output = nullptr;
        DSPConnection* joined = nullptr;
        ASSERT_EQ(OK, constant->getOutput(0, &output, &joined));
        EXPECT_EQ(Master(), output);
        float mix = 0.0f;
        joined->getMix(&mix);
        // The joined connection carries the product of both mixes: 0.5 from the feed x 1.0 from
        // the connection to the master.
        EXPECT_EQ(0.5f, mix) << "the joined path keeps the levels it had";
        // The doubler no longer takes part, so 0.25 x 0.5 stays 0.125.
        EXPECT_EQ(0.125f, Mixed());

        // Back between them, then cut from the master only.
        Master()->disconnectAll(true, false);
        // This is a new connection at full level, so the earlier 0.5 is gone and the block below
        // reads 0.25 x 2 = 0.5.
        doubler->addInput(constant, nullptr);
        Master()->addInput(doubler, nullptr);
        EXPECT_EQ(0.5f, Mixed());
        ASSERT_EQ(OK, doubler->disconnectAll(false, true));
        doubler->getNumInputs(&count);
        EXPECT_EQ(1, count) << "inputs kept";
        doubler->getNumOutputs(&count);
        EXPECT_EQ(0, count);
        // The doubler still has its source, but nothing pulls the doubler, so the master has no
        // input to mix.
        EXPECT_EQ(0.0f, Mixed());
    }

    TEST_F(DSPGraphTest, ConnectionsThatCloseALoopAreRefused)
    {
        DSP* a = Doubler();
        DSP* b = Doubler();
        DSP* c = Doubler();
        ASSERT_EQ(OK, b->addInput(a, nullptr));
        ASSERT_EQ(OK, c->addInput(b, nullptr));
        // a already reaches c through b, so c feeding a would close a -> b -> c -> a. The mixer
        // renders inputs by recursion and relies on such loops being refused here.
        EXPECT_EQ(ERR_INVALID_PARAM, a->addInput(c, nullptr));
        // The shortest loop is a unit feeding itself; a null input gets the same answer.
        EXPECT_EQ(ERR_INVALID_PARAM, a->addInput(a, nullptr));
        EXPECT_EQ(ERR_INVALID_PARAM, a->addInput(nullptr, nullptr));
    }

    TEST_F(DSPGraphTest, OnlyThePassThroughTypeIsBuiltIn)
    {
        const struct
        {
            int type;
            Result result;
        } cases[] = { { DSP_TYPE_PASSTHROUGH, OK }, { DSP_TYPE_UNKNOWN, ERR_UNSUPPORTED }, { 2, ERR_UNSUPPORTED }, { 999, ERR_UNSUPPORTED } };
        // The cast lets the table try numbers outside the named types. The pointer starts null, so
        // the second check also proves that a refused type leaves it unwritten.
        for (const auto& c : cases)
        {
            DSP* unit = nullptr;
            EXPECT_EQ(c.result, m_System->createDSPByType(DSPType(c.type), &unit)) << c.type;
            EXPECT_EQ(c.result == OK, unit != nullptr);
        }
    }

    struct ParameterUnit
    {
        int creates = 0;
        int releases = 0;
        float lastSet = 0.0f;
        Result createResult = OK;
    };

    // Reaches the test's record through the unit itself. This also works inside the create
    // callback, so the user data has to be set on the unit before that callback runs.
    ParameterUnit* Owner(DSPState* state)
    {
        void* userData = nullptr;
        state->instance->getUserData(&userData);
        return static_cast<ParameterUnit*>(userData);
    }

    TEST_F(DSPGraphTest, ADescriptionsCallbacksParametersAndInfoReachTheUnit)
    {
        static const DSPParameterDesc parameters[] = { { -80.0f, 0.0f, -10.0f, "Threshold", "dB", "level" }, { 0.0f, 1.0f, 1.0f, "Mix", "%", "mix" } };
        DSPDescription description = TestDescription("described", nullptr, nullptr);
        description.version = 7;
        description.channels = 1;
        description.numParameters = 2;
        description.paramDesc = parameters;
        // The comma operator counts the call first and then answers with createResult, which the
        // case changes later to make creation fail.
        description.create = [](DSPState* state) { return ++Owner(state)->creates, Owner(state)->createResult; };
        description.release = [](DSPState* state) { return ++Owner(state)->releases, OK; };
        description.setParameter = [](DSPState* state, int, float value) { return Owner(state)->lastSet = value, OK; };
        ParameterUnit owner;
        description.userData = &owner;
        DSP* unit = nullptr;
        ASSERT_EQ(OK, m_System->createDSP(&description, &unit));
        EXPECT_EQ(1, owner.creates);

        char name[kDSPNameLength] = {};
        unsigned int version = 0;
        int channels = 0;
        unit->getInfo(name, &version, &channels);
        EXPECT_STREQ("described", name);
        EXPECT_EQ(7u, version);
        EXPECT_EQ(1, channels);
        System* system = nullptr;
        unit->getSystemObject(&system);
        EXPECT_EQ(&m_System.Get(), system);

        float value = 0.0f;
        char text[kDSPParameterValueTextLength] = {};
        ASSERT_EQ(OK, unit->getParameter(0, &value, text, sizeof(text)));
        // Nothing has been set yet, so the value comes from the description's default.
        EXPECT_EQ(-10.0f, value) << "the default";
        EXPECT_STREQ("-10", text);
        // -120 lies below the minimum of -80, and the callback must see -80 rather than the
        // requested value.
        ASSERT_EQ(OK, unit->setParameter(0, -120.0f));
        EXPECT_EQ(-80.0f, owner.lastSet) << "clamped to the range";
        // Infinity is refused outright instead of being clamped to the maximum of 1.
        EXPECT_EQ(ERR_INVALID_FLOAT, unit->setParameter(1, std::numeric_limits<float>::infinity()));
        // Two parameters make 0 and 1 the valid indices, so 2 is the first one past the end.
        EXPECT_EQ(ERR_INVALID_PARAM, unit->setParameter(2, 0.0f));
        DSPParameterDesc info{};
        ASSERT_EQ(OK, unit->getParameterInfo(1, &info));
        EXPECT_STREQ("Mix", info.name);

        ASSERT_EQ(OK, unit->release());
        EXPECT_EQ(1, owner.releases);

        owner.createResult = ERR_UNSUPPORTED;
        unit = nullptr;
        EXPECT_EQ(ERR_UNSUPPORTED, m_System->createDSP(&description, &unit)) << "a failing create callback makes no unit";
        EXPECT_EQ(nullptr, unit);
        // createResult still holds ERR_UNSUPPORTED, so the different answer here can only come
        // from the channel count.
        description.channels = kMaxChannels + 1;
        EXPECT_EQ(ERR_INVALID_PARAM, m_System->createDSP(&description, &unit));
    }
}
