#pragma once
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "engine/core/EngineSystem.h"
#include "engine/render/CanvasFrameBuilder.h"
#include "engine/render/ModelLibrary.h"
#include "engine/render/RenderFrame.h"
#include "engine/render/SceneFrameBuilder.h"

namespace engine {

class Camera;
class FrameRenderer;
class GpuResources;
class Light;
class MeshRenderer;
class ModelRenderer;
class RenderResources;

// Draws the scene once per frame, in the render step (platforms with a screen): it describes the frame
// from the scene (SceneFrameBuilder for the 3D world, CanvasFrameBuilder for the user interface),
// lets the main camera's image effects choose the full-screen pass, and hands the description to the
// platform's FrameRenderer. Without a renderer attached frames are described but not drawn.
//
// Mesh renderers, model renderers and lights add themselves while enabled; the lists hold no
// ownership. Model clip times advance in the animation step, after animators, screen or not.
class RenderSystem : public EngineSystem {
 public:
  RenderSystem();
  ~RenderSystem() override;

  int Order() const override { return 30; }  // after animators (-10), navigation (0) and particles (20)
  void Advance(World& engine) override;
  void Render(World& engine) override;

  // The platform's renderer, which must outlive the engine or be detached (null) first.
  void AttachRenderer(FrameRenderer* renderer);
  FrameRenderer* AttachedRenderer() const { return Gpu; }

  // Describes the frame of the scene as it stands now with `resources` (tests pass their own); the
  // description stays valid until the next call.
  const RenderFrame& BuildFrame(RenderResources& resources);
  const RenderFrame& LastFrame() const { return Frame; }

  ModelLibrary& Models() { return Library; }

  // In the order they were enabled; adding what is listed, or removing what is not, does nothing.
  void Add(MeshRenderer& r);
  void Remove(MeshRenderer& r);
  void Add(ModelRenderer& r);
  void Remove(ModelRenderer& r);
  void Add(Light& l);
  void Remove(Light& l);
  std::span<MeshRenderer* const> MeshRenderers() const;
  std::span<ModelRenderer* const> ModelRenderers() const;
  std::span<Light* const> Lights() const;

 private:
  // Units come and go by the hundred, each with its renderers: an item knows its place in its list,
  // so enabling and disabling cost the same however long the list is. A removed item leaves a hole
  // (null) that the next use of the list closes, keeping the order things are drawn in.
  template <class T>
  struct Listed {
    std::vector<T*> Items;
    std::size_t Holes = 0;
  };
  template <class T>
  static void Enlist(Listed<T>& list, T& item) {
    if (item.RenderListIndex != UINT32_MAX) return;
    item.RenderListIndex = static_cast<std::uint32_t>(list.Items.size());
    list.Items.push_back(&item);
  }
  template <class T>
  static void Delist(Listed<T>& list, T& item) {
    if (item.RenderListIndex == UINT32_MAX) return;
    list.Items[item.RenderListIndex] = nullptr;
    item.RenderListIndex = UINT32_MAX;
    ++list.Holes;
  }
  template <class T>
  static std::span<T* const> Compacted(Listed<T>& list) {
    if (list.Holes == 0) return list.Items;
    std::erase(list.Items, nullptr);
    for (std::size_t i = 0; i < list.Items.size(); ++i) list.Items[i]->RenderListIndex = static_cast<std::uint32_t>(i);
    list.Holes = 0;
    return list.Items;
  }

  // BuildFrame's two halves: the scene (camera, meshes, lights, image pass), then the UI over it.
  void BuildScene(RenderResources& resources);
  void BuildUi(RenderResources& resources);
  void ChooseImagePass(const Camera& camera, RenderResources& resources);

  FrameRenderer* Gpu = nullptr;
  std::unique_ptr<GpuResources> GpuState;
  ModelLibrary Library;
  SceneFrameBuilder SceneBuilder;
  CanvasFrameBuilder CanvasBuilder;
  RenderFrame Frame;
  const Camera* SceneCamera = nullptr;  // what BuildScene drew the frame from; null for none
  FullscreenMaterial ImageMaterial;
  // Mutable: reading a list closes its holes.
  mutable Listed<MeshRenderer> KnownMeshRenderers;
  mutable Listed<ModelRenderer> KnownModelRenderers;
  mutable Listed<Light> KnownLights;
};

}  // namespace engine
