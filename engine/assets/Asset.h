#pragma once
#include <string>

#include "engine/core/Object.h"

namespace engine {

// Something loaded from a file under assets/ and kept by the asset database for the engine's life:
// materials, sprites, clips, models, data assets. Its name is the file's name without extension.
class Asset : public Object {
 public:
  std::string Name;
  std::string Path;  // relative to assets/
};

}  // namespace engine
