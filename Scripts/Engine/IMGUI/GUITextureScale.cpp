#include "Scripts/Engine/IMGUI/GUITextureScale.h"

namespace TarvoEngine
{
    bool CalculateScaledTextureRects(Rect position, TextureScaleMode mode, float imageAspect, Rect& screenRect, Rect& sourceRect)
    {
        const float width = position.get_width(), height = position.get_height();
        const float rectAspect = width / height;
        switch (mode)
        {
            case TextureScaleMode::Stretch:
                screenRect = position;
                sourceRect = Rect(0, 0, 1, 1);
                return true;
            case TextureScaleMode::Crop:
                screenRect = position;
                if (rectAspect <= imageAspect)
                {
                    const float share = rectAspect / imageAspect;
                    sourceRect = Rect(0.5f - share * 0.5f, 0, share, 1);
                }
                else
                {
                    const float share = imageAspect / rectAspect;
                    sourceRect = Rect(0, (1 - share) * 0.5f, 1, share);
                }
                return true;
            case TextureScaleMode::Fit:
                sourceRect = Rect(0, 0, 1, 1);
                if (rectAspect <= imageAspect)
                {
                    const float share = rectAspect / imageAspect;
                    screenRect = Rect(position.get_x(), position.get_y() + (1 - share) * height * 0.5f, width, share * height);
                }
                else
                {
                    const float share = imageAspect / rectAspect;
                    screenRect = Rect(position.get_x() + (1 - share) * width * 0.5f, position.get_y(), share * width, height);
                }
                return true;
        }
        return false;
    }
}
