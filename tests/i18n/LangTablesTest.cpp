/*
 * Tests the contents of the localization tables and the LangMap container that holds each one. The
 * tests reach the tables by language code through I18N::FindLang and do not touch the current
 * language, so no fixture has to reset anything. They pin the registration order and the class of
 * each table, the shared list of keys, and the exact wording of selected texts. A change of
 * wording in a table therefore has to be made here as well.
 */
#include <gtest/gtest.h>

#include <string>
#include <typeindex>
#include <typeinfo>
#include <vector>

#include "game/i18n/I18N.h"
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

// The order matters, since each table's keys are compared with this list as a sequence.
const std::vector<std::string> KEYS = {
    "TextNext",    "TextMessage",         "TextNoAds", "TextSettings",  "TextSound",     "TextVibration",
    "TextPrivacy", "TextRestorePurchase", "TextWin",   "TextCategory1", "TextCategory2", "TextCategory3",
};

// Finds a text without going through the current language. It returns a reference, so the marker
// for a missing table or key is a static that outlives the call.
const std::string& Text(const std::string& code, const std::string& key) {
  const Lang* table = I18N::FindLang(code);
  static const std::string NONE = "<no table or key>";
  if (!table) return NONE;
  const std::string* text = table->lang().Find(key);
  return text ? *text : NONE;
}

TEST(LangTables, ThirtyLanguagesAreRegisteredInOrderWithTheirClasses) {
  struct Registration {
    const char* code;
    // std::type_index wraps type_info, which cannot be copied, so that a class can be stored in a
    // row and compared.
    std::type_index type;
  };
  const Registration expected[] = {
      {"en", typeid(English)},
      {"fr", typeid(French)},
      {"ar", typeid(Arabic)},
      {"bg", typeid(Bulgarian)},
      {"zh", typeid(Chinese)},
      {"cs", typeid(Czech)},
      {"da", typeid(Danish)},
      {"nl", typeid(Dutch)},
      {"et", typeid(Estonian)},
      {"de", typeid(German)},
      {"is", typeid(Icelandic)},
      {"id", typeid(Indonesian)},
      {"it", typeid(Italian)},
      {"ja", typeid(Japanese)},
      {"ko", typeid(Korean)},
      {"lv", typeid(Latvian)},
      {"lt", typeid(Lithuanian)},
      {"pl", typeid(Polish)},
      {"pt", typeid(Portuguese)},
      {"ro", typeid(Romanian)},
      {"ru", typeid(Russian)},
      {"sk", typeid(Slovak)},
      {"es", typeid(Spanish)},
      {"sv", typeid(Swedish)},
      {"th", typeid(Thai)},
      {"tr", typeid(Turkish)},
      {"vi", typeid(Vietnamese)},
      {"zh_Hans", typeid(ChineseSimplified)},
      {"zh_Hant", typeid(ChineseTraditional)},
      {"hu", typeid(Hungarian)},
  };
  // The codes are gathered in row order because LangCodes must return them in that same order;
  // moving a row fails the test even if the set of languages is unchanged.
  std::vector<std::string> codes;
  for (const Registration& r : expected) codes.push_back(r.code);
  EXPECT_EQ(I18N::LangCodes(), codes);
  // The number of registered tables must match as well, so a table cannot be present without a
  // code in the list.
  EXPECT_EQ(I18N::langs().size(), codes.size());
  for (const Registration& r : expected) {
    const Lang* table = I18N::FindLang(r.code);
    // Stops the test before the dereference below, which needs a real table.
    ASSERT_NE(table, nullptr) << r.code;
    // typeid on the object behind the pointer gives the table's own class, so a code registered
    // with another language's class is caught.
    EXPECT_EQ(std::type_index(typeid(*table)), r.type) << r.code;
  }
}

TEST(LangTables, EveryTableHoldsExactlyItsTwelveKeysInOrderWithText) {
  for (const std::string& code : I18N::LangCodes()) {
    SCOPED_TRACE(code);
    std::vector<std::string> keys;
    for (const LangMap::Entry& e : I18N::FindLang(code)->lang()) {
      keys.push_back(e.Key);
      EXPECT_FALSE(e.Text.empty()) << e.Key;
      // Stray spaces at either end would shift a text on screen and are hard to spot in the
      // tables.
      EXPECT_FALSE(e.Text.front() == ' ' || e.Text.back() == ' ') << e.Key;
    }
    // One comparison covers the number of keys, their spelling and their order.
    EXPECT_EQ(keys, KEYS);
  }
}

TEST(LangTables, ChineseWithoutScriptEqualsSimplifiedChinese) {
  for (const std::string& key : KEYS) EXPECT_EQ(Text("zh", key), Text("zh_Hans", key)) << key;
  // Shows that the tables really distinguish the scripts: "下一个" in the first and "下一個" in
  // Traditional Chinese.
  EXPECT_NE(Text("zh", "TextNext"), Text("zh_Hant", "TextNext"));
}

TEST(LangTables, WinAndNextTextsAreExactInEveryLanguage) {
  struct Row {
    const char* code;
    const char* next;
    const char* win;
  };
  // Records each text as the table has it, including capitals and punctuation. Chinese and
  // Japanese end with the full-width "！" while Korean uses the plain "!", and the two do not
  // compare equal.
  const Row rows[] = {
      {"en", "Next", "GREAT!"},
      {"fr", "Suivant", "GÉNIAL!"},
      {"ar", "التالي", "عظيم!"},
      {"bg", "Следващия", "СТРАХОТЕН!"},
      {"zh", "下一个", "伟大的！"},
      {"cs", "další", "SKVĚLÝ!"},
      {"da", "Næste", "STORE!"},
      {"nl", "De volgende", "SUPER GOED!"},
      {"et", "Järgmine", "TORE!"},
      {"de", "Nächster", "GROSSARTIG!"},
      {"is", "Næst", "FRÁBÆRT!"},
      {"id", "Lanjut", "BAGUS!"},
      {"it", "Il prossimo", "GRANDE!"},
      {"ja", "次", "すごい！"},
      {"ko", "다음", "큰!"},
      {"lv", "Nākamais", "LIELISKI!"},
      {"lt", "Kitas", "Puiku!"},
      {"pl", "Kolejny", "WSPANIAŁY!"},
      {"pt", "Próximo", "EXCELENTE!"},
      {"ro", "Următorul", "GROZAV!"},
      {"ru", "Следующий", "БОЛЬШОЙ!"},
      {"sk", "Ďalšie", "SKVELÉ!"},
      {"es", "próximo", "¡ESTUPENDO!"},
      {"sv", "Nästa", "BRA!"},
      {"th", "ต่อไป", "สุดยอด!"},
      {"tr", "Sonraki", "HARİKA!"},
      {"vi", "Kế tiếp", "TUYỆT QUÁ!"},
      {"zh_Hans", "下一个", "伟大的！"},
      {"zh_Hant", "下一個", "偉大的！"},
      {"hu", "Következő", "NAGY!"},
  };
  // Walks the rows and not the registered codes, so a newly added language is checked here only
  // once it has its own row.
  for (const Row& r : rows) {
    EXPECT_EQ(Text(r.code, "TextNext"), r.next) << r.code;
    EXPECT_EQ(Text(r.code, "TextWin"), r.win) << r.code;
  }
}

// Texts whose capitals, accents, apostrophes or script are easy to get wrong.
TEST(LangTables, TrickyTextsAreExact) {
  // Unlike the table above, each row names its key, so a language can appear several times with
  // different texts.
  struct Row {
    const char* code;
    const char* key;
    const char* text;
  };
  // The plain "zh" table has no row here; it is covered through "zh_Hans", which an earlier test
  // requires to hold the same texts. Letter case is part of the check: the Italian "impostazioni"
  // starts with a small letter and the Turkish "İleti" with a dotted capital.
  const Row rows[] = {
      {"en", "TextNoAds", "ADS"},
      {"en", "TextPrivacy", "Privacy Policy"},
      {"en", "TextCategory3", "Decor"},
      {"fr", "TextNoAds", "LES PUBLICITÉS"},
      {"fr", "TextRestorePurchase", "Restaurer l'achat"},
      {"fr", "TextMessage", "Un message"},
      {"ar", "TextPrivacy", "سياسة الخصوصية"},
      {"bg", "TextRestorePurchase", "Възстановяване на покупката"},
      {"zh_Hans", "TextNoAds", "美国存托凭证"},
      {"zh_Hant", "TextCategory3", "裝飾風格"},
      {"cs", "TextCategory2", "Čepice"},
      {"da", "TextRestorePurchase", "Gendan køb"},
      {"nl", "TextVibration", "Trillingen"},
      {"et", "TextCategory2", "Müts"},
      {"de", "TextSettings", "die Einstellungen"},
      {"de", "TextPrivacy", "Datenschutz-Bestimmungen"},
      {"is", "TextNoAds", "Auglýsingar"},
      {"is", "TextRestorePurchase", "Endurheimta Kaup"},
      {"id", "TextPrivacy", "Kebijakan pribadi"},
      {"it", "TextSettings", "impostazioni"},
      {"it", "TextPrivacy", "politica sulla riservatezza"},
      {"ja", "TextRestorePurchase", "購入商品を復元する"},
      {"ko", "TextPrivacy", "개인 정보 정책"},
      {"lv", "TextCategory1", "Ādas"},
      {"lt", "TextRestorePurchase", "Atkurkite pirkinį"},
      {"pl", "TextSound", "Dźwięk"},
      {"pt", "TextSettings", "Definições"},
      {"ro", "TextVibration", "Vibrații"},
      {"ro", "TextCategory2", "Pălărie"},
      {"ru", "TextNoAds", "ОБЪЯВЛЕНИЯ"},
      {"sk", "TextSettings", "nastavenie"},
      {"es", "TextVibration", "Vibración"},
      {"sv", "TextRestorePurchase", "Återställa inköp"},
      {"sv", "TextSettings", "inställningar"},
      {"th", "TextVibration", "การสั่นสะเทือน"},
      {"tr", "TextMessage", "İleti"},
      {"tr", "TextCategory1", "Dış görünümler"},
      {"vi", "TextSound", "Âm thanh"},
      {"hu", "TextRestorePurchase", "Vásárlás visszaállítása"},
  };
  // The comparison is exact, so an accent encoded in another form would fail even if it looks the
  // same on screen.
  for (const Row& r : rows) EXPECT_EQ(Text(r.code, r.key), r.text) << r.code << " " << r.key;
}

TEST(LangMap, KeepsTheFirstTextOfAKeyAndFindsOnlyExactKeys) {
  LangMap map;
  EXPECT_TRUE(map.Add("TextWin", "GREAT!"));
  // An empty text is a valid entry. Find returns a pointer so that a caller can tell it from a
  // missing key, which gives null.
  EXPECT_TRUE(map.Add("TextEmpty", ""));
  // A second Add for a key returns false and changes nothing: the size stays 2 and the first text
  // remains.
  EXPECT_FALSE(map.Add("TextWin", "other"));
  EXPECT_EQ(map.size(), 2u);
  ASSERT_NE(map.Find("TextWin"), nullptr);
  EXPECT_EQ(*map.Find("TextWin"), "GREAT!");
  ASSERT_NE(map.Find("TextEmpty"), nullptr);
  EXPECT_EQ(*map.Find("TextEmpty"), "");
  // Differs from the stored key only in case, and lookup does not fold case.
  EXPECT_EQ(map.Find("textwin"), nullptr);
  EXPECT_EQ(map.Find(""), nullptr);
}

}  // namespace
}  // namespace quorvel
