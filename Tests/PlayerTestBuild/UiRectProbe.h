#pragma once
// The rect transform probe of "PlayerTests.dll", logging through Debug.Log
// in lines "rect F ...", F the frame count:
//   UiRectProbe  on a rect transform under a rect-transform parent. Awake
//                subscribes to the driven-properties event ("rect F reapply
//                NAME" for each rect transform the engine sends). Start
//                places its rect against the parent's right edge (inset 10,
//                width 30), sizes it to height 80 keeping its anchors and
//                logs "rect F placed" with the anchors, size delta and
//                anchored position, "rect F corners" with the world corners
//                and "rect F contains" with whether each of `points` lies
//                in it (no camera, world units); then deactivates its own
//                object, which the engine answers with a reapply.
#include "Platform/ScriptRuntime/ScriptArray.h"
#include "Scripts/Engine/EngineObject.h"
#include "Scripts/Engine/Math/Vector2.h"
#include "Tests/PlayerTestBuild/PlayerTestScripts.h"

class ScriptRegistration;

namespace PlayerTests
{
    class UiRectProbe : public TarvoEngine::MonoBehaviour
    {
        TARVO_CLASS_NAMED(UiRectProbe, TarvoEngine::MonoBehaviour, "UiRectProbe", kNamespace, kImage)
    public:
        void Awake();
        void Start();
        void OnDestroy();

        Ref<Array<TarvoEngine::Vector2>> points;
    };

    void RegisterUiRectProbe(ScriptRegistration& r);
}
