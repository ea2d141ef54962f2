#pragma once
// Fonts per script, through SDL2_ttf with HarfBuzz shaping. A language code picks the primary script;
// each script is drawn by one font file (and a bold one where the family has it), and one font object
// per (script, pixel size, weight). Which file: each script has a chain of installed fonts, best first
// (its own, others that draw it, fonts that draw Latin, then whatever fontconfig draws sans-serif
// with), and the first that opens is used: a font that is missing, unreadable or damaged is stood in
// for, said once, rather than leaving the game without text. SDL_ttf has no fallback between fonts,
// so a line is split into runs (TextRuns.h): each character is drawn by the first script's font that
// has it, the language's own first, and the runs are set side by side on one baseline. A character no
// font has would draw as a box, so coverage can be checked before showing a text.
#include <glm/vec4.hpp>

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/FontScript.h"
#include "engine/render/TextRuns.h"

namespace engine {

struct FontFace {
  FontScript Script = FontScript::Latin;
  std::string Name;      // family name, for reports
  std::string Path;      // empty when the font is not installed
  std::string BoldPath;  // the family's bold file; empty when it has none (bold is then drawn thicker)
};

// How a line is drawn: its colour and weight, and an outline around the glyphs that keeps the text
// readable over a busy or bright background.
struct TextStyle {
  glm::vec4 Colour{1.0f};
  bool Bold = false;
  int OutlinePixels = 0;  // 0 = none; clamped to 0..32
  glm::vec4 OutlineColour{0.0f, 0.0f, 0.0f, 1.0f};
};

enum class GlyphCoverage : std::uint8_t {
  Complete,     // every character of the text has a glyph in the font
  Partial,      // some characters would draw as boxes: no font has them
  None,         // no character has a glyph (or the text is empty)
  FontMissing,  // the language's font is not installed
  InvalidText,  // the text is not valid UTF-8
};

enum class RasterStatus : std::uint8_t { Ready, EmptyText, FontMissing, Failed };

// Pixels of one rasterised line, RGBA 8 bits per channel, rows from the top, not premultiplied. An
// outline widens the picture by Padding pixels on every side.
struct RasterisedText {
  RasterStatus Status = RasterStatus::Failed;
  int Width = 0;
  int Height = 0;
  int Padding = 0;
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

  // The face that draws the script: the one that opened, or before the script's first text the first
  // installed one of its chain.
  const FontFace& Face(FontScript script) const;

  // Whether the fonts draw every character of the text, the language's font first and the others
  // after it. FontMissing when no font of the language's chain opens.
  GlyphCoverage Coverage(std::string_view utf8, std::string_view language);
  // The runs the text is drawn in, in screen order; none for malformed UTF-8. A font that is not
  // installed has no glyphs.
  std::optional<std::vector<FontRun>> Runs(std::string_view utf8, std::string_view language);

  // One line of text at a pixel size (clamped to 4..512).
  RasterisedText Rasterise(std::string_view utf8, std::string_view language, int sizePixels, const TextStyle& style);
  RasterisedText Rasterise(std::string_view utf8, std::string_view language, int sizePixels, glm::vec4 colour) {
    TextStyle style;
    style.Colour = colour;
    return Rasterise(utf8, language, sizePixels, style);
  }

  // Font objects opened so far, one per (script, size, weight) in use.
  int OpenFontCount() const;

 private:
  struct State;
  std::unique_ptr<State> S;
};

}  // namespace engine
