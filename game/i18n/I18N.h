#pragma once
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/platform/SystemLanguage.h"
#include "game/i18n/Lang.h"

namespace quorvel {

// The game's interface texts in the device's language. All state is static and built on first use:
// the thirty tables, the default language "en" and the current language, which stays empty until the
// first detection or SetLang. Main thread only.
class I18N {
 public:
  using LangTable = std::map<std::string, std::unique_ptr<const Lang>, std::less<>>;

  I18N() = default;

  // "en": the language shown when the device's language has no table.
  static const std::string& defaultLang();
  // The current language code; "" until the first detection. Writable like a public field: a code
  // without a table makes every Get answer the missing-translation text.
  static std::string& gameLang();
  // Every table by its code (exact, case-sensitive). Never changes once built.
  static const LangTable& langs();
  // The codes of `langs` in registration order ("en", "fr", "ar", ... "hu").
  static const std::vector<std::string>& LangCodes();
  // The table for `code`, or nullptr when there is none.
  static const Lang* FindLang(std::string_view code);

  // Reads the device language, maps it to a code and passes that to SetLang. A value the mapping does
  // not know leaves gameLang unchanged. True when gameLang is not empty afterwards.
  static bool CheckAndSetUserLanguage();
  // Makes `lang` current when a table exists for it, otherwise defaultLang.
  static void SetLang(std::string lang);
  // The current language's text for `key` (exact, case-sensitive). When the current language has no
  // table, the table has no such key or its text is empty, answers "Translation missing for " + key.
  static std::string Get(std::string_view key);
  // "Translation missing for " followed by the key: the text of a key that has none.
  static std::string MissingTranslation(std::string_view key);
  // Detects the language, then gives every text component of the active scene whose scene object is
  // named after a key that key's text; inactive objects included, other texts left as they are. Then
  // every text component of the loaded scenes that names one of the game's own texts (GameTexts) takes
  // that text.
  static void TranslateAllText();

  // The code the device language maps to: the language's code, defaultLang for Unknown, none for a
  // value outside the enumeration. The code need not have a table ("fi" falls back to "en" in SetLang).
  static std::optional<std::string> DeviceLanguageCode(engine::SystemLanguage language);
  // Where CheckAndSetUserLanguage reads the device language. Until the engine's platform plugs in its
  // detection (and whenever an empty function is given) the device reports English.
  static void SetDeviceLanguageSource(std::function<engine::SystemLanguage()> source);

 private:
  struct State;
  static State& GetState();
  // "Translation missing for " (with its trailing space, the only separator before the key).
  static const std::string& noTranslationText();
};

}  // namespace quorvel
