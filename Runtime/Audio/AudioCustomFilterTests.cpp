/*
 * Runs real script filters in a scene with a listener and a looping source of constant level, and
 * judges them by the mixed output. One filter halves the block and one clears it and throws, so
 * the level shows whether the script's result was used. Counters written in the filters tell how
 * often they ran and with how many samples. The fixture registers the script classes and swaps in
 * its own audio module for the length of a test.
 */
#include <gtest/gtest.h>
#include <atomic>
#include <vector>
#include "Platform/AudioKit/DSPDescription.h"
#include "Platform/ScriptRuntime/Metadata/ScriptRegistration.h"
#include "Platform/ScriptRuntime/ScriptArray.h"
#include "Runtime/Audio/AudioCustomFilter.h"
#include "Runtime/Audio/AudioModule.h"
#include "Runtime/Audio/AudioSourceTestSupport.h"
#include "Runtime/Mono/MonoBehaviour/MonoBehaviour.h"
#include "Runtime/Mono/ScriptingWrappers.h"
#include "Runtime/Objects/GameObject/ComponentAdding.h"
#include "Scripts/Engine/EngineObject.h"
#include "Tests/Support/LogSink.h"

namespace AudioFilterTests
{
    constexpr const char* kImage = "AudioFilterTests.dll";

    // Atomic because the filters write it from the mixer's read callback while the test reads it.
    inline std::atomic<int>& Calls()
    {
        static std::atomic<int> s_Calls{ 0 };
        return s_Calls;
    }
    inline std::atomic<int>& LastLength()
    {
        // Starts at -1, which no block can have, so an empty block's 0 is told apart from no call
        // at all.
        static std::atomic<int> s_Length{ -1 };
        return s_Length;
    }

    // Halves every sample of the block.
    class HalvingFilter : public TarvoEngine::MonoBehaviour
    {
        TARVO_CLASS_NAMED(HalvingFilter, MonoBehaviour, "HalvingFilter", "Tests", kImage)
    public:
        void OnAudioFilterRead(Ref<Array<float>> data, int32_t)
        {
            ++Calls();
            LastLength() = data->GetLength();
            for (int32_t i = 0; i < data->GetLength(); ++i)
                (*data)[i] *= 0.5f;
        }
    };

    // Zeroes the block, then throws.
    class ThrowingFilter : public TarvoEngine::MonoBehaviour
    {
        TARVO_CLASS_NAMED(ThrowingFilter, MonoBehaviour, "ThrowingFilter", "Tests", kImage)
    public:
        void OnAudioFilterRead(Ref<Array<float>> data, int32_t)
        {
            // Counted before the throw, so the count can be compared with the logged exceptions.
            ++Calls();
            for (int32_t i = 0; i < data->GetLength(); ++i)
                (*data)[i] = 0.0f;
            RaiseInvalidCastException();
        }
    };

    void EnsureRegistered()
    {
        // A static initializer registers the classes once per process, while the error count is
        // checked in every SetUp.
        static const int32_t s_Errors = [] {
            ScriptRegistration r(kImage);
            r.Class<HalvingFilter>("Tests", "HalvingFilter").MessageMethods();
            r.Class<ThrowingFilter>("Tests", "ThrowingFilter").MessageMethods();
            return r.GetErrorCount();
        }();
        EXPECT_EQ(0, s_Errors);
    }
}

namespace
{
    using namespace AudioFilterTests;

    // A started manager with the module published, a listener and a 2D
    // source playing a constant clip.
    class AudioFilterTest : public testing::Test
    {
    protected:
        void SetUp() override
        {
            EnsureRegistered();
            // Kept so that TearDown can put it back after the module's cleanup; the module starts
            // with none published.
            m_PreviousAudio = GetIAudio();
            SetIAudio(nullptr);
            AudioModuleInitialize();
            Calls() = 0;
            m_Scene.MakeClip(m_Clip, 480000);
            m_Scene.source->SetAudioClip(m_Clip.clip);
            // Looping keeps the level steady however many blocks a test mixes.
            m_Scene.source->Loop = true;
            m_Scene.Activate(*m_Scene.sourceObject);
        }
        void TearDown() override
        {
            AudioModuleCleanup();
            SetIAudio(m_PreviousAudio);
        }

        ::MonoBehaviour* AddFilter(GameObject& gameObject, const ScriptClass* klass)
        {
            core::string error;
            Tarvo::Component* component = AddComponent(gameObject, &TypeRecords::MonoBehaviour, klass, &error);
            // Does not end the test on failure, so a null component can still come back after the
            // error is shown.
            EXPECT_NE(nullptr, component) << error.c_str();
            return m_Scene.objects.Keep(static_cast<::MonoBehaviour*>(component));
        }

        // The level of the left side after the source played a while.
        float PlayedLevel()
        {
            m_Scene.source->Play();
            m_Scene.Update();
            // These blocks are dropped, so the level is read once playback is under way.
            m_Scene.manager.Mix(4);
            const std::vector<float> mixed = m_Scene.manager.Mix(1);
            // The mix alternates left and right, so the second sample from the end is the left
            // side of the last frame.
            return mixed[mixed.size() - 2];
        }

        IAudio* m_PreviousAudio = nullptr;
        AudioSourceScene m_Scene;
        ScopedClip m_Clip;
    };

    // Compares three levels of one running source: without a filter, with it, and with it
    // disabled.
    TEST_F(AudioFilterTest, AListenersFilterHalvesTheMixAndADisabledOneIsBypassed)
    {
        m_Scene.Activate(*m_Scene.listenerObject);
        const float plain = PlayedLevel();
        ASSERT_GT(plain, 0.0f);
        ::MonoBehaviour* filter = AddFilter(*m_Scene.listenerObject, HalvingFilter::StaticClass());
        ASSERT_NE(nullptr, filter->GetAudioCustomFilter());
        EXPECT_EQ(m_Scene.listener, filter->GetAudioCustomFilter()->m_Listener) << "taken on OnDidAddComponent";
        // One block is mixed and dropped after the change, so the next is measured with the filter
        // in place throughout.
        m_Scene.manager.Mix(1);
        const std::vector<float> halved = m_Scene.manager.Mix(1);
        EXPECT_NEAR(plain * 0.5f, halved[halved.size() - 2], 1e-5f);
        EXPECT_GT(Calls().load(), 0);
        EXPECT_EQ(int(halved.size()), LastLength().load()) << "a block of frames times channels";
        // A block of no frames hands the script an empty array.
        AudioKit::DSPState state{ filter->GetAudioCustomFilter()->GetDSP(), nullptr };
        float none = 0.0f;
        const int before = Calls().load();
        // 0 frames times 2 channels is a count of 0: nothing is copied, but the script still runs
        // once.
        EXPECT_EQ(AudioKit::OK, AudioCustomFilter::ReadCallback(&state, &none, &none, 0, 2, 2));
        EXPECT_EQ(before + 1, Calls().load());
        EXPECT_EQ(0, LastLength().load());
        filter->SetEnabled(false);
        // Read after the filter is disabled, so blocks it handled earlier do not count.
        const int calls = Calls().load();
        m_Scene.manager.Mix(1);
        const std::vector<float> bypassed = m_Scene.manager.Mix(1);
        EXPECT_NEAR(plain, bypassed[bypassed.size() - 2], 1e-5f);
        EXPECT_EQ(calls, Calls().load()) << "not called while disabled";
    }

    TEST_F(AudioFilterTest, AThrowingFilterLogsEachBlockAndLeavesItAsItCameIn)
    {
        m_Scene.Activate(*m_Scene.listenerObject);
        const float plain = PlayedLevel();
        LogCapture log(LogCapture::kAllowErrors);
        AddFilter(*m_Scene.listenerObject, ThrowingFilter::StaticClass());
        const std::vector<float> mixed = m_Scene.manager.Mix(2);
        // The plain level, not the zeros the filter wrote: the callback skips the copy out after
        // an exception.
        EXPECT_NEAR(plain, mixed[mixed.size() - 2], 1e-5f);
        size_t exceptions = 0;
        for (const CapturedLogMessage& message : log.GetMessages())
            exceptions += message.type == kLogTypeException ? 1 : 0;
        EXPECT_EQ(size_t(Calls().load()), exceptions) << "one per block";
        // Two blocks were mixed, so the equality above cannot hold merely because nothing ran.
        EXPECT_GE(exceptions, 2u);
    }

    // A filter belongs to one chain, so the order matters: the source has to take it before the
    // listener looks.
    TEST_F(AudioFilterTest, AFilterASourceTookFirstStaysWithItAndTheListenerWarns)
    {
        ::MonoBehaviour* filter = AddFilter(*m_Scene.sourceObject, HalvingFilter::StaticClass());
        m_Scene.source->Stop(true);
        // With no clip, Play has just the filter to run, and by playing it the source becomes its
        // m_Source.
        m_Scene.source->SetAudioClip(nullptr);
        m_Scene.source->Play();
        ASSERT_NE(nullptr, filter->GetAudioCustomFilter());
        EXPECT_EQ(m_Scene.source, filter->GetAudioCustomFilter()->m_Source) << "a filter alone plays";
        // Put on the source's own GameObject, so that both components want the same filter.
        AudioListener* second = m_Scene.objects.AddComponent<AudioListener>(*m_Scene.sourceObject);
        LogCapture log;
        second->ApplyFilters();
        EXPECT_TRUE(log.ExpectMessage(kFilterTakenByListenerWarning, kLogTypeWarning));
        // The warning is not enough on its own: the listener must not have taken the filter as
        // well.
        EXPECT_EQ(nullptr, filter->GetAudioCustomFilter()->m_Listener);
    }
}
