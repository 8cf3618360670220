#pragma once
// "TarvoGame.ControlSprite": the look of an on-screen control: one sprite on
// a child object of its own with a released and a pressed look, an oval or
// rectangular hit shape and a size in percent of the view or in pixels.
// Setters mark it dirty only on a change; the next refresh applies it.
#include "Platform/ScriptRuntime/Ref.h"
#include "Platform/ScriptRuntime/ScriptObject.h"
#include "Scripts/Engine/EngineObject.h"
#include "Scripts/Engine/Math/Color.h"
#include "Scripts/Engine/Math/Vector2.h"
#include "Scripts/Engine/Math/Vector3.h"
#include "Scripts/Engine/Rendering/Texture.h"
#include "Scripts/Game/Controls/ControlEnums.h"
#include "Scripts/Game/GameTexts.h"
#include "Scripts/Kits/KitTexts.h"

namespace TarvoGame
{
    class TouchPoint;

    class ControlSprite : public ScriptObject
    {
        TARVO_CLASS_NAMED(ControlSprite, ScriptObject, "ControlSprite", GameTexts::kGameNamespace, KitTexts::kGameImage)
    public:
        void Ctor() {}
        // A sprite of size (size, size).
        void Ctor(float size) { this->size = TarvoEngine::Vector2(size, size); }

        void set_ReleasedSprite(const Ref<TarvoEngine::Sprite>& sprite);
        void set_PressedSprite(const Ref<TarvoEngine::Sprite>& sprite);
        void SetSprites(const Ref<TarvoEngine::Sprite>& released, const Ref<TarvoEngine::Sprite>& pressed);
        void set_ReleasedColour(TarvoEngine::Color colour);
        void set_PressedColour(TarvoEngine::Color colour);
        void set_Shape(SpriteShape shape);
        void set_SizeUnits(LayoutUnits units);
        void set_Size(TarvoEngine::Vector2 size);
        void set_Pressed(bool pressed);
        bool get_Pressed() const { return pressed; }
        bool get_Dirty() const { return dirty; }
        bool get_Ready() const { return ready; }
        TarvoEngine::Vector2 get_WorldSize() const { return worldSize; }

        // The sprite's object under the parent, showing the released look.
        void Build(const Ref<String>& name, const Ref<TarvoEngine::Transform>& parent, int32_t sortingOrder);
        void Remove();
        // Applies a changed look and size (always when forced), then eases
        // the tint towards the look's colour.
        void Refresh(bool force);
        bool Covers(float x, float y);
        bool Covers(const Ref<TouchPoint>& point);
        TarvoEngine::Vector3 get_Position();
        void set_Position(TarvoEngine::Vector3 position);
        void DrawOutline(TarvoEngine::Vector3 position, TarvoEngine::Color colour);
        // A closed line through the kit's unit-circle points, scaled by the
        // radii, in the current gizmo colour.
        static void DrawOval(TarvoEngine::Vector3 centre, TarvoEngine::Vector2 radii);

        Ref<TarvoEngine::Sprite> releasedSprite;
        Ref<TarvoEngine::Sprite> pressedSprite;
        TarvoEngine::Color releasedColour = TarvoEngine::Color(1, 1, 1, 0.5f);
        TarvoEngine::Color pressedColour = TarvoEngine::Color(1, 1, 1, 1);
        SpriteShape shape = SpriteShape::Oval;
        LayoutUnits sizeUnits = LayoutUnits::Percent;
        TarvoEngine::Vector2 size = TarvoEngine::Vector2(10, 10);
        bool keepAspect = true;
        // The shader of the sprite's material and the float set to 1 on it.
        Ref<String> shaderName;
        Ref<String> materialProperty;
        TarvoEngine::Vector2 worldSize;
        Ref<TarvoEngine::GameObject> spriteObject;
        Ref<TarvoEngine::SpriteRenderer> spriteRenderer;
        bool pressed = false;
        bool dirty = false;
        bool ready = false;

    private:
        void ApplyScale();
        void EaseColour();
    };
}
