#pragma once
// Attributes of the engine's script API: the base of field decorations with
// its two value decorations and the spacing one, three marks that carry nothing, and the menu
// entry of a method. The class registry looks up AssemblyIsEditorAssembly and
// PreferBinarySerialization by name.
#include "Platform/ScriptRuntime/Metadata/ScriptAttributes.h"
#include "Scripts/Engine/EngineObject.h"

namespace TarvoEngine
{
    // Decorations draw in drawOrder order.
    class FieldDecorationAttribute : public Attribute
    {
        TARVO_CLASS_NAMED(FieldDecorationAttribute, Attribute, "FieldDecorationAttribute", "TarvoEngine", kEngineImage)
    public:
        int32_t get_drawOrder() const { return drawOrder; }
        void set_drawOrder(int32_t order) { drawOrder = order; }

        int32_t drawOrder = 0;
    };

    class ValueRangeAttribute : public FieldDecorationAttribute
    {
        TARVO_CLASS_NAMED(ValueRangeAttribute, FieldDecorationAttribute, "ValueRangeAttribute", "TarvoEngine", kEngineImage)
    public:
        void Ctor(float minimum, float maximum)
        {
            min = minimum;
            max = maximum;
        }

        float min = 0.0f;
        float max = 0.0f;
    };

    // Room above a field in a layout: 8 unless given.
    class SpacingAttribute : public FieldDecorationAttribute
    {
        TARVO_CLASS_NAMED(SpacingAttribute, FieldDecorationAttribute, "SpacingAttribute", "TarvoEngine", kEngineImage)
    public:
        static constexpr float kDefaultHeight = 8.0f;

        void Ctor() { height = kDefaultHeight; }
        void Ctor(float givenHeight) { height = givenHeight; }

        float height = kDefaultHeight;
    };

    class MultiLineTextAttribute : public FieldDecorationAttribute
    {
        TARVO_CLASS_NAMED(MultiLineTextAttribute, FieldDecorationAttribute, "MultiLineTextAttribute", "TarvoEngine", kEngineImage)
    public:
        void Ctor(int32_t minimumLines, int32_t maximumLines)
        {
            minLines = minimumLines;
            maxLines = maximumLines;
        }

        int32_t minLines = 0;
        int32_t maxLines = 0;
    };

    class AssemblyIsEditorAssembly : public Attribute
    {
        TARVO_CLASS_NAMED(AssemblyIsEditorAssembly, Attribute, "AssemblyIsEditorAssembly", "TarvoEngine", kEngineImage)
    };

    class PreferBinarySerialization : public Attribute
    {
        TARVO_CLASS_NAMED(PreferBinarySerialization, Attribute, "PreferBinarySerialization", "TarvoEngine", kEngineImage)
    };

    // On the UI's and the kits' component classes.
    class ComponentClassMarkAttribute : public Attribute
    {
        TARVO_CLASS_NAMED(ComponentClassMarkAttribute, Attribute, "ComponentClassMarkAttribute", "TarvoEngine", kEngineImage)
    };

    // A method's entry in a component's menu: its text, whether the method
    // validates the entry rather than running it, and its place.
    class ContextMenu : public Attribute
    {
        TARVO_CLASS_NAMED(ContextMenu, Attribute, "ContextMenu", "TarvoEngine", kEngineImage)
    public:
        static constexpr int32_t kDefaultPriority = 1000000;

        void Ctor(const Ref<String>& itemName) { Ctor(itemName, false, kDefaultPriority); }
        void Ctor(const Ref<String>& itemName, bool isValidateFunction) { Ctor(itemName, isValidateFunction, kDefaultPriority); }
        void Ctor(const Ref<String>& itemName, bool isValidateFunction, int32_t itemPriority)
        {
            menuItem = itemName;
            validate = isValidateFunction;
            priority = itemPriority;
        }

        Ref<String> menuItem;
        bool validate = false;
        int32_t priority = 0;
    };
}
