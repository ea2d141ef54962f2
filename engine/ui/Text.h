#pragma once
#include <string>

#include "engine/assets/Fields.h"
#include "engine/ui/Graphic.h"

namespace engine {

// A line (or a few lines) of text. The font follows the language of the text's script; the renderer
// shapes and caches it.
class Text : public Graphic {
 public:
  enum class Alignment { Left, Center, Right };

  float fontSize = 48.0f;  // canvas units
  Alignment alignment = Alignment::Center;
  bool bold = false;

  template <class V>
  void Fields(V& v) {
    Graphic::Fields(v);
    v("text", text);
    v("fontSize", fontSize);
    v("alignment", alignment);
    v("bold", bold);
  }

  const std::string& GetText() const { return text; }
  void SetText(std::string value) { text = std::move(value); }

 private:
  std::string text;
};

template <>
struct EnumTraits<Text::Alignment> {
  static std::span<const EnumEntry> Entries() {
    static const EnumEntry e[] = {{"Left", 0}, {"Center", 1}, {"Right", 2}};
    return e;
  }
};

}  // namespace engine
