// The spawn pool's sound form: the instance's source plays at once and the
// instance comes back once the source stops; a pooled sound loop with no
// interval spawns one sound a frame.
#include "Runtime/Audio/AudioSource.h"
#include "Runtime/Mono/ScriptingWrappers.h"
#include "Runtime/Objects/GameObject/ComponentAdding.h"
#include "Runtime/Scripting/Bindings/BindingTestSupport.h"
#include "Scripts/Engine/Audio/AudioSource.h"
#include "Scripts/Engine/Objects/ObjectGenerics.h"
#include "Scripts/Game/Actors/Props/EffectComponents.h"
#include "Scripts/Game/Pooling/PoolingTestSupport.h"

namespace
{
    using namespace PoolingTests;

    // No audio manager here: the source's play state is the test's.
    struct SourceDouble
    {
        int plays = 0;
        bool playing = false;
        std::vector<ScriptObject*> played;
    };

    // The one shared state. A function-local static is needed because the doubles below are plain
    // functions that receive no fixture, so the tests and the doubles must meet here.
    SourceDouble& Sources()
    {
        static SourceDouble s_Sources;
        return s_Sources;
    }

    // Counts the call and keeps the source, but leaves the playing flag alone. Starting a sound
    // therefore never makes it "playing"; a test must set that itself.
    void PlayDouble(ScriptObject* source, uint64_t)
    {
        ++Sources().plays;
        Sources().played.push_back(source);
    }

    bool IsPlayingDouble(ScriptObject*) { return Sources().playing; }

    class SpawnPoolAudioTest : public PoolingTest
    {
    protected:
        // The static outlives each test, so without this reset the counts and the playing flag of
        // one test would leak into the next.
        void SetUp() override
        {
            PoolingTest::SetUp();
            Sources() = SourceDouble();
        }

        // The source is added on the native side and then fetched back through its scripting
        // wrapper, which gives the typed reference that SpawnAudio takes.
        Ref<TE::AudioSource> MakeSoundPrefab()
        {
            Ref<TE::GameObject> prefab = MakeGameObject("Blip");
            GameObject& native = *static_cast<GameObject*>(Scripting::GetWrapperNativePtr(ToScriptingObject(prefab.GetObject())));
            Object* source = AddComponent(native, &TypeRecords::AudioSource, nullptr, nullptr);
            return As<TE::AudioSource>(Ref<ScriptObject>::FromObject(ToScriptObject(Scripting::GetScriptingWrapper(source))));
        }

        ScopedInternalCallDouble<void(ScriptObject*, uint64_t)> m_Play{ "TarvoEngine.AudioSource::Play(System.UInt64)", &PlayDouble };
        ScopedInternalCallDouble<bool(ScriptObject*)> m_IsPlaying{ "TarvoEngine.AudioSource::get_isPlaying()", &IsPlayingDouble };
    };

    TEST_F(SpawnPoolAudioTest, TheInstancePlaysAtOnceAndIsDespawnedWhenItStops)
    {
        Ref<SpawnPool> pool = MakePool("Sounds");
        Ref<TE::AudioSource> prefab = MakeSoundPrefab();
        // Set before the spawn: the listening coroutine reads the flag after its first yield, and
        // a false there would send the instance back before the "kept" check.
        Sources().playing = true;
        Ref<TE::AudioSource> spawned = pool->SpawnAudio(prefab, TE::Vector3(2, 0, 0), TE::Quaternion::get_identity());
        ASSERT_FALSE(spawned.IsNull());
        EXPECT_NE(prefab.GetObject(), spawned.GetObject());
        ASSERT_EQ(1, Sources().plays);
        EXPECT_EQ(spawned.GetObject(), Sources().played[0]) << "the pooled instance plays, not the prefab";

        Ref<TE::Transform> instance = spawned->get_transform();
        RunFrames(3);
        EXPECT_TRUE(pool->IsSpawned(instance)) << "kept while it plays";
        Sources().playing = false;
        // The coroutine notices the stop only when it next resumes, so frames must run between
        // clearing the flag and looking at the pool.
        RunFrames(2);
        EXPECT_FALSE(pool->IsSpawned(instance));
        EXPECT_FALSE(instance->get_gameObject()->get_activeSelf());
    }

    TEST_F(SpawnPoolAudioTest, APooledSoundLoopWithoutAnIntervalSpawnsOneSoundAFrame)
    {
        Ref<SpawnPool> pool = MakePool("Loop");
        Ref<TarvoGame::PooledSoundLoop> loop = pool->get_gameObject()->AddComponent<TarvoGame::PooledSoundLoop>();
        loop->soundPrefab = MakeSoundPrefab();
        loop->interval = 0.0f;
        // With the flag held true no sound ends, so every instance stays out during the count.
        Sources().playing = true;
        RunFrames(1);
        const int afterStart = Sources().plays;
        EXPECT_EQ(1, afterStart) << "the first sound comes with Start";
        RunFrames(3);
        // One play from the first frame plus one for each of the three that follow: 1 + 3 = 4.
        EXPECT_EQ(afterStart + 3, Sources().plays);
    }
}
