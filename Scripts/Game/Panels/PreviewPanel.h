#pragma once
// "TarvoGame.PreviewPanel": the frame that shows the capture. It records its
// rotation, local position and size before its first frame, the layout a
// collapse returns to; the rest are plain accessors on its RectTransform.
#include "Scripts/Engine/EngineObject.h"
#include "Scripts/Engine/Math/Quaternion.h"
#include "Scripts/Engine/Math/Vector2.h"
#include "Scripts/Game/GameTexts.h"
#include "Scripts/Kits/KitTexts.h"

namespace TarvoUI
{
    class Image;
}

namespace TarvoEngine
{
    class RectTransform;
}

namespace TarvoGame
{
    class PreviewPanel : public TarvoEngine::MonoBehaviour
    {
        TARVO_CLASS_NAMED(PreviewPanel, TarvoEngine::MonoBehaviour, "PreviewPanel", GameTexts::kGameNamespace, KitTexts::kGameImage)
    public:
        void Awake() { RememberLayout(); }
        void RememberLayout();

        TarvoEngine::Quaternion GetRotation();
        void SetRotation(TarvoEngine::Quaternion value);
        TarvoEngine::Vector2 GetLocalPosition();
        void SetLocalPosition(TarvoEngine::Vector2 value);
        TarvoEngine::Vector2 GetSize();
        void SetSize(TarvoEngine::Vector2 value);
        TarvoEngine::Vector2 GetScale();
        void SetScale(TarvoEngine::Vector2 value);

        Ref<TarvoUI::Image> previewImage;
        TarvoEngine::Vector2 recordedPosition;
        TarvoEngine::Quaternion recordedRotation;
        TarvoEngine::Vector2 recordedSize;

    private:
        Ref<TarvoEngine::RectTransform> Rect();
    };
}
