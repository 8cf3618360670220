#pragma once
// "TarvoUI.Dropdown": a selectable showing the current one of a list of
// options (a text and a sprite each) in its caption. A click opens a list
// made from its template: one toggle per option in a panel placed beside
// the template, flipped to stay inside the canvas, faded in, with a
// full-canvas blocker behind it that closes the list on a click elsewhere.
// Picking an item sets the value, raises the event and closes the list,
// which fades out and goes after 0.15 s of real time.
#include "Platform/ScriptRuntime/Corlib/Collections/List.h"
#include "Scripts/Engine/Events/TarvoEvent.h"
#include "Scripts/UI/Controls/Selectable.h"
#include "Scripts/UI/Core/TweenDriver.h"
#include "Scripts/UI/Core/Tweens.h"

namespace TarvoUI
{
    class Image;
    class Text;
    class Toggle;

    class OptionData : public ScriptObject
    {
        TARVO_CLASS_NAMED(OptionData, ScriptObject, "OptionData", UITexts::kUINamespace, UITexts::kUIImage)
    public:
        void Ctor() {}
        void Ctor(const Ref<String>& text) { m_Text = text; }
        void Ctor(const Ref<TarvoEngine::Sprite>& image) { m_Image = image; }
        void Ctor(const Ref<String>& text, const Ref<TarvoEngine::Sprite>& image)
        {
            m_Text = text;
            m_Image = image;
        }
        Ref<String> get_text() const { return m_Text; }
        void set_text(const Ref<String>& value) { m_Text = value; }
        Ref<TarvoEngine::Sprite> get_image() const { return m_Image; }
        void set_image(const Ref<TarvoEngine::Sprite>& value) { m_Image = value; }

        Ref<String> m_Text;
        Ref<TarvoEngine::Sprite> m_Image;
    };

    class OptionDataList : public ScriptObject
    {
        TARVO_CLASS_NAMED(OptionDataList, ScriptObject, "OptionDataList", UITexts::kUINamespace, UITexts::kUIImage)
    public:
        void Ctor() { m_Options = New<List<Ref<OptionData>>>(); }
        Ref<List<Ref<OptionData>>> get_options() const { return m_Options; }
        void set_options(const Ref<List<Ref<OptionData>>>& value) { m_Options = value; }

        Ref<List<Ref<OptionData>>> m_Options;
    };

    class DropdownValueEvent : public TarvoEngine::Events::TarvoEvent<int32_t>
    {
        TARVO_CLASS_NAMED(DropdownValueEvent, TarvoEngine::Events::TarvoEvent<int32_t>, "DropdownValueEvent", UITexts::kUINamespace, UITexts::kUIImage)
    };

    // On each item of an open list.
    class DropdownItem : public UIComponent, public IPointerEnterReceiver, public ICancelReceiver
    {
        TARVO_CLASS_NAMED(DropdownItem, UIComponent, "DropdownItem", UITexts::kUINamespace, UITexts::kUIImage, IPointerEnterReceiver, ICancelReceiver)
    public:
        Ref<Text> get_text() const { return m_Text; }
        void set_text(const Ref<Text>& value) { m_Text = value; }
        Ref<Image> get_image() const { return m_Image; }
        void set_image(const Ref<Image>& value) { m_Image = value; }
        Ref<TarvoEngine::RectTransform> get_rectTransform() const { return m_RectTransform; }
        void set_rectTransform(const Ref<TarvoEngine::RectTransform>& value) { m_RectTransform = value; }
        Ref<Toggle> get_toggle() const { return m_Toggle; }
        void set_toggle(const Ref<Toggle>& value) { m_Toggle = value; }

        void OnPointerEnter(const Ref<PointerEventInfo>& eventInfo) override;
        void OnCancel(const Ref<BaseEventInfo>& eventInfo) override;
        // The toggle's listener: the dropdown above takes the pick.
        void ToggleChanged(bool on);

        Ref<Text> m_Text;
        Ref<Image> m_Image;
        Ref<TarvoEngine::RectTransform> m_RectTransform;
        Ref<Toggle> m_Toggle;
    };

    class Dropdown : public Selectable, public IPointerClickReceiver, public ISubmitReceiver, public ICancelReceiver
    {
        TARVO_CLASS_NAMED(Dropdown, Selectable, "Dropdown", UITexts::kUINamespace, UITexts::kUIImage, IPointerClickReceiver, ISubmitReceiver, ICancelReceiver)
    public:
        static constexpr float kFadeDuration = 0.15f;
        // The list's canvas sorts here; the blocker one below.
        static constexpr int32_t kListSortingOrder = 30000;

        void Ctor();

        Ref<TarvoEngine::RectTransform> get_template() const { return m_Template; }
        void set_template(const Ref<TarvoEngine::RectTransform>& value);
        Ref<Text> get_captionText() const { return m_CaptionText; }
        void set_captionText(const Ref<Text>& value);
        Ref<Image> get_captionImage() const { return m_CaptionImage; }
        void set_captionImage(const Ref<Image>& value);
        Ref<Text> get_itemText() const { return m_ItemText; }
        void set_itemText(const Ref<Text>& value);
        Ref<Image> get_itemImage() const { return m_ItemImage; }
        void set_itemImage(const Ref<Image>& value);
        Ref<List<Ref<OptionData>>> get_options() const { return m_Options->m_Options; }
        void set_options(const Ref<List<Ref<OptionData>>>& value);
        Ref<DropdownValueEvent> get_onValueChanged() const { return m_OnValueChanged; }
        void set_onValueChanged(const Ref<DropdownValueEvent>& value) { m_OnValueChanged = value; }
        int32_t get_value() const { return m_Value; }
        // Clamped to the options; the current value raises nothing.
        void set_value(int32_t value);

        void RefreshShownValue();
        void AddOptions(const Ref<List<Ref<OptionData>>>& options);
        void AddOptions(const Ref<List<Ref<String>>>& options);
        void AddOptions(const Ref<List<Ref<TarvoEngine::Sprite>>>& options);
        void ClearOptions();
        void Show();
        void Hide();
        void OnItemToggled(const Ref<Toggle>& toggle);

        void OnPointerClick(const Ref<PointerEventInfo>&) override { Show(); }
        void OnSubmit(const Ref<BaseEventInfo>&) override { Show(); }
        void OnCancel(const Ref<BaseEventInfo>&) override { Hide(); }
        void Awake() override;

        virtual Ref<TarvoEngine::GameObject> CreateBlocker(const Ref<TarvoEngine::Canvas>& rootCanvas);
        virtual void DestroyBlocker(const Ref<TarvoEngine::GameObject>& blocker);
        virtual Ref<TarvoEngine::GameObject> CreateListInstance(const Ref<TarvoEngine::GameObject>& templateObject);
        virtual void DestroyListInstance(const Ref<TarvoEngine::GameObject>& list);
        virtual Ref<DropdownItem> CreateItem(const Ref<DropdownItem>& itemTemplate);
        virtual void DestroyItem(const Ref<DropdownItem>&) {}
        Ref<IEnumerator> DelayedDestroyDropdownList(float delay);
        void SetListAlpha(float alpha);

        Ref<TarvoEngine::RectTransform> m_Template;
        Ref<Text> m_CaptionText;
        Ref<Image> m_CaptionImage;
        Ref<Text> m_ItemText;
        Ref<Image> m_ItemImage;
        int32_t m_Value = 0;
        Ref<OptionDataList> m_Options;
        Ref<DropdownValueEvent> m_OnValueChanged;
        Ref<TarvoEngine::GameObject> m_ListInstance;
        Ref<TarvoEngine::GameObject> m_Blocker;
        Ref<List<Ref<DropdownItem>>> m_Items;
        Ref<TweenDriver<FloatTween>> m_AlphaTweener;
        bool m_TemplateValid = false;

        static inline StaticRef<OptionData> s_EmptyOption;

    private:
        void SetupTemplate();
        Ref<DropdownItem> AddItem(const Ref<OptionData>& data, const Ref<DropdownItem>& itemTemplate);
        void FadeList(float duration, float alpha);
        void FadeList(float duration, float start, float end);
        void DestroyList();
    };
}
