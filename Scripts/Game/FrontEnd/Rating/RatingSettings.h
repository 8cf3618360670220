#pragma once
// The rate prompt's two settings assets. "TarvoGame.StoreLinkSettings": the
// store identifiers (link A is this build's store link) and the share text
// around it; an empty identifier gives its default link. "TarvoGame.
// FeedbackSettings": the rating threshold between the store and the
// feedback part, and the three texts of the feedback link.
#include <cstdint>
#include "Scripts/Engine/EngineObject.h"
#include "Scripts/Game/GameTexts.h"
#include "Scripts/Kits/KitTexts.h"

namespace TarvoGame
{
    class StoreLinkSettings : public TarvoEngine::ScriptableObject
    {
        TARVO_CLASS_NAMED(StoreLinkSettings, TarvoEngine::ScriptableObject, "StoreLinkSettings", GameTexts::kGameNamespace, KitTexts::kGameImage)
    public:
        void Ctor();
        Ref<String> GetLinkA();
        Ref<String> GetLinkB();
        Ref<String> GetLinkC();
        Ref<String> GetStoreLink() { return GetLinkA(); }
        Ref<String> GetShareText();

        int32_t version = 0;
        Ref<String> identifierA;
        Ref<String> identifierC;
        Ref<String> identifierB;
        Ref<String> sharePrefix;
        Ref<String> shareSuffix;
        bool firstFlag = true;
        bool secondFlag = true;
    };

    class FeedbackSettings : public TarvoEngine::ScriptableObject
    {
        TARVO_CLASS_NAMED(FeedbackSettings, TarvoEngine::ScriptableObject, "FeedbackSettings", GameTexts::kGameNamespace, KitTexts::kGameImage)
    public:
        void Ctor();

        float ratingThreshold = 3.5f;
        Ref<String> firstText;
        Ref<String> secondText;
        Ref<String> thirdText;
    };
}
