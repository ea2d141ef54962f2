/*
 * Ties the rendering classes to the names that content files use, so renaming one here breaks
 * content that names it; Renderer is absent because it is abstract.
 */
#include "engine/render/RenderTypes.h"

#include "engine/assets/TypeRegistry.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/ModelRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"

namespace engine {

void RegisterRenderTypes() {
  TypeRegistry::Register<Material>("Material");
  TypeRegistry::Register<MeshRenderer>("MeshRenderer");
  TypeRegistry::Register<ModelRenderer>("ModelRenderer");
  TypeRegistry::Register<Light>("Light");
  TypeRegistry::Register<ParticleSystem>("ParticleSystem");
}

}  // namespace engine
