#pragma once
// The project's collision layers by name. Objects carry a layer number (0..31); content and game
// code name layers and turn names into numbers and bit sets here. The table is content: each
// engine's asset database reads it from assets/layers.json (AssetDatabase::Layers), and a malformed
// file is refused, never half-loaded. The engine itself names one layer only, "Ignore Raycast",
// which casts leave out unless they ask for it; every other name belongs to the game's file.
#include <array>
#include <cstdint>
#include <initializer_list>
#include <set>
#include <string>
#include <string_view>

namespace engine {

class LayerTable {
 public:
  static constexpr int COUNT = 32;

  // The table with no named layer. Useful only as a start for tests; the game loads its file.
  LayerTable() = default;
  // Reads a layer file: {"layers": [{"name": "Default", "number": 0}, ...]}. Names are non-empty,
  // numbers are integers in 0..31, and neither may repeat; no other field is allowed. A malformed
  // file is refused with a ContentError naming `sourceName`, the field and the reason.
  static LayerTable Parse(std::string_view text, const std::string& sourceName);

  // The layer's number, or -1 when no layer has this name (names are case-sensitive).
  int NameToLayer(std::string_view name) const;
  // The layer's name; empty when the number is outside 0..31 or the layer has no name.
  std::string_view LayerToName(int layer) const;
  // The bits of the named layers (bit n for layer n). A name the table does not know adds nothing
  // and is reported on stderr, once per name and table, so a misspelt layer shows without flooding.
  std::uint32_t GetMask(std::initializer_list<std::string_view> names) const;
  template <class... Names>
  std::uint32_t GetMask(const Names&... names) const {
    return GetMask({std::string_view(names)...});
  }
  // All layers except the one named "Ignore Raycast".
  std::uint32_t DefaultRaycastLayers() const;

 private:
  std::array<std::string, COUNT> Names;
  // Unknown names already reported by GetMask; a cache of what was said, not of the table.
  mutable std::set<std::string, std::less<>> ReportedUnknown;
};

}  // namespace engine
