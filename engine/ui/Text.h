#pragma once
#include <string>

#include "engine/assets/Fields.h"
#include "engine/ui/Graphic.h"

namespace engine {

// A line (or a few lines, split at '\n') of text. The font follows the language of the text's script,
// and a character that font lacks is drawn by another; the renderer shapes and caches it.
class Text : public Graphic {
 public:
  enum class Alignment { Left, Center, Right };

  float FontSize = 48.0f;  // canvas units
  Alignment Align = Alignment::Center;
  bool Bold = false;
  // An outline around the glyphs, under them, so the text reads over the battlefield or a bright bar.
  // None while the width is 0 or the colour transparent.
  Color OutlineColor{0.0f, 0.0f, 0.0f, 0.0f};
  float OutlineWidth = 0.0f;  // canvas units
  // The key of the game's own text this component shows, in the player's language; empty when its text
  // is set some other way (by the scene, by code, or by its object's name).
  std::string TextKey;

  template <class V>
  void Fields(V& v) {
    Graphic::Fields(v);
    v("text", Content);
    v("fontSize", FontSize);
    v("alignment", Align);
    v("bold", Bold);
    v("outlineColor", OutlineColor);
    v("outlineWidth", OutlineWidth);
    v("textKey", TextKey);
  }

  bool HasOutline() const { return OutlineWidth > 0.0f && OutlineColor.A > 0.0f; }

  const std::string& GetText() const { return Content; }
  void SetText(std::string value) { Content = std::move(value); }

 private:
  std::string Content;
};

template <>
struct EnumTraits<Text::Alignment> {
  static std::span<const EnumEntry> Entries() {
    static const EnumEntry e[] = {{"Left", 0}, {"Center", 1}, {"Right", 2}};
    return e;
  }
};

}  // namespace engine
