/*
 * Gives the bridge's tests script types with small, known behaviour: a struct, an enum, a class
 * with overloads, a nested and a derived class, and plain classes. The structs and classes carry
 * their script names in their macros, and EnsureRegistered enters the same names into the image's
 * registration. A test calls EnsureRegistered before it looks up a type by name.
 */
#pragma once
// Script classes of the bridge's tests, registered into "BridgeTests.dll".
#include "Platform/ScriptRuntime/Metadata/ScriptRegistration.h"
#include "Platform/ScriptRuntime/ScriptExceptions.h"

namespace BridgeTests
{
    constexpr const char* kImage = "BridgeTests.dll";

    struct Triple
    {
        TARVO_STRUCT_NAMED(Triple, "Triple", "Tests", kImage)
        float x = 0, y = 0, z = 0;
        float Sum() { return x + y + z; }
    };

    enum class Small : uint8_t
    {
        One = 1
    };

    class Callee : public ScriptObject
    {
        TARVO_CLASS_NAMED(Callee, ScriptObject, "Callee", "Tests", kImage)
    public:
        class Inner : public ScriptObject
        {
            TARVO_CLASS_NAMED(Inner, ScriptObject, "Inner", "", kImage)
        };

        bool Throws() { RaiseInvalidCastException(); }
        bool IsPositive(int32_t value) { ++m_Calls; return value > 0; }
        // Two overloads share one script name and differ in parameter count: Add(2, 3) gives 5,
        // Add(2) gives 3.
        int32_t Add(int32_t a, int32_t b) { return a + b; }
        int32_t Add(int32_t a) { return a + 1; }
        static int32_t Twice(int32_t a) { return 2 * a; }

        int32_t m_Calls = 0;
    };

    class DerivedCallee : public Callee
    {
        TARVO_CLASS_NAMED(DerivedCallee, Callee, "DerivedCallee", "Tests", kImage)
    public:
        // Not virtual, so the class the method is looked up in decides the result: Add(1) is 101
        // here and 2 through Callee.
        int32_t Add(int32_t a) { return a + 100; }
    };

    // A test image's own System.String: corlib lookups never see it.
    class ImpostorString : public ScriptObject
    {
        TARVO_CLASS_NAMED(ImpostorString, ScriptObject, "String", "System", kImage)
    };

    class Handled : public ScriptObject
    {
        TARVO_CLASS_NAMED(Handled, ScriptObject, "Handled", "Tests", kImage)
    public:
        void* m_Record = nullptr;
    };

    inline void EnsureRegistered()
    {
        // The guarded static runs the lambda once per process, so tests can call this repeatedly
        // without registering the image twice.
        static const int32_t s_Errors = [] {
            ScriptRegistration r(kImage);
            r.Class<Triple>("Tests", "Triple").Method<&Triple::Sum>("Sum");
            r.Class<Small>("Tests", "Small").Value("One", Small::One);
            // Add is overloaded, so each registration needs a cast to name the one it means.
            r.Class<Callee>("Tests", "Callee")
                .Method<&Callee::Throws>("Throws")
                .Method<&Callee::IsPositive>("IsPositive")
                .Method<static_cast<int32_t (Callee::*)(int32_t, int32_t)>(&Callee::Add)>("Add")
                .Method<static_cast<int32_t (Callee::*)(int32_t)>(&Callee::Add)>("Add")
                .Method<&Callee::Twice>("Twice");
            r.Class<Callee::Inner>("", "Inner").DeclaredIn<Callee>();
            r.Class<DerivedCallee>("Tests", "DerivedCallee").Method<&DerivedCallee::Add>("Add");
            r.Class<ImpostorString>("System", "String");
            r.Class<Handled>("Tests", "Handled");
            return r.GetErrorCount();
        }();
        (void)s_Errors;
    }
}
