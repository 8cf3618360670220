#pragma once
// "Camera2DKit.PixelSnapperBase" with "PixelSnapper" and
// "VisualPixelSnapper": align an object to the art-pixel grid of the active
// pixel camera, optionally by its sprite's lower-left corner rather than its
// pivot. PixelSnapper moves the object itself (once in play mode by
// default, every frame in the editor); VisualPixelSnapper snaps it only
// while it is drawn and puts the exact position back afterwards, leaving
// the transform's changed flag as it found it.
#include "Scripts/Engine/EngineObject.h"
#include "Scripts/Engine/Math/Vector2.h"
#include "Scripts/Engine/Math/Vector3.h"
#include "Scripts/Engine/Rendering/Texture.h"
#include "Scripts/Kits/KitTexts.h"

namespace Camera2DKit
{
    class PixelSnapperBase : public TarvoEngine::MonoBehaviour
    {
        TARVO_CLASS_NAMED(PixelSnapperBase, TarvoEngine::MonoBehaviour, "PixelSnapperBase", "Camera2DKit", KitTexts::kGameImage)
    public:
        bool get_AlignToSprite() const { return alignToSprite; }
        void set_AlignToSprite(bool value) { alignToSprite = value; }
        void CacheComponents();
        // The sub-pixel remainder of the sprite's lower-left corner, in world
        // units; a null or destroyed sprite raises ArgumentNullException.
        static TarvoEngine::Vector2 GetSpritePixelOffset(const Ref<TarvoEngine::Sprite>& sprite, float pixelsPerUnit);
        // The position snapped to the main pixel camera's art-pixel grid, or
        // unchanged (with a warning in play mode) when there is none.
        TarvoEngine::Vector3 ComputeSnappedPosition();

        Ref<TarvoEngine::Transform> transform;
        Ref<TarvoEngine::SpriteRenderer> spriteRenderer;
        bool alignToSprite = true;

    protected:
        // Writes the position keeping the transform's changed flag.
        void WritePositionQuietly(TarvoEngine::Vector3 position);
    };

    // The remainder of a sprite corner's distance from the origin after
    // whole art pixels, per axis.
    TarvoEngine::Vector2 SpriteCornerPixelOffset(TarvoEngine::Vector2 corner, float pixelsPerUnit);

    class PixelSnapper : public PixelSnapperBase
    {
        TARVO_CLASS_NAMED(PixelSnapper, PixelSnapperBase, "PixelSnapper", "Camera2DKit", KitTexts::kGameImage)
    public:
        bool get_EditModeOnly() const { return editModeOnly; }
        void set_EditModeOnly(bool value) { editModeOnly = value; }
        bool get_SnapEveryFrame() const { return snapEveryFrame; }
        void set_SnapEveryFrame(bool value) { snapEveryFrame = value; }
        bool get_RemoveInPlayMode() const { return removeInPlayMode; }
        void set_RemoveInPlayMode(bool value) { removeInPlayMode = value; }

        void Start();
        void LateUpdate();

        bool editModeOnly = false;
        bool snapEveryFrame = false;
        bool removeInPlayMode = false;
    };

    class VisualPixelSnapper : public PixelSnapperBase
    {
        TARVO_CLASS_NAMED(VisualPixelSnapper, PixelSnapperBase, "VisualPixelSnapper", "Camera2DKit", KitTexts::kGameImage)
    public:
        void Awake();
        // Capture after the frame's movement, snap before the object is drawn,
        // restore after it was drawn and when switched off.
        void LateUpdate();
        void OnWillRenderObject();
        void OnRenderObject() { Restore(); }
        void OnDisable() { Restore(); }

        TarvoEngine::Vector3 logicalPosition;

    private:
        void Restore();
    };
}
