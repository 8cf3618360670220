#pragma once
// The metadata tests' fixture: an interface, a class with a nested class, a
// subclass, a value type, an enum and a generic class, registered into
// "MetadataTests.dll" once per process.
#include <stdexcept>
#include "Platform/ScriptRuntime/Metadata/ScriptGenerics.h"
#include "Platform/ScriptRuntime/Metadata/ScriptReflection.h"
#include "Platform/ScriptRuntime/ScriptExceptions.h"

namespace MetadataFixture
{
    constexpr const char* kImage = "MetadataTests.dll";

    class IDamageable
    {
        TARVO_INTERFACE(IDamageable)
    public:
        virtual void TakeDamage(int32_t amount) = 0;
    };

    enum class Faction : uint8_t
    {
        Neutral = 0,
        Red = 1,
        Blue = 7
    };

    struct Waypoint
    {
        TARVO_STRUCT(Waypoint)
        float x = 0;
        float y = 0;
        int32_t weight = 0;
    };

    class Unit : public ScriptObject, public IDamageable
    {
        TARVO_CLASS(Unit, ScriptObject, IDamageable)
    public:
        class Squad : public ScriptObject
        {
            TARVO_CLASS(Squad, ScriptObject)
        public:
            Ref<Unit> m_Leader;
        };

        void Ctor() { m_Health = 50; }
        void TakeDamage(int32_t amount) override { m_Health -= amount; }
        int32_t GetHealth() const { return m_Health; }
        void Move(const Waypoint& to, float speed) { m_Home = to; m_Home.weight = static_cast<int32_t>(speed); }
        void Move(int32_t x, int32_t y) { m_Home.x = static_cast<float>(x); m_Home.y = static_cast<float>(y); }
        bool TryGetName(Ref<String>& name) const { name = m_Name; return !m_Name.IsNull(); }
        static int32_t CountUnits() { return 3; }

        int32_t m_Health = 100;
        Ref<String> m_Name;
        Faction m_Faction = Faction::Neutral;
        Waypoint m_Home;
        static int32_t s_Count;

    private:
        void Heal() { m_Health = 100; }
        int32_t Absorb(int32_t amount) { m_Health += amount; return m_Health; }
        friend void RegisterMetadataFixture(ScriptRegistration& r);
    };

    class Turret : public Unit
    {
        TARVO_CLASS(Turret, Unit)
    public:
        void TakeDamage(int32_t amount) override { m_Health -= amount / 2; }
        void Fire() {}

        float fireRate = 1.0f;
        Ref<Unit> muzzle;
    };

    template<class T>
    class Pool : public ScriptObject
    {
        TARVO_GENERIC_CLASS(Pool, ScriptObject, "Pool", "Game", kImage, T)
    public:
        static void RegisterScriptMembers(ScriptClassBuilder<Pool>& builder)
        {
            builder.Field("m_Items", &Pool::m_Items, kFieldPrivate).Field("m_Count", &Pool::m_Count, kFieldPrivate).template Method<&Pool::GetCount>("get_Count");
        }

        int32_t GetCount() const { return m_Count; }

        Ref<Array<T>> m_Items;
        int32_t m_Count = 0;
    };

    // A class whose parameterless Ctor raises.
    class Fragile : public ScriptObject
    {
        TARVO_CLASS(Fragile, ScriptObject)
    public:
        void Ctor() { RaiseOverflowException(); }
    };

    // Classes whose parameterless Ctor throws what is no script exception.
    class NativeFailure : public ScriptObject
    {
        TARVO_CLASS(NativeFailure, ScriptObject)
    public:
        void Ctor() { throw std::runtime_error("native failure"); }
    };

    class ForeignFailure : public ScriptObject
    {
        TARVO_CLASS(ForeignFailure, ScriptObject)
    public:
        void Ctor() { throw 7; }
    };

    struct Marker
    {
        static const ScriptClass* AttributeClass() { return SerializeFieldAttribute::StaticClass(); }
    };

    void RegisterMetadataFixture(ScriptRegistration& r);

    // Runs the registration once; the count of its errors.
    int32_t EnsureRegistered();
}
