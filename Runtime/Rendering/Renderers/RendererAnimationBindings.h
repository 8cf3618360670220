#pragma once
// The animation bindings of every renderer: which material sits in a slot,
// the float, vector and colour properties of its materials (written into
// the renderer's own property sheet), and the receive-shadows flag. Made
// and registered under Renderer's type record at class initialisation, only
// while the animation module is present.
#include <cstdint>
#include "Runtime/Objects/Animation/AnimationSeam.h"

// The animation module's numbers of the renderer bindings.
enum RendererBindingKind : int32_t
{
    kBindRendererMaterialSlot = 21,
    kBindRendererMaterialProperty = 22,
    kBindSpriteRendererSprite = 23,
    kBindRendererProperties = 26
};

// What every renderer binding of object-reference curves alone shares: no
// float values and no path conversions.
class RendererReferenceBinding : public IAnimationBinding
{
public:
    float GetFloatValue(const BoundCurve&) const override { return 0.0f; }
    void SetFloatValue(const BoundCurve&, float) const override {}
    core::string SerializedPropertyPathToCurveAttribute(Object&, const char*) const override { return core::string(); }
    core::string CurveAttributeToSerializedPath(const GenericBinding&) const override { return core::string(); }
};

// Object-reference curves on "m_Materials.Array.data[N]": the attribute is
// the slot N.
class RendererAnimationBinding : public RendererReferenceBinding
{
public:
    // Slots at or past the renderer's material count are ignored.
    void SetPPtrValue(const BoundCurve& bind, int32_t instanceID) const override;
    // 0 for a slot at or past the count.
    int32_t GetPPtrValue(const BoundCurve& bind) const override;
    // The slot is plain decimal digits between the brackets; a sign (the
    // data is a file's) or no digits refuse the path.
    bool GenerateBinding(const core::string& attribute, bool pptrCurve, GenericBinding& outBinding) const override;
    const TypeRecord* GetBindingType(const GenericBinding& binding) const override;
};

// Float curves on "material.NAME" (a float property) or "material.NAME.c"
// (component c of a vector, xyzw, or colour, rgba). Attribute bits 0-27 hold
// the low 28 bits of the name's CRC-32 until bound, then the name's id;
// bits 28-29 the component; bits 30-31 00 vector, 01 colour, 10 float.
class RendererMaterialAnimationBinding : public IAnimationBinding
{
public:
    enum : uint32_t
    {
        kNameMask = 0x0FFFFFFFu,
        kComponentShift = 28,
        kColorBit = 0x40000000u,
        kFloatBit = 0x80000000u
    };

    // The renderer's sheet first, then its materials in slot order; 0 when
    // none holds the property.
    float GetFloatValue(const BoundCurve& bind) const override;
    // Into the renderer's own sheet, copied first when a render node holds it.
    void SetFloatValue(const BoundCurve& bind, float value) const override;
    void SetPPtrValue(const BoundCurve&, int32_t) const override {}
    int32_t GetPPtrValue(const BoundCurve&) const override { return 0; }
    bool GenerateBinding(const core::string& attribute, bool pptrCurve, GenericBinding& outBinding) const override;
    // Floats.
    const TypeRecord* GetBindingType(const GenericBinding& binding) const override;
    // The attribute the value operations receive (in the bound curve's
    // property index): the hash replaced by the id of the interned name
    // with that hash, all ones when none has it.
    static uint32_t BindAttribute(const GenericBinding& binding);
    core::string SerializedPropertyPathToCurveAttribute(Object&, const char*) const override { return core::string(); }
    core::string CurveAttributeToSerializedPath(const GenericBinding&) const override { return core::string(); }
};

// Class initialisation and clean-up of Renderer.
void RegisterRendererAnimationBindings();
void CleanupRendererAnimationBindings();
