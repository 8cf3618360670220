#pragma once
// Construction chains. Phase 1 (C++ constructors and member initialisers)
// runs every level by itself; phase 2 runs the Ctor overloads level by level
// as script code's constructors run: each class's own parameterless Ctor()
// from the root class down (script code's implicit base()), then the class's
// Ctor(args...). A class that declares no Ctor gets its base's; no Ctor runs
// twice, so a Ctor never calls Super::Ctor itself. A base that declares only
// Ctors with parameters cannot be chained: the chain skips it and reports it.
// A class without a parameterless Ctor made with New<T>() gets phase 1 and
// its bases' chain.
#include <type_traits>
#include <utility>
#include "Platform/ScriptRuntime/ScriptObject.h"

namespace ScriptConstruction
{
    // Logs that constructing klass skipped base, which has no parameterless Ctor.
    void ReportSkippedBase(const ScriptClass* klass, const ScriptClass* base);

    template<class T>
    concept HasScriptBase = requires { typename T::Super; } && !std::is_same_v<T, ScriptObject>;

    template<class T>
    concept VisibleDefaultCtor = requires { static_cast<void (T::*)()>(&T::Ctor); };

    // Whether T's parameterless Ctor is its own rather than a base's.
    template<class T>
    bool DeclaresOwnDefaultCtor()
    {
        if constexpr (!HasScriptBase<T> || !VisibleDefaultCtor<T>)
            return false;
        else if constexpr (!VisibleDefaultCtor<typename T::Super>)
            return true;
        else
            return static_cast<void (T::*)()>(&T::Ctor) != static_cast<void (T::*)()>(&T::Super::Ctor);
    }

    // Every level's own parameterless Ctor, from the root class down to T.
    template<class T>
    void RunDefaultChain(T* object, const ScriptClass* constructed)
    {
        if constexpr (HasScriptBase<T>)
        {
            RunDefaultChain<typename T::Super>(object, constructed);
            if constexpr (!VisibleDefaultCtor<T>)
            {
                // The class itself may lack one: phase 1 is then all it has.
                if (T::StaticClass() != constructed)
                    ReportSkippedBase(constructed, T::StaticClass());
            }
            else if (DeclaresOwnDefaultCtor<T>())
                object->T::Ctor();
        }
    }

    template<class T, class... Args>
    concept BaseTakes = HasScriptBase<T> && requires(typename T::Super* base, Args&&... args) { base->Ctor(std::forward<Args>(args)...); };

    // The class that declares a single Ctor overload.
    template<class M>
    struct CtorOwner;
    template<class C, class R, class... A>
    struct CtorOwner<R (C::*)(A...)>
    {
        using Type = C;
    };
    template<class T>
    concept SingleCtor = requires { &T::Ctor; };

    // Whether the Ctor(args...) a call on T finds is T's own.
    template<class T, class... Args>
    bool DeclaresOwnCtor()
    {
        if constexpr (!BaseTakes<T, Args...>)
            return true;
        else if constexpr (VisibleDefaultCtor<T> && VisibleDefaultCtor<typename T::Super>)
            return DeclaresOwnDefaultCtor<T>();
        // A class that redeclares its base's Ctor with the same parameters.
        else if constexpr (SingleCtor<T>)
            return std::is_same_v<typename CtorOwner<decltype(&T::Ctor)>::Type, T>;
        else
            return VisibleDefaultCtor<T> != VisibleDefaultCtor<typename T::Super>;
    }

    // Phase 2 of an object of class T (or of a subclass: constructed).
    template<class T, class... Args>
    void Construct(T* object, const ScriptClass* constructed, Args&&... args)
    {
        if constexpr (sizeof...(Args) == 0)
            RunDefaultChain<T>(object, constructed);
        else if (!DeclaresOwnCtor<T, Args...>())
        {
            if constexpr (BaseTakes<T, Args...>)
                Construct<typename T::Super>(object, constructed, std::forward<Args>(args)...);
        }
        else
        {
            if constexpr (HasScriptBase<T>)
                RunDefaultChain<typename T::Super>(object, constructed);
            object->T::Ctor(std::forward<Args>(args)...);
        }
    }

    // The default constructor registration records for a class.
    template<class T>
    void RunDefaultConstructor(ScriptObject* object)
    {
        RunDefaultChain<T>(static_cast<T*>(object), object->GetClass());
    }
}
