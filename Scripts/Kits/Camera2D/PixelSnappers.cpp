/*
 * Computes where an object must stand so that its pivot, or its sprite's corner, falls on the main
 * pixel camera's grid, and moves it there. Both components share one calculation in the base
 * class, which reads the component references cached in Start or Awake, so that caching has to
 * come first. One component writes the result for good, while the other records the exact position
 * in LateUpdate, writes the snapped one before drawing and puts the record back afterwards.
 */
#include "Scripts/Kits/Camera2D/PixelSnappers.h"

#include <cmath>
#include "Platform/ScriptRuntime/Exceptions/ScriptRaise.h"
#include "Scripts/Engine/Logging/Debug.h"
#include "Scripts/Engine/Objects/ObjectGenerics.h"
#include "Scripts/Kits/Camera2D/CameraKitChecks.h"
#include "Scripts/Kits/Camera2D/PixelCamera.h"
#include "Scripts/Kits/KitPlayMode.h"

namespace Camera2DKit
{
    namespace TE = TarvoEngine;

    // The remainder is signed, because the grid rounds to the nearest pixel. At 4 pixels per unit
    // a corner at -0.375 is 1.5 pixels away, which rounds to 2 or 0.5 units, leaving 0.375 - 0.5 =
    // -0.125.
    TE::Vector2 SpriteCornerPixelOffset(TE::Vector2 corner, float pixelsPerUnit)
    {
        const float ax = std::fabs(corner.x);
        const float ay = std::fabs(corner.y);
        return TE::Vector2(ax - SnapToPixelGrid(ax, pixelsPerUnit), ay - SnapToPixelGrid(ay, pixelsPerUnit));
    }

    void PixelSnapperBase::CacheComponents()
    {
        transform = get_transform();
        spriteRenderer = GetComponent<TE::SpriteRenderer>();
    }

    TE::Vector2 PixelSnapperBase::GetSpritePixelOffset(const Ref<TE::Sprite>& sprite, float pixelsPerUnit)
    {
        if (CameraKitChecks::IsNullOrDestroyed(sprite))
            RaiseArgumentNullException(KitTexts::kSpriteParameter);
        const TE::Bounds bounds = sprite->get_bounds();
        // Centre minus extents is the lower-left corner relative to the pivot, so sprites with an
        // off-centre pivot work too.
        const TE::Vector3 corner = bounds.get_center() - bounds.get_extents();
        return SpriteCornerPixelOffset(TE::Vector2(corner.x, corner.y), pixelsPerUnit);
    }

    TE::Vector3 PixelSnapperBase::ComputeSnappedPosition()
    {
        const TE::Vector3 position = transform->get_position();
        Ref<PixelCamera> camera = PixelCamera::get_Main();
        if (!camera)
        {
            if (KitPlayMode::IsPlaying())
                TE::Debug::LogWarningWithContext(String::NewFromUTF8(KitTexts::kNoPixelCameraToSnapTo), get_gameObject());
            return position;
        }
        TE::Vector3 offset(0, 0, 0);
        if (alignToSprite && TE::Object::op_Implicit(spriteRenderer))
        {
            Ref<TE::Sprite> sprite = spriteRenderer->get_sprite();
            if (TE::Object::op_Implicit(sprite))
            {
                const TE::Vector2 o = GetSpritePixelOffset(sprite, camera->get_PixelsPerUnit());
                offset = TE::Vector3(o.x, o.y, 0);
            }
        }
        // Taking the offset off before snapping and adding it afterwards puts the corner on the
        // grid instead of the pivot. With offset -0.125 at 4 pixels per unit, 1 becomes 1.125,
        // snaps to 1 and ends at 0.875.
        return camera->SnapToArtPixel(position - offset) + offset;
    }

    void PixelSnapperBase::WritePositionQuietly(TE::Vector3 position)
    {
        // Read before the write, since moving the transform raises the flag itself.
        const bool changed = transform->get_hasChanged();
        transform->set_position(position);
        transform->set_hasChanged(changed);
    }

    void PixelSnapper::Start()
    {
        CacheComponents();
        if (KitPlayMode::IsPlaying() && editModeOnly)
            set_enabled(false);
        else
            LateUpdate();
        if (KitPlayMode::IsPlaying() && removeInPlayMode)
            TE::Object::Destroy(RefTo(this));
    }

    void PixelSnapper::LateUpdate()
    {
        const TE::Vector3 snapped = ComputeSnappedPosition();
        // Skipping an equal write keeps a resting object from being marked as changed.
        if (snapped != transform->get_position())
            transform->set_position(snapped);
        if (!snapEveryFrame && KitPlayMode::IsPlaying())
            set_enabled(false);
    }

    void VisualPixelSnapper::Awake()
    {
        CacheComponents();
        // A switch-off before the first capture restores where it started.
        logicalPosition = transform->get_position();
    }

    void VisualPixelSnapper::LateUpdate() { logicalPosition = transform->get_position(); }

    void VisualPixelSnapper::OnWillRenderObject()
    {
        const TE::Vector3 snapped = ComputeSnappedPosition();
        // The comparison is with the recorded position, which the transform holds at this point if
        // nothing moved it after LateUpdate.
        if (snapped != logicalPosition)
            WritePositionQuietly(snapped);
    }

    void VisualPixelSnapper::Restore()
    {
        if (transform->get_position() != logicalPosition)
            WritePositionQuietly(logicalPosition);
    }
}
