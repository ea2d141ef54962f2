/*
 * Checks how a locale string becomes one of the game's languages, and which string is used.
 * FromLocale is run over a table of locales, and the same table proves that no language value is
 * out of reach. Detect picks the string: an override first, then LC_ALL, LC_MESSAGES and LANG,
 * passing over empty ones. Most of its cases use a made-up environment through a lookup function;
 * the last test changes the real one and restores it.
 */
#include "engine/platform/DeviceLanguage.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

using engine::DeviceLanguage;
using engine::SystemLanguage;
using L = SystemLanguage;

struct LocaleCase {
  const char* locale;
  SystemLanguage expected;
};

// At least one locale for every language the device can report, plus the forms desktops really use.
constexpr LocaleCase LOCALE_CASES[] = {
    {"af_ZA.UTF-8", L::Afrikaans},
    {"ar_EG.UTF-8", L::Arabic},
    {"eu_ES", L::Basque},
    {"be_BY", L::Belarusian},
    {"bg_BG.UTF-8", L::Bulgarian},
    {"ca_ES@valencia", L::Catalan},
    {"cs_CZ.UTF-8", L::Czech},
    {"da_DK", L::Danish},
    {"nl_NL.UTF-8", L::Dutch},
    {"en_US.UTF-8", L::English},
    {"en", L::English},
    {"et_EE", L::Estonian},
    {"fo_FO", L::Faroese},
    {"fi_FI.UTF-8", L::Finnish},
    {"fr", L::French},
    {"fr_CA.UTF-8", L::French},
    {"de_DE.UTF-8", L::German},
    {"de_AT@euro", L::German},
    {"el_GR", L::Greek},
    {"he_IL.UTF-8", L::Hebrew},
    {"iw_IL", L::Hebrew},
    {"hu_HU", L::Hungarian},
    {"is_IS", L::Icelandic},
    {"id_ID", L::Indonesian},
    {"in_ID", L::Indonesian},
    {"it_IT.UTF-8", L::Italian},
    {"ja_JP.UTF-8", L::Japanese},
    {"ko_KR.UTF-8", L::Korean},
    {"lv_LV", L::Latvian},
    {"lt_LT", L::Lithuanian},
    {"nb_NO", L::Norwegian},
    {"nn", L::Norwegian},
    {"no_NO", L::Norwegian},
    {"pl_PL.UTF-8", L::Polish},
    {"pt_BR", L::Portuguese},
    {"pt_PT.UTF-8", L::Portuguese},
    {"ro_RO", L::Romanian},
    {"ru_RU.UTF-8", L::Russian},
    {"sr_RS", L::SerboCroatian},
    {"sr_RS@latin", L::SerboCroatian},
    {"hr", L::SerboCroatian},
    {"bs_BA", L::SerboCroatian},
    {"sk_SK", L::Slovak},
    {"sl_SI", L::Slovenian},
    {"es_ES.UTF-8", L::Spanish},
    {"es-419", L::Spanish},
    {"sv_SE", L::Swedish},
    {"th_TH", L::Thai},
    {"tr_TR.UTF-8", L::Turkish},
    {"uk_UA", L::Ukrainian},
    {"vi_VN", L::Vietnamese},
    // Chinese: a script decides, then a region; no hint at all is plain Chinese.
    {"zh", L::Chinese},
    {"zh.UTF-8", L::Chinese},
    {"zh_US", L::Chinese},
    {"zh_CN.UTF-8", L::ChineseSimplified},
    {"zh_SG", L::ChineseSimplified},
    {"zh_Hans", L::ChineseSimplified},
    {"zh-Hans-CN", L::ChineseSimplified},
    {"zh_TW", L::ChineseTraditional},
    {"zh_HK.UTF-8", L::ChineseTraditional},
    {"zh_MO", L::ChineseTraditional},
    {"zh_Hant", L::ChineseTraditional},
    {"zh-Hant-CN", L::ChineseTraditional},
    {"zh_hant", L::ChineseTraditional},
    // Case of the language part does not matter.
    {"EN_us", L::English},
    {"JA", L::Japanese},
    // No language, or none of ours.
    {"C", L::Unknown},
    {"POSIX", L::Unknown},
    {"", L::Unknown},
    {"C.UTF-8", L::Unknown},
    {"xx_XX", L::Unknown},
    {"eng", L::Unknown},
    {"_US", L::Unknown},
    {".UTF-8", L::Unknown},
    {"@latin", L::Unknown},
    {"e", L::Unknown},
    {"fil_PH", L::Unknown},
};

// The language part must match as a whole: "eng" is not cut to "en", nor "fil" to "fi". In Chinese
// a script outweighs a region, so "zh-Hant-CN" is traditional although "zh_CN" is simplified, and
// an unlisted region such as US leaves plain Chinese.
TEST(DeviceLanguage, LocalesMapToTheirLanguage) {
  for (const LocaleCase& c : LOCALE_CASES) {
    EXPECT_EQ(DeviceLanguage::FromLocale(c.locale), c.expected) << "locale \"" << c.locale << "\"";
  }
}

TEST(DeviceLanguage, EveryLanguageIsReachableFromSomeLocale) {
  std::set<SystemLanguage> reached;
  for (const LocaleCase& c : LOCALE_CASES) {
    reached.insert(DeviceLanguage::FromLocale(c.locale));
  }
  // Relies on the values running from 0 without gaps and on Unknown being the last. A language
  // added before Unknown fails here until the table has a locale for it.
  for (int i = 0; i <= static_cast<int>(SystemLanguage::Unknown); ++i) {
    EXPECT_TRUE(reached.contains(static_cast<SystemLanguage>(i))) << "no locale reaches value " << i;
  }
}

struct EnvironmentCase {
  const char* name;
  // None and an empty string both let the variables decide, but a code that is not known is final
  // and gives Unknown.
  std::optional<std::string> overrideCode;
  std::map<std::string, std::string> variables;
  SystemLanguage expected;
};

TEST(DeviceLanguage, DetectTakesOverrideThenLcAllThenLcMessagesThenLang) {
  // A variable that is set but names no language still ends the search: with LC_ALL "C" and LANG
  // "pl_PL" the answer is Unknown, not Polish. Only an empty value passes the turn on.
  const EnvironmentCase cases[] = {
      {"LC_ALL beats LANG", std::nullopt, {{"LC_ALL", "de_DE.UTF-8"}, {"LANG", "fr_FR.UTF-8"}}, L::German},
      {"LC_ALL beats LC_MESSAGES", std::nullopt, {{"LC_ALL", "ko_KR"}, {"LC_MESSAGES", "ja_JP"}}, L::Korean},
      {"LC_MESSAGES beats LANG", std::nullopt, {{"LC_MESSAGES", "ja_JP"}, {"LANG", "en_US"}}, L::Japanese},
      {"empty LC_ALL is skipped", std::nullopt, {{"LC_ALL", ""}, {"LANG", "pl_PL"}}, L::Polish},
      {"LC_ALL of C is taken, not skipped", std::nullopt, {{"LC_ALL", "C"}, {"LANG", "pl_PL"}}, L::Unknown},
      {"override beats everything",
       std::string("zh_Hant"),
       {{"LC_ALL", "de_DE"}, {"LC_MESSAGES", "ja_JP"}, {"LANG", "fr_FR"}},
       L::ChineseTraditional},
      {"unknown override is not replaced", std::string("xx"), {{"LANG", "fr_FR"}}, L::Unknown},
      {"empty override counts as none", std::string(""), {{"LANG", "fr_FR"}}, L::French},
      {"nothing set", std::nullopt, {}, L::Unknown},
  };
  for (const EnvironmentCase& c : cases) {
    const auto lookup = [&c](std::string_view name) -> std::optional<std::string> {
      const auto found = c.variables.find(std::string(name));
      // An empty variable is handed over as "", so skipping it is left to Detect and is really
      // tested.
      return found != c.variables.end() ? std::optional(found->second) : std::nullopt;
    };
    EXPECT_EQ(DeviceLanguage::Detect(c.overrideCode, lookup), c.expected) << c.name;
  }
}

}  // namespace

namespace {

// Sets environment variables for one test and puts the old values back afterwards.
class ScopedEnvironment {
 public:
  // A null value removes the variable. Name each variable once, since old values are put back in
  // the order they were saved.
  ScopedEnvironment(std::initializer_list<std::pair<const char*, const char*>> values) {
    for (const auto& [name, value] : values) {
      const char* old = std::getenv(name);
      // Copied into a string before the change below, because setenv may invalidate the pointer
      // that getenv returned.
      saved.emplace_back(name, old != nullptr ? std::optional<std::string>(old) : std::nullopt);
      if (value != nullptr) {
        // The final 1 makes setenv replace a value that is already there.
        setenv(name, value, 1);
      } else {
        unsetenv(name);
      }
    }
  }
  // Runs even when a check in the test fails, so the changed language settings don't leak into
  // later tests.
  ~ScopedEnvironment() {
    for (const auto& [name, value] : saved) {
      if (value) {
        setenv(name.c_str(), value->c_str(), 1);
      } else {
        // A variable that was not set before is removed again, not left behind as an empty one.
        unsetenv(name.c_str());
      }
    }
  }

 private:
  // None as the second part records that the variable was unset.
  std::vector<std::pair<std::string, std::optional<std::string>>> saved;
};

TEST(DeviceLanguage, DetectReadsTheProcessEnvironment) {
  // LC_MESSAGES is cleared so that the machine's own setting plays no part. LC_ALL must win over
  // LANG here, giving Swedish and not French.
  ScopedEnvironment environment({{"LC_ALL", "sv_SE.UTF-8"}, {"LC_MESSAGES", nullptr}, {"LANG", "fr_FR.UTF-8"}});
  EXPECT_EQ(DeviceLanguage::Detect(std::nullopt), L::Swedish);
  // The override outranks the real variables as well, although LC_ALL is still Swedish.
  EXPECT_EQ(DeviceLanguage::Detect("th_TH"), L::Thai);
}

}  // namespace
