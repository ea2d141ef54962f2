#pragma once
// Splits a line of text into runs that one font draws in one direction, so that a line can mix
// scripts (a Thai word and its "!", a Japanese word and a digit) and directions (an Arabic word and a
// number) although SDL_ttf shapes each call with one font in one direction.
//
// Why it is built this way:
// - Each character takes the first font, in the order primary script, Latin, then the others, that
//   has a glyph for it: the language's own font wins, and a character it lacks still draws.
// - Directions follow a small part of the Unicode bidirectional algorithm, enough for interface
//   texts: Arabic and Hebrew letters run right to left, letters of other scripts and digits left to
//   right; spaces and punctuation take the direction of the letters on both sides when those agree,
//   else the paragraph's, which is the direction of its first letter. A right-to-left font never
//   draws a left-to-right run (HarfBuzz would reverse a number), and the runs come back in the order
//   they stand on the screen, left to right.
// - Combining marks stay with the character before them, so a Thai tone mark never leaves its
//   consonant for another font.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/FontScript.h"

namespace engine {

struct FontRun {
  FontScript Script = FontScript::Latin;
  std::string Text;          // UTF-8, in reading order
  bool RightToLeft = false;  // shaped right to left
  bool Drawable = true;      // every visible character has a glyph in the run's font
};

// Whether a font has a glyph for a code point.
using GlyphTest = std::function<bool(FontScript, std::uint32_t)>;

// The runs of a line in screen order, left to right; none when the text is not valid UTF-8. An empty
// text has no runs. Characters no font draws go to the primary font's run, marked not drawable.
std::optional<std::vector<FontRun>> SplitIntoRuns(std::string_view utf8, FontScript primary, const GlyphTest& provides);

// Decodes UTF-8; none when it is malformed (overlong forms are taken as they come).
std::optional<std::vector<std::uint32_t>> DecodeUtf8(std::string_view text);

// Characters that space or shape text without a glyph of their own in most fonts.
bool IsInvisibleCharacter(std::uint32_t cp);

}  // namespace engine
