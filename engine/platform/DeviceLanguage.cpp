/*
 * Maps a locale name to one of the engine's languages. Detect settles on a single name, from the
 * override or the environment, and FromLocale splits it into a language code, looked up in a
 * table, and subtags, which matter for Chinese alone. The first non-empty name is final: if its
 * language is not in the table the answer is Unknown, and no later source is tried.
 */
#include "engine/platform/DeviceLanguage.h"

#include <array>
#include <utility>

namespace engine {

namespace {

// Codes are lower case because the lookup compares them with lowered text. Several codes may share
// a language: "iw", "in" and "mo" are the older codes for Hebrew, Indonesian and Romanian. The
// array size must match the rows, since a missing row would leave an entry with an empty code,
// which an empty locale would match.
constexpr std::array<std::pair<std::string_view, SystemLanguage>, 48> LANGUAGE_CODES = {{
    {"af", SystemLanguage::Afrikaans},     {"ar", SystemLanguage::Arabic},        {"eu", SystemLanguage::Basque},
    {"be", SystemLanguage::Belarusian},    {"bg", SystemLanguage::Bulgarian},     {"ca", SystemLanguage::Catalan},
    {"cs", SystemLanguage::Czech},         {"da", SystemLanguage::Danish},        {"nl", SystemLanguage::Dutch},
    {"en", SystemLanguage::English},       {"et", SystemLanguage::Estonian},      {"fo", SystemLanguage::Faroese},
    {"fi", SystemLanguage::Finnish},       {"fr", SystemLanguage::French},        {"de", SystemLanguage::German},
    {"el", SystemLanguage::Greek},         {"he", SystemLanguage::Hebrew},        {"iw", SystemLanguage::Hebrew},
    {"hu", SystemLanguage::Hungarian},     {"is", SystemLanguage::Icelandic},     {"id", SystemLanguage::Indonesian},
    {"in", SystemLanguage::Indonesian},    {"it", SystemLanguage::Italian},       {"ja", SystemLanguage::Japanese},
    {"ko", SystemLanguage::Korean},        {"lv", SystemLanguage::Latvian},       {"lt", SystemLanguage::Lithuanian},
    {"nb", SystemLanguage::Norwegian},     {"nn", SystemLanguage::Norwegian},     {"no", SystemLanguage::Norwegian},
    {"pl", SystemLanguage::Polish},        {"pt", SystemLanguage::Portuguese},    {"ro", SystemLanguage::Romanian},
    {"mo", SystemLanguage::Romanian},      {"ru", SystemLanguage::Russian},       {"sr", SystemLanguage::SerboCroatian},
    {"hr", SystemLanguage::SerboCroatian}, {"bs", SystemLanguage::SerboCroatian}, {"sh", SystemLanguage::SerboCroatian},
    {"sk", SystemLanguage::Slovak},        {"sl", SystemLanguage::Slovenian},     {"es", SystemLanguage::Spanish},
    {"sv", SystemLanguage::Swedish},       {"th", SystemLanguage::Thai},          {"tr", SystemLanguage::Turkish},
    {"uk", SystemLanguage::Ukrainian},     {"vi", SystemLanguage::Vietnamese},    {"zh", SystemLanguage::Chinese},
}};

// Changes only A to Z, so the result does not depend on the C locale as std::tolower would; other
// bytes pass through.
std::string Lower(std::string_view text) {
  std::string result(text);
  for (char& c : result) {
    if (c >= 'A' && c <= 'Z') {
      c = static_cast<char>(c - 'A' + 'a');
    }
  }
  return result;
}

bool IsSeparator(char c) { return c == '_' || c == '-'; }

// Chinese is told apart by script first, then by region: a "zh_Hant_CN" user reads traditional.
SystemLanguage ChineseVariant(std::string_view subtags) {
  // Holds the first region recognised while the scan goes on, because a script further along still
  // overrules it: "CN_Hant" notes simplified, then returns traditional.
  std::optional<SystemLanguage> byRegion;
  while (!subtags.empty()) {
    std::size_t end = 0;
    while (end < subtags.size() && !IsSeparator(subtags[end])) {
      ++end;
    }
    const std::string subtag = Lower(subtags.substr(0, end));
    // Steps over the separator. After the last subtag there is none, and the empty view ends the
    // loop.
    subtags = end < subtags.size() ? subtags.substr(end + 1) : std::string_view();
    if (subtag == "hans") {
      return SystemLanguage::ChineseSimplified;
    }
    if (subtag == "hant") {
      return SystemLanguage::ChineseTraditional;
    }
    // Later regions do not replace the first. In this position "mo" is the region Macau, not the
    // language code of the table.
    if (!byRegion && (subtag == "cn" || subtag == "sg" || subtag == "my")) {
      byRegion = SystemLanguage::ChineseSimplified;
    } else if (!byRegion && (subtag == "tw" || subtag == "hk" || subtag == "mo")) {
      byRegion = SystemLanguage::ChineseTraditional;
    }
  }
  return byRegion.value_or(SystemLanguage::Chinese);
}

}  // namespace

SystemLanguage DeviceLanguage::FromLocale(std::string_view locale) {
  // The codeset (".UTF-8") and modifier ("@latin", "@euro") do not change the language.
  locale = locale.substr(0, locale.find_first_of(".@"));
  // "zh_Hant_TW.UTF-8" has become "zh_Hant_TW" here; the language is then "zh" and the subtags are
  // "Hant_TW".
  std::size_t languageEnd = 0;
  while (languageEnd < locale.size() && !IsSeparator(locale[languageEnd])) {
    ++languageEnd;
  }
  const std::string language = Lower(locale.substr(0, languageEnd));
  const std::string_view subtags = languageEnd < locale.size() ? locale.substr(languageEnd + 1) : std::string_view();
  for (const auto& [code, value] : LANGUAGE_CODES) {
    if (language == code) {
      return value == SystemLanguage::Chinese ? ChineseVariant(subtags) : value;
    }
  }
  return SystemLanguage::Unknown;
}

SystemLanguage DeviceLanguage::Detect(std::optional<std::string> overrideCode) {
  return Detect(std::move(overrideCode), Environment::Process());
}

SystemLanguage DeviceLanguage::Detect(std::optional<std::string> overrideCode, const EnvironmentLookup& environment) {
  if (overrideCode && !overrideCode->empty()) {
    return FromLocale(*overrideCode);
  }
  if (!environment) {
    return SystemLanguage::Unknown;
  }
  // The order is that of POSIX, where LC_ALL overrides the rest. With LC_ALL "C" and LANG "ja_JP"
  // the result is Unknown, not Japanese.
  for (std::string_view name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const std::optional<std::string> value = environment(name);
    if (value && !value->empty()) {
      return FromLocale(*value);
    }
  }
  return SystemLanguage::Unknown;
}

}  // namespace engine
