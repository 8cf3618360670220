#pragma once
// "TarvoGame.TextOutline": eight copies of the object's text mesh in the
// outline colour, placed around it on screen just behind it, so the text
// reads on any background. The copies follow the text's every property and
// fade with the square of its alpha.
#include <cstdint>
#include "Scripts/Engine/EngineObject.h"
#include "Scripts/Engine/Math/Color.h"
#include "Scripts/Game/GameTexts.h"
#include "Scripts/Kits/KitTexts.h"

namespace TarvoEngine
{
    class Renderer;
    class TextMesh;
}

namespace TarvoGame
{
    class TextOutline : public TarvoEngine::MonoBehaviour
    {
        TARVO_CLASS_NAMED(TextOutline, TarvoEngine::MonoBehaviour, "TextOutline", GameTexts::kGameNamespace, KitTexts::kGameImage)
    public:
        static constexpr int32_t kCopies = 8;
        // The screen offset of copy i modulo 8 (x, y) and its depth behind
        // the text.
        static const float kDirections[kCopies][2];
        static constexpr float kDepth = 0.1f;

        void Ctor();
        void Start();
        void LateUpdate();

        float outlineSize = 1.0f;
        TarvoEngine::Color outlineColour;
        bool doubleOnLargeScreens = false;
        int32_t largeScreenThreshold = 1024;
        Ref<TarvoEngine::TextMesh> text;
        Ref<TarvoEngine::Renderer> textRenderer;
    };
}
