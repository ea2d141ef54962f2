#pragma once
// Fonts per script, through SDL2_ttf with HarfBuzz shaping. A language code picks the script; each
// script has a chain of fonts, best first (its own font, other installed fonts that draw it, then
// fonts that draw at least Latin, then whatever fontconfig draws sans-serif with), and uses the
// first that opens: a font that is missing, unreadable or damaged is stood in for, said once, rather
// than leaving the game without text. One font object per (script, pixel size), since shaping
// script and direction belong to the font object. SDL_ttf has no fallback between fonts within a
// text: a glyph the chosen font lacks draws as a box, so coverage can be checked before showing it.
#include <glm/vec4.hpp>

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class FontScript : std::uint8_t {
  Latin,    // Noto Sans: Latin, Cyrillic, Greek, Vietnamese
  Arabic,   // Noto Sans Arabic, shaped right to left
  Thai,     // Noto Sans Thai
  Cjk,      // Droid Sans Fallback: Chinese (simplified and traditional), Japanese
  Korean,   // WenQuanYi Micro Hei: Hangul
};
inline constexpr int FONT_SCRIPT_COUNT = 5;

struct FontFace {
  FontScript Script = FontScript::Latin;
  std::string Name;  // family name, for reports
  std::string Path;  // empty when the font is not installed
};

enum class GlyphCoverage : std::uint8_t {
  Complete,     // every character of the text has a glyph in the font
  Partial,      // some characters would draw as boxes
  None,         // no character has a glyph (or the text is empty)
  FontMissing,  // the language's font is not installed
  InvalidText,  // the text is not valid UTF-8
};

enum class RasterStatus : std::uint8_t { Ready, EmptyText, FontMissing, Failed };

// Pixels of one rasterised line, RGBA 8 bits per channel, rows from the top, not premultiplied.
struct RasterisedText {
  RasterStatus Status = RasterStatus::Failed;
  int Width = 0;
  int Height = 0;
  std::vector<std::uint8_t> Rgba;
};

class FontLibrary {
 public:
  // Finds the font files (fixed Debian paths, then fontconfig). Nothing is opened yet; when a script's
  // font is first needed, its chain is walked until a font opens, and a stand-in (or no font at all)
  // is reported on stderr once, with what did not open and why.
  FontLibrary();
  // The same with chains of its own (tests): for each script, the faces to try in order.
  explicit FontLibrary(std::array<std::vector<FontFace>, FONT_SCRIPT_COUNT> chains);
  // The chains of the fonts installed here, as the default constructor takes them.
  static std::array<std::vector<FontFace>, FONT_SCRIPT_COUNT> InstalledChains();
  ~FontLibrary();
  FontLibrary(const FontLibrary&) = delete;
  FontLibrary& operator=(const FontLibrary&) = delete;

  // "ar..." Arabic, "th..." Thai, "zh", "zh_Hans", "zh_Hant", "ja..." CJK, "ko..." Korean, anything
  // else (including empty) Latin. '-' and '_' are both accepted as separators.
  static FontScript ScriptFor(std::string_view language);
  // A language code whose font draws the text's own script: "ko" for any Hangul, else "ar" for any
  // Arabic, else "th" for any Thai, else "ja" for kana, Han or CJK punctuation, else "en". Lets the user
  // interface draw a translated text without being told its language. Malformed UTF-8 answers "en".
  static const char* LanguageForText(std::string_view utf8);

  // The face that draws the script: the one that opened, or before the first text the first
  // installed one of its chain.
  const FontFace& Face(FontScript script) const;

  GlyphCoverage Coverage(std::string_view utf8, std::string_view language);

  // One line of text at a pixel size (clamped to 4..512), in a colour.
  RasterisedText Rasterise(std::string_view utf8, std::string_view language, int sizePixels, glm::vec4 colour);

  // Font objects opened so far, one per (script, size) in use.
  int OpenFontCount() const;

 private:
  struct State;
  std::unique_ptr<State> S;
};

}  // namespace engine
