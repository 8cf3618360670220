/*
 * Marks the object's layout for rebuild when a setter changes a value, and only while the element
 * is active.
 */
#include "Scripts/UI/Layout/LayoutElement.h"

#include "Scripts/UI/Events/PropertySetter.h"
#include "Scripts/UI/Layout/LayoutRebuildTask.h"

namespace TarvoUI
{
    template<class T>
    void LayoutElement::SetAndDirty(T& field, T value)
    {
        if (PropertySetter::SetStruct(field, value))
            SetDirty();
    }

    // The inline setters in the header need these instantiations, since the template's body is
    // only visible here.
    template void LayoutElement::SetAndDirty<bool>(bool&, bool);
    template void LayoutElement::SetAndDirty<float>(float&, float);

    void LayoutElement::SetDirty()
    {
        if (IsActive())
            LayoutRebuildTask::MarkForRebuild(As<TarvoEngine::RectTransform>(get_transform()));
    }
}
