#pragma once
// "TarvoEngine.Renderer" with "MeshRenderer", "LineRenderer" (one position)
// and "SkinnedMeshRenderer", and
// "TarvoEngine.Material": whether a renderer draws, its shared materials
// and 2D sorting, its own material; a material made from a shader, its
// passes for immediate drawing, its textures and colours. Their native side
// comes with the renderer and material modules; a member whose native side
// is not registered raises MissingMethodException.
#include <cstdint>
#include "Scripts/Engine/EngineObject.h"
#include "Scripts/Engine/Math/Color.h"
#include "Scripts/Engine/Math/Vector2.h"
#include "Scripts/Engine/Math/Vector3.h"

template<class T>
class Array;

namespace TarvoEngine
{
    class Mesh;
    class Shader;
    class Texture;

    class Material : public Object
    {
        TARVO_CLASS_NAMED(Material, Object, "Material", "TarvoEngine", kEngineImage)
    public:
        // A new material drawing with the shader.
        void Ctor(const Ref<Shader>& shader);
        // A copy of the source: its shader, properties and keywords.
        void Ctor(const Ref<Material>& source);

        void SetFloat(int32_t nameID, float value) { SetFloatImpl(nameID, value); }
        void SetFloat(const Ref<String>& propertyName, float value);
        // Stored as a float.
        void SetInt(int32_t nameID, int32_t value);
        void SetInt(const Ref<String>& propertyName, int32_t value);
        // The main colour ("_Color").
        Color get_color();
        void set_color(Color color);
        // (0, 0, 0, 0) for a property the material does not have.
        Color GetColor(int32_t nameID);
        Color GetColor(const Ref<String>& propertyName);
        bool HasProperty(int32_t nameID);
        bool HasProperty(const Ref<String>& propertyName);
        // Each keeps the other half of the property's scale and offset.
        void SetTextureOffset(int32_t nameID, Vector2 offset);
        void SetTextureOffset(const Ref<String>& propertyName, Vector2 offset);
        void SetTextureScale(int32_t nameID, Vector2 scale);
        void SetTextureScale(const Ref<String>& propertyName, Vector2 scale);
        Vector2 GetTextureOffset(int32_t nameID);
        Vector2 GetTextureOffset(const Ref<String>& propertyName);
        void set_mainTextureOffset(Vector2 offset);
        void set_mainTextureScale(Vector2 scale);
        // A null source is logged and changes nothing.
        void CopyPropertiesFromMaterial(const Ref<Material>& source);
        void EnableKeyword(const Ref<String>& keyword);
        void DisableKeyword(const Ref<String>& keyword);

        // The by-name form interns the name with Shader.PropertyToID.
        void SetColor(const Ref<String>& propertyName, Color color);
        void SetColor(int32_t nameID, Color color);
        int32_t get_passCount();
        // Activates the pass for immediate drawing; false when it cannot be
        // drawn (an out-of-range pass is logged).
        bool SetPass(int32_t pass);
        Ref<Texture> get_mainTexture();
        void set_mainTexture(const Ref<Texture>& texture);
        Ref<Texture> GetTexture(int32_t nameID) { return GetTextureImpl(nameID); }
        void SetTexture(int32_t nameID, const Ref<Texture>& texture) { SetTextureImpl(nameID, texture); }
        Ref<Texture> GetTexture(const Ref<String>& propertyName);
        void SetTexture(const Ref<String>& propertyName, const Ref<Texture>& texture);

        // The internal calls.
        static void Internal_CreateWithShader(const Ref<Material>& self, const Ref<Shader>& shader);
        static void Internal_CreateWithMaterial(const Ref<Material>& self, const Ref<Material>& source);
        void SetFloatImpl(int32_t nameID, float value);
        Ref<Texture> GetTextureImpl(int32_t nameID);
        void SetTextureImpl(int32_t nameID, const Ref<Texture>& texture);
    };

    namespace Rendering
    {
        // How a renderer takes part in shadows.
        enum class ShadowCastingMode : int32_t
        {
            Off = 0,
            On = 1,
            TwoSided = 2,
            ShadowsOnly = 3
        };
    }

    // "TarvoEngine.SortingLayer": the order value of a sorting layer, looked
    // up by its identifier.
    class SortingLayer : public ScriptObject
    {
        TARVO_CLASS_NAMED(SortingLayer, ScriptObject, "SortingLayer", "TarvoEngine", kEngineImage)
    public:
        static int32_t GetLayerValueFromID(int32_t id);
    };

    class Renderer : public Component
    {
        TARVO_CLASS_NAMED(Renderer, Component, "Renderer", "TarvoEngine", kEngineImage)
    public:
        bool get_enabled();
        void set_enabled(bool value);
        void set_shadowCastingMode(Rendering::ShadowCastingMode value);
        // True casts shadows (On), false none (Off).
        void set_castShadows(bool value);
        void set_receiveShadows(bool value);
        // The renderer's own material in its first slot, made on first use.
        Ref<Material> get_material();
        // As set_sharedMaterial.
        void set_material(const Ref<Material>& material);
        Ref<Material> get_sharedMaterial();
        void set_sharedMaterial(const Ref<Material>& material);
        // A new array, one entry per slot.
        Ref<Array<Ref<Material>>> get_sharedMaterials();
        // A null array raises NullReferenceException.
        void set_sharedMaterials(const Ref<Array<Ref<Material>>>& materials);
        Ref<String> get_sortingLayerName();
        // A name no sorting layer has selects the default layer.
        void set_sortingLayerName(const Ref<String>& name);
        int32_t get_sortingLayerID();
        void set_sortingLayerID(int32_t id);
        int32_t get_sortingOrder();
        void set_sortingOrder(int32_t order);
    };

    class MeshRenderer : public Renderer
    {
        TARVO_CLASS_NAMED(MeshRenderer, Renderer, "MeshRenderer", "TarvoEngine", kEngineImage)
    };

    class LineRenderer : public Renderer
    {
        TARVO_CLASS_NAMED(LineRenderer, Renderer, "LineRenderer", "TarvoEngine", kEngineImage)
    public:
        // An index outside the positions is logged and changes nothing.
        void SetPosition(int32_t index, Vector3 position);
    };

    class SkinnedMeshRenderer : public Renderer
    {
        TARVO_CLASS_NAMED(SkinnedMeshRenderer, Renderer, "SkinnedMeshRenderer", "TarvoEngine", kEngineImage)
    public:
        Ref<Mesh> get_sharedMesh();
    };
}

class ScriptRegistration;

void RegisterRenderingScriptClasses(ScriptRegistration& r);
