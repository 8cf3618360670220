#pragma once
// "PlayerTests.ParticleFrameProbe": at the end of each listed frame, after
// the cameras have moved (a late execution order), what the main camera
// shows of the level's particles, in screen pixels from the bottom left:
//   with cameraTarget named, from cameraFrame on the camera is first moved
//   over that object (keeping its depth) every frame;
//   "pframe F job NAME pending|done" for each named system first, before
//   anything waits for it: whether its update job of the frame is still
//   in flight (LateUpdate runs between the frame's particle update calls);
//   "pframe F particle NAME X Y S A R G B W V VX VY" for each particle of
//   each named system: its screen position, its stored size in pixels (x),
//   its age as a share of its life, its stored colour's bytes, its speed
//   and its velocity's world x and y (what it moves by, in units a second);
//   "pframe F aim NAME X Y U V" for each named point: its screen position
//   and that of the point a unit along its up axis;
//   "pframe F rect NAME X0 Y0 X1 Y1" for each named collider: the screen
//   rectangle of its world bounds;
//   "pframe F none" without a main camera.
#include "Platform/ScriptRuntime/ScriptArray.h"
#include "Scripts/Engine/EngineObject.h"
#include "Tests/PlayerTestBuild/PlayerTestScripts.h"

class ScriptRegistration;

namespace PlayerTests
{
    class ParticleFrameProbe : public TarvoEngine::MonoBehaviour
    {
        TARVO_CLASS_NAMED(ParticleFrameProbe, TarvoEngine::MonoBehaviour, "ParticleFrameProbe", kNamespace, kImage)
    public:
        void LateUpdate();

        Ref<Array<int32_t>> frames;
        Ref<List<Ref<String>>> systems;
        Ref<List<Ref<String>>> points;
        Ref<List<Ref<String>>> colliders;
        Ref<String> cameraTarget;
        int32_t cameraFrame = 0;
    };

    void RegisterParticleFrameProbe(ScriptRegistration& r);
}
