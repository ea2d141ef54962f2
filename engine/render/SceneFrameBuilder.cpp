/*
 * Fills a RenderFrame with the light, camera, mesh instances and particle billboards of the
 * current scene. Build clears those parts first, then turns shape names and materials into handles
 * and looks through RenderResources, while AddModel poses models from the ModelLibrary and appends
 * their pieces to the same mesh list. The image pass and the UI in the frame are left to the
 * caller. Pose, Poses and Pivots are scratch storage shared by all models, so models are handled
 * one after another.
 */
#include "engine/render/SceneFrameBuilder.h"

#include <algorithm>

#include "engine/core/Camera.h"
#include "engine/core/GameObject.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/ModelLibrary.h"
#include "engine/render/ModelRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderResources.h"
#include "engine/render/Renderer.h"

namespace engine {

namespace {

glm::vec4 Vec(Color c) { return {c.R, c.G, c.B, c.A}; }

// An object waiting to be destroyed can still be enabled, so both are checked.
bool Drawn(const Behaviour& b) { return b.IsActiveAndEnabled() && !b.gameObject()->IsDestroyPending(); }

SurfaceLook LookOf(const Material* material, bool castShadows, RenderResources& resources) {
  SurfaceLook look;
  look.CastsShadow = castShadows;
  if (!material) {
    look.BaseColour = SceneFrameBuilder::NoMaterialColour;
    return look;
  }
  look.BaseColour = Vec(material->Tint);
  if (!material->Texture.empty()) look.Texture = resources.Texture(material->Texture);
  look.Unlit = material->Unlit;
  look.Transparent = material->Transparent;
  // Emission is a share of the tint, limited to 0 to 1: tint (0.8, 0.4, 0.2) at 0.5 adds (0.4,
  // 0.2, 0.1), and a value of 3 counts as 1.
  look.Emission = glm::vec3(look.BaseColour) * std::clamp(material->Emission, 0.0f, 1.0f);
  return look;
}

// The first drawn light in the list wins and later ones are ignored. The defaults are set first,
// so a scene without a light does not keep the last frame's.
void DescribeLight(std::span<Light* const> lights, RenderFrame& frame) {
  frame.Light = DirectionalLight{};
  frame.Shadows = ShadowSettings{};
  for (const Light* light : lights) {
    if (!Drawn(*light)) continue;
    frame.Light.Direction = light->transform().Forward();
    frame.Light.Colour = glm::vec3(Vec(light->Tint));
    frame.Light.Intensity = light->Intensity;
    frame.Light.Ambient = glm::vec3(Vec(light->Ambient));
    frame.Shadows.Enabled = light->Shadows;
    frame.Shadows.BoxMin = light->ShadowBoxMin;
    frame.Shadows.BoxMax = light->ShadowBoxMax;
    return;
  }
}

}  // namespace

const Camera* SceneFrameBuilder::Build(const Drawables& drawables, glm::ivec2 screen, RenderResources& resources,
                                       ModelLibrary& models, RenderFrame& frame) {
  frame.Meshes.clear();
  frame.Billboards.clear();
  frame.Camera = CameraView{};
  frame.Camera.ViewportSize = screen;
  DescribeLight(drawables.Lights, frame);
  const Camera* camera = Camera::Main();
  // The frame is then left with its light and viewport but nothing to draw, and null tells the
  // caller that there is no view.
  if (!camera) return nullptr;
  frame.Camera.View = camera->ViewMatrix();
  frame.Camera.Projection = camera->ProjectionMatrix();
  frame.Camera.ClearColour = Vec(camera->BackgroundColor);

  for (const MeshRenderer* renderer : drawables.Meshes) {
    if (!Drawn(*renderer)) continue;
    const MeshHandle mesh = resources.ShapeMesh(renderer->Mesh);
    if (!mesh) continue;
    frame.Meshes.push_back({mesh, renderer->transform().LocalToWorldMatrix(),
                            LookOf(renderer->FirstMaterial(), renderer->CastShadows, resources)});
  }
  for (const ModelRenderer* renderer : drawables.Models)
    if (Drawn(*renderer)) AddModel(*renderer, models, frame);

  // Asked for only when there are effects, so a scene without particles never requests the
  // texture.
  const TextureHandle dot = drawables.Particles.empty() ? TextureHandle{} : resources.ParticleTexture();
  for (const ParticleSystem* effect : drawables.Particles) {
    // Being enabled is not tested here, so an effect in the list shows its remaining particles
    // even when disabled.
    if (effect->gameObject()->IsDestroyPending()) continue;
    for (const Particle& p : effect->Particles())
      frame.Billboards.push_back({p.Position, glm::vec2(p.Size), Vec(p.Tint), dot});
  }
  return camera;
}

void SceneFrameBuilder::AddModel(const ModelRenderer& renderer, ModelLibrary& models, RenderFrame& frame) {
  if (renderer.Model.empty()) return;
  const ModelLibrary::Entry* entry = models.FindModel(renderer.Model);
  if (!entry) return;
  // Starts again from the rest pose, because Pose still holds the previous model's. It is used as
  // it is when no clip plays or the clip is not found.
  Pose.assign(entry->Rest.begin(), entry->Rest.end());
  if (!renderer.PlayingClip().empty()) {
    if (const AnimationClip* clip = models.FindClip(renderer.PlayingClip())) {
      clip->Sample(renderer.ClipTime(), Poses);
      entry->Model.ApplyClip(models.Binding(entry->Model, *clip), Poses, Pose);
    }
  }
  // An index, not a pointer, since appending can move the vector. With 40 meshes before and three
  // pieces added, the loop below covers 40 to 42 and leaves other objects' shadows alone.
  const size_t first = frame.Meshes.size();
  entry->Model.AppendInstances(renderer.transform().LocalToWorldMatrix(), Pose, Vec(renderer.TeamColor), frame.Meshes,
                               Pivots);
  if (!renderer.CastShadows)
    for (size_t i = first; i < frame.Meshes.size(); ++i) frame.Meshes[i].Material.CastsShadow = false;
}

}  // namespace engine
