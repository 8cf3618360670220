#pragma once
// Scene components for touches and points of interest.
// "TarvoGame.TouchMessageSender" sends "Focus" to the object under the
// pointer for every touch that began this frame (one ray a frame serves
// them all); a point of interest answers it. "TarvoGame.CameraPointOnClick" and "CameraPointOnStart" mark a
// point with their "PointMarker" child and send the main camera's
// CameraMover there, on a click of the object's collider or at start; a
// camera already moving is left alone. A point without its marker logs an
// error naming itself and does nothing.
#include "Scripts/Engine/EngineObject.h"
#include "Scripts/Game/GameTexts.h"
#include "Scripts/Kits/KitTexts.h"

namespace TarvoGame
{
    class TouchMessageSender : public TarvoEngine::MonoBehaviour
    {
        TARVO_CLASS_NAMED(TouchMessageSender, TarvoEngine::MonoBehaviour, "TouchMessageSender", GameTexts::kGameNamespace, KitTexts::kGameImage)
    public:
        void Update();
    };

    // What both points of interest share: the marker, found once and kept
    // until destroyed, and the move to it.
    class CameraPoint : public TarvoEngine::MonoBehaviour
    {
        TARVO_CLASS_NAMED(CameraPoint, TarvoEngine::MonoBehaviour, "CameraPoint", GameTexts::kGameNamespace, KitTexts::kGameImage)
    public:
        Ref<TarvoEngine::Transform> Marker();
        // False, with the error logged, when the marker is missing.
        bool HasMarker();
        void Focus();
        void HideMarker();

        bool hideMarker = true;
        Ref<TarvoEngine::Transform> marker;
    };

    class CameraPointOnClick : public CameraPoint
    {
        TARVO_CLASS_NAMED(CameraPointOnClick, CameraPoint, "CameraPointOnClick", GameTexts::kGameNamespace, KitTexts::kGameImage)
    public:
        void Start();
        // The collider was pressed.
        void OnMouseDown() { Focus(); }
    };

    class CameraPointOnStart : public CameraPoint
    {
        TARVO_CLASS_NAMED(CameraPointOnStart, CameraPoint, "CameraPointOnStart", GameTexts::kGameNamespace, KitTexts::kGameImage)
    public:
        void Start();
    };
}
