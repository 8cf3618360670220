/*
 * Fills the two settings assets with their default texts and builds the links from them on
 * request. Nothing built is kept, so a changed field shows in the next call. The three link
 * getters share the rule in LinkOf.
 */
#include "Scripts/Game/FrontEnd/Rating/RatingSettings.h"

#include "Platform/ScriptRuntime/Corlib/Text/Strings.h"

namespace TarvoGame
{
    namespace
    {
        Ref<String> LinkText(const char* text) { return String::NewFromUTF8(text); }

        Ref<String> LinkOf(const Ref<String>& identifier, const char* defaultLink, const char* prefix)
        {
            // A null identifier counts as empty here. Without this branch, an empty identifier
            // would give the bare prefix as its link.
            if (Strings::IsNullOrEmpty(identifier))
                return LinkText(defaultLink);
            return Strings::Concat(LinkText(prefix), identifier);
        }
    }

    void StoreLinkSettings::Ctor()
    {
        identifierA = LinkText(GameTexts::kStoreIdentifierA);
        identifierC = LinkText(GameTexts::kStoreIdentifierC);
        identifierB = LinkText(GameTexts::kStoreIdentifierB);
        sharePrefix = LinkText(GameTexts::kSharePrefix);
        shareSuffix = LinkText(GameTexts::kShareSuffix);
    }

    Ref<String> StoreLinkSettings::GetLinkA() { return LinkOf(identifierA, GameTexts::kStoreDefaultLinkA, GameTexts::kStoreLinkPrefixA); }
    Ref<String> StoreLinkSettings::GetLinkB() { return LinkOf(identifierB, GameTexts::kStoreDefaultLinkB, GameTexts::kStoreLinkPrefixB); }
    Ref<String> StoreLinkSettings::GetLinkC() { return LinkOf(identifierC, GameTexts::kStoreDefaultLinkC, GameTexts::kStoreLinkPrefixC); }

    // The link in the middle comes from GetStoreLink, which is link A, so with an empty
    // identifierA the share text carries the default link A.
    Ref<String> StoreLinkSettings::GetShareText() { return Strings::Concat(sharePrefix, GetStoreLink(), shareSuffix); }

    void FeedbackSettings::Ctor()
    {
        firstText = LinkText(GameTexts::kFeedbackFirstText);
        secondText = LinkText(GameTexts::kFeedbackSecondText);
        thirdText = LinkText(GameTexts::kFeedbackThirdText);
    }
}
