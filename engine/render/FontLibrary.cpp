#include "engine/render/FontLibrary.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <glm/common.hpp>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>
#include <map>
#include <optional>
#include <utility>

namespace engine {

namespace {

struct FontSource {
  const char* Name;
  const char* Path;   // where Debian's package puts it
  const char* ShapingScript;  // ISO 15924 tag for HarfBuzz, or null to let it guess
  bool RightToLeft;
};

constexpr std::array<FontSource, FONT_SCRIPT_COUNT> SOURCES = {{
    {"Noto Sans", "/usr/share/fonts/truetype/noto/NotoSans-Regular.ttf", nullptr, false},
    {"Noto Sans Arabic", "/usr/share/fonts/truetype/noto/NotoSansArabic-Regular.ttf", "Arab", true},
    {"Noto Sans Thai", "/usr/share/fonts/truetype/noto/NotoSansThai-Regular.ttf", "Thai", false},
    {"Droid Sans Fallback", "/usr/share/fonts/truetype/droid/DroidSansFallbackFull.ttf", nullptr, false},
    {"WenQuanYi Micro Hei", "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc", nullptr, false},
}};

constexpr int MIN_SIZE = 4;
constexpr int MAX_SIZE = 512;

bool FileReadable(const std::string& path) {
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return false;
  std::fclose(f);
  return true;
}

// fontconfig knows fonts installed elsewhere; fc-list names only exact family matches, unlike fc-match.
std::string AskFontconfig(const char* family) {
  const std::string command = std::string("fc-list -f '%{file}\\n' ':family=") + family + ":style=Regular' 2>/dev/null";
  std::FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return {};
  std::array<char, 1024> line{};
  std::string found;
  if (std::fgets(line.data(), static_cast<int>(line.size()), pipe)) {
    found = line.data();
    while (!found.empty() && (found.back() == '\n' || found.back() == '\r')) found.pop_back();
  }
  pclose(pipe);
  return FileReadable(found) ? found : std::string{};
}

// Reads the code point at `i` and moves `i` past it; false when the text is malformed there.
bool NextCodepoint(std::string_view text, std::size_t& i, std::uint32_t& cp) {
  const auto c = static_cast<unsigned char>(text[i]);
  int extra = 0;
  if (c < 0x80) { cp = c; }
  else if ((c & 0xE0) == 0xC0) { cp = c & 0x1F; extra = 1; }
  else if ((c & 0xF0) == 0xE0) { cp = c & 0x0F; extra = 2; }
  else if ((c & 0xF8) == 0xF0) { cp = c & 0x07; extra = 3; }
  else { return false; }
  if (i + static_cast<std::size_t>(extra) >= text.size()) return false;
  for (int k = 1; k <= extra; ++k) {
    const auto d = static_cast<unsigned char>(text[i + static_cast<std::size_t>(k)]);
    if ((d & 0xC0) != 0x80) return false;
    cp = (cp << 6) | (d & 0x3F);
  }
  if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
  i += static_cast<std::size_t>(extra) + 1;
  return true;
}

// Decodes UTF-8; nullopt when malformed.
std::optional<std::vector<std::uint32_t>> DecodeUtf8(std::string_view text) {
  std::vector<std::uint32_t> out;
  std::size_t i = 0;
  std::uint32_t cp = 0;
  while (i < text.size()) {
    if (!NextCodepoint(text, i, cp)) return std::nullopt;
    out.push_back(cp);
  }
  return out;
}

// Characters that shape or space text but have no glyph of their own in most fonts.
bool IsInvisible(std::uint32_t cp) {
  return cp == ' ' || cp == '\t' || cp == '\n' || cp == 0x200B || cp == 0x200C || cp == 0x200D ||
         cp == 0x200E || cp == 0x200F || cp == 0xFEFF || cp == 0x00A0;
}

}  // namespace

struct FontLibrary::State {
  std::array<FontFace, FONT_SCRIPT_COUNT> Faces;
  std::array<bool, FONT_SCRIPT_COUNT> Reported{};
  std::map<std::pair<int, int>, TTF_Font*> Open;  // (script, size)
  bool TtfReady = false;

  TTF_Font* Font(FontScript script, int size) {
    const int index = static_cast<int>(script);
    const FontFace& face = Faces[static_cast<std::size_t>(index)];
    if (face.Path.empty()) {
      if (!Reported[static_cast<std::size_t>(index)]) {
        Reported[static_cast<std::size_t>(index)] = true;
        std::fprintf(stderr, "quorvel: font '%s' is missing: not at %s and unknown to fontconfig\n",
                     face.Name.c_str(), SOURCES[static_cast<std::size_t>(index)].Path);
      }
      return nullptr;
    }
    if (!TtfReady) return nullptr;
    const auto key = std::make_pair(index, size);
    if (auto it = Open.find(key); it != Open.end()) return it->second;
    TTF_Font* font = TTF_OpenFontIndex(face.Path.c_str(), size, 0);
    if (!font) {
      std::fprintf(stderr, "quorvel: font '%s' at %s does not open: %s\n", face.Name.c_str(), face.Path.c_str(),
                   TTF_GetError());
      Open[key] = nullptr;
      return nullptr;
    }
    const FontSource& source = SOURCES[static_cast<std::size_t>(index)];
    if (source.ShapingScript) TTF_SetFontScriptName(font, source.ShapingScript);
    TTF_SetFontDirection(font, source.RightToLeft ? TTF_DIRECTION_RTL : TTF_DIRECTION_LTR);
    Open[key] = font;
    return font;
  }
};

FontLibrary::FontLibrary() : S(std::make_unique<State>()) {
  // TTF_Init counts its callers, so several libraries may live at once.
  S->TtfReady = TTF_Init() == 0;
  if (!S->TtfReady) std::fprintf(stderr, "quorvel: SDL_ttf did not start: %s\n", TTF_GetError());
  for (int i = 0; i < FONT_SCRIPT_COUNT; ++i) {
    const FontSource& source = SOURCES[static_cast<std::size_t>(i)];
    FontFace& face = S->Faces[static_cast<std::size_t>(i)];
    face.Script = static_cast<FontScript>(i);
    face.Name = source.Name;
    face.Path = FileReadable(source.Path) ? std::string(source.Path) : AskFontconfig(source.Name);
  }
}

FontLibrary::~FontLibrary() {
  for (auto& [key, font] : S->Open) {
    if (font) TTF_CloseFont(font);
  }
  if (S->TtfReady) TTF_Quit();
}

FontScript FontLibrary::ScriptFor(std::string_view language) {
  std::string code(language.substr(0, language.find_first_of("-_")));
  std::transform(code.begin(), code.end(), code.begin(),
                 [](char c) { return static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c); });
  if (code == "ar") return FontScript::Arabic;
  if (code == "th") return FontScript::Thai;
  if (code == "zh" || code == "ja") return FontScript::Cjk;
  if (code == "ko") return FontScript::Korean;
  return FontScript::Latin;
}

const char* FontLibrary::LanguageForText(std::string_view utf8) {
  bool arabic = false, thai = false, cjk = false;
  std::size_t i = 0;
  std::uint32_t cp = 0;
  while (i < utf8.size()) {
    if (!NextCodepoint(utf8, i, cp)) return "en";
    if (cp < 0x0600) continue;
    if ((cp >= 0x1100 && cp <= 0x11FF) || (cp >= 0x3130 && cp <= 0x318F) || (cp >= 0xAC00 && cp <= 0xD7AF)) return "ko";
    arabic |= (cp >= 0x0600 && cp <= 0x077F) || (cp >= 0xFB50 && cp <= 0xFDFF) || (cp >= 0xFE70 && cp <= 0xFEFF);
    thai |= cp >= 0x0E00 && cp <= 0x0E7F;
    cjk |= (cp >= 0x3000 && cp <= 0x30FF) || (cp >= 0x3400 && cp <= 0x4DBF) || (cp >= 0x4E00 && cp <= 0x9FFF) ||
           (cp >= 0xFF00 && cp <= 0xFFEF);
  }
  if (arabic) return "ar";
  if (thai) return "th";
  if (cjk) return "ja";
  return "en";
}

const FontFace& FontLibrary::Face(FontScript script) const {
  return S->Faces[static_cast<std::size_t>(script)];
}

GlyphCoverage FontLibrary::Coverage(std::string_view utf8, std::string_view language) {
  const auto codepoints = DecodeUtf8(utf8);
  if (!codepoints) return GlyphCoverage::InvalidText;
  TTF_Font* font = S->Font(ScriptFor(language), 32);
  if (!font) return GlyphCoverage::FontMissing;
  int provided = 0;
  int visible = 0;
  for (std::uint32_t cp : *codepoints) {
    if (IsInvisible(cp)) continue;
    ++visible;
    if (TTF_GlyphIsProvided32(font, cp)) ++provided;
  }
  if (visible == 0 || provided == 0) return GlyphCoverage::None;
  return provided == visible ? GlyphCoverage::Complete : GlyphCoverage::Partial;
}

RasterisedText FontLibrary::Rasterise(std::string_view utf8, std::string_view language, int sizePixels,
                                      glm::vec4 colour) {
  RasterisedText out;
  if (utf8.empty()) {
    out.Status = RasterStatus::EmptyText;
    return out;
  }
  TTF_Font* font = S->Font(ScriptFor(language), std::clamp(sizePixels, MIN_SIZE, MAX_SIZE));
  if (!font) {
    out.Status = RasterStatus::FontMissing;
    return out;
  }
  const glm::vec4 c = glm::clamp(colour, glm::vec4(0.0f), glm::vec4(1.0f)) * 255.0f + 0.5f;
  const SDL_Color fg{static_cast<Uint8>(c.r), static_cast<Uint8>(c.g), static_cast<Uint8>(c.b),
                     static_cast<Uint8>(c.a)};
  const std::string text(utf8);  // SDL_ttf wants a terminated string
  int width = 0;
  int height = 0;
  if (TTF_SizeUTF8(font, text.c_str(), &width, &height) != 0 || width <= 0) {
    // SDL_ttf draws nothing for a line without width (only zero-width characters).
    out.Status = RasterStatus::EmptyText;
    return out;
  }
  SDL_Surface* rendered = TTF_RenderUTF8_Blended(font, text.c_str(), fg);
  if (!rendered) {
    std::fprintf(stderr, "quorvel: text of %zu bytes could not be drawn in '%s': %s\n", utf8.size(),
                 Face(ScriptFor(language)).Name.c_str(), TTF_GetError());
    return out;
  }
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_ABGR8888, 0);
  SDL_FreeSurface(rendered);
  if (!rgba) {
    std::fprintf(stderr, "quorvel: text could not be converted to RGBA: %s\n", SDL_GetError());
    return out;
  }
  out.Width = rgba->w;
  out.Height = rgba->h;
  out.Rgba.resize(static_cast<std::size_t>(out.Width) * static_cast<std::size_t>(out.Height) * 4);
  SDL_LockSurface(rgba);
  for (int y = 0; y < out.Height; ++y) {
    std::memcpy(out.Rgba.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(out.Width) * 4,
                static_cast<const std::uint8_t*>(rgba->pixels) + static_cast<std::ptrdiff_t>(y) * rgba->pitch,
                static_cast<std::size_t>(out.Width) * 4);
  }
  SDL_UnlockSurface(rgba);
  SDL_FreeSurface(rgba);
  out.Status = RasterStatus::Ready;
  return out;
}

int FontLibrary::OpenFontCount() const {
  return static_cast<int>(std::count_if(S->Open.begin(), S->Open.end(), [](const auto& e) { return e.second; }));
}

}  // namespace engine
