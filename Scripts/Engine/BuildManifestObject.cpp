/*
 * Keeps boxed values by string key: setting a key again replaces its value, and a typed GetValue
 * that finds nothing usable ends in the ArgumentException raised here.
 */
#include "Scripts/Engine/BuildManifestObject.h"

#include "Platform/ScriptRuntime/Corlib/Text/Strings.h"
#include "Scripts/Engine/ScriptTexts.h"

namespace TarvoEngine
{
    void BuildManifestObject::Ctor() { m_Values = New<Dictionary<Ref<String>, Ref<ScriptObject>>>(); }

    void BuildManifestObject::SetValue(const Ref<String>& key, const Ref<ScriptObject>& value) { m_Values->set_Item(key, value); }

    void BuildManifestObject::RaiseValueMissing(const Ref<String>& key)
    {
        Raise(New<ArgumentException>(Strings::Concat(String::NewFromUTF8(ScriptTexts::kManifestValueMissing), key)));
    }
}
