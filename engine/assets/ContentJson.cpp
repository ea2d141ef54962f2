/*
 * Checks JSON values for readers written by hand. The helpers refuse a value without knowing its
 * file; ReadDocument, which runs the reader, catches that error and throws it again with the
 * file's name.
 */
#include "engine/assets/internal/ContentJson.h"

#include <algorithm>
#include <cmath>

#include "engine/assets/ContentError.h"

namespace engine::content_json {

// The empty file name is the mark by which ReadDocument knows that the name is still to be filled
// in.
void Refuse(const std::string& field, const std::string& reason) { throw ContentError({}, field, reason); }

std::string FieldPath(const std::string& where, const std::string& name) {
  return where.empty() ? name : where + "." + name;
}

std::string IndexPath(const std::string& where, std::size_t i) { return where + "[" + std::to_string(i) + "]"; }

// The limit of 1e30 lies well inside float's range (about 3.4e38), so the cast at the end can't
// overflow.
float FiniteNumber(const Json& value, const std::string& field) {
  if (!value.is_number()) Refuse(field, "must be a number");
  const double number = value.get<double>();
  if (!std::isfinite(number) || std::abs(number) > 1e30) Refuse(field, "must be a finite number");
  return static_cast<float>(number);
}

void OnlyFields(const Json& object, const std::string& where, std::initializer_list<const char*> allowed) {
  for (const auto& item : object.items()) {
    const std::string& key = item.key();
    if (std::none_of(allowed.begin(), allowed.end(), [&](const char* name) { return key == name; })) {
      Refuse(FieldPath(where, key), "is not a known field");
    }
  }
}

// The answer points into `object` and is valid while that document lives. On a value that is not
// an object, find gives end(), so the field counts as missing.
const Json& Required(const Json& object, const char* name, const std::string& where) {
  const auto it = object.find(name);
  if (it == object.end()) Refuse(FieldPath(where, name), "is missing");
  return *it;
}

const Json* Optional(const Json& object, const char* name) {
  const auto it = object.find(name);
  return it == object.end() ? nullptr : &*it;
}

Json ParseDocument(std::string_view text, const std::string& file) {
  try {
    return Json::parse(text);
  } catch (const Json::exception& e) {
    // Not only syntax errors: a number past double's range (1e999) stops the parser with out_of_range.
    throw ContentError(file, "", std::string("does not parse: ") + e.what());
  }
}

bool HasType(const Json& document, const char* type) {
  // Json::value() would throw on a "type" that is not a string, instead of refusing the file.
  if (!document.is_object()) return false;
  const auto it = document.find("type");
  return it != document.end() && it->is_string() && it->get_ref<const std::string&>() == type;
}

void ReadDocument(std::string_view text, const std::string& file, const std::function<void(const Json&)>& read) {
  const Json document = ParseDocument(text, file);
  try {
    read(document);
  } catch (const ContentError& e) {
    // A file name already present belongs to an error from another content file; a bare throw
    // passes it on unchanged.
    if (!e.File.empty()) throw;
    throw ContentError(file, e.Field, e.Reason);
  } catch (const Json::exception& e) {
    throw ContentError(file, "", std::string("is not readable: ") + e.what());
  }
}

}  // namespace engine::content_json
