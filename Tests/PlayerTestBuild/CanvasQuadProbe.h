#pragma once
// The canvas quad probe of "PlayerTests.dll": on a rect transform with a
// CanvasRenderer below a canvas, Start fills the renderer with one quad
// over its rect through the script API (a new mesh, the canvas's default
// material, `color`, the white texture or with `ownTexture` a white texture
// of its own) and logs "quad F NAME x0 y0 x1 y1", F the frame count, with
// the rect's lower-left and upper-right world corners (pixels on an Overlay
// canvas of scale 1). At frame `moveAtFrame` (0: never) Update moves the
// rect by `moveBy` along x and logs "quad moved F NAME".
#include "Scripts/Engine/EngineObject.h"
#include "Scripts/Engine/Math/Color.h"
#include "Tests/PlayerTestBuild/PlayerTestScripts.h"

class ScriptRegistration;

namespace PlayerTests
{
    class CanvasQuadProbe : public TarvoEngine::MonoBehaviour
    {
        TARVO_CLASS_NAMED(CanvasQuadProbe, TarvoEngine::MonoBehaviour, "CanvasQuadProbe", kNamespace, kImage)
    public:
        void Start();
        void Update();

        TarvoEngine::Color color = TarvoEngine::Color(1, 1, 1, 1);
        bool ownTexture = false;
        int32_t moveAtFrame = 0;
        float moveBy = 0.0f;
    };

    void RegisterCanvasQuadProbe(ScriptRegistration& r);
}
