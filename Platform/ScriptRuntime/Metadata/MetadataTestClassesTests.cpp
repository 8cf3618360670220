// The fixture's registration (a test file: it builds into the tests only).
#include "Platform/ScriptRuntime/Metadata/MetadataTestClasses.h"

namespace MetadataFixture
{
    // Registered below by its plain address, as a static member has no offset inside an instance.
    int32_t Unit::s_Count = 0;

    // The strings are the names the registration receives, whatever the C++ members are called:
    // GetHealth goes in as get_Health.
    void RegisterMetadataFixture(ScriptRegistration& r)
    {
        r.Class<IDamageable>("Game", "IDamageable")
            .Method<&IDamageable::TakeDamage>("TakeDamage");
        r.Class<Faction>("Game", "Faction")
            .Value("Neutral", Faction::Neutral).Value("Red", Faction::Red).Value("Blue", Faction::Blue);
        r.Class<Waypoint>("Game", "Waypoint").Serializable()
            .Field("x", &Waypoint::x, kFieldPublic).Field("y", &Waypoint::y, kFieldPublic).Field("weight", &Waypoint::weight, kFieldPublic);
        // Move has two overloads, so each one needs a static_cast to pick its signature; a bare
        // &Unit::Move would be ambiguous and not compile. Both go in under the same name and
        // differ only in their parameters.
        r.Class<Unit>("Game", "Unit").Parent<ScriptObject>().Serializable().Implements<IDamageable>().Attributes(Marker{})
            .Field("m_Health", &Unit::m_Health, kFieldPublic)
            .Field("m_Name", &Unit::m_Name, kFieldPrivate, SerializeField{})
            .Field("m_Faction", &Unit::m_Faction, kFieldPublic | kFieldNotSerialized)
            .Field("m_Home", &Unit::m_Home, kFieldPublic)
            .Field("s_Count", &Unit::s_Count, kFieldPublic)
            .Method<&Unit::TakeDamage>("TakeDamage")
            .Method<&Unit::GetHealth>("get_Health")
            .Method<static_cast<void (Unit::*)(const Waypoint&, float)>(&Unit::Move)>("Move")
            .Method<static_cast<void (Unit::*)(int32_t, int32_t)>(&Unit::Move)>("Move")
            .Method<&Unit::TryGetName>("TryGetName")
            .Method<&Unit::CountUnits>("CountUnits")
            .Method<&Unit::Heal>("Heal", kMethodPrivate, Marker{})
            .Method<&Unit::Absorb>("Absorb", kMethodPrivate);
        r.Class<Unit::Squad>("", "Squad").DeclaredIn<Unit>()
            .Field("m_Leader", &Unit::Squad::m_Leader, kFieldPublic);
        // TakeDamage is registered here as well as on Unit, and muzzle carries two former names,
        // one tag for each.
        r.Class<Turret>("Game", "Turret").Parent<Unit>().Serializable()
            .Field("fireRate", &Turret::fireRate, kFieldPublic)
            .Field("muzzle", &Turret::muzzle, kFieldPrivate, SerializeField{}, FormerlySerializedAs{ "gun" }, FormerlySerializedAs{ "barrel" })
            .Method<&Turret::TakeDamage>("TakeDamage")
            .Method<&Turret::Fire>("Fire");
        // The definition has one type parameter. StaticClass goes in as a function pointer and is
        // not called on this line.
        r.GenericDefinition("Game", "Pool", 1, kTypeSerializable, &Pool<Ref<ScriptObject>>::StaticClass);
        r.Class<Fragile>("Game", "Fragile");
        r.Class<NativeFailure>("Game", "NativeFailure");
        r.Class<ForeignFailure>("Game", "ForeignFailure");
    }

    int32_t EnsureRegistered()
    {
        // A static local is initialised once, even when several threads arrive together, so the
        // fixture is registered on the first call and later calls return the same error count.
        static const int32_t s_Errors = [] {
            ScriptRegistration r(kImage);
            RegisterMetadataFixture(r);
            return r.GetErrorCount();
        }();
        return s_Errors;
    }
}
