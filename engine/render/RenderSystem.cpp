/*
 * Keeps the lists of enabled renderers and lights, and turns them once a frame into a RenderFrame
 * for the attached FrameRenderer. BuildScene must run before BuildUi, because the UI is projected
 * with the camera that the scene step leaves in Frame and SceneCamera. Render puts drawing calls
 * between the two halves, while BuildFrame runs both without drawing. Frame and ImageMaterial are
 * members reused from frame to frame, so whatever a frame does not set has to be cleared.
 */
#include "engine/render/RenderSystem.h"

#include "engine/core/Camera.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/FrameRenderer.h"
#include "engine/render/GpuResources.h"
#include "engine/render/ImageEffect.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/ModelRenderer.h"
#include "engine/render/ParticleEffects.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "engine/ui/EventSystem.h"

namespace engine {

RenderSystem::RenderSystem() = default;
// Defined here, where GpuResources is a complete type: the header only declares it, and the
// unique_ptr cannot delete it there.
RenderSystem::~RenderSystem() = default;

void RenderSystem::Add(MeshRenderer& r) { Enlist(KnownMeshRenderers, r); }
void RenderSystem::Remove(MeshRenderer& r) { Delist(KnownMeshRenderers, r); }
void RenderSystem::Add(ModelRenderer& r) { Enlist(KnownModelRenderers, r); }
void RenderSystem::Remove(ModelRenderer& r) { Delist(KnownModelRenderers, r); }
void RenderSystem::Add(Light& l) { Enlist(KnownLights, l); }
void RenderSystem::Remove(Light& l) { Delist(KnownLights, l); }
// The span points into the list itself, so adding or removing an item while holding it can
// invalidate it or leave nulls in it.
std::span<MeshRenderer* const> RenderSystem::MeshRenderers() const { return Compacted(KnownMeshRenderers); }
std::span<ModelRenderer* const> RenderSystem::ModelRenderers() const { return Compacted(KnownModelRenderers); }
std::span<Light* const> RenderSystem::Lights() const { return Compacted(KnownLights); }

// GpuResources is built around one renderer, so it is replaced along with it. Attaching the same
// renderer again returns early and keeps what is already uploaded.
void RenderSystem::AttachRenderer(FrameRenderer* renderer) {
  if (renderer == Gpu) return;
  Gpu = renderer;
  GpuState = renderer ? std::make_unique<GpuResources>(*renderer) : nullptr;
}

void RenderSystem::Advance(World& engine) {
  const float dt = engine.GetClock().DeltaTime;
  // Playback may enable or disable renderers: walked by index, holes skipped.
  Compacted(KnownModelRenderers);
  // The size is read again at each step because an added renderer can move the vector's storage;
  // it is then advanced in this same pass. If the first of three disables the second, the list
  // reads first, null, third, and no index shifts.
  for (size_t i = 0; i < KnownModelRenderers.Items.size(); ++i)
    if (ModelRenderer* r = KnownModelRenderers.Items[i]) r->AdvancePlayback(dt);
}

void RenderSystem::Render(World&) {
  if (!Gpu) return;
  BuildScene(*GpuState);
  // Frame.Ui is still empty here; it is the one part of Frame that changes before FinishFrame.
  Gpu->DrawScene(Frame);
  // The canvases are walked while the driver fills the scene's pixels.
  BuildUi(*GpuState);
  Gpu->FinishFrame(Frame);
}

const RenderFrame& RenderSystem::BuildFrame(RenderResources& resources) {
  BuildScene(resources);
  BuildUi(resources);
  return Frame;
}

void RenderSystem::BuildScene(RenderResources& resources) {
  World& engine = World::Current();
  const glm::ivec2 screen{Screen::Width(), Screen::Height()};
  SceneFrameBuilder::Drawables drawables{MeshRenderers(), ModelRenderers(), Lights(), {}};
  if (auto* effects = engine.FindService<ParticleEffects>()) drawables.Particles = effects->Effects();
  SceneCamera = SceneBuilder.Build(drawables, screen, resources, Library, Frame);

  // Still points at ImageMaterial from the last frame, and ChooseImagePass returns early in
  // several cases without touching it.
  Frame.ImagePass = nullptr;
  if (SceneCamera) ChooseImagePass(*SceneCamera, resources);
  Frame.Ui.clear();
}

void RenderSystem::BuildUi(RenderResources& resources) {
  Frame.Ui.clear();
  if (auto* events = World::Current().FindService<EventSystem>()) {
    const glm::ivec2 screen{Screen::Width(), Screen::Height()};
    const glm::mat4 viewProjection = Frame.Camera.Projection * Frame.Camera.View;
    // Without a camera the canvases get null, since Frame.Camera then holds defaults. The matrix
    // is a local, so the pointer is good for this call only.
    CanvasBuilder.Build(events->Canvases(), SceneCamera ? &viewProjection : nullptr, screen, resources, Frame.Ui);
  }
}

// Lets the camera's active effects run in component order against one destination. It remembers a
// single material, so effects do not chain: the last copy decides, and a plain copy at the end
// means no pass.
void RenderSystem::ChooseImagePass(const Camera& camera, RenderResources& resources) {
  const RenderTexture source(RenderTexture::Kind::CameraPicture);
  RenderTexture destination(RenderTexture::Kind::Screen);
  for (const auto& component : camera.gameObject()->Components())
    if (auto* effect = dynamic_cast<ImageEffect*>(component.get()); effect && effect->IsActiveAndEnabled())
      effect->OnRenderImage(source, destination);
  const Material* material = destination.CopiedThrough();
  if (!material || material->Shader.empty()) return;
  const std::string* shader = resources.ShaderSource(material->Shader);
  if (!shader) return;
  ImageMaterial.Name = material->Path.empty() ? material->Shader : material->Path;
  if (ImageMaterial.FragmentSource != *shader) ImageMaterial.FragmentSource = *shader;
  const Color c = material->Tint;
  ImageMaterial.Vectors["Colour"] = {c.R, c.G, c.B, c.A};
  ImageMaterial.Floats["Emission"] = material->Emission;
  ImageMaterial.Floats["Time"] = static_cast<float>(World::Current().GetClock().Time);
  // Unlike the vectors and floats, which are overwritten under the same keys, MainTexture is set
  // only when a texture loads; without this, the previous material's would remain.
  ImageMaterial.Textures.clear();
  if (!material->Texture.empty())
    if (const TextureHandle texture = resources.Texture(material->Texture))
      ImageMaterial.Textures["MainTexture"] = texture;
  Frame.ImagePass = &ImageMaterial;
}

}  // namespace engine
