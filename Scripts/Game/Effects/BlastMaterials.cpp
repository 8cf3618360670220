// The composer's default materials: built on first request from a shader
// found by name and a texture loaded by resource path, then cached for the
// run. The cache tests each entry with the engine's null rule, so a
// material an asset unload destroyed is built again.
#include "Platform/ScriptRuntime/ScriptString.h"
#include "Platform/ScriptRuntime/ScriptRoots.h"
#include "Scripts/Engine/Application/SystemInfo.h"
#include "Scripts/Engine/Math/Vector2.h"
#include "Scripts/Engine/Objects/ObjectGenerics.h"
#include "Scripts/Engine/Rendering/Texture.h"
#include "Scripts/Engine/Resources/Resources.h"
#include "Scripts/Engine/Shader.h"
#include "Scripts/Game/Effects/Blast.h"

namespace TarvoGame
{
    using namespace TarvoEngine;

    namespace
    {
        // What Cached needs to build one tinted material with a main texture.
        struct BlastMaterialRecipe
        {
            const char* shader;
            const char* name;
            const char* texture;
            Color tint;
            // The sheets draw one half each.
            bool half;
            // Start of the drawn half as a fraction of the texture; read only when half is set, so
            // the full-texture recipes pass a value without effect.
            Vector2 offset;
        };

        const Color kWhite(1, 1, 1, 1);
        const Vector2 kLeftHalf(0.0f, 0.0f);
        const Vector2 kRightHalf(0.5f, 0.0f);

        Ref<String> Text(const char* text) { return String::NewFromUTF8(text); }

        // A texture only when the resource is a 2D texture.
        Ref<Texture2D> LoadTexture(const char* path) { return As<Texture2D>(Resources::Load(Text(path))); }

        // Kept apart from Cached because the heatwave material needs it too, but takes no tint and
        // puts its texture in a property of its own.
        Ref<Material> NewMaterial(const char* shader, const char* name)
        {
            Ref<Material> material = New<Material>(Shader::Find(Text(shader)));
            material->set_name(Text(name));
            return material;
        }

        // The recipe is read only when the cache is empty, so a cache must be given the same
        // recipe at each call. Callers receive the one shared material: changing its colour or
        // texture changes it for everyone who draws with it.
        Ref<Material> Cached(StaticRef<Material>& cache, const BlastMaterialRecipe& recipe)
        {
            if (cache)
                return cache.Get();
            Ref<Material> material = NewMaterial(recipe.shader, recipe.name);
            // Stored whatever the texture load below brings: without a texture the material is
            // still cached, and later requests return it as it is.
            cache = material;
            Ref<Texture2D> texture = LoadTexture(recipe.texture);
            material->SetColor(Text(GameTexts::kBlastTintProperty), recipe.tint);
            material->set_mainTexture(texture);
            if (recipe.half)
            {
                // Half the width at full height. With an offset of 0 the horizontal coordinate
                // runs from 0 to 0.5, with 0.5 from 0.5 to 1, so two materials can share one
                // sheet.
                material->set_mainTextureScale(Vector2(0.5f, 1.0f));
                material->set_mainTextureOffset(recipe.offset);
            }
            return material;
        }

        // One cache per material; if two recipes shared one, the first to be built would be
        // returned for both.
        StaticRef<Material> s_FireballA;
        StaticRef<Material> s_FireballB;
        StaticRef<Material> s_SmokeA;
        StaticRef<Material> s_SmokeB;
        StaticRef<Material> s_Shockwave;
        StaticRef<Material> s_Sparks;
        StaticRef<Material> s_Glow;
        StaticRef<Material> s_Heatwave;
    }

    Ref<Material> Blast::DefaultFireballMaterialA()
    {
        // Differs from material B only in its name and in the half of the sheet it shows.
        return Cached(s_FireballA, { GameTexts::kBlastAdditiveShader, GameTexts::kBlastFireballMaterialAName, GameTexts::kBlastFireballSheetPath, kWhite, true, kLeftHalf });
    }

    Ref<Material> Blast::DefaultFireballMaterialB()
    {
        return Cached(s_FireballB, { GameTexts::kBlastAdditiveShader, GameTexts::kBlastFireballMaterialBName, GameTexts::kBlastFireballSheetPath, kWhite, true, kRightHalf });
    }

    Ref<Material> Blast::DefaultSmokeMaterialA()
    {
        // The smoke pair uses the blended shader, while the fireball, shockwave, sparks and glow
        // recipes use the additive one. The fireball's shadow layer draws with one of this pair as
        // well.
        return Cached(s_SmokeA, { GameTexts::kBlastBlendedShader, GameTexts::kBlastSmokeMaterialAName, GameTexts::kBlastSmokeSheetPath, kWhite, true, kLeftHalf });
    }

    Ref<Material> Blast::DefaultSmokeMaterialB()
    {
        return Cached(s_SmokeB, { GameTexts::kBlastBlendedShader, GameTexts::kBlastSmokeMaterialBName, GameTexts::kBlastSmokeSheetPath, kWhite, true, kRightHalf });
    }

    Ref<Material> Blast::DefaultShockwaveMaterial()
    {
        // The only recipe here that is not tinted white: at 0.1 per channel the ring is drawn much
        // fainter.
        return Cached(s_Shockwave, { GameTexts::kBlastAdditiveShader, GameTexts::kBlastShockwaveMaterialName, GameTexts::kBlastShockwaveTexturePath,
                                       Color(0.1f, 0.1f, 0.1f, 1.0f), false, kLeftHalf });
    }

    Ref<Material> Blast::DefaultSparksMaterial()
    {
        return Cached(s_Sparks, { GameTexts::kBlastAdditiveShader, GameTexts::kBlastSparksMaterialName, GameTexts::kBlastSparksTexturePath, kWhite, false, kLeftHalf });
    }

    Ref<Material> Blast::DefaultGlowMaterial()
    {
        return Cached(s_Glow, { GameTexts::kBlastAdditiveShader, GameTexts::kBlastGlowMaterialName, GameTexts::kBlastGlowTexturePath, kWhite, false, kLeftHalf });
    }

    // Callers must be ready for an empty result.
    Ref<Material> Blast::DefaultHeatwaveMaterial()
    {
        if (s_Heatwave)
            return s_Heatwave.Get();
        // Leaving before anything is built keeps the cache empty, so the next request asks the
        // device again.
        if (!SystemInfo::get_supportsImageEffects())
            return Ref<Material>();
        Ref<Material> material = NewMaterial(GameTexts::kBlastDistortionShader, GameTexts::kBlastHeatwaveMaterialName);
        s_Heatwave = material;
        // Only the texture is set here; the distortion strength is written by the heatwave part to
        // its own copy.
        material->SetTexture(Text(GameTexts::kBlastDistortionTextureProperty), LoadTexture(GameTexts::kBlastHeatwaveNormalsPath));
        return material;
    }
}
