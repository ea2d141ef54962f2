/*
 * Parses the layer file into an array of 32 names indexed by layer number, and answers lookups by
 * scanning or indexing it. An empty string marks a layer without a name, so Parse refuses empty
 * names and NameToLayer answers -1 for one. Masks are built from NameToLayer's numbers through
 * Bit.
 */
#include "engine/assets/LayerTable.h"

#include "engine/assets/internal/ContentJson.h"
#include "engine/base/Report.h"

namespace engine {

using namespace content_json;

namespace {

// A number outside 0..31 gives no bits; shifting a 32-bit value by a negative count or by 32 would
// be undefined.
std::uint32_t Bit(int layer) { return layer >= 0 && layer < LayerTable::COUNT ? std::uint32_t{1} << layer : 0u; }

}  // namespace

LayerTable LayerTable::Parse(std::string_view text, const std::string& sourceName) {
  LayerTable table;
  ReadDocument(text, sourceName, [&](const Json& root) {
    if (!root.is_object()) Refuse("", "is not an object");
    OnlyFields(root, "", {"layers", GENERATED_BY});
    const Json& entries = Required(root, "layers", "");
    if (!entries.is_array()) Refuse("layers", "is not an array");
    for (std::size_t i = 0; i < entries.size(); ++i) {
      const Json& entry = entries[i];
      const std::string where = IndexPath("layers", i);
      if (!entry.is_object()) Refuse(where, "is not an object");
      OnlyFields(entry, where, {"name", "number"});
      const Json& name = Required(entry, "name", where);
      const Json& number = Required(entry, "number", where);
      if (!name.is_string() || name.get_ref<const std::string&>().empty())
        Refuse(where + ".name", "must be a non-empty string");
      if (!number.is_number_integer()) Refuse(where + ".number", "must be an integer");
      const auto layer = number.get<std::int64_t>();
      // Checked before the number indexes Names and while it is still 64 bits wide, so 4294967296
      // is refused rather than narrowed to 0.
      if (layer < 0 || layer >= COUNT) Refuse(where + ".number", "must be in 0..31, is " + std::to_string(layer));
      const std::string& layerName = name.get_ref<const std::string&>();
      if (!table.Names[layer].empty())
        Refuse(where + ".number", "layer " + std::to_string(layer) + " is already named '" + table.Names[layer] + "'");
      // Searches the entries read so far, so the second of two equal names is the one refused.
      if (table.NameToLayer(layerName) >= 0) Refuse(where + ".name", "'" + layerName + "' names two layers");
      table.Names[layer] = layerName;
    }
  });
  return table;
}

int LayerTable::NameToLayer(std::string_view name) const {
  if (name.empty()) return -1;
  for (int layer = 0; layer < COUNT; ++layer) {
    if (Names[layer] == name) return layer;
  }
  return -1;
}

std::string_view LayerTable::LayerToName(int layer) const {
  if (layer < 0 || layer >= COUNT) return {};
  return Names[layer];
}

std::uint32_t LayerTable::GetMask(std::initializer_list<std::string_view> names) const {
  std::uint32_t mask = 0;
  for (std::string_view name : names) {
    const int layer = NameToLayer(name);
    if (layer >= 0) {
      mask |= Bit(layer);
    } else if (ReportedUnknown.insert(std::string(name)).second) {
      ReportLine() << "layers: GetMask: unknown layer name '" << name << "' adds nothing to the mask";
    }
  }
  return mask;
}

// With "Ignore Raycast" on layer 2 this is ~4, or 0xFFFFFFFB. Without that name, NameToLayer's -1
// makes Bit give 0, and all 32 layers stay in the mask.
std::uint32_t LayerTable::DefaultRaycastLayers() const { return ~Bit(NameToLayer("Ignore Raycast")); }

}  // namespace engine
