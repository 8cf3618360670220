#pragma once
// Small components that move scene objects of the menus, showcases and
// levels: a scale pulse, swings about one axis (fixed, random or ping-pong
// between two angles), a mover towards a target, a flickering light, a
// texture scroller and the clean-up of a render-to-texture view.
// None talks to another component of the game.
#include "Scripts/Engine/EngineObject.h"
#include "Scripts/Engine/Math/Color.h"
#include "Scripts/Engine/Math/Vector2.h"
#include "Scripts/Engine/Math/Vector3.h"
#include "Scripts/Game/GameTexts.h"
#include "Scripts/Kits/KitTexts.h"

class IEnumerator;

namespace TarvoEngine
{
    class Material;
}

namespace TarvoGame
{
    // Adds sin(elapsed / period) x amplitude to each axis of the local
    // scale every frame (so the swing depends on the frame rate); a period
    // of 0 changes nothing.
    class ScalePulse : public TarvoEngine::MonoBehaviour
    {
        TARVO_CLASS_NAMED(ScalePulse, TarvoEngine::MonoBehaviour, "ScalePulse", GameTexts::kGameNamespace, KitTexts::kGameImage)
    public:
        void Update();

        float amplitude = 0.0f;
        float period = 0.0f;
        float elapsed = 0.0f;
    };

    // The local Z angle goes from fromAngle to toAngle (the shorter way) in
    // halfPeriod seconds of game time and back.
    class SwingPingPongZ : public TarvoEngine::MonoBehaviour
    {
        TARVO_CLASS_NAMED(SwingPingPongZ, TarvoEngine::MonoBehaviour, "SwingPingPongZ", GameTexts::kGameNamespace, KitTexts::kGameImage)
    public:
        void Update();

        float fromAngle = 50.0f;
        float toAngle = 130.0f;
        float halfPeriod = 2.5f;
    };

    // The local rotation about one axis is sin(elapsed / period) x amplitude
    // degrees; a period of 0 changes nothing.
    class SwingX : public TarvoEngine::MonoBehaviour
    {
        TARVO_CLASS_NAMED(SwingX, TarvoEngine::MonoBehaviour, "SwingX", GameTexts::kGameNamespace, KitTexts::kGameImage)
    public:
        void Update();

        float amplitude = 0.0f;
        float period = 0.0f;
        float elapsed = 0.0f;
    };

    class SwingY : public TarvoEngine::MonoBehaviour
    {
        TARVO_CLASS_NAMED(SwingY, TarvoEngine::MonoBehaviour, "SwingY", GameTexts::kGameNamespace, KitTexts::kGameImage)
    public:
        void Update();

        float amplitude = 0.0f;
        float period = 0.0f;
        float elapsed = 0.0f;
    };

    class SwingZ : public TarvoEngine::MonoBehaviour
    {
        TARVO_CLASS_NAMED(SwingZ, TarvoEngine::MonoBehaviour, "SwingZ", GameTexts::kGameNamespace, KitTexts::kGameImage)
    public:
        void Update();

        float amplitude = 0.0f;
        float period = 0.0f;
        float elapsed = 0.0f;
    };

    // SwingZ with a period drawn from the vectors' y range and an amplitude
    // from their x range, its sign drawn too (period, sign, amplitude: the
    // order seeded runs depend on).
    class RandomSwingZ : public TarvoEngine::MonoBehaviour
    {
        TARVO_CLASS_NAMED(RandomSwingZ, TarvoEngine::MonoBehaviour, "RandomSwingZ", GameTexts::kGameNamespace, KitTexts::kGameImage)
    public:
        void Start();
        void Update();

        TarvoEngine::Vector2 minAmplitudeAndPeriod{ 2, 1 };
        TarvoEngine::Vector2 maxAmplitudeAndPeriod{ 3, 2 };
        float amplitude = 0.0f;
        float period = 0.0f;
        float elapsed = 0.0f;
    };

    // Moves towards the target by at most speed x frame time a frame;
    // without a target it stays.
    class MoveTowardsTarget : public TarvoEngine::MonoBehaviour
    {
        TARVO_CLASS_NAMED(MoveTowardsTarget, TarvoEngine::MonoBehaviour, "MoveTowardsTarget", GameTexts::kGameNamespace, KitTexts::kGameImage)
    public:
        void Update();

        Ref<TarvoEngine::Transform> target;
        float speed = 0.0f;
    };

    // Switches its object's light on its first frame and then at the first
    // frame after each interval has run out: at most once a frame.
    class LightFlicker : public TarvoEngine::MonoBehaviour
    {
        TARVO_CLASS_NAMED(LightFlicker, TarvoEngine::MonoBehaviour, "LightFlicker", GameTexts::kGameNamespace, KitTexts::kGameImage)
    public:
        void Start();
        Ref<IEnumerator> Flicker();

        float interval = 0.05f;
        float timer = 0.0f;
    };

    // Scrolls its renderer's own material's main texture by scrollSpeed a
    // second; the stored offset keeps each component's remainder of 1, the
    // material gets the value before it.
    class UVScroller : public TarvoEngine::MonoBehaviour
    {
        TARVO_CLASS_NAMED(UVScroller, TarvoEngine::MonoBehaviour, "UVScroller", GameTexts::kGameNamespace, KitTexts::kGameImage)
    public:
        void Start();
        void Update();
        TarvoEngine::Vector2 get_Offset() const { return offset; }
        void set_Offset(TarvoEngine::Vector2 value) { SetOffset(value); }
        void SetOffset(TarvoEngine::Vector2 value);

        TarvoEngine::Vector2 scrollSpeed;
        TarvoEngine::Vector2 offset;
        Ref<TarvoEngine::Material> scrolledMaterial;
    };

    // A decal showing one random tile of a columns x rows sheet on its own
    // copy of the mesh (four corners), optionally turned about its Z axis,
    // that fades out over the last fadePercent of its lifetime and stays,
    // transparent. With fewer than one column or row no tile is chosen and
    // the mesh keeps its coordinates.
    class SpriteSheetDecal : public TarvoEngine::MonoBehaviour
    {
        TARVO_CLASS_NAMED(SpriteSheetDecal, TarvoEngine::MonoBehaviour, "SpriteSheetDecal", GameTexts::kGameNamespace, KitTexts::kGameImage)
    public:
        void Awake();
        void Start();
        Ref<IEnumerator> Fade();
        // The sheet's four corner coordinates of tile i (row-major).
        static void TileCoordinates(int32_t i, int32_t columns, int32_t rows, TarvoEngine::Vector2 (&corners)[4]);

        float lifetime = 10.0f;
        float fadePercent = 80.0f;
        float columns = 0.0f;
        float rows = 0.0f;
        bool randomRotation = false;
        float remaining = 0.0f;
        float fadeTime = 0.0f;
        TarvoEngine::Color tint;
        float initialAlpha = 0.0f;

    private:
        void ApplyTint();
    };

    // When it is destroyed, destroys at once what a render-to-texture view
    // was made of: the display object's material and the object, the
    // target and the camera's object, each that exists.
    class RenderTargetCleanup : public TarvoEngine::MonoBehaviour
    {
        TARVO_CLASS_NAMED(RenderTargetCleanup, TarvoEngine::MonoBehaviour, "RenderTargetCleanup", GameTexts::kGameNamespace, KitTexts::kGameImage)
    public:
        void OnDestroy();

        Ref<TarvoEngine::Object> renderTarget;
        Ref<TarvoEngine::Component> targetCamera;
        Ref<TarvoEngine::GameObject> displayObject;
        int32_t targetWidth = 320;
        int32_t targetHeight = 240;
        float targetAspect = 1.3330002f;
    };
}
