/*
 * Files texts under their current font in one static dictionary and passes a font's texture event
 * on to the matching set. UntrackText searches under the font the text has at that moment, so it
 * must run before the font is changed.
 */
#include "Scripts/UI/Graphics/FontRebuildTracker.h"

#include "Scripts/UI/Graphics/Text.h"

namespace TarvoUI
{
    namespace TE = TarvoEngine;

    Ref<FontRebuildTracker::Tracked> FontRebuildTracker::GetTracked()
    {
        if (m_Tracked.Get().IsNull())
        {
            m_Tracked = New<Tracked>();
            // Kept in a static so that subscribing and unsubscribing pass the same delegate.
            s_RebuildForFont = TE::Font::TextureRebuiltEvent::FromFunction(&RebuildForFont);
        }
        return m_Tracked.Get();
    }

    void FontRebuildTracker::TrackText(const Ref<Text>& text)
    {
        if (text.IsNull() || text->get_font() == nullptr)
            return;
        Ref<Tracked> tracked = GetTracked();
        Ref<TextSet> texts;
        if (!tracked->TryGetValue(text->get_font(), texts))
        {
            // Tested before the Add below, so only the step from zero fonts to one subscribes; a
            // second font finds a count of 1.
            if (tracked->get_Count() == 0)
                TE::Font::add_anyTextureChanged(s_RebuildForFont.Get());
            texts = New<TextSet>();
            tracked->Add(text->get_font(), texts);
        }
        texts->Add(text);
    }

    void FontRebuildTracker::UntrackText(const Ref<Text>& text)
    {
        if (text.IsNull() || text->get_font() == nullptr)
            return;
        Ref<Tracked> tracked = GetTracked();
        Ref<TextSet> texts;
        if (!tracked->TryGetValue(text->get_font(), texts))
            return;
        texts->Remove(text);
        if (texts->get_Count() > 0)
            return;
        // Empty sets are removed, so a count of 0 means no text is left.
        tracked->Remove(text->get_font());
        if (tracked->get_Count() == 0)
            TE::Font::remove_anyTextureChanged(s_RebuildForFont.Get());
    }

    void FontRebuildTracker::RebuildForFont(Ref<TE::Font> font)
    {
        Ref<TextSet> texts;
        if (!GetTracked()->TryGetValue(font, texts))
            return;
        for (Ref<Text> text : texts)
            text->FontTextureChanged();
    }
}
