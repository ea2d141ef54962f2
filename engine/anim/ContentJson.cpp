/*
 * Checks and reads JSON fields for content formats. FiniteNumber, OnlyFields and Required throw a
 * Refusal at the first fault; ReadOrRefuse parses the text, runs the caller's reader and turns a
 * Refusal or a JSON exception into one message, printed and returned. FileText reports an
 * unreadable file in the same form.
 */
#include "engine/anim/internal/ContentJson.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/core/BoundedRead.h"

namespace engine::content_json {

std::string FieldPath(const std::string& where, const std::string& name) {
  return where.empty() ? name : where + "." + name;
}

float FiniteNumber(const Json& value, const std::string& field) {
  if (!value.is_number()) throw Refusal{field, "must be a number"};
  const double number = value.get<double>();
  // The bound lies below float's maximum of about 3.4e38, so the cast cannot overflow to infinity.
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

// A field present with the value null gives a pointer to that null value, not nullptr.
const Json* Optional(const Json& object, const char* name) {
  const auto it = object.find(name);
  return it == object.end() ? nullptr : &*it;
}

// An empty result means success. parse_error derives from Json::exception, so its handler must
// stay first; exceptions of other types from `read` pass through to the caller.
std::string ReadOrRefuse(std::string_view text, const std::string& sourceName, const char* kind,
                         const std::function<void(const Json&)>& read) {
  std::string error;
  try {
    read(Json::parse(text));
  } catch (const Json::parse_error& e) {
    error = sourceName + ": (file): is not valid JSON: " + e.what();
  } catch (const Json::exception& e) {
    // Numbers past double's range stop the parser itself.
    error = sourceName + ": (file): is not readable JSON: " + e.what();
  } catch (const Refusal& r) {
    error = sourceName + ": " + r.Field + ": " + r.Reason;
  }
  if (!error.empty()) std::fprintf(stderr, "quorvel: %s refused: %s\n", kind, error.c_str());
  return error;
}

std::optional<std::string> FileText(const std::string& path, const char* kind, std::string& error) {
  std::string why;
  std::optional<std::string> text = ReadBoundedFile(path, CONTENT_FILE_CAP, why);
  if (!text) {
    error = path + ": (file): " + why;
    std::fprintf(stderr, "quorvel: %s refused: %s\n", kind, error.c_str());
  }
  return text;
}

}  // namespace engine::content_json
