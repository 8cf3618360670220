/*
 * Turns an XP amount into text on one of two meshes, then fires that mesh's trigger on the
 * animator both methods share. For 25, Show writes prefix, 25 and suffix, while ShowAlternate
 * writes 25 and suffix.
 */
#include "Scripts/Game/Actors/XpPopup.h"

#include <string>
#include "Platform/ScriptRuntime/ScriptString.h"
#include "Scripts/Engine/Animation/Animator.h"
#include "Scripts/Engine/Rendering/TextMesh.h"

namespace TarvoGame
{
    using namespace TarvoEngine;

    void XpPopup::Show(int32_t amount)
    {
        xpText->set_text(String::NewFromUTF8((std::string(kAmountPrefix) + std::to_string(amount) + kAmountSuffix).c_str()));
        // Without an animator the text still shows; the caller's death goes on.
        if (popupAnimator)
            popupAnimator->SetTrigger(String::NewFromUTF8(kShowTrigger));
    }

    void XpPopup::ShowAlternate(int32_t amount)
    {
        alternateXpText->set_text(String::NewFromUTF8((std::to_string(amount) + kAmountSuffix).c_str()));
        if (popupAnimator)
            popupAnimator->SetTrigger(String::NewFromUTF8(kShowAlternateTrigger));
    }
}
