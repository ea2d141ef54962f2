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

struct FontFamily {
  const char* Name;
  const char* Path;  // where Debian's package puts it
};

constexpr FontFamily NOTO_SANS{"Noto Sans", "/usr/share/fonts/truetype/noto/NotoSans-Regular.ttf"};
constexpr FontFamily NOTO_ARABIC{"Noto Sans Arabic", "/usr/share/fonts/truetype/noto/NotoSansArabic-Regular.ttf"};
constexpr FontFamily NOTO_THAI{"Noto Sans Thai", "/usr/share/fonts/truetype/noto/NotoSansThai-Regular.ttf"};
constexpr FontFamily DROID_FALLBACK{"Droid Sans Fallback", "/usr/share/fonts/truetype/droid/DroidSansFallbackFull.ttf"};
constexpr FontFamily WENQUANYI{"WenQuanYi Micro Hei", "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc"};
constexpr FontFamily DEJAVU_SANS{"DejaVu Sans", "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"};

// How a script is shaped, whatever font draws it.
struct ScriptShaping {
  const char* Tag;  // ISO 15924 tag for HarfBuzz, or null to let it guess
  bool RightToLeft;
};

constexpr std::array<ScriptShaping, FONT_SCRIPT_COUNT> SHAPING = {{
    {nullptr, false}, {"Arab", true}, {"Thai", false}, {nullptr, false}, {nullptr, false}}};

// The fonts tried for each script, best first: its own font, then installed fonts that also draw it,
// then fonts that at least draw Latin text (a menu in boxes beats a menu with no text at all).
const std::array<std::vector<FontFamily>, FONT_SCRIPT_COUNT>& Families() {
  static const std::array<std::vector<FontFamily>, FONT_SCRIPT_COUNT> families = {{
      {NOTO_SANS, DEJAVU_SANS},
      {NOTO_ARABIC, DEJAVU_SANS, NOTO_SANS},
      {NOTO_THAI, NOTO_SANS, DEJAVU_SANS},
      {DROID_FALLBACK, WENQUANYI, NOTO_SANS, DEJAVU_SANS},
      {WENQUANYI, DROID_FALLBACK, NOTO_SANS, DEJAVU_SANS},
  }};
  return families;
}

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

// The file fontconfig matches for a generic family ("sans-serif"): whatever the system draws text
// with, the last font tried for every script.
std::string FontconfigDefault() {
  std::FILE* pipe = popen("fc-match -f '%{file}' 'sans-serif' 2>/dev/null", "r");
  if (!pipe) return {};
  std::array<char, 1024> line{};
  std::string found;
  if (std::fgets(line.data(), static_cast<int>(line.size()), pipe)) found = line.data();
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
  std::array<std::vector<FontFace>, FONT_SCRIPT_COUNT> Chains;
  // The entry of each chain in use: the first that opened, or the first that is installed until a
  // font is first needed.
  std::array<std::size_t, FONT_SCRIPT_COUNT> Chosen{};
  std::array<bool, FONT_SCRIPT_COUNT> Settled{};
  std::map<std::pair<int, int>, TTF_Font*> Open;  // (script, size)
  bool TtfReady = false;

  // Opens the chosen face at `size`; on the first need, walks the chain until a face opens, and says
  // once which face stands in for one that is missing or does not open.
  TTF_Font* Font(FontScript script, int size) {
    const auto index = static_cast<std::size_t>(script);
    if (!TtfReady) return nullptr;
    const auto key = std::make_pair(static_cast<int>(index), size);
    if (auto it = Open.find(key); it != Open.end()) return it->second;
    const std::vector<FontFace>& chain = Chains[index];
    TTF_Font* font = nullptr;
    std::string failures;
    for (std::size_t i = Settled[index] ? Chosen[index] : 0; i < chain.size() && !font; ++i) {
      const FontFace& face = chain[i];
      if (face.Path.empty()) {
        failures += (failures.empty() ? "" : "; ") + ("'" + face.Name + "' is not installed");
        continue;
      }
      font = TTF_OpenFontIndex(face.Path.c_str(), size, 0);
      if (!font) {
        failures += (failures.empty() ? "" : "; ") + ("'" + face.Name + "' at " + face.Path + " does not open: " +
                                                      TTF_GetError());
        continue;
      }
      if (!Settled[index] && !failures.empty())
        std::fprintf(stderr, "quorvel: font %s; '%s' at %s draws instead\n", failures.c_str(), face.Name.c_str(),
                     face.Path.c_str());
      Chosen[index] = i;
    }
    if (!font && !Settled[index])
      std::fprintf(stderr, "quorvel: no font for this script opens (%s); its texts are not drawn\n",
                   failures.empty() ? "none is known" : failures.c_str());
    Settled[index] = true;
    if (font) {
      const ScriptShaping& shaping = SHAPING[index];
      if (shaping.Tag) TTF_SetFontScriptName(font, shaping.Tag);
      TTF_SetFontDirection(font, shaping.RightToLeft ? TTF_DIRECTION_RTL : TTF_DIRECTION_LTR);
    }
    Open[key] = font;
    return font;
  }
};

std::array<std::vector<FontFace>, FONT_SCRIPT_COUNT> FontLibrary::InstalledChains() {
  std::array<std::vector<FontFace>, FONT_SCRIPT_COUNT> chains;
  const std::string fallback = FontconfigDefault();
  for (int i = 0; i < FONT_SCRIPT_COUNT; ++i) {
    for (const FontFamily& family : Families()[static_cast<std::size_t>(i)]) {
      FontFace face{static_cast<FontScript>(i), family.Name,
                    FileReadable(family.Path) ? std::string(family.Path) : AskFontconfig(family.Name)};
      chains[static_cast<std::size_t>(i)].push_back(std::move(face));
    }
    if (!fallback.empty()) chains[static_cast<std::size_t>(i)].push_back({static_cast<FontScript>(i), "sans-serif", fallback});
  }
  return chains;
}

FontLibrary::FontLibrary() : FontLibrary(InstalledChains()) {}

FontLibrary::FontLibrary(std::array<std::vector<FontFace>, FONT_SCRIPT_COUNT> chains) : S(std::make_unique<State>()) {
  // TTF_Init counts its callers, so several libraries may live at once.
  S->TtfReady = TTF_Init() == 0;
  if (!S->TtfReady) std::fprintf(stderr, "quorvel: SDL_ttf did not start: %s\n", TTF_GetError());
  S->Chains = std::move(chains);
  for (std::size_t i = 0; i < S->Chains.size(); ++i) {
    const auto& chain = S->Chains[i];
    const auto installed = std::find_if(chain.begin(), chain.end(), [](const FontFace& f) { return !f.Path.empty(); });
    S->Chosen[i] = installed == chain.end() ? 0 : static_cast<std::size_t>(installed - chain.begin());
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
  static const FontFace none;
  const auto index = static_cast<std::size_t>(script);
  const auto& chain = S->Chains[index];
  return S->Chosen[index] < chain.size() ? chain[S->Chosen[index]] : none;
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
