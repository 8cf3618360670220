#pragma once
// "System.AttributeUsageAttribute": on an attribute class, where the
// attribute may be placed and how it repeats and inherits. The bridge looks
// the class up at start-up.
#include <cstdint>
#include "Platform/ScriptRuntime/Metadata/ScriptAttributes.h"
#include "Platform/ScriptRuntime/Metadata/ScriptEnum.h"

// "System.AttributeTargets" (flags).
enum class AttributeTargets : int32_t
{
    Assembly = 1,
    Module = 2,
    Class = 4,
    Struct = 8,
    Enum = 16,
    Constructor = 32,
    Method = 64,
    Property = 128,
    Field = 256,
    Event = 512,
    Interface = 1024,
    Parameter = 2048,
    Delegate = 4096,
    ReturnValue = 8192,
    GenericParameter = 16384,
    All = 32767
};

class AttributeUsageAttribute : public Attribute
{
    TARVO_CLASS_NAMED(AttributeUsageAttribute, Attribute, "AttributeUsageAttribute", "System", kCorlibImageName)
public:
    void Ctor(AttributeTargets validOn) { m_ValidOn = validOn; }

    AttributeTargets get_ValidOn() const { return m_ValidOn; }
    bool get_AllowMultiple() const { return m_AllowMultiple; }
    void set_AllowMultiple(bool value) { m_AllowMultiple = value; }
    bool get_Inherited() const { return m_Inherited; }
    void set_Inherited(bool value) { m_Inherited = value; }

private:
    AttributeTargets m_ValidOn = AttributeTargets::All;
    bool m_AllowMultiple = false;
    bool m_Inherited = true;
};
