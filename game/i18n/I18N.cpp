/*
 * Keeps one table of texts per language and answers lookups in the current one. All functions
 * share a single State, which registers the tables when it is first needed. The current language
 * starts out empty: CheckAndSetUserLanguage asks the device source, turns the answer into a code
 * and passes it to SetLang, which accepts only codes that have a table. Get then reads from that
 * table, or answers with the missing-translation message.
 */
#include "game/i18n/I18N.h"

#include <utility>

#include "game/i18n/langs/Arabic.h"
#include "game/i18n/langs/Bulgarian.h"
#include "game/i18n/langs/Chinese.h"
#include "game/i18n/langs/ChineseSimplified.h"
#include "game/i18n/langs/ChineseTraditional.h"
#include "game/i18n/langs/Czech.h"
#include "game/i18n/langs/Danish.h"
#include "game/i18n/langs/Dutch.h"
#include "game/i18n/langs/English.h"
#include "game/i18n/langs/Estonian.h"
#include "game/i18n/langs/French.h"
#include "game/i18n/langs/German.h"
#include "game/i18n/langs/Hungarian.h"
#include "game/i18n/langs/Icelandic.h"
#include "game/i18n/langs/Indonesian.h"
#include "game/i18n/langs/Italian.h"
#include "game/i18n/langs/Japanese.h"
#include "game/i18n/langs/Korean.h"
#include "game/i18n/langs/Latvian.h"
#include "game/i18n/langs/Lithuanian.h"
#include "game/i18n/langs/Polish.h"
#include "game/i18n/langs/Portuguese.h"
#include "game/i18n/langs/Romanian.h"
#include "game/i18n/langs/Russian.h"
#include "game/i18n/langs/Slovak.h"
#include "game/i18n/langs/Spanish.h"
#include "game/i18n/langs/Swedish.h"
#include "game/i18n/langs/Thai.h"
#include "game/i18n/langs/Turkish.h"
#include "game/i18n/langs/Vietnamese.h"

namespace quorvel {

namespace {

// Stands in as the device language until SetDeviceLanguageSource supplies another source.
engine::SystemLanguage EnglishDevice() { return engine::SystemLanguage::English; }

}  // namespace

struct I18N::State {
  // SetLang falls back to this code without checking it, so it must stay among the registered
  // ones.
  std::string DefaultLang = "en";
  std::string GameLang;
  std::string NoTranslationText = "Translation missing for ";
  LangTable Langs;
  // The codes in the order of registration, English first.
  std::vector<std::string> Codes;
  std::function<engine::SystemLanguage()> DeviceLanguage = EnglishDevice;

  template <class L>
  void Register(std::string code) {
    // The code is copied into the list before it is moved into the map; the other way round, the
    // list would receive a moved-from string.
    Codes.push_back(code);
    Langs.emplace(std::move(code), std::make_unique<const L>());
  }

  State() {
    Register<English>("en");
    Register<French>("fr");
    Register<Arabic>("ar");
    Register<Bulgarian>("bg");
    Register<Chinese>("zh");
    Register<Czech>("cs");
    Register<Danish>("da");
    Register<Dutch>("nl");
    Register<Estonian>("et");
    Register<German>("de");
    Register<Icelandic>("is");
    Register<Indonesian>("id");
    Register<Italian>("it");
    Register<Japanese>("ja");
    Register<Korean>("ko");
    Register<Latvian>("lv");
    Register<Lithuanian>("lt");
    Register<Polish>("pl");
    Register<Portuguese>("pt");
    Register<Romanian>("ro");
    Register<Russian>("ru");
    Register<Slovak>("sk");
    Register<Spanish>("es");
    Register<Swedish>("sv");
    Register<Thai>("th");
    Register<Turkish>("tr");
    Register<Vietnamese>("vi");
    Register<ChineseSimplified>("zh_Hans");
    Register<ChineseTraditional>("zh_Hant");
    Register<Hungarian>("hu");
  }
};

// The static local is built on the first call, so the tables are ready even for a caller that runs
// during static initialisation.
I18N::State& I18N::GetState() {
  static State state;
  return state;
}

const std::string& I18N::defaultLang() { return GetState().DefaultLang; }
// Hands out a writable reference. A code written through it skips SetLang's check, and one without
// a table makes Get answer with the missing-translation message.
std::string& I18N::gameLang() { return GetState().GameLang; }
const I18N::LangTable& I18N::langs() { return GetState().Langs; }
const std::vector<std::string>& I18N::LangCodes() { return GetState().Codes; }
const std::string& I18N::noTranslationText() { return GetState().NoTranslationText; }

// The table stays owned by the map, so callers must not delete the pointer.
const Lang* I18N::FindLang(std::string_view code) {
  const LangTable& all = langs();
  auto it = all.find(code);
  return it == all.end() ? nullptr : it->second.get();
}

std::optional<std::string> I18N::DeviceLanguageCode(engine::SystemLanguage language) {
  using engine::SystemLanguage;
  // Languages without a table keep their own code here; SetLang turns those into the default.
  switch (language) {
    case SystemLanguage::Afrikaans:
      return "af";
    case SystemLanguage::Arabic:
      return "ar";
    case SystemLanguage::Basque:
      return "eu";
    case SystemLanguage::Belarusian:
      return "be";
    case SystemLanguage::Bulgarian:
      return "bg";
    case SystemLanguage::Catalan:
      return "ca";
    case SystemLanguage::Chinese:
      return "zh";
    case SystemLanguage::Czech:
      return "cs";
    case SystemLanguage::Danish:
      return "da";
    case SystemLanguage::Dutch:
      return "nl";
    case SystemLanguage::English:
      return "en";
    case SystemLanguage::Estonian:
      return "et";
    case SystemLanguage::Faroese:
      return "fo";
    case SystemLanguage::Finnish:
      return "fi";
    case SystemLanguage::French:
      return "fr";
    case SystemLanguage::German:
      return "de";
    case SystemLanguage::Greek:
      return "el";
    case SystemLanguage::Hebrew:
      return "he";
    case SystemLanguage::Hungarian:
      return "hu";
    case SystemLanguage::Icelandic:
      return "is";
    case SystemLanguage::Indonesian:
      return "id";
    case SystemLanguage::Italian:
      return "it";
    case SystemLanguage::Japanese:
      return "ja";
    case SystemLanguage::Korean:
      return "ko";
    case SystemLanguage::Latvian:
      return "lv";
    case SystemLanguage::Lithuanian:
      return "lt";
    // No table is registered under "nn", so a Norwegian device ends up in English: SetLang finds
    // nothing for the code and takes the default.
    case SystemLanguage::Norwegian:
      return "nn";
    case SystemLanguage::Polish:
      return "pl";
    case SystemLanguage::Portuguese:
      return "pt";
    case SystemLanguage::Romanian:
      return "ro";
    case SystemLanguage::Russian:
      return "ru";
    case SystemLanguage::SerboCroatian:
      return "sr";
    case SystemLanguage::Slovak:
      return "sk";
    case SystemLanguage::Slovenian:
      return "sl";
    case SystemLanguage::Spanish:
      return "es";
    case SystemLanguage::Swedish:
      return "sv";
    case SystemLanguage::Thai:
      return "th";
    case SystemLanguage::Turkish:
      return "tr";
    case SystemLanguage::Ukrainian:
      return "uk";
    case SystemLanguage::Vietnamese:
      return "vi";
    // Both script variants have tables of their own, separate from the plain "zh" one.
    case SystemLanguage::ChineseSimplified:
      return "zh_Hans";
    case SystemLanguage::ChineseTraditional:
      return "zh_Hant";
    case SystemLanguage::Unknown:
      return defaultLang();
  }
  // Reached only by a value that none of the cases names. The empty result tells
  // CheckAndSetUserLanguage to leave the language alone.
  return std::nullopt;
}

void I18N::SetDeviceLanguageSource(std::function<engine::SystemLanguage()> source) {
  // Passing an empty function restores the English source, so DeviceLanguage can always be called.
  GetState().DeviceLanguage = source ? std::move(source) : EnglishDevice;
}

bool I18N::CheckAndSetUserLanguage() {
  State& state = GetState();
  if (std::optional<std::string> code = DeviceLanguageCode(state.DeviceLanguage())) SetLang(std::move(*code));
  // True means that some language is set, not that this call detected one: a language chosen
  // earlier also gives true when the device's has no code.
  return !state.GameLang.empty();
}

void I18N::SetLang(std::string lang) {
  State& state = GetState();
  // The lookup finishes before the string is moved. "fr" has a table and is kept, while "fi" has
  // none and becomes "en".
  state.GameLang = FindLang(lang) ? std::move(lang) : state.DefaultLang;
}

std::string I18N::Get(std::string_view key) {
  // Unlike GameTexts::Get, this does not detect a language first, so before one is set every key
  // gives the missing-translation message.
  if (const Lang* table = FindLang(gameLang())) {
    const std::string* text = table->lang().Find(key);
    // A key whose text is empty is treated as untranslated.
    if (text && !text->empty()) return *text;
  }
  return MissingTranslation(key);
}

std::string I18N::MissingTranslation(std::string_view key) {
  std::string missing = noTranslationText();
  missing += key;
  return missing;
}

}  // namespace quorvel
