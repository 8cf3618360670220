/*
 * Lets animation curves drive renderers: material slots, material properties and the
 * receive-shadows flag. A curve path is first parsed into a 32-bit attribute by GenerateBinding;
 * for material properties BindAttribute then swaps the name hash for a name id, and the value
 * operations read the result from the bound curve's propertyIndex. Property writes go to the
 * renderer's own sheet and leave the materials alone, while reads fall back to the materials. The
 * binding objects are file statics, made at class start and deleted at clean-up.
 */
#include "Runtime/Rendering/Renderers/RendererAnimationBindings.h"
#include <cstring>
#include "Runtime/Core/Math/Color.h"
#include "Runtime/Core/Math/Vector4.h"
#include "Runtime/Core/Memory/Memory.h"
#include "Runtime/Graphics/RenderNode.h"
#include "Runtime/Rendering/Renderers/Renderer.h"
#include "Runtime/Objects/Modules/EnlightenModule.h"
#include "Runtime/Objects/Types/ClassTable.h"
#include "Runtime/Player/Utilities/GenericPropertyBinding.h"
#include "Runtime/Shaders/PropertyNames/FastPropertyName.h"
#include "Runtime/Shaders/Materials/Material.h"
#include "Runtime/Shaders/PropertySheets/ShaderPropertySheet.h"

namespace
{
// An array, not a pointer, so that sizeof minus the terminator gives the prefix length at compile
// time: 23 characters here, 9 for the next one.
const char kMaterialSlotPrefix[] = "m_Materials.Array.data[";
const char kMaterialPropertyPrefix[] = "material.";
// Slots are int32 material indices; longer numbers are no slot.
const uint32_t kMaxMaterialSlot = 0x7FFFFFFFu;
// Within this of zero an animated flag reads as off.
const float kRendererFlagEpsilon = 0.001f;

// Owned here; the animation module receives raw pointers. This first one also marks that
// registration has been done.
RendererAnimationBinding* s_MaterialSlotBinding = nullptr;
RendererMaterialAnimationBinding* s_MaterialPropertyBinding = nullptr;
GenericPropertyBinding* s_RendererPropertyBinding = nullptr;
// "_EmissionColor", interned when the class starts.
int32_t s_EmissionColorID = -1;
// Renderers lit by a real-time lightmap have a dynamic index at most this.
const uint16_t kMaxRealtimeLightmapIndex = 0xFFFD;

// Null when the curve has no target or the target is not a Renderer, so callers test the result
// before use.
Renderer* BoundRenderer(const BoundCurve& bind)
{
    return bind.targetObject != nullptr ? dynamic_cast<Renderer*>(bind.targetObject) : nullptr;
}

// The component index of a letter after the property name; -1 for others.
int32_t MaterialComponentOfLetter(char letter, bool& isColor)
{
    // Both strings run in component order, so one index serves both: 'g' and 'y' give 1, 'a' and
    // 'w' give 3.
    static const char kColorLetters[] = "rgba";
    static const char kVectorLetters[] = "xyzw";
    for (int32_t i = 0; i < 4; ++i)
    {
        if (letter == kColorLetters[i] || letter == kVectorLetters[i])
        {
            // Written on a match alone; the caller sets it beforehand for the -1 case.
            isColor = letter == kColorLetters[i];
            return i;
        }
    }
    return -1;
}

// The bound attribute's name id: bits 0-27, all ones meaning no name.
int32_t BoundMaterialNameID(uint32_t attribute)
{
    const uint32_t id = attribute & RendererMaterialAnimationBinding::kNameMask;
    return id == RendererMaterialAnimationBinding::kNameMask ? -1 : static_cast<int32_t>(id);
}

bool IsFloatAttribute(uint32_t attribute)
{
    return (attribute & RendererMaterialAnimationBinding::kFloatBit) != 0;
}

int32_t AttributeComponent(uint32_t attribute)
{
    // The shift brings the component to bits 0-1 with the kind bits above it, which the mask
    // drops: 0x70000000, a colour's alpha, gives 7, then 3.
    return static_cast<int32_t>((attribute >> RendererMaterialAnimationBinding::kComponentShift) & 3u);
}

// Looks up one kind, float or vector, as the attribute says. On false outValue is untouched and
// the caller goes on to the materials.
bool ReadSheetProperty(const ShaderPropertySheet& sheet, int32_t nameID, uint32_t attribute, float& outValue)
{
    if (IsFloatAttribute(attribute))
    {
        const int32_t index = sheet.FindProperty(nameID, ShaderPropertySheet::kFloat);
        if (index < 0)
            return false;
        outValue = sheet.GetFloat(index);
        return true;
    }
    const int32_t index = sheet.FindProperty(nameID, ShaderPropertySheet::kVector);
    if (index < 0)
        return false;
    const Vector4f vector = sheet.GetVector(index);
    outValue = vector[AttributeComponent(attribute)];
    return true;
}

float GetReceiveShadows(Object& target, const BoundCurve&)
{
    Renderer* renderer = dynamic_cast<Renderer*>(&target);
    // Reads back exactly 1 or 0, whatever value the curve wrote: 0.5 sets the flag and returns as
    // 1.
    return renderer != nullptr && (renderer->GetFlags() & kRendererReceiveShadowsBit) != 0 ? 1.0f : 0.0f;
}

void SetReceiveShadows(Object& target, const BoundCurve&, float value)
{
    // The two comparisons treat both signs alike, so -1 turns the flag on. A NaN fails both and
    // turns it off.
    if (Renderer* renderer = dynamic_cast<Renderer*>(&target))
        renderer->SetFlagBits(kRendererReceiveShadowsBit, value < -kRendererFlagEpsilon || value > kRendererFlagEpsilon);
}
}

void RendererAnimationBinding::SetPPtrValue(const BoundCurve& bind, int32_t instanceID) const
{
    Renderer* renderer = BoundRenderer(bind);
    // A curve never grows the material array; SetMaterial and GetMaterial index without a check of
    // their own, so the bound is tested here. Casting the count to unsigned also keeps large
    // indices from passing as negative ones.
    if (renderer != nullptr && bind.propertyIndex < static_cast<uint32_t>(renderer->GetMaterialCount()))
        renderer->SetMaterial(PPtr<Material>(instanceID), static_cast<int32_t>(bind.propertyIndex));
}

int32_t RendererAnimationBinding::GetPPtrValue(const BoundCurve& bind) const
{
    Renderer* renderer = BoundRenderer(bind);
    if (renderer == nullptr || bind.propertyIndex >= static_cast<uint32_t>(renderer->GetMaterialCount()))
        return 0;
    return renderer->GetMaterial(static_cast<int32_t>(bind.propertyIndex));
}

bool RendererAnimationBinding::GenerateBinding(const core::string& attribute, bool pptrCurve, GenericBinding& outBinding) const
{
    const size_t prefixLength = sizeof(kMaterialSlotPrefix) - 1;
    // The size test demands at least one character after the prefix, so the cursor below starts on
    // real text.
    if (!pptrCurve || attribute.size() <= prefixLength || strncmp(attribute.c_str(), kMaterialSlotPrefix, prefixLength) != 0)
        return false;
    const char* cursor = attribute.c_str() + prefixLength;
    uint64_t slot = 0;
    int32_t digits = 0;
    for (; *cursor >= '0' && *cursor <= '9'; ++cursor, ++digits)
    {
        slot = slot * 10u + static_cast<uint64_t>(*cursor - '0');
        // Tested after each digit, so slot is at most 0x7FFFFFFF before the next multiplication
        // and the 64-bit value cannot overflow. 99999999999 is refused at its tenth digit, when
        // slot reaches 9999999999.
        if (slot > kMaxMaterialSlot)
            return false;
    }
    // No digits covers "[]" as well as "[-5]" and "[+2]", where the loop stops at the sign at
    // once.
    if (digits == 0 || *cursor != ']')
        return false;
    // Written last, so a refused path leaves the caller's binding as it was.
    outBinding.attribute = static_cast<uint32_t>(slot);
    return true;
}

const TypeRecord* RendererAnimationBinding::GetBindingType(const GenericBinding&) const
{
    return &TypeRecords::Material;
}

float RendererMaterialAnimationBinding::GetFloatValue(const BoundCurve& bind) const
{
    Renderer* renderer = BoundRenderer(bind);
    // -1 when BindAttribute found no interned name for the hash; such a curve reads 0 and writes
    // nothing.
    const int32_t nameID = BoundMaterialNameID(bind.propertyIndex);
    if (renderer == nullptr || nameID < 0)
        return 0.0f;
    float value = 0.0f;
    const ShaderPropertySheet* sheet = renderer->GetPackedData().customProperties;
    // The sheet comes first so that an animated value is what the next read returns, not the
    // material's value beneath it.
    if (sheet != nullptr && ReadSheetProperty(*sheet, nameID, bind.propertyIndex, value))
        return value;
    for (int32_t slot = 0; slot < renderer->GetMaterialCount(); ++slot)
    {
        Material* material = renderer->GetMaterials()[static_cast<size_t>(slot)];
        // Empty slots and materials without the property are passed over; the first material that
        // has it decides, even if a later slot holds another value.
        if (material == nullptr || !material->HasProperty(nameID))
            continue;
        if (IsFloatAttribute(bind.propertyIndex))
            return material->GetFloat(nameID);
        const ColorRGBAf color = material->GetColor(nameID);
        // Indexes the colour as four consecutive floats from r, so component 2 is b. Vector
        // properties take this path too.
        return (&color.r)[AttributeComponent(bind.propertyIndex)];
    }
    return 0.0f;
}

void RendererMaterialAnimationBinding::SetFloatValue(const BoundCurve& bind, float value) const
{
    Renderer* renderer = BoundRenderer(bind);
    const int32_t nameID = BoundMaterialNameID(bind.propertyIndex);
    if (renderer == nullptr || nameID < 0)
        return;
    // Obtained for each write and not kept, because a sheet shared with a render node is replaced
    // by a copy here. Null means memory ran out, and the write is dropped.
    ShaderPropertySheet* sheet = renderer->GetWritablePropertyBlock();
    if (sheet == nullptr)
        return;
    if (IsFloatAttribute(bind.propertyIndex))
        sheet->SetFloat(nameID, value);
    else
        sheet->SetVectorComponent(nameID, AttributeComponent(bind.propertyIndex), value, Vector4f(0, 0, 0, 0),
            (bind.propertyIndex & kColorBit) != 0 ? ShaderPropertySheet::kColorFlag : 0u);
    // Must follow the write, since the hash has to describe the new contents.
    sheet->ComputeHash();
    // Blue is the last component a clip writes of an emissive colour: the
    // whole colour then reaches the real-time lighting, when there is one.
    if (!IsFloatAttribute(bind.propertyIndex) && AttributeComponent(bind.propertyIndex) == 2 && nameID == s_EmissionColorID
        && renderer->GetPackedData().dynamicLightmapIndex <= kMaxRealtimeLightmapIndex)
    {
        IEnlighten* lighting = GetIEnlighten();
        const int32_t index = sheet->FindProperty(nameID, ShaderPropertySheet::kVector);
        if (lighting != nullptr && index >= 0)
        {
            // Read back from the sheet, so the red and green written by earlier calls go along
            // with the new blue.
            const Vector4f emission = sheet->GetVector(index);
            lighting->SetRendererEmissiveColor(*renderer, ColorRGBAf(emission.x, emission.y, emission.z, emission.w));
        }
    }
}

bool RendererMaterialAnimationBinding::GenerateBinding(const core::string& attribute, bool pptrCurve, GenericBinding& outBinding) const
{
    const size_t prefixLength = sizeof(kMaterialPropertyPrefix) - 1;
    if (pptrCurve || attribute.size() <= prefixLength || strncmp(attribute.c_str(), kMaterialPropertyPrefix, prefixLength) != 0)
        return false;
    const core::string property = attribute.substr(prefixLength);
    const size_t dot = property.find('.');
    if (dot == core::string::npos)
    {
        // No dot means a float property: "material._Gloss" yields the hash of "_Gloss" with bit 31
        // set.
        const uint32_t hash = Varnith::FastPropertyName::HashName(property.c_str());
        // Interned now because BindAttribute sees just the hash and can find only names that
        // already have an id.
        Varnith::MakeFastPropertyName(property.c_str());
        outBinding.attribute = hash | kFloatBit;
        return true;
    }
    bool isColor = false;
    // Exactly one character may follow the first dot. "_Color.a" has its dot at 6 and size 8, so
    // it passes; "_Color.ab" and "_Color." do not, and the size test also keeps the index in
    // range.
    const int32_t component = property.size() == dot + 2 ? MaterialComponentOfLetter(property[dot + 1], isColor) : -1;
    if (component < 0)
        return false;
    const core::string name = property.substr(0, dot);
    Varnith::MakeFastPropertyName(name.c_str());
    // For "_Color.a" the bits above the hash are 3 << 28 plus the colour bit, 0x70000000; for
    // "_Offset.x" they are zero.
    outBinding.attribute = Varnith::FastPropertyName::HashName(name.c_str()) | (static_cast<uint32_t>(component) << kComponentShift) |
        (isColor ? kColorBit : 0u);
    return true;
}

const TypeRecord* RendererMaterialAnimationBinding::GetBindingType(const GenericBinding&) const
{
    return &TypeRecords::Float;
}

uint32_t RendererMaterialAnimationBinding::BindAttribute(const GenericBinding& binding)
{
    Varnith::FastPropertyName name;
    name.FindByHash(binding.attribute & kNameMask);
    // The kind and component bits are carried over unchanged. An index of -1 masks to all ones,
    // which BoundMaterialNameID turns back into -1.
    return (binding.attribute & ~kNameMask) | (static_cast<uint32_t>(name.index) & kNameMask);
}

void RegisterRendererAnimationBindings()
{
    // Done before the module test, so the id is valid even when no bindings are made.
    s_EmissionColorID = Varnith::MakeFastPropertyName("_EmissionColor");
    IAnimation* animation = GetIAnimation();
    // A second call returns here, so nothing is allocated or registered twice until clean-up
    // resets the pointer.
    if (animation == nullptr || s_MaterialSlotBinding != nullptr)
        return;
    s_MaterialSlotBinding = NewWithLabel<RendererAnimationBinding>(kMemAnimation);
    s_MaterialPropertyBinding = NewWithLabel<RendererMaterialAnimationBinding>(kMemAnimation);
    s_RendererPropertyBinding = NewWithLabel<GenericPropertyBinding>(kMemAnimation);
    // Each binding is tested on its own: if one allocation fails, the others are still registered.
    if (s_MaterialSlotBinding != nullptr)
        animation->RegisterIAnimationBinding(TypeRecords::Renderer, kBindRendererMaterialSlot, s_MaterialSlotBinding);
    if (s_MaterialPropertyBinding != nullptr)
        animation->RegisterIAnimationBinding(TypeRecords::Renderer, kBindRendererMaterialProperty, s_MaterialPropertyBinding);
    if (s_RendererPropertyBinding != nullptr)
    {
        // The property is added before the binding is handed over, so the module receives it
        // complete.
        s_RendererPropertyBinding->AddProperty("m_ReceiveShadows", &TypeRecords::Float, &GetReceiveShadows, &SetReceiveShadows);
        animation->RegisterIAnimationBinding(TypeRecords::Renderer, kBindRendererProperties, s_RendererPropertyBinding);
    }
}

void CleanupRendererAnimationBindings()
{
    // The module was given these raw pointers, so it must make no further use of them once this
    // has run.
    DeleteWithLabel(s_MaterialSlotBinding, kMemAnimation);
    DeleteWithLabel(s_MaterialPropertyBinding, kMemAnimation);
    DeleteWithLabel(s_RendererPropertyBinding, kMemAnimation);
    // Cleared so that a later registration makes new bindings instead of stopping at its guard.
    s_MaterialSlotBinding = nullptr;
    s_MaterialPropertyBinding = nullptr;
    s_RendererPropertyBinding = nullptr;
}
