#pragma once
// Probes of the game level's data in "PlayerTests.dll". Each writes its
// findings through Debug.Log as lines without the frame word.
//   PathProbe        at Start, after every object has woken: "blocked X Y
//                    0|1" for each point, then "path COUNT" and one "path
//                    X Y" per position of the path service's path from
//                    `from` to `to`
//   StatisticsProbe  at Start: "statistics KEY VALUE" for the highest-level
//                    key, the completed key of levelNumber, the lifetime
//                    kill and freed-prisoner totals and each lifetime
//                    counter key in counter order; then quits
//   ScreenProbe      at the end of each listed frame, after the cameras
//                    have moved (a late execution order): "screen F object
//                    NAME X Y Z" for each named object and "screen F offset
//                    NAME I X Y Z" for its position plus offsets[I] (or
//                    "screen F object NAME none" when no object has the
//                    name), and "screen F point I X Y Z" for points[I]: the
//                    main camera's own WorldToScreenPoint, the floats' bit
//                    patterns in hexadecimal; "screen F camera none"
//                    without a main camera
//   ParticleProbe    in frame, after the cameras have moved (a late
//                    execution order): with moveCamera the main camera is
//                    moved over the system named system (keeping its
//                    depth), then
//                    "particle F X Y Z" gives the oldest particle's
//                    position through the camera's WorldToScreenPoint (bit
//                    patterns as above), or "particle F none" without the
//                    system, a particle or a camera; and in each of
//                    meanFrames "particle-mean F X Y Z SX SY SZ": the
//                    system's particles' mean world position and the
//                    system's own ("particle-mean F none" without a
//                    particle)
//   EffectProbe      at the end of each listed frame, for each named
//                    object: "effect F NAME count N", the active objects
//                    of that name; then for the first one found, with a
//                    Light, "effect F NAME light 0|1 I" (enabled, the
//                    intensity's bits), and with a mesh filter and a
//                    renderer, "effect F NAME mesh A OX OY U0 V0 U3 V3":
//                    the shared material's main colour's alpha and main
//                    texture offset, and the shared mesh's first and
//                    fourth texture coordinates (bits as above); then,
//                    with a main camera, "effect F NAME screen X Y Z CX CY
//                    CZ": the middle of the mesh's first and fourth
//                    corners, then its first corner, through the camera's
//                    WorldToScreenPoint (bits as above)
#include "Platform/ScriptRuntime/ScriptArray.h"
#include "Scripts/Engine/EngineObject.h"
#include "Scripts/Engine/Math/Vector3.h"
#include "Tests/PlayerTestBuild/PlayerTestScripts.h"

class ScriptRegistration;

namespace PlayerTests
{
    class PathProbe : public TarvoEngine::MonoBehaviour
    {
        TARVO_CLASS_NAMED(PathProbe, TarvoEngine::MonoBehaviour, "PathProbe", kNamespace, kImage)
    public:
        void Start();

        Ref<Array<TarvoEngine::Vector3>> points;
        TarvoEngine::Vector3 from;
        TarvoEngine::Vector3 to;
    };

    class StatisticsProbe : public TarvoEngine::MonoBehaviour
    {
        TARVO_CLASS_NAMED(StatisticsProbe, TarvoEngine::MonoBehaviour, "StatisticsProbe", kNamespace, kImage)
    public:
        void Start();

        int32_t levelNumber = 0;
    };

    class ScreenProbe : public TarvoEngine::MonoBehaviour
    {
        TARVO_CLASS_NAMED(ScreenProbe, TarvoEngine::MonoBehaviour, "ScreenProbe", kNamespace, kImage)
    public:
        void LateUpdate();

        Ref<Array<int32_t>> frames;
        Ref<List<Ref<String>>> objects;
        Ref<Array<TarvoEngine::Vector3>> offsets;
        Ref<Array<TarvoEngine::Vector3>> points;
    };

    class ParticleProbe : public TarvoEngine::MonoBehaviour
    {
        TARVO_CLASS_NAMED(ParticleProbe, TarvoEngine::MonoBehaviour, "ParticleProbe", kNamespace, kImage)
    public:
        void LateUpdate();

        int32_t frame = 0;
        Ref<String> system;
        bool moveCamera = true;
        // Frames whose "particle-mean" line is logged.
        Ref<Array<int32_t>> meanFrames;
    };

    class EffectProbe : public TarvoEngine::MonoBehaviour
    {
        TARVO_CLASS_NAMED(EffectProbe, TarvoEngine::MonoBehaviour, "EffectProbe", kNamespace, kImage)
    public:
        void LateUpdate();

        Ref<Array<int32_t>> frames;
        Ref<List<Ref<String>>> objects;
    };

    void RegisterGameLevelProbes(ScriptRegistration& r);
}
