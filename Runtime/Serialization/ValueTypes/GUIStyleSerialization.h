#pragma once
// Serialized form of the native GUI style and its states: "GUIStyle" with
// m_Name, the eight "GUIStyleState" values (m_Background, a texture
// reference, and m_TextColor), the four "RectOffset" values, m_Font, the
// text settings, m_ContentOffset, the fixed sizes and the stretch flags.
// The record keeps references as instance IDs and flags as 0 or 1 bytes.
#include <type_traits>
#include "Runtime/Serialization/ValueTypes/GUIStyle.h"
#include "Runtime/Serialization/ValueTypes/MathSerialization.h"
#include "Runtime/Serialization/ValueTypes/RectOffsetSerialization.h"
#include "Runtime/Serialization/ValueTypes/ContainerSerialization.h"
#include "Runtime/Serialization/ValueTypes/Vector2Serialization.h"

// A reference the style keeps as an instance ID, serialized as "PPtr<"
// ClassName ">" without naming the class's C++ type (it lives above this
// library).
template<const char* TypeString>
struct GUIStyleReference
{
    int32_t instanceID;
};

inline constexpr char kGUIStyleTextureReference[] = "PPtr<Texture2D>";
inline constexpr char kGUIStyleFontReference[] = "PPtr<Font>";

template<const char* TypeString>
struct SerializeTraits<GUIStyleReference<TypeString>>
{
    static const char* GetTypeString(const GUIStyleReference<TypeString>*) { return TypeString; }
    template<class TransferFunction>
    static void Transfer(GUIStyleReference<TypeString>& data, TransferFunction& transfer)
    {
        transfer.TransferPPtr(data.instanceID);
    }

    static constexpr bool kIsBasicType = false;
    static constexpr bool kMightContainPPtr = true;
    static constexpr bool kAllowTypeMismatch = true;
    static constexpr uint32_t kMinimumByteSize = 12;
};

// The record's instance ID seen as a reference of that type.
template<const char* TypeString>
GUIStyleReference<TypeString>& AsGUIStyleReference(int32_t& instanceID)
{
    static_assert(sizeof(GUIStyleReference<TypeString>) == sizeof(int32_t) && std::is_standard_layout_v<GUIStyleReference<TypeString>>);
    return *reinterpret_cast<GUIStyleReference<TypeString>*>(&instanceID);
}

// The record's flag byte (always 0 or 1) as the bool it serializes as.
inline bool& AsGUIStyleFlag(uint8_t& flag)
{
    static_assert(sizeof(bool) == sizeof(uint8_t));
    return *reinterpret_cast<bool*>(&flag);
}

template<>
struct SerializeTraits<GUIStyleState>
{
    static const char* GetTypeString(const GUIStyleState*) { return "GUIStyleState"; }
    template<class TransferFunction>
    static void Transfer(GUIStyleState& data, TransferFunction& transfer)
    {
        transfer.Transfer(AsGUIStyleReference<kGUIStyleTextureReference>(data.background), "m_Background");
        transfer.Transfer(data.textColor, "m_TextColor");
    }

    static constexpr bool kIsBasicType = false;
    static constexpr bool kMightContainPPtr = true;
    static constexpr bool kAllowTypeMismatch = true;
    static constexpr uint32_t kMinimumByteSize = 28;
};

template<>
struct SerializeTraits<GUIStyle>
{
    static const char* GetTypeString(const GUIStyle*) { return "GUIStyle"; }
    template<class TransferFunction>
    static void Transfer(GUIStyle& data, TransferFunction& transfer)
    {
        static const char* const kStateNames[kGUIStyleStateCount] = { "m_Normal", "m_Hover", "m_Active", "m_Focused", "m_OnNormal", "m_OnHover",
            "m_OnActive", "m_OnFocused" };
        transfer.Transfer(data.name, "m_Name");
        transfer.Align();
        for (int32_t i = 0; i < kGUIStyleStateCount; ++i)
            transfer.Transfer(data.states[i], kStateNames[i]);
        transfer.Transfer(data.offsets[kGUIStyleBorder], "m_Border");
        transfer.Transfer(data.offsets[kGUIStyleMargin], "m_Margin");
        transfer.Transfer(data.offsets[kGUIStylePadding], "m_Padding");
        transfer.Transfer(data.offsets[kGUIStyleOverflow], "m_Overflow");
        transfer.Transfer(AsGUIStyleReference<kGUIStyleFontReference>(data.font), "m_Font");
        transfer.Transfer(data.fontSize, "m_FontSize");
        transfer.Transfer(data.fontStyle, "m_FontStyle");
        transfer.Transfer(data.alignment, "m_Alignment");
        transfer.Transfer(AsGUIStyleFlag(data.wordWrap), "m_WordWrap");
        transfer.Transfer(AsGUIStyleFlag(data.richText), "m_RichText");
        transfer.Align();
        transfer.Transfer(data.clipping, "m_TextClipping");
        transfer.Transfer(data.imagePosition, "m_ImagePosition");
        transfer.Transfer(data.contentOffset, "m_ContentOffset");
        transfer.Transfer(data.fixedWidth, "m_FixedWidth");
        transfer.Transfer(data.fixedHeight, "m_FixedHeight");
        transfer.Transfer(AsGUIStyleFlag(data.stretchWidth), "m_StretchWidth");
        transfer.Transfer(AsGUIStyleFlag(data.stretchHeight), "m_StretchHeight");
        transfer.Align();
    }

    static constexpr bool kIsBasicType = false;
    static constexpr bool kMightContainPPtr = true;
    static constexpr bool kAllowTypeMismatch = true;
    static constexpr uint32_t kMinimumByteSize = 4;
};
