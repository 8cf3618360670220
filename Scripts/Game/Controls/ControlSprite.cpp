/*
 * Keeps the picture and the hit area of a touch control in step with its settings. Setters only
 * store a value and raise the dirty flag; Refresh then swaps the sprite, recomputes the scale and
 * moves the tint a little further on each call. ApplyScale leaves its result in worldSize, which
 * both the hit test and the outline use, so a Refresh has to come before either. Build creates the
 * child object that shows all this and Remove takes it away; the size can be computed without it.
 */
#include "Scripts/Game/Controls/ControlSprite.h"

#include <cmath>
#include "Platform/ScriptRuntime/ScriptAllocation.h"
#include "Platform/ScriptRuntime/ScriptString.h"
#include "Scripts/Engine/Math/Mathf.h"
#include "Scripts/Engine/Objects/ObjectGenerics.h"
#include "Scripts/Engine/Rendering/Gizmos.h"
#include "Scripts/Engine/Rendering/Renderer.h"
#include "Scripts/Engine/Shader.h"
#include "Scripts/Engine/Time/Time.h"
#include "Scripts/Engine/Transform.h"
#include "Scripts/Game/Controls/TouchControlHub.h"
#include "Scripts/Game/Controls/TouchPoint.h"

namespace TarvoGame
{
    namespace TE = TarvoEngine;

    namespace
    {
        // The eased tint covers at most this much of a channel per second.
        constexpr float kColourSpeed = 5.0f;
        // Points of the oval outline, around the unit circle.
        constexpr int32_t kOutlinePoints = 24;

        constexpr float kTurn = 6.2831853f;

        // Equality used by Store; for colours the plain overload below is preferred over this
        // template and uses the engine's own comparison.
        template<class T>
        bool Same(const T& a, const T& b) { return a == b; }
        bool Same(const TE::Color& a, const TE::Color& b) { return TE::Color::op_Equality(a, b); }

        // Raises dirty on a change but never lowers it, so an equal value cannot cancel an earlier
        // change still waiting. Writing a field directly bypasses this and needs a forced Refresh.
        template<class T>
        void Store(T& field, const T& value, bool& dirty)
        {
            if (Same(field, value))
                return;
            field = value;
            dirty = true;
        }

        template<class T>
        void StoreRef(Ref<T>& field, const Ref<T>& value, bool& dirty)
        {
            // Compares identity, not content: another sprite object with the same picture counts
            // as a change.
            if (field.GetObject() == value.GetObject())
                return;
            field = value;
            dirty = true;
        }
    }

    void ControlSprite::set_ReleasedSprite(const Ref<TE::Sprite>& sprite) { StoreRef(releasedSprite, sprite, dirty); }
    void ControlSprite::set_PressedSprite(const Ref<TE::Sprite>& sprite) { StoreRef(pressedSprite, sprite, dirty); }

    void ControlSprite::SetSprites(const Ref<TE::Sprite>& released, const Ref<TE::Sprite>& pressedLook)
    {
        set_ReleasedSprite(released);
        set_PressedSprite(pressedLook);
    }

    void ControlSprite::set_ReleasedColour(TE::Color colour) { Store(releasedColour, colour, dirty); }
    void ControlSprite::set_PressedColour(TE::Color colour) { Store(pressedColour, colour, dirty); }
    void ControlSprite::set_Shape(SpriteShape value) { Store(shape, value, dirty); }
    void ControlSprite::set_SizeUnits(LayoutUnits units) { Store(sizeUnits, units, dirty); }
    void ControlSprite::set_Size(TE::Vector2 value) { Store(size, value, dirty); }
    // Going through dirty makes the next Refresh rescale as well, since the two looks may have
    // sprites of different bounds.
    void ControlSprite::set_Pressed(bool value) { Store(pressed, value, dirty); }

    // Leaves the scale at one and does not raise dirty, so a forced Refresh should follow to apply
    // the size. Call Remove before building again, because spriteObject is replaced without
    // destroying the old object.
    void ControlSprite::Build(const Ref<String>& name, const Ref<TE::Transform>& parent, int32_t sortingOrder)
    {
        spriteObject = New<TE::GameObject>(name);
        const Ref<TE::Transform> transform = spriteObject->get_transform();
        transform->SetParent(parent, false);
        transform->set_localPosition(TE::Vector3());
        transform->set_localScale(TE::Vector3::get_one());
        spriteObject->set_layer(parent->get_gameObject()->get_layer());
        spriteRenderer = spriteObject->AddComponent<TE::SpriteRenderer>();
        spriteRenderer->set_sprite(releasedSprite);
        spriteRenderer->set_sortingOrder(sortingOrder);
        // Without a shader name, or when the shader is not found, the renderer keeps the material
        // it came with.
        if (shaderName)
            if (const Ref<TE::Shader> shader = TE::Shader::Find(shaderName))
            {
                const Ref<TE::Material> material = New<TE::Material>(shader);
                if (materialProperty)
                    material->SetFloat(materialProperty, 1.0f);
                spriteRenderer->set_sharedMaterial(material);
            }
        spriteRenderer->set_color(releasedColour);
        ready = true;
    }

    void ControlSprite::Remove()
    {
        // Works when nothing was built too. Emptying both references sends later calls down their
        // no-object paths.
        ready = false;
        if (spriteObject)
            TE::Object::Destroy(spriteObject);
        spriteObject = Ref<TE::GameObject>();
        spriteRenderer = Ref<TE::SpriteRenderer>();
    }

    // Turns size into worldSize, then scales the object so that its sprite fills it. Example: 10
    // percent at 0.1 units per percent is 1 unit, and a sprite 2 units wide gets scale 0.5.
    void ControlSprite::ApplyScale()
    {
        // The hit area does not depend on the picture: the world size is
        // kept even while there is no sprite to scale.
        TE::Vector2 factor;
        TE::Vector2 units = size;
        if (sizeUnits == LayoutUnits::Pixels)
        {
            // Pixel sizes are rounded to whole pixels before they are converted.
            units = TE::Vector2(float(TE::Mathf::RoundToInt(size.x)), float(TE::Mathf::RoundToInt(size.y)));
            const float perPixel = TouchControlHub::get_WorldPerPixel();
            factor = TE::Vector2(perPixel, perPixel);
        }
        else if (keepAspect)
        {
            // One factor for both axes keeps a 10 by 10 control square on any view; the branch
            // below stretches it with the view.
            const float shared = TouchControlHub::get_WorldPerPercent();
            factor = TE::Vector2(shared, shared);
        }
        else
        {
            const TE::Vector3 perPercent = TouchControlHub::get_WorldPerPercentVector();
            factor = TE::Vector2(perPercent.x, perPercent.y);
        }
        worldSize = TE::Vector2(units.x * factor.x, units.y * factor.y);
        if (!spriteObject || !spriteRenderer)
            return;
        const Ref<TE::Sprite> sprite = spriteRenderer->get_sprite();
        if (!sprite)
            return;
        const TE::Rect rect = sprite->get_rect();
        const TE::Vector3 bounds = sprite->get_bounds().get_size();
        if (sizeUnits == LayoutUnits::Pixels)
        {
            // The sprite's pixels per unit times the world size of a screen pixel. A 64 pixel
            // sprite 0.64 units wide at 0.01 units per pixel gives 1, so a size of 128 gets scale
            // 2, or 1.28 units.
            const float k = factor.x * (rect.get_width() / bounds.x);
            spriteObject->get_transform()->set_localScale(TE::Vector3(units.x * k / rect.get_width(), units.y * k / rect.get_height(), 0));
            return;
        }
        spriteObject->get_transform()->set_localScale(TE::Vector3(worldSize.x / bounds.x, worldSize.y / bounds.y, 0));
    }

    // Needs a renderer, which Refresh checks. In a 0.02 s frame each channel moves by at most 0.1,
    // so the default alpha goes from 0.5 to 1 in about five frames.
    void ControlSprite::EaseColour()
    {
        const TE::Color target = pressed ? pressedColour : releasedColour;
        const TE::Color current = spriteRenderer->get_color();
        if (TE::Color::op_Equality(current, target))
            return;
        const float step = kColourSpeed * TE::Time::get_deltaTime();
        spriteRenderer->set_color(TE::Color(TE::Mathf::MoveTowards(current.r, target.r, step), TE::Mathf::MoveTowards(current.g, target.g, step),
            TE::Mathf::MoveTowards(current.b, target.b, step), TE::Mathf::MoveTowards(current.a, target.a, step)));
    }

    void ControlSprite::Refresh(bool force)
    {
        if (dirty || force)
        {
            // The sprite is set before ApplyScale, which reads the bounds of whatever the renderer
            // shows.
            if (spriteRenderer)
                spriteRenderer->set_sprite(pressed ? pressedSprite : releasedSprite);
            ApplyScale();
            dirty = false;
        }
        // Outside the dirty check because the easing takes several calls to finish.
        if (spriteRenderer)
            EaseColour();
    }

    // Tests a world point against the object's current position, so the hit area follows a moved
    // control. A rectangle includes its edges.
    bool ControlSprite::Covers(float x, float y)
    {
        const TE::Vector3 centre = get_Position();
        const float dx = x - centre.x;
        const float dy = y - centre.y;
        if (shape == SpriteShape::Rectangle)
            return std::fabs(dx) * 2 <= worldSize.x && std::fabs(dy) * 2 <= worldSize.y;
        const float u = dx / worldSize.x;
        const float v = dy / worldSize.y;
        // The offsets are fractions of the full size, so the rim lies at 0.5 and its square is
        // 0.25; the rim itself is outside. For a width of 2, an offset of 0.9 gives 0.2025 and
        // hits. A zero size gives infinity or NaN, which never hits.
        return u * u + v * v < 0.25f;
    }

    bool ControlSprite::Covers(const Ref<TouchPoint>& point)
    {
        // Touches arrive in screen coordinates and are converted first; the point must not be
        // null.
        const TE::Vector3 world = TouchControlHub::ScreenToWorld(point->position.x, point->position.y);
        return Covers(world.x, world.y);
    }

    TE::Vector3 ControlSprite::get_Position()
    {
        return spriteObject ? spriteObject->get_transform()->get_position() : TE::Vector3();
    }

    void ControlSprite::set_Position(TE::Vector3 position)
    {
        if (spriteObject)
            spriteObject->get_transform()->set_position(position);
    }

    // Takes the position from the caller, so it can draw a control that has no object yet. The
    // gizmo colour stays changed afterwards.
    void ControlSprite::DrawOutline(TE::Vector3 position, TE::Color colour)
    {
        TE::Gizmos::set_color(colour);
        const TE::Vector3 half(worldSize.x * 0.5f, worldSize.y * 0.5f, 0);
        if (shape == SpriteShape::Rectangle)
        {
            const TE::Vector3 corners[4] = { position + TE::Vector3(-half.x, -half.y, 0), position + TE::Vector3(half.x, -half.y, 0),
                position + TE::Vector3(half.x, half.y, 0), position + TE::Vector3(-half.x, half.y, 0) };
            for (int32_t i = 0; i < 4; ++i)
                TE::Gizmos::DrawLine(corners[i], corners[(i + 1) % 4]);
            return;
        }
        DrawOval(position, TE::Vector2(half.x, half.y));
    }

    // Draws 24 chords of 15 degrees each; the last angle is a full turn, which closes the line at
    // its start.
    void ControlSprite::DrawOval(TE::Vector3 centre, TE::Vector2 radii)
    {
        TE::Vector3 previous = centre + TE::Vector3(radii.x, 0, 0);
        for (int32_t i = 1; i <= kOutlinePoints; ++i)
        {
            const float angle = kTurn * float(i) / float(kOutlinePoints);
            const TE::Vector3 next = centre + TE::Vector3(std::cos(angle) * radii.x, std::sin(angle) * radii.y, 0);
            TE::Gizmos::DrawLine(previous, next);
            previous = next;
        }
    }
}
