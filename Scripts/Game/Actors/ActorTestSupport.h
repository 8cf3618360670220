#pragma once
// The actor tests: the level fixture (recording natives, a fresh preference
// store, frames of any length) with physics managers whose gravity is off,
// a screen for pixel cameras, an input manager, a fresh input kit with a
// scriptable controller source, the actors' tags and layer, recorders and
// live stand-ins for the components whose native side is not built yet, a seeded generator and the player's class-wide record reset
// around every case.
#include <cmath>
#include <cstdio>
#include <string>
#include <memory>
#include "Platform/InputKit/InputKitManager.h"
#include "Platform/InputKit/ScriptableDeviceSource.h"
#include "Runtime/Rendering/Camera/CameraTestSupport.h"
#include "Runtime/Core/Math/Random.h"
#include "Runtime/Objects/Managers/TagManager.h"
#include "Runtime/Physics/PhysicsManager.h"
#include "Runtime/Physics/Rigidbody/Rigidbody.h"
#include "Runtime/Physics2D/Physics2DSettings.h"
#include "Runtime/Physics2D/Rigidbody2D.h"
#include "Runtime/Player/Input/InputTestSupport.h"
#include "Scripts/Engine/Camera/Camera.h"
#include "Scripts/Engine/Particles/ParticleSystem.h"
#include "Scripts/Engine/Physics/Physics2DClasses.h"
#include "Scripts/Engine/Physics/PhysicsClasses.h"
#include "Scripts/Engine/Rendering/Renderer.h"
#include "Scripts/Game/Actors/ActorRegistration.h"
#include "Scripts/Game/Actors/GameCamera.h"
#include "Scripts/Game/Actors/MovementMotor.h"
#include "Scripts/Game/Actors/Player.h"
#include "Scripts/Game/Level/LevelTestSupport.h"
#include "Scripts/Kits/Camera2D/PixelCamera.h"
#include "Scripts/Kits/KitPlayMode.h"

namespace ActorTests
{
    using namespace TarvoGame;
    namespace TE = TarvoEngine;
    using GameTests::Text;
    using LevelTests::Record;
    using LevelTests::Utf8;
    using TE::Vector3;

    inline std::string Describe(Vector3 v)
    {
        char text[96];
        std::snprintf(text, sizeof(text), "(%.4g, %.4g, %.4g)", v.x, v.y, v.z);
        return text;
    }

    inline void RecordBool(ScriptObject* animator, int32_t id, bool value) { Record().Add(Record().Label(animator) + " bool " + std::to_string(id) + (value ? " on" : " off")); }
    inline void RecordOneShot(ScriptObject* source, ScriptObject* clip, float) { Record().Add(Record().Label(source) + " one shot " + Record().Label(clip)); }
    inline void RecordEmit(ScriptObject* system, int32_t count) { Record().Add(Record().Label(system) + " emit " + std::to_string(count)); }

    inline void RecordText(ScriptObject* mesh, ScriptObject* text) { Record().Add(Record().Label(mesh) + " text " + Utf8(Ref<String>::FromObject(text))); }

    // Text meshes record what they are given (the stand-ins have no native
    // text mesh).
    inline void AddTextRecorder(ScopedInternalCallDoubles& recorders) { recorders.Add("TarvoEngine.TextMesh::set_text", &RecordText); }

    inline void AddActorRecorders(ScopedInternalCallDoubles& recorders)
    {
        recorders.Add("TarvoEngine.Animator::SetBoolID", &RecordBool)
            .Add("TarvoEngine.AudioSource::PlayOneShot", &RecordOneShot)
            // Emission has a native; the recorder stands in for it.
            .Add("TarvoEngine.ParticleSystem::INTERNAL_CALL_Emit", &RecordEmit);
    }

    class ActorTest : public LevelTests::LevelTest
    {
    protected:
        static constexpr uint32_t kFlashExemptTag = TagManager::kFirstUserTag + 3;
        static constexpr uint32_t kDamagerTag = TagManager::kFirstUserTag + 4;
        static constexpr int32_t kDeadPiecesLayer = 12;

        void SetUp() override
        {
            LevelTest::SetUp();
            AddActorRecorders(m_Recorders);
            KitPlayMode::Override(true, false);
            m_Tags->RegisterTag(kFlashExemptTag, GameTexts::kFlashExemptTag);
            m_Tags->RegisterTag(kDamagerTag, GameTexts::kDamagerTag);
            m_Tags->RegisterLayer(kDeadPiecesLayer, GameTexts::kDeadPiecesLayerName);
            m_SavedRandom = GetGlobalRandom();
            GetGlobalRandom() = Rand(7);
            ResetPlayerRecord();
            GameCamera::instance = Ref<GameCamera>();
            m_PreviousScreen = GetScreenManagerPtr();
            SetScreenManager(&m_Screen);
            InputKitManager::Reset();
            m_Pads = std::make_unique<ScriptableDeviceSource>();
            s_StandIns = New<List<Ref<TE::Object>>>();
            // Fixed steps and frames start from a known time.
            RunFor(0.02);
        }

        void TearDown() override
        {
            SetScreenManager(m_PreviousScreen);
            m_Pads.reset();
            InputKitManager::Reset();
            for (Ref<TE::Object> standIn : s_StandIns.Get())
                standIn->nativePtr = 0;
            s_StandIns = Ref<List<Ref<TE::Object>>>();
            ResetPlayerRecord();
            GameCamera::instance = Ref<GameCamera>();
            GetGlobalRandom() = m_SavedRandom;
            KitPlayMode::ClearOverride();
            LevelTest::TearDown();
        }

        // The player's class-wide record as the run starts, without a player.
        static void ResetPlayerRecord()
        {
            Player::statics = PlayerStatics();
            Player::instance = Ref<Player>();
        }

        // A labelled stand-in for a component whose module is not built yet:
        // alive to the null rule through a native pointer that only the
        // recorders see (they never read it), cleared after the case. No
        // native object is behind it, so an object that holds one is never
        // copied (Instantiate reads the native object of every reference).
        template<class T>
        Ref<T> StandIn(const char* label)
        {
            Ref<T> standIn = Labelled<T>(label);
            standIn->nativePtr = reinterpret_cast<intptr_t>(&s_StandInTarget);
            s_StandIns.Get()->Add(standIn);
            return standIn;
        }

        // A weightless 3D body on a new object at the position.
        Ref<TE::Rigidbody> AddBody(const Ref<TE::GameObject>& holder)
        {
            Ref<TE::Rigidbody> body = holder->AddComponent<TE::Rigidbody>();
            Native<::Rigidbody>(body)->SetUseGravity(false);
            return body;
        }

        Ref<TE::Rigidbody2D> AddBody2D(const Ref<TE::GameObject>& holder)
        {
            Ref<TE::Rigidbody2D> body = holder->AddComponent<TE::Rigidbody2D>();
            Native<::Rigidbody2D>(body)->SetGravityScale(0.0f);
            return body;
        }

        template<class N, class S>
        static N* Native(const Ref<S>& wrapper)
        {
            return static_cast<N*>(Scripting::GetWrapperNativePtr(ToScriptingObject(wrapper.GetObject())));
        }

        // A pixel camera on the main camera.
        Ref<Camera2DKit::PixelCamera> MakePixelCamera(const char* name = "Camera")
        {
            Ref<TE::GameObject> object = MakeGameObject(name);
            object->set_tag(Text("MainCamera"));
            object->AddComponent<TE::Camera>();
            return object->AddComponent<Camera2DKit::PixelCamera>();
        }

        // A player under the player object name with a weightless body, a
        // motor, an aim line, a reticle, five spawn points, a death effect,
        // a muzzle flash, a hurt source with one clip and baseHealth 10;
        // configure changes it before it wakes. It starts in the next frame.
        // P is Player or a test class derived from it.
        template<class P = Player, class Configure>
        Ref<P> MakePlayer(Configure configure)
        {
            Ref<TE::GameObject> holder = MakeGameObject(GameTexts::kPlayerObjectName);
            holder->SetActive(false);
            AddBody(holder);
            holder->AddComponent<MovementMotor>();
            Ref<P> player = holder->AddComponent<P>();
            player->baseHealth = 10;
            Ref<TE::GameObject> line = Child(holder, "AimLine");
            player->aimLine = line->AddComponent<TE::LineRenderer>();
            player->reticle = Child(holder, "Reticle")->get_transform();
            Ref<TE::Transform>* const points[] = { &player->spawnPoint1, &player->spawnPoint2, &player->spawnPoint3, &player->spawnPoint4, &player->spawnPoint5 };
            for (int32_t i = 0; i < 5; ++i)
            {
                *points[i] = Child(holder, ("SpawnPoint" + std::to_string(i + 1)).c_str())->get_transform();
                (*points[i])->set_localPosition(Vector3(static_cast<float>(i - 2), 1.0f, 0.0f));
            }
            player->deathEffectPrefab = MakeGameObject("DeathEffect");
            player->deathEffectPrefab->set_tag(Text("Effect")); // its copies go with the case
            player->muzzleFlash = StandIn<TE::ParticleSystem>("muzzle flash");
            player->hurtSource = StandIn<TE::AudioSource>("hurt source");
            player->hurtClips = Array<Ref<TE::AudioClip>>::New(1);
            player->hurtClips->Set(0, Labelled<TE::AudioClip>("ouch"));
            configure(player);
            holder->SetActive(true);
            return player;
        }

        Ref<Player> MakePlayer()
        {
            return MakePlayer([](const Ref<Player>&) {});
        }

        static Ref<TE::GameObject> Child(const Ref<TE::GameObject>& parent, const char* name)
        {
            Ref<TE::GameObject> child = New<TE::GameObject>(Text(name));
            child->get_transform()->set_parent(parent->get_transform());
            return child;
        }

        // A controller of the scriptable source; the frames step the kit.
        InputKitDevice& AddPad() { return m_Pads->AddController("Pad"); }

        ScopedGlobalManager<PhysicsManager> m_Physics{ kPhysicsManagerSlot, &TypeRecords::PhysicsManager };
        ScopedGlobalManager<Physics2DSettings> m_Physics2D{ kPhysics2DSettingsSlot, &TypeRecords::Physics2DSettings };
        ScopedInputManager m_Input;
        TarvoFixedScreen m_Screen;
        ScreenManager* m_PreviousScreen = nullptr;
        Rand m_SavedRandom;
        std::unique_ptr<ScriptableDeviceSource> m_Pads;
        static inline StaticRef<List<Ref<TE::Object>>> s_StandIns;
        static inline int s_StandInTarget = 0;
    };
}
