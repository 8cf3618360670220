/*
 * Keeps the one live physics object and its list of materials, and provides cooking objects that
 * carry their parameters. Public methods cast `this` to the implementation type, so they work only
 * on objects created as that type. Materials are counted by reference, but the list holds no
 * reference: release() takes a material off the list at once, while remaining references keep it
 * alive. Releasing the physics object deletes the materials still listed, whatever their counts.
 */
#include <cmath>
#include "Runtime/Physics/Library/LibraryInternal.h"

namespace PhysicsLib
{
namespace
{
// Material indices are 16-bit: index 0xFFFF is never handed out.
const int kMaxLiveMaterials = 65535;

struct PhysicsImpl final : Physics
{
    TolerancesScale scale;
    // Plain pointers without a reference, so a material must leave the list before it is deleted.
    btAlignedObjectArray<MaterialImpl*> materials;  // creation order
};

// Null while no physics object is alive; CreatePhysics refuses a second one.
PhysicsImpl* s_Physics = nullptr;

PhysicsImpl& Impl(Physics& physics) { return static_cast<PhysicsImpl&>(physics); }
const PhysicsImpl& Impl(const Physics& physics) { return static_cast<const PhysicsImpl&>(physics); }

// The finite check is what rejects infinity, since a NaN already fails the comparison.
bool IsValidFriction(float value) { return std::isfinite(value) && value >= 0.0f; }
bool IsValidRestitution(float value) { return std::isfinite(value) && value >= 0.0f && value <= 1.0f; }
// Relies on the modes being consecutive values from average to max.
bool IsValidCombineMode(int32_t mode) { return mode >= kCombineAverage && mode <= kCombineMax; }

// Runs twice for a released material: from release() and again when the last reference goes. Order
// is kept because getMaterials pages through the list by index.
void ForgetMaterial(MaterialImpl* material)
{
    if (s_Physics != nullptr)
        RemoveKeepingOrder(s_Physics->materials, material);
}

struct CookingImpl final : Cooking
{
    explicit CookingImpl(const CookingParams& inParams) : params(inParams) {}
    CookingParams params;
};
}

Physics* GetPhysicsObject()
{
    return s_Physics;
}

Physics* CreatePhysics(Foundation& foundation, const TolerancesScale& scale)
{
    if (s_Physics != nullptr || GetFoundation() != &foundation)
    {
        ReportError(kErrorInvalidOperation, __FILE__, __LINE__, "CreatePhysics: a physics object exists or the foundation is not the live one.");
        return nullptr;
    }
    // If the allocation fails this stays null, so a later call may try again.
    s_Physics = NewObject<PhysicsImpl>("Physics");
    if (s_Physics != nullptr)
        s_Physics->scale = scale;
    return s_Physics;
}

const TolerancesScale& Physics::getTolerancesScale() const
{
    return Impl(*this).scale;
}

void Physics::release()
{
    PhysicsImpl* self = &Impl(*this);
    // Counts are overridden here, so whatever holds a material must be gone before the physics
    // object is released.
    for (int i = 0; i < self->materials.size(); ++i)
        self->materials[i]->references = 0;
    btAlignedObjectArray<MaterialImpl*> materials = self->materials;
    // Cleared before the deletions, so ForgetMaterial finds no physics object and leaves the lists
    // alone while they run.
    s_Physics = nullptr;
    for (int i = 0; i < materials.size(); ++i)
        DeleteObject(materials[i]);
    DeleteObject(self);
}

Material* Physics::createMaterial(float staticFriction, float dynamicFriction, float restitution)
{
    PhysicsImpl& self = Impl(*this);
    if (!IsValidFriction(staticFriction) || !IsValidFriction(dynamicFriction) || !IsValidRestitution(restitution))
    {
        ReportError(kErrorInvalidParameter, __FILE__, __LINE__, "Physics::createMaterial: frictions must be finite and not negative, restitution within 0..1.");
        return nullptr;
    }
    // At the limit of 65535 the highest index in use is 0xFFFE.
    if (self.materials.size() >= kMaxLiveMaterials)
    {
        ReportError(kErrorOutOfMemory, __FILE__, __LINE__, "Physics::createMaterial: %d materials are alive already.", kMaxLiveMaterials);
        return nullptr;
    }
    MaterialImpl* material = NewObject<MaterialImpl>("Material");
    if (material == nullptr)
        return nullptr;
    material->staticFriction = staticFriction;
    material->dynamicFriction = dynamicFriction;
    material->restitution = restitution;
    self.materials.push_back(material);
    return material;
}

uint32_t Physics::getNbMaterials() const
{
    return static_cast<uint32_t>(Impl(*this).materials.size());
}

uint32_t Physics::getMaterials(Material** buffer, uint32_t bufferSize, uint32_t startIndex) const
{
    const PhysicsImpl& self = Impl(*this);
    uint32_t count = 0;
    // A start index at or past the end gives 0. With five materials, a buffer of two and a start
    // of 4, one is returned.
    for (uint32_t i = startIndex; i < static_cast<uint32_t>(self.materials.size()) && count < bufferSize; ++i)
        buffer[count++] = self.materials[i];
    return count;
}

CookingParams::CookingParams(const TolerancesScale& scale)
    : skinWidth(0.025f * scale.length), areaTestEpsilon(0.06f * scale.length * scale.length)
{
}

Cooking* CreateCooking(Foundation& foundation, const CookingParams& params)
{
    // Fails without an error report, unlike CreatePhysics, so the caller must check for null.
    if (GetFoundation() != &foundation)
        return nullptr;
    return NewObject<CookingImpl>("Cooking", params);
}

const CookingParams& Cooking::getParams() const
{
    return static_cast<const CookingImpl&>(*this).params;
}

void Cooking::setParams(const CookingParams& params)
{
    static_cast<CookingImpl&>(*this).params = params;
}

void Cooking::release()
{
    DeleteObject(&static_cast<CookingImpl&>(*this));
}

// Materials.

void AddMaterialReference(MaterialImpl* material)
{
    ++material->references;
}

// Each call must match one reference taken earlier. The last one deletes the material, so the
// caller must not use the pointer afterwards.
void RemoveMaterialReference(MaterialImpl* material)
{
    if (--material->references == 0)
    {
        // Needed for a material whose last reference goes while it is still listed; otherwise the
        // list would keep a dangling pointer.
        ForgetMaterial(material);
        DeleteObject(material);
    }
}

float CombineMaterialValues(float a, int32_t modeA, float b, int32_t modeB)
{
    // The larger mode wins whichever side it comes from, so swapping the materials changes
    // nothing. Values 0.5 and 1 with modes average and max give 1, not 0.75.
    switch (modeA > modeB ? modeA : modeB)
    {
        case kCombineMin: return a < b ? a : b;
        case kCombineMultiply: return a * b;
        case kCombineMax: return a > b ? a : b;
        // Covers average and also values outside the known modes.
        default: return 0.5f * (a + b);
    }
}

namespace
{
MaterialImpl& Impl(Material& material) { return static_cast<MaterialImpl&>(material); }
const MaterialImpl& Impl(const Material& material) { return static_cast<const MaterialImpl&>(material); }

// Passes the verdict through, so a setter given a bad value reports it and keeps the old one.
bool CheckMaterialValue(bool valid, const char* operation)
{
    if (!valid)
        ReportError(kErrorInvalidParameter, __FILE__, __LINE__, "Material::%s: invalid value.", operation);
    return valid;
}
}

void Material::setStaticFriction(float value)
{
    if (CheckMaterialValue(IsValidFriction(value), "setStaticFriction"))
        Impl(*this).staticFriction = value;
}

void Material::setDynamicFriction(float value)
{
    if (CheckMaterialValue(IsValidFriction(value), "setDynamicFriction"))
        Impl(*this).dynamicFriction = value;
}

void Material::setRestitution(float value)
{
    if (CheckMaterialValue(IsValidRestitution(value), "setRestitution"))
        Impl(*this).restitution = value;
}

void Material::setFrictionCombineMode(int32_t mode)
{
    if (CheckMaterialValue(IsValidCombineMode(mode), "setFrictionCombineMode"))
        Impl(*this).frictionCombine = mode;
}

void Material::setRestitutionCombineMode(int32_t mode)
{
    if (CheckMaterialValue(IsValidCombineMode(mode), "setRestitutionCombineMode"))
        Impl(*this).restitutionCombine = mode;
}

float Material::getStaticFriction() const { return Impl(*this).staticFriction; }
float Material::getDynamicFriction() const { return Impl(*this).dynamicFriction; }
float Material::getRestitution() const { return Impl(*this).restitution; }
int32_t Material::getFrictionCombineMode() const { return Impl(*this).frictionCombine; }
int32_t Material::getRestitutionCombineMode() const { return Impl(*this).restitutionCombine; }
void Material::setUserData(void* data) { Impl(*this).userData = data; }
void* Material::getUserData() const { return Impl(*this).userData; }

void Material::release()
{
    MaterialImpl& self = Impl(*this);
    // Out of the list at once: a released material is no longer listed.
    ForgetMaterial(&self);
    // May delete the object, so nothing can touch `self` after this.
    RemoveMaterialReference(&self);
}

}
