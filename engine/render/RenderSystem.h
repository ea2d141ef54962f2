#pragma once
#include <algorithm>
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
  FrameRenderer* AttachedRenderer() const { return gpu; }

  // Describes the frame of the scene as it stands now with `resources` (tests pass their own); the
  // description stays valid until the next call.
  const RenderFrame& BuildFrame(RenderResources& resources);
  const RenderFrame& LastFrame() const { return frame; }

  ModelLibrary& Models() { return models; }

  void Add(MeshRenderer& r) { Insert(meshRenderers, &r); }
  void Remove(MeshRenderer& r) { std::erase(meshRenderers, &r); }
  void Add(ModelRenderer& r) { Insert(modelRenderers, &r); }
  void Remove(ModelRenderer& r) { std::erase(modelRenderers, &r); }
  void Add(Light& l) { Insert(lights, &l); }
  void Remove(Light& l) { std::erase(lights, &l); }
  std::span<MeshRenderer* const> MeshRenderers() const { return meshRenderers; }
  std::span<ModelRenderer* const> ModelRenderers() const { return modelRenderers; }
  std::span<Light* const> Lights() const { return lights; }

 private:
  template <class T>
  static void Insert(std::vector<T*>& list, T* item) {
    if (std::find(list.begin(), list.end(), item) == list.end()) list.push_back(item);
  }
  void ChooseImagePass(const Camera& camera, RenderResources& resources);

  FrameRenderer* gpu = nullptr;
  std::unique_ptr<GpuResources> gpuResources;
  ModelLibrary models;
  SceneFrameBuilder sceneBuilder;
  CanvasFrameBuilder canvasBuilder;
  RenderFrame frame;
  FullscreenMaterial imagePass;
  std::vector<MeshRenderer*> meshRenderers;
  std::vector<ModelRenderer*> modelRenderers;
  std::vector<Light*> lights;
};

}  // namespace engine
