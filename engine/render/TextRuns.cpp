/*
 * Cuts a UTF-8 text into stretches that share one font and one direction, and puts these in screen
 * order from the left. SplitIntoRuns decodes and classifies the characters, then settles font and
 * direction in three passes: letters and digits, then neutrals from the letters around them, then
 * marks from the character before. The passes have to keep that order, as each reads what the
 * earlier ones settled. Only whole runs are reordered; the text inside a run stays in reading
 * order, with RightToLeft telling how it goes.
 */
#include "engine/render/TextRuns.h"

#include <algorithm>
#include <array>

namespace engine {

namespace {

// The first two have a direction of their own and influence the characters around them; Neutral
// and Mark take theirs from the context.
enum class CharClass : std::uint8_t { RightToLeft, LeftToRight, Neutral, Mark };

bool InRange(std::uint32_t cp, std::uint32_t lo, std::uint32_t hi) { return cp >= lo && cp <= hi; }

bool IsRightToLeft(std::uint32_t cp) {
  return InRange(cp, 0x0590, 0x08FF) || InRange(cp, 0xFB1D, 0xFDFF) || InRange(cp, 0xFE70, 0xFEFF);
}

// Marks that combine with the character before them (Latin accents, Arabic vowel signs, Thai vowels
// and tone marks above and below).
bool IsMark(std::uint32_t cp) {
  return InRange(cp, 0x0300, 0x036F) || InRange(cp, 0x0610, 0x061A) || InRange(cp, 0x064B, 0x065F) || cp == 0x0670 ||
         InRange(cp, 0x06D6, 0x06ED) || cp == 0x0E31 || InRange(cp, 0x0E34, 0x0E3A) || InRange(cp, 0x0E47, 0x0E4E) ||
         InRange(cp, 0x3099, 0x309A) || InRange(cp, 0xFE20, 0xFE2F);
}

// Spaces, punctuation and symbols that belong to no script: ASCII outside letters and digits, Latin-1
// punctuation, general punctuation, and the full-width forms of ASCII punctuation.
bool IsNeutral(std::uint32_t cp) {
  if (cp < 0x80) return !((cp >= '0' && cp <= '9') || (cp >= 'A' && cp <= 'Z') || (cp >= 'a' && cp <= 'z'));
  return InRange(cp, 0x00A0, 0x00BF) || cp == 0x00D7 || cp == 0x00F7 || InRange(cp, 0x2000, 0x206F) || cp == 0x060C ||
         cp == 0x061B || cp == 0x061F || cp == 0x06D4;
}

CharClass Classify(std::uint32_t cp) {
  // Marks are tested first because Arabic vowel signs such as 0x064B also lie in the right-to-left
  // range. What no test claims, ASCII digits included, counts as left to right.
  if (IsMark(cp)) return CharClass::Mark;
  if (IsRightToLeft(cp)) return CharClass::RightToLeft;
  if (IsNeutral(cp)) return CharClass::Neutral;
  return CharClass::LeftToRight;
}

// When a direction is asked for, firstFont uses this to keep right-to-left characters to the
// Arabic font and the others away from it.
bool ShapesRightToLeft(FontScript script) { return script == FontScript::Arabic; }

void AppendUtf8(std::string& out, std::uint32_t cp) {
  if (cp < 0x80) {
    out.push_back(static_cast<char>(cp));
  } else if (cp < 0x800) {
    // The lead byte's top bits give the length and each later byte carries six bits: 0xE9 becomes
    // C3 A9.
    out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else if (cp < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  }
}

// What is settled for one character. Script is filled in even when Drawable is false, so the
// character still joins a run.
struct Placed {
  FontScript Script = FontScript::Latin;
  bool RightToLeft = false;
  bool Drawable = true;
};

}  // namespace

bool IsInvisibleCharacter(std::uint32_t cp) {
  return cp == ' ' || cp == '\t' || cp == '\n' || cp == 0x200B || cp == 0x200C || cp == 0x200D || cp == 0x200E ||
         cp == 0x200F || cp == 0xFEFF || cp == 0x00A0 || cp == 0x202F;
}

// One malformed sequence refuses the whole text; an empty text gives an empty list, not nullopt.
std::optional<std::vector<std::uint32_t>> DecodeUtf8(std::string_view text) {
  std::vector<std::uint32_t> out;
  std::size_t i = 0;
  while (i < text.size()) {
    const auto c = static_cast<unsigned char>(text[i]);
    int extra = 0;
    std::uint32_t cp = 0;
    if (c < 0x80)
      cp = c;
    else if ((c & 0xE0) == 0xC0) {
      cp = c & 0x1F;
      extra = 1;
    } else if ((c & 0xF0) == 0xE0) {
      cp = c & 0x0F;
      extra = 2;
    } else if ((c & 0xF8) == 0xF0) {
      cp = c & 0x07;
      extra = 3;
    } else
      return std::nullopt;
    // Catches a sequence cut off by the end of the text before its missing bytes are read: a
    // 3-byte lead at the start of a 2-byte text gives 0 + 2 >= 2.
    if (i + static_cast<std::size_t>(extra) >= text.size() && extra > 0) return std::nullopt;
    for (int k = 1; k <= extra; ++k) {
      const auto d = static_cast<unsigned char>(text[i + static_cast<std::size_t>(k)]);
      if ((d & 0xC0) != 0x80) return std::nullopt;
      cp = (cp << 6) | (d & 0x3F);
    }
    // Surrogates are not characters in UTF-8, and nothing lies above 0x10FFFF.
    if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return std::nullopt;
    out.push_back(cp);
    i += static_cast<std::size_t>(extra) + 1;
  }
  return out;
}

std::optional<std::vector<FontRun>> SplitIntoRuns(std::string_view utf8, FontScript primary,
                                                  const GlyphTest& provides) {
  const auto decoded = DecodeUtf8(utf8);
  if (!decoded) return std::nullopt;
  const std::vector<std::uint32_t>& cps = *decoded;
  const std::size_t n = cps.size();

  std::array<FontScript, FONT_SCRIPT_COUNT> order{};
  {
    std::size_t k = 0;
    order[k++] = primary;
    // Latin must go in only once; a double would push k past the end of the array.
    if (primary != FontScript::Latin) order[k++] = FontScript::Latin;
    for (int s = 0; s < FONT_SCRIPT_COUNT; ++s) {
      const auto script = static_cast<FontScript>(s);
      if (script != primary && script != FontScript::Latin) order[k++] = script;
    }
  }
  // The first font of the order, in a direction when asked, that draws the character.
  auto firstFont = [&](std::uint32_t cp, std::optional<bool> rightToLeft) -> std::optional<FontScript> {
    for (FontScript script : order)
      if ((!rightToLeft || ShapesRightToLeft(script) == *rightToLeft) && provides(script, cp)) return script;
    return std::nullopt;
  };

  std::vector<CharClass> classes(n);
  for (std::size_t i = 0; i < n; ++i) classes[i] = Classify(cps[i]);
  // The first character with a direction of its own decides for the whole text; without one it
  // reads left to right.
  bool paragraphRtl = false;
  for (CharClass c : classes) {
    if (c == CharClass::RightToLeft || c == CharClass::LeftToRight) {
      paragraphRtl = c == CharClass::RightToLeft;
      break;
    }
  }

  std::vector<Placed> placed(n);
  // Marks the characters settled by the first pass. Neutrals look only at these, so their result
  // does not depend on other neutrals.
  std::vector<bool> strong(n, false);
  // Letters and digits first: their font and direction are their own.
  for (std::size_t i = 0; i < n; ++i) {
    if (classes[i] != CharClass::RightToLeft && classes[i] != CharClass::LeftToRight) continue;
    strong[i] = true;
    const bool rtl = classes[i] == CharClass::RightToLeft;
    const auto font = firstFont(cps[i], rtl);
    placed[i] = {font.value_or(rtl ? FontScript::Arabic : primary), rtl, font.has_value()};
  }
  // Spaces and punctuation between them: the direction of both sides when they agree, else the
  // paragraph's; the font of a neighbour in that direction when it has the glyph.
  for (std::size_t i = 0; i < n; ++i) {
    if (classes[i] != CharClass::Neutral) continue;
    std::optional<std::size_t> before, after;
    for (std::size_t j = i; j-- > 0;)
      if (strong[j]) {
        before = j;
        break;
      }
    for (std::size_t j = i + 1; j < n; ++j)
      if (strong[j]) {
        after = j;
        break;
      }
    bool rtl = paragraphRtl;
    // In a left-to-right text, a comma between two Arabic words goes right to left with them,
    // while one between a Latin and an Arabic word stays left to right.
    if (before && after && placed[*before].RightToLeft == placed[*after].RightToLeft) rtl = placed[*before].RightToLeft;
    const bool invisible = IsInvisibleCharacter(cps[i]);
    std::optional<FontScript> font;
    // The side before is tried first. Borrowing a neighbour's font lets a space or comma join that
    // neighbour's run instead of starting a new one.
    for (std::optional<std::size_t> side : {before, after})
      if (!font && side && placed[*side].RightToLeft == rtl && (invisible || provides(placed[*side].Script, cps[i])))
        font = placed[*side].Script;
    if (!font) font = firstFont(cps[i], rtl);
    // The last resort drops the direction from the font search only; rtl stays as settled.
    if (!font) font = firstFont(cps[i], std::nullopt);
    placed[i] = {font.value_or(primary), rtl, font.has_value() || invisible};
  }
  // Marks go with the character they sit on.
  for (std::size_t i = 0; i < n; ++i) {
    if (classes[i] != CharClass::Mark) continue;
    if (i > 0) {
      // Working upwards matters: in a stack of marks, the one before has already taken the base
      // character's font.
      placed[i] = placed[i - 1];
      placed[i].Drawable = provides(placed[i].Script, cps[i]);
    } else {
      const auto font = firstFont(cps[i], std::nullopt);
      placed[i] = {font.value_or(primary), paragraphRtl, font.has_value()};
    }
  }

  // Runs in reading order, then in screen order: a right-to-left paragraph reads its runs from the
  // right, and each stretch of left-to-right runs inside it keeps its own order (bidi levels 1 and 2).
  std::vector<FontRun> runs;
  for (std::size_t i = 0; i < n; ++i) {
    const Placed& p = placed[i];
    if (runs.empty() || runs.back().Script != p.Script || runs.back().RightToLeft != p.RightToLeft) {
      runs.push_back({p.Script, {}, p.RightToLeft, true});
    }
    AppendUtf8(runs.back().Text, cps[i]);
    // One character without a glyph makes the whole run undrawable.
    runs.back().Drawable = runs.back().Drawable && p.Drawable;
  }
  std::vector<int> levels(runs.size());
  for (std::size_t i = 0; i < runs.size(); ++i)
    levels[i] = paragraphRtl ? (runs[i].RightToLeft ? 1 : 2) : (runs[i].RightToLeft ? 1 : 0);
  const int highest = levels.empty() ? 0 : *std::max_element(levels.begin(), levels.end());
  // Take an Arabic run A followed by left-to-right runs B and C in a right-to-left text, levels 1
  // 2 2: level 2 gives A C B, and level 1 then gives B C A.
  for (int level = highest; level >= 1; --level) {
    std::size_t i = 0;
    while (i < runs.size()) {
      if (levels[i] < level) {
        ++i;
        continue;
      }
      std::size_t end = i;
      while (end < runs.size() && levels[end] >= level) ++end;
      std::reverse(runs.begin() + static_cast<std::ptrdiff_t>(i), runs.begin() + static_cast<std::ptrdiff_t>(end));
      // The levels move with their runs, or the next round would test the wrong ones.
      std::reverse(levels.begin() + static_cast<std::ptrdiff_t>(i), levels.begin() + static_cast<std::ptrdiff_t>(end));
      i = end;
    }
  }
  return runs;
}

}  // namespace engine
