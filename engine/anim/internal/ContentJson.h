#pragma once
// Reading helpers shared by the formats that are parsed by hand (clips, animator controllers,
// models). Internal to the engine: sources include it, no public header does.
//
// A reader throws Refusal{field, reason} at the first fault; the format's entry point turns it into
// the message or ContentError that names the file.
#include <nlohmann/json.hpp>

#include <functional>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>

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

// Parses `text` and hands the root to `read`. Answers "" when it was read, otherwise the reason
// naming `sourceName` and the field ("file: (file): is not valid JSON: ...", "file: field: reason"),
// which is also reported on stderr as a refused `kind` ("clip", "model").
std::string ReadOrRefuse(std::string_view text, const std::string& sourceName, const char* kind,
                         const std::function<void(const Json&)>& read);
// The whole text of a file; none (reported on stderr as a refused `kind`, with `error` set) when
// it cannot be opened.
std::optional<std::string> FileText(const std::string& path, const char* kind, std::string& error);

}  // namespace engine::content_json
