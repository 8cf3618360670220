#include "Scripts/Engine/Helpers/HelperRegistration.h"

#include "Platform/ScriptRuntime/Metadata/ScriptRegistration.h"
#include "Scripts/Engine/Helpers/AttributeHelperEngine.h"
#include "Scripts/Engine/Helpers/ComponentAttributes.h"
#include "Scripts/Engine/Helpers/DelegateUtility.h"
#include "Scripts/Engine/Helpers/DestroyedObjectException.h"
#include "Scripts/Engine/Helpers/InternalHelpers.h"

void RegisterHelperScriptClasses(ScriptRegistration& r)
{
    using namespace TarvoEngine;
    using namespace TarvoEngineInternal;
    r.Class<DefaultExecutionOrder>("TarvoEngine", "DefaultExecutionOrder").Method<&DefaultExecutionOrder::get_order>("get_order");
    r.Class<DisallowMultipleInclusionAttribute>("TarvoEngine", "DisallowMultipleInclusionAttribute");
    r.Class<ComponentMenuAttribute>("TarvoEngine", "ComponentMenuAttribute")
        .Method<&ComponentMenuAttribute::get_menuPath>("get_menuPath")
        .Method<&ComponentMenuAttribute::get_order>("get_order");
    r.Class<TypeArgumentAttribute>("TarvoEngine", "TypeArgumentAttribute");
    r.Class<RequiredComponentsAttribute>("TarvoEngine", "RequiredComponentsAttribute")
        .Field("m_Type0", &RequiredComponentsAttribute::m_Type0, kFieldPublic)
        .Field("m_Type1", &RequiredComponentsAttribute::m_Type1, kFieldPublic)
        .Field("m_Type2", &RequiredComponentsAttribute::m_Type2, kFieldPublic);
    r.Class<EditorScriptAttribute>("TarvoEngine", "EditorScriptAttribute");
    r.Class<AttributeHelperEngine>("TarvoEngine", "AttributeHelperEngine")
        .Method<&AttributeHelperEngine::GetParentTypeDisallowingMultipleInclusion>("GetParentTypeDisallowingMultipleInclusion")
        .Method<&AttributeHelperEngine::GetRequiredComponents>("GetRequiredComponents")
        .Method<&AttributeHelperEngine::CheckIsEditorScript>("CheckIsEditorScript")
        .Method<&AttributeHelperEngine::GetDefaultExecutionOrderFor>("GetDefaultExecutionOrderFor");
    r.Class<DestroyedObjectException>("TarvoEngine", "DestroyedObjectException");
    r.Class<ScriptObjectStack>("TarvoEngineInternal", "ScriptObjectStack");
    r.Class<FloatLimits>("TarvoEngineInternal", "FloatLimits")
        .Method<&FloatLimits::GetMinNormal>("GetMinNormal")
        .Method<&FloatLimits::GetMinDenormal>("GetMinDenormal")
        .Method<&FloatLimits::IsFlushToZeroEnabled>("IsFlushToZeroEnabled");
    r.Class<TypeInferenceRule>("TarvoEngineInternal", "TypeInferenceRule")
        .Value("TypeOfFirstArgument", TypeInferenceRule::TypeOfFirstArgument)
        .Value("TypeOfSecondArgument", TypeInferenceRule::TypeOfSecondArgument)
        .Value("ArrayOfTypeOfFirstArgument", TypeInferenceRule::ArrayOfTypeOfFirstArgument)
        .Value("ElementTypeOfFirstArgument", TypeInferenceRule::ElementTypeOfFirstArgument);
    r.Class<ResultTypeRuleAttribute>("TarvoEngineInternal", "ResultTypeRuleAttribute").Method<&ResultTypeRuleAttribute::ToString>("ToString");
    r.Class<DelegateUtility>("TarvoEngineInternal", "DelegateUtility")
        .Method<&DelegateUtility::CreateDelegateForTarget>("CreateDelegateForTarget")
        .Method<&DelegateUtility::CreateDelegate>("CreateDelegate")
        .Method<&DelegateUtility::GetMethodOf>("GetMethodOf");
}
