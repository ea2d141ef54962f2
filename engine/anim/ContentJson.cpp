#include "engine/anim/ContentJson.h"

#include <algorithm>
#include <cmath>

namespace engine::content_json {

std::string FieldPath(const std::string& where, const std::string& name) {
  return where.empty() ? name : where + "." + name;
}

float FiniteNumber(const Json& value, const std::string& field) {
  if (!value.is_number()) throw Refusal{field, "must be a number"};
  const double number = value.get<double>();
  if (!std::isfinite(number) || std::abs(number) > 1e30) throw Refusal{field, "must be a finite number"};
  return static_cast<float>(number);
}

void OnlyFields(const Json& object, const std::string& where, std::initializer_list<const char*> allowed) {
  for (const auto& item : object.items()) {
    const std::string& key = item.key();
    if (std::none_of(allowed.begin(), allowed.end(), [&](const char* name) { return key == name; })) {
      throw Refusal{FieldPath(where, key), "is not a known field"};
    }
  }
}

const Json& Required(const Json& object, const char* name, const std::string& where) {
  const auto it = object.find(name);
  if (it == object.end()) throw Refusal{FieldPath(where, name), "is missing"};
  return *it;
}

const Json* Optional(const Json& object, const char* name) {
  const auto it = object.find(name);
  return it == object.end() ? nullptr : &*it;
}

}  // namespace engine::content_json
