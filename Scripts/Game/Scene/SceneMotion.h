#pragma once
// Small motion components: a constant rotator, an easing mover and
// billboards that face the main camera or its anchor child.
#include "Scripts/Engine/EngineObject.h"
#include "Scripts/Engine/Math/Vector3.h"
#include "Scripts/Game/GameTexts.h"
#include "Scripts/Kits/KitTexts.h"

namespace TarvoGame
{
    // Turns by its speeds (degrees a second about x, y and z) in its own space.
    class Rotator : public TarvoEngine::MonoBehaviour
    {
        TARVO_CLASS_NAMED(Rotator, TarvoEngine::MonoBehaviour, "Rotator", GameTexts::kGameNamespace, KitTexts::kGameImage)
    public:
        void Update();

        float speedX = 0.0f;
        float speedY = 0.0f;
        float speedZ = 0.0f;
    };

    // Eases towards target by 1.5 x frame time of the way each frame; once x
    // is within 0.05 of the target's it settles there. Only x settles: a
    // target apart in y alone keeps easing.
    class EaseToTarget : public TarvoEngine::MonoBehaviour
    {
        TARVO_CLASS_NAMED(EaseToTarget, TarvoEngine::MonoBehaviour, "EaseToTarget", GameTexts::kGameNamespace, KitTexts::kGameImage)
    public:
        void Update();
        // Destroys the component's object when it carries the removable tag.
        static void DestroyIfTagged(const Ref<TarvoEngine::Component>& component);

        TarvoEngine::Vector3 target;
    };

    // Looks at the main camera every frame (world up).
    class FaceMainCamera : public TarvoEngine::MonoBehaviour
    {
        TARVO_CLASS_NAMED(FaceMainCamera, TarvoEngine::MonoBehaviour, "FaceMainCamera", GameTexts::kGameNamespace, KitTexts::kGameImage)
    public:
        void Start();
        void Update();

        Ref<TarvoEngine::Transform> target;
    };

    // Looks at the main camera's anchor child every frame.
    class FaceCameraAnchor : public TarvoEngine::MonoBehaviour
    {
        TARVO_CLASS_NAMED(FaceCameraAnchor, TarvoEngine::MonoBehaviour, "FaceCameraAnchor", GameTexts::kGameNamespace, KitTexts::kGameImage)
    public:
        void Start();
        virtual void Update();

        Ref<TarvoEngine::Transform> target;
    };

    // As FaceCameraAnchor, keeping only the look's pitch, as a roll: Euler
    // angles (0, 0, x).
    class FaceCameraAnchorFlat : public FaceCameraAnchor
    {
        TARVO_CLASS_NAMED(FaceCameraAnchorFlat, FaceCameraAnchor, "FaceCameraAnchorFlat", GameTexts::kGameNamespace, KitTexts::kGameImage)
    public:
        void Update() override;
    };
}
