#pragma once
// Reading helpers shared by the animation formats that are parsed by hand (clips, animator
// controllers). Internal to engine/anim: the sources include it, no public header does.
//
// A reader throws Refusal{field, reason} at the first fault; the format's entry point turns it into
// the message or ContentError that names the file.
#include <nlohmann/json.hpp>

#include <initializer_list>
#include <string>

namespace engine::content_json {

using Json = nlohmann::json;

struct Refusal {
  std::string Field;
  std::string Reason;
};

// `where` + "." + `name`, or `name` at the top of the file.
std::string FieldPath(const std::string& where, const std::string& name);

// A finite number within ±1e30.
float FiniteNumber(const Json& value, const std::string& field);
// Refuses any key of `object` that is not in `allowed`.
void OnlyFields(const Json& object, const std::string& where, std::initializer_list<const char*> allowed);
const Json& Required(const Json& object, const char* name, const std::string& where);
// The value of an optional field, or null when absent.
const Json* Optional(const Json& object, const char* name);

}  // namespace engine::content_json
