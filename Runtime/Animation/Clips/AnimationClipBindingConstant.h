#pragma once
// The bindings of a clip's compiled curves, one per animated value in curve
// order, and the objects its object-reference curves name by index.
#include "Runtime/Core/Containers/DynamicArray.h"
#include "Runtime/Objects/Animation/AnimationSeam.h"
#include "Runtime/Objects/BaseClasses/PPtr.h"
#include "Runtime/Serialization/Transfer/SerializeTraits.h"

class Object;

// "GenericBinding" version 2: path, attribute, script, typeID, customType,
// isPPtrCurve, then padding to 4. Version 1 stored the class as "classID"
// ("Type*") in place of typeID.
template<class TransferFunction>
void TransferGenericBinding(GenericBinding& binding, TransferFunction& transfer);

template<>
struct SerializeTraits<GenericBinding>
{
    static const char* GetTypeString(const GenericBinding*) { return "GenericBinding"; }
    template<class TransferFunction>
    static void Transfer(GenericBinding& data, TransferFunction& transfer) { TransferGenericBinding(data, transfer); }

    static constexpr bool kIsBasicType = false;
    static constexpr bool kMightContainPPtr = true;
    static constexpr bool kAllowTypeMismatch = true;
    static constexpr uint32_t kMinimumByteSize = 28;
};

struct AnimationClipBindingConstant
{
    dynamic_array<GenericBinding> genericBindings;
    dynamic_array<PPtr<Object> > pptrCurveMapping;

    static const char* GetTypeString() { return "AnimationClipBindingConstant"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(genericBindings, "genericBindings");
        transfer.Transfer(pptrCurveMapping, "pptrCurveMapping");
    }
};
