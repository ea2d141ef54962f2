#pragma once
// The project's collision layers by name. Colliders carry a layer number (0..31); game code names
// layers ("Unit", "SpawnArea") and turns names into numbers and masks here. The table is content:
// it is loaded from assets/layers.json, and a malformed file is refused, never half-loaded.
#include <array>
#include <filesystem>
#include <initializer_list>
#include <optional>
#include <set>
#include <string>
#include <string_view>

#include "engine/physics/LayerMask.h"

namespace engine {

class LayerTable {
 public:
  // The table with no named layer. Useful only as a start for tests; the game loads its file.
  LayerTable() = default;

  // Reads a layer file: {"layers": [{"name": "Default", "number": 0}, ...]}. Names are non-empty,
  // numbers are integers in 0..31, and neither may repeat; no other field is allowed. None when
  // the file is missing or malformed: the reason, with the path and the field, goes to stderr
  // and, when `error` is given, into it.
  static std::optional<LayerTable> Load(const std::filesystem::path& path, std::string* error = nullptr);
  // The same for text already in memory; `sourceName` names it in the messages.
  static std::optional<LayerTable> Parse(std::string_view text, std::string_view sourceName,
                                         std::string* error = nullptr);

  // The layer's number, or -1 when no layer has this name (names are case-sensitive).
  int NameToLayer(std::string_view name) const;
  // The layer's name; empty when the number is outside 0..31 or the layer has no name.
  std::string_view LayerToName(int layer) const;

  // The mask of the named layers. A name the table does not know adds nothing to the mask and is
  // reported on stderr, once per name and table, so a misspelt layer shows without flooding.
  LayerMask GetMask(std::initializer_list<std::string_view> names) const;
  template <class... Names>
  LayerMask GetMask(const Names&... names) const {
    return GetMask({std::string_view(names)...});
  }

  // All layers except the one named "Ignore Raycast", which casts ignore unless they ask for it.
  LayerMask DefaultRaycastLayers() const;

 private:
  std::array<std::string, LAYER_COUNT> Names;
  // Unknown names already reported by GetMask; a cache of what was said, not of the table.
  mutable std::set<std::string, std::less<>> ReportedUnknown;
};

}  // namespace engine
