#pragma once
// "TarvoEngine.BuildManifestObject": values by key that the build passes to
// the game. Reading converts a value to the type asked for with the base
// library's conversion.
#include "Platform/ScriptRuntime/Corlib/Boxing/Convert.h"
#include "Platform/ScriptRuntime/Corlib/Collections/Dictionary.h"
#include "Platform/ScriptRuntime/Corlib/Text/FormatException.h"
#include "Scripts/Engine/EngineObject.h"

namespace TarvoEngine
{
    class BuildManifestObject : public ScriptObject
    {
        TARVO_CLASS_NAMED(BuildManifestObject, ScriptObject, "BuildManifestObject", "TarvoEngine", kEngineImage)
    public:
        void Ctor();
        void SetValue(const Ref<String>& key, const Ref<ScriptObject>& value);

        // value starts as T's default. An absent key, or a text that does not
        // convert, gives false; a value of an incompatible type raises
        // InvalidCastException.
        template<class T>
        bool TryGetValue(const Ref<String>& key, T& value)
        {
            value = T();
            Ref<ScriptObject> stored;
            if (!m_Values->TryGetValue(key, stored))
                return false;
            try
            {
                Assign(value, Convert::ChangeType(stored, ScriptTypeTraits<T>::Class()));
            }
            catch (FormatException*)
            {
                HandledScriptException handled;
                return false;
            }
            return true;
        }

        // TryGetValue, raising ArgumentException naming the key when it fails.
        template<class T>
        T GetValue(const Ref<String>& key)
        {
            T value;
            if (!TryGetValue(key, value))
                RaiseValueMissing(key);
            return value;
        }

    private:
        template<class X>
        static void Assign(Ref<X>& value, const Ref<ScriptObject>& converted)
        {
            value = Cast<X>(converted);
        }
        template<class T>
        static void Assign(T& value, const Ref<ScriptObject>& converted)
        {
            value = Unbox<T>(converted);
        }

        [[noreturn]] static void RaiseValueMissing(const Ref<String>& key);

        Ref<Dictionary<Ref<String>, Ref<ScriptObject>>> m_Values;
    };
}
