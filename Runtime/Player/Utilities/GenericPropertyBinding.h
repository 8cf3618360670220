#pragma once
// The animation binding through which curves drive named float and bool
// properties of built-in components. The owning class adds its properties
// at class initialisation (at most 16) and registers the binding with the
// animation module; curves find a property by the CRC-32 of its path.
#include <cstdint>
#include "Runtime/Objects/Animation/AnimationSeam.h"

class GenericPropertyBinding : public IAnimationBinding
{
public:
    typedef float (*Getter)(Object& target, const BoundCurve& bind);
    typedef void (*Setter)(Object& target, const BoundCurve& bind, float value);
    static const uint32_t kCapacity = 16;

    GenericPropertyBinding();

    // Appends an entry; valueType is the pseudo type "float" or "bool".
    // More than 16 entries is a programming error.
    void AddProperty(const char* propertyPath, const TypeRecord* valueType, Getter getter, Setter setter);

    // The getter and setter of the curve's property index with its target;
    // an index or target the binding did not hand out reads 0 and writes
    // nothing.
    float GetFloatValue(const BoundCurve& bind) const override;
    void SetFloatValue(const BoundCurve& bind, float value) const override;
    // No object-reference properties.
    void SetPPtrValue(const BoundCurve&, int32_t) const override {}
    int32_t GetPPtrValue(const BoundCurve&) const override { return 0; }
    // False for an object-reference curve or an unknown path; otherwise the
    // path's hash becomes the binding's attribute.
    bool GenerateBinding(const core::string& attribute, bool pptrCurve, GenericBinding& outBinding) const override;
    // The entry's value type with its index; null when no entry has the
    // attribute or the binding is an object-reference one.
    const TypeRecord* BindValue(const GenericBinding& binding, uint32_t& outIndex) const;
    // The entry's index is what the bound curve keeps.
    const TypeRecord* BindCurve(Object&, const GenericBinding& binding, uint32_t& outIndex) const override { return BindValue(binding, outIndex); }
    const TypeRecord* GetBindingType(const GenericBinding& binding) const override;
    core::string SerializedPropertyPathToCurveAttribute(Object&, const char*) const override { return core::string(); }
    core::string CurveAttributeToSerializedPath(const GenericBinding&) const override { return core::string(); }

    uint32_t GetCount() const { return m_Count; }

private:
    uint32_t m_NameHashes[kCapacity];
    Getter m_Getters[kCapacity];
    Setter m_Setters[kCapacity];
    const TypeRecord* m_ValueTypes[kCapacity];
    uint32_t m_Count;
};
