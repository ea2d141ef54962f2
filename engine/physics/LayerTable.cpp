/*
 * Turns a JSON layer file into a table of 32 names indexed by layer number, and answers name,
 * number and mask lookups from it. Load reads the text and passes it to Parse, which fills a local
 * table and returns it only after the last entry has passed, so a refusal at any point leaves the
 * caller with nothing. The lookups scan the names in order, and an empty string marks a layer
 * without a name.
 */
#include "engine/physics/LayerTable.h"

#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/core/BoundedRead.h"
#include "engine/core/Report.h"

namespace engine {
namespace {

// Builds the refusal message and hands it to both channels the caller may watch.
std::nullopt_t Refuse(std::string_view sourceName, std::string_view field, std::string_view reason,
                      std::string* error) {
  std::ostringstream message;
  message << "layers: " << sourceName << ": field '" << field << "': " << reason;
  Report(message.str());
  if (error) *error = message.str();
  return std::nullopt;
}

}  // namespace

std::optional<LayerTable> LayerTable::Load(const std::filesystem::path& path, std::string* error) {
  std::string why;
  // The read is capped at CONTENT_FILE_CAP; on failure the reason left in why becomes the refusal
  // message.
  const std::optional<std::string> text = ReadBoundedFile(path, CONTENT_FILE_CAP, why);
  if (!text) return Refuse(path.string(), "(file)", why, error);
  return Parse(*text, path.string(), error);
}

std::optional<LayerTable> LayerTable::Parse(std::string_view text, std::string_view sourceName,
                                            std::string* error) {
  nlohmann::json root;
  try {
    root = nlohmann::json::parse(text.begin(), text.end());
  } catch (const nlohmann::json::exception& e) {
    // out_of_range too: a number past double's range (1e999) stops the parser.
    return Refuse(sourceName, "(document)", std::string("does not parse: ") + e.what(), error);
  }
  if (!root.is_object()) return Refuse(sourceName, "(document)", "is not an object", error);
  // Unknown keys are looked for before the missing one, so {"layer": []} is refused for its field
  // 'layer' rather than for lacking 'layers'.
  for (const auto& [key, value] : root.items()) {
    if (key != "layers") return Refuse(sourceName, key, "unknown field", error);
  }
  if (!root.contains("layers")) return Refuse(sourceName, "layers", "missing", error);
  const nlohmann::json& entries = root["layers"];
  if (!entries.is_array()) return Refuse(sourceName, "layers", "is not an array", error);

  LayerTable table;
  for (std::size_t i = 0; i < entries.size(); ++i) {
    const nlohmann::json& entry = entries[i];
    const std::string where = "layers[" + std::to_string(i) + "]";
    if (!entry.is_object()) return Refuse(sourceName, where, "is not an object", error);
    for (const auto& [key, value] : entry.items()) {
      if (key != "name" && key != "number")
        return Refuse(sourceName, where + "." + key, "unknown field", error);
    }
    if (!entry.contains("name")) return Refuse(sourceName, where + ".name", "missing", error);
    if (!entry.contains("number")) return Refuse(sourceName, where + ".number", "missing", error);
    const nlohmann::json& name = entry["name"];
    const nlohmann::json& number = entry["number"];
    if (!name.is_string() || name.get_ref<const std::string&>().empty()) {
      return Refuse(sourceName, where + ".name", "must be a non-empty string", error);
    }
    // The test is on the JSON number type: 3 passes, while 3.0 is parsed as floating point and
    // refused.
    if (!number.is_number_integer())
      return Refuse(sourceName, where + ".number", "must be an integer", error);
    const auto layer = number.get<std::int64_t>();
    if (layer < 0 || layer >= LAYER_COUNT) {
      return Refuse(sourceName, where + ".number", "must be in 0..31, is " + std::to_string(layer), error);
    }
    const std::string& layerName = name.get_ref<const std::string&>();
    // Names were checked to be non-empty above, so a filled slot means that an earlier entry took
    // this number.
    if (!table.Names[layer].empty()) {
      return Refuse(sourceName, where + ".number",
                    "layer " + std::to_string(layer) + " is already named '" + table.Names[layer] + "'",
                    error);
    }
    // Must run before the name is stored below, or each entry would find itself and be refused as
    // a duplicate.
    if (table.NameToLayer(layerName) >= 0) {
      return Refuse(sourceName, where + ".name", "'" + layerName + "' names two layers", error);
    }
    table.Names[layer] = layerName;
  }
  return table;
}

int LayerTable::NameToLayer(std::string_view name) const {
  // Without this an empty name would match the first unnamed layer, whose slot is an empty string.
  if (name.empty()) return -1;
  for (int layer = 0; layer < LAYER_COUNT; ++layer) {
    if (Names[layer] == name) return layer;
  }
  return -1;
}

std::string_view LayerTable::LayerToName(int layer) const {
  // The view returned below points into this table, so it must not outlive the table or a change
  // to that name.
  if (layer < 0 || layer >= LAYER_COUNT) return {};
  return Names[layer];
}

LayerMask LayerTable::GetMask(std::initializer_list<std::string_view> names) const {
  LayerMask mask = NO_LAYERS;
  for (std::string_view name : names) {
    const int layer = NameToLayer(name);
    // insert reports true only the first time a name is added, which limits the report to one per
    // name.
    if (layer >= 0) {
      mask |= LayerBit(layer);
    } else if (ReportedUnknown.insert(std::string(name)).second) {
      ReportLine() << "layers: GetMask: unknown layer name '" << name << "' adds nothing to the mask";
    }
  }
  return mask;
}

LayerMask LayerTable::DefaultRaycastLayers() const {
  // With "Ignore Raycast" as layer 2 the result is 0xFFFFFFFB. When no layer has that name, -1
  // gives an empty bit and all layers stay in.
  return ALL_LAYERS & ~LayerBit(NameToLayer("Ignore Raycast"));
}

}  // namespace engine
