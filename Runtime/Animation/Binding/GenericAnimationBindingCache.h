#pragma once
// Turns a curve's names into bindings and binds them to objects. At clip
// load a curve's path and attribute become a GenericBinding (hashes, class,
// custom binding number); when an animator binds its hierarchy each one is
// resolved on a concrete object into a BoundCurve that reads and writes the
// value. Built-in classes bind through their serialized layout (one table per
// class, built on first use), script components through their script class's
// fields, and classes with values the layout cannot reach through the
// custom bindings they register with the animation module. One cache for the
// process, made and freed with the animation module; main thread.
#include <cstdint>
#include "Runtime/Animation/Binding/AnimationBindingTable.h"
#include "Runtime/Core/Strings/CoreString.h"
#include "Runtime/Objects/Animation/AnimationSeam.h"

class Transform;

// The custom binding number of the animator's own channels (root motion,
// goals, muscles): the attribute is the channel's slot.
const uint8_t kBindAnimatorChannel = 8;
const int32_t kCustomBindingSlotCount = 31;

class GenericAnimationBindingCache
{
public:
    GenericAnimationBindingCache();
    ~GenericAnimationBindingCache();
    GenericAnimationBindingCache(const GenericAnimationBindingCache&) = delete;
    GenericAnimationBindingCache& operator=(const GenericAnimationBindingCache&) = delete;

    // A number outside the slots is refused with an error naming the class.
    void RegisterAnimationBinding(const TypeRecord& type, int32_t customBindingType, IAnimationBinding* binding);

    GenericBinding CreateGenericBinding(const core::string& path, const TypeRecord* type, int32_t scriptInstanceID,
        const core::string& attribute, bool pptrCurve) const;
    // Float and bool curves on the target's game object; the bound object,
    // or null with the curve left unbound (kind 0).
    Object* BindCurve(const GenericBinding& binding, Transform& target, BoundCurve& bound);
    // Object-reference curves.
    Object* BindPPtrCurve(const GenericBinding& binding, Transform& target, BoundCurve& bound);

    // Frees every script table; the script classes they describe are going.
    void ReleaseScriptTables();

    // The registrations in call order, for start-up reports.
    struct Registration
    {
        const TypeRecord* type;
        int32_t customBindingType;
    };
    const dynamic_array<Registration>& GetRegistrations() const { return m_Registrations; }
    IAnimationBinding* GetCustomBinding(int32_t customBindingType) const;
    size_t GetScriptTableCount() const { return m_ScriptTables.size(); }

private:
    Object* BindCustom(const GenericBinding& binding, Transform& target, BoundCurve& bound) const;
    Object* BindScript(const GenericBinding& binding, Transform& target, BoundCurve& bound, bool pptrCurve);
    const AnimationBindingTable* ClassTable(Object& component);

    dynamic_array<Registration> m_Registrations;
    dynamic_array<IAnimationBinding*> m_CustomBindings;
    // By runtime type index.
    dynamic_array<AnimationBindingTable*> m_ClassTables;
    dynamic_array<AnimationBindingTable*> m_ScriptTables;
    uint32_t m_ActiveFlagID;
};

// Made and freed by the animation module; null outside its life.
GenericAnimationBindingCache* GetGenericAnimationBindingCache();
void CreateGenericAnimationBindingCache();
void DestroyGenericAnimationBindingCache();

// Bool fields and the active state take a value above 0.001 or below
// -0.001 as true. The setters answer whether a field changed; the active
// state and custom bindings never report one.
float GetBoundCurveFloatValue(const BoundCurve& bound);
bool SetBoundCurveFloatValue(const BoundCurve& bound, float value);
int32_t GetBoundCurvePPtrValue(const BoundCurve& bound);
bool SetBoundCurvePPtrValue(const BoundCurve& bound, int32_t instanceID);

// A curve on the animator's own channels: it stays in the animator's values.
bool IsAnimatorMuscleBinding(const GenericBinding& binding);
