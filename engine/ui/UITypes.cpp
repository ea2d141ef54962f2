/*
 * Ties the user interface classes to the names content uses for them, and teaches the asset
 * database to turn a .png path into a Sprite. Once content uses a name, changing the string here
 * stops it from resolving.
 */
#include "engine/ui/UITypes.h"

#include "engine/assets/AssetDatabase.h"
#include "engine/assets/TypeRegistry.h"
#include "engine/core/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"

namespace engine {

void RegisterUITypes() {
  TypeRegistry::Register<RectTransform>("RectTransform");
  TypeRegistry::Register<Canvas>("Canvas");
  TypeRegistry::Register<CanvasGroup>("CanvasGroup");
  TypeRegistry::Register<Image>("Image");
  TypeRegistry::Register<Text>("Text");
  TypeRegistry::Register<Button>("Button");
  TypeRegistry::Register<Slider>("Slider");
  TypeRegistry::Register<Sprite>("Sprite");
  // A PNG named where a sprite is expected is the whole image.
  AssetDatabase::RegisterFileLoader(".png", [](const std::filesystem::path&, const std::string& path) {
    auto sprite = std::make_unique<Sprite>();
    // Only the path is stored, so the loader neither opens nor decodes the image at this point.
    sprite->Texture = path;
    return sprite;
  });
}

}  // namespace engine
