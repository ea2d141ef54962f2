#pragma once
// The device's language, read from the locale the way the desktop names it ("ja_JP.UTF-8", "pt_BR",
// "zh_Hant", "sr_RS@latin", also the "zh-Hant-TW" form).
#include <optional>
#include <string>
#include <string_view>

#include "engine/platform/Environment.h"
#include "engine/platform/SystemLanguage.h"

namespace engine {

class DeviceLanguage {
 public:
  // Unknown for "C", "POSIX", "" and anything whose language is not one of ours. Chinese with a
  // simplified script or region (Hans, CN, SG, MY) is ChineseSimplified, with a traditional one
  // (Hant, TW, HK, MO) ChineseTraditional, and plain "zh" (or another region) Chinese; a script
  // decides before a region. Norwegian covers nb, nn and no; SerboCroatian covers sr, hr, bs and sh.
  // The language part is matched without regard to case.
  static SystemLanguage FromLocale(std::string_view locale);

  // The override when one is given and not empty (a "--lang" style setting, mapped like a locale);
  // otherwise the first non-empty of LC_ALL, LC_MESSAGES and LANG; Unknown when all are empty.
  static SystemLanguage Detect(std::optional<std::string> overrideCode);
  static SystemLanguage Detect(std::optional<std::string> overrideCode, const EnvironmentLookup& environment);
};

}  // namespace engine
