#pragma once
// The one way content files are read as JSON: scenes, templates, data assets, clips, animator
// controllers, models, layer and build settings. Internal to the engine: sources include it, no
// public header does.
//
// Every fault is a ContentError. The helpers below know the field but not the file, so they refuse
// with an empty file; ReadDocument gives such a refusal the name of the file it was reading.
#include <nlohmann/json.hpp>

#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>

namespace engine::content_json {

using Json = nlohmann::json;

// The field in which a generated file names its generator ("generatedBy":
// "tools/content/make_scenes.py"). It is for people and for the check that regenerates content:
// every reader accepts it at the top of a file and ignores it.
inline constexpr const char* GENERATED_BY = "generatedBy";

// Throws ContentError for `field` ("" is the whole document) of the file being read.
[[noreturn]] void Refuse(const std::string& field, const std::string& reason);

// `where` + "." + `name`, or `name` at the top of the file.
std::string FieldPath(const std::string& where, const std::string& name);
// `where` + "[i]".
std::string IndexPath(const std::string& where, std::size_t i);

// A finite number within ±1e30.
float FiniteNumber(const Json& value, const std::string& field);
// Refuses any key of `object` that is not in `allowed`.
void OnlyFields(const Json& object, const std::string& where, std::initializer_list<const char*> allowed);
const Json& Required(const Json& object, const char* name, const std::string& where);
// The value of an optional field, or null when absent.
const Json* Optional(const Json& object, const char* name);

// The document in `text`; refused, naming `file`, when it does not parse.
Json ParseDocument(std::string_view text, const std::string& file);
// Whether a file's top object says it is of `type` ("type": "Scene").
bool HasType(const Json& document, const char* type);

// Parses `text` and hands the root to `read`. A refusal raised inside without a file is thrown again
// naming `file`; so is a value of the wrong JSON type that the reader did not check.
void ReadDocument(std::string_view text, const std::string& file, const std::function<void(const Json&)>& read);
// The same for a reader that makes a value of the document.
template <class T>
T ReadDocument(std::string_view text, const std::string& file, T (*read)(const Json&)) {
  T value;
  ReadDocument(text, file, [&](const Json& root) { value = read(root); });
  return value;
}

}  // namespace engine::content_json
