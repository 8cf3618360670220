/*
 * Destroys engine objects at once or at the end of the frame: Destroy chooses by whether the
 * application is playing, DestroyNow by whether it runs in the editor.
 */
#include "Scripts/UI/Events/UIObjectCleanup.h"

#include "Scripts/Engine/Application/Application.h"

namespace TarvoUI
{
    namespace TE = TarvoEngine;

    void UIObjectCleanup::Destroy(const Ref<TE::Object>& object)
    {
        if (object == nullptr)
            return;
        if (!TE::Application::get_isPlaying())
        {
            TE::Object::DestroyImmediate(object);
            return;
        }
        // As gives null for components and other objects, which skip the detaching.
        if (Ref<TE::GameObject> gameObject = As<TE::GameObject>(object); gameObject != nullptr)
            gameObject->get_transform()->set_parent(nullptr);
        TE::Object::Destroy(object);
    }

    void UIObjectCleanup::DestroyNow(const Ref<TE::Object>& object)
    {
        if (object == nullptr)
            return;
        // Nothing is detached here, so outside the editor the object stays under its parent until
        // the frame ends.
        if (TE::Application::get_isEditor())
            TE::Object::DestroyImmediate(object);
        else
            TE::Object::Destroy(object);
    }
}
