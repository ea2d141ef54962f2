#pragma once
// Fonts per script, through SDL2_ttf with HarfBuzz shaping. A language code picks the script; each
// script has one font file, and one font object per (script, pixel size), since shaping script and
// direction belong to the font object. SDL_ttf has no fallback between fonts: a glyph the chosen font
// lacks draws as a box, so coverage can be checked before showing a text.
#include <glm/vec4.hpp>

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
  // Finds the font files (fixed Debian paths, then fontconfig). Nothing is opened yet; a missing font
  // is reported on stderr with its name and the paths tried, once, when first needed.
  FontLibrary();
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
