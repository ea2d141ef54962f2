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
#include <tuple>
#include <utility>

#include "engine/base/Report.h"
#include "engine/render/TextOutline.h"

namespace engine {

namespace {

struct FontFamily {
  const char* Name;
  const char* Path;      // where Debian's package puts it
  const char* BoldPath;  // the bold file of the same family, or null
};

constexpr FontFamily NOTO_SANS{"Noto Sans", "/usr/share/fonts/truetype/noto/NotoSans-Regular.ttf",
                               "/usr/share/fonts/truetype/noto/NotoSans-Bold.ttf"};
constexpr FontFamily NOTO_ARABIC{"Noto Sans Arabic", "/usr/share/fonts/truetype/noto/NotoSansArabic-Regular.ttf",
                                 "/usr/share/fonts/truetype/noto/NotoSansArabic-Bold.ttf"};
constexpr FontFamily NOTO_THAI{"Noto Sans Thai", "/usr/share/fonts/truetype/noto/NotoSansThai-Regular.ttf",
                               "/usr/share/fonts/truetype/noto/NotoSansThai-Bold.ttf"};
constexpr FontFamily DROID_FALLBACK{"Droid Sans Fallback", "/usr/share/fonts/truetype/droid/DroidSansFallbackFull.ttf",
                                    nullptr};
constexpr FontFamily WENQUANYI{"WenQuanYi Micro Hei", "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc", nullptr};
constexpr FontFamily DEJAVU_SANS{"DejaVu Sans", "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
                                 "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"};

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

// ISO 15924 tags for HarfBuzz by script, whatever font draws it, or null to let it guess.
constexpr std::array<const char*, FONT_SCRIPT_COUNT> SHAPING_SCRIPTS = {nullptr, "Arab", "Thai", nullptr, nullptr};

constexpr int MIN_SIZE = 4;
constexpr int MAX_SIZE = 512;
constexpr int MAX_OUTLINE = 32;
// The size at which glyphs are looked up: whether a font has a glyph does not depend on the size.
constexpr int PROBE_SIZE = 32;

bool FileReadable(const std::string& path) {
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return false;
  std::fclose(f);
  return true;
}

// fontconfig knows fonts installed elsewhere; fc-list names only exact family matches, unlike fc-match.
std::string AskFontconfig(const char* family, const char* style) {
  const std::string command =
      std::string("fc-list -f '%{file}\\n' ':family=") + family + ":style=" + style + "' 2>/dev/null";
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

std::string Locate(const char* path, const char* family, const char* style) {
  if (path && FileReadable(path)) return path;
  return AskFontconfig(family, style);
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

// A run drawn by SDL_ttf, in straight-alpha RGBA, with where its baseline lies.
struct RunPicture {
  int Width = 0;
  int Height = 0;
  int Ascent = 0;
  std::vector<std::uint8_t> Rgba;
};

std::optional<RunPicture> ToRgba(SDL_Surface* rendered, int ascent) {
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_ABGR8888, 0);
  SDL_FreeSurface(rendered);
  if (!rgba) {
    ReportLine() << "fonts: text could not be converted to RGBA: " << SDL_GetError();
    return std::nullopt;
  }
  RunPicture out;
  out.Width = rgba->w;
  out.Height = rgba->h;
  out.Ascent = ascent;
  out.Rgba.resize(static_cast<std::size_t>(out.Width) * static_cast<std::size_t>(out.Height) * 4);
  SDL_LockSurface(rgba);
  for (int y = 0; y < out.Height; ++y) {
    std::memcpy(out.Rgba.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(out.Width) * 4,
                static_cast<const std::uint8_t*>(rgba->pixels) + static_cast<std::ptrdiff_t>(y) * rgba->pitch,
                static_cast<std::size_t>(out.Width) * 4);
  }
  SDL_UnlockSurface(rgba);
  SDL_FreeSurface(rgba);
  return out;
}

}  // namespace

struct FontLibrary::State {
  std::array<std::vector<FontFace>, FONT_SCRIPT_COUNT> Chains;
  // The entry of each chain that draws the script: the first that opened, or the first installed one
  // until the script is first needed.
  std::array<std::size_t, FONT_SCRIPT_COUNT> Chosen{};
  std::map<std::tuple<int, int, bool>, TTF_Font*> Open;            // (script, size, bold), for drawing
  std::array<std::optional<TTF_Font*>, FONT_SCRIPT_COUNT> Probes;  // for glyph look-ups, opened once
  bool TtfReady = false;

  // The face of the script: on the first need, its chain is walked until a face opens, which is kept as
  // the script's probe, and a stand-in (or no face at all) is said once. Null when none opens.
  const FontFace* Settle(FontScript script) {
    const auto index = static_cast<std::size_t>(script);
    std::optional<TTF_Font*>& probe = Probes[index];
    if (!probe) {
      probe = nullptr;
      if (!TtfReady) return nullptr;
      const std::vector<FontFace>& chain = Chains[index];
      std::string failures;
      for (std::size_t i = 0; i < chain.size() && !*probe; ++i) {
        const FontFace& face = chain[i];
        if (face.Path.empty()) {
          failures += (failures.empty() ? "" : "; ") + ("'" + face.Name + "' is not installed");
          continue;
        }
        probe = TTF_OpenFontIndex(face.Path.c_str(), PROBE_SIZE, 0);
        if (!*probe) {
          failures += (failures.empty() ? "" : "; ") +
                      ("'" + face.Name + "' at " + face.Path + " does not open: " + TTF_GetError());
          continue;
        }
        Chosen[index] = i;
        if (!failures.empty())
          ReportLine() << "fonts: font " << failures << "; '" << face.Name << "' at " << face.Path << " draws instead";
      }
      if (!*probe)
        ReportLine() << "fonts: no font for this script opens (" << (failures.empty() ? "none is known" : failures)
                     << "); its texts are not drawn";
    }
    return *probe ? &Chains[index][Chosen[index]] : nullptr;
  }

  // The script's font at a size and weight; a chain without a font that opens has none (said once).
  TTF_Font* Font(FontScript script, int size, bool bold) {
    const FontFace* face = Settle(script);
    if (!face) return nullptr;
    const int index = static_cast<int>(script);
    const auto key = std::make_tuple(index, size, bold);
    if (auto it = Open.find(key); it != Open.end()) return it->second;
    const bool ownBold = bold && !face->BoldPath.empty();
    const std::string& path = ownBold ? face->BoldPath : face->Path;
    TTF_Font* font = TTF_OpenFontIndex(path.c_str(), size, 0);
    if (!font) {
      ReportLine() << "fonts: font '" << face->Name << "' at " << path << " does not open: " << TTF_GetError();
      Open[key] = nullptr;
      return nullptr;
    }
    if (const char* tag = SHAPING_SCRIPTS[static_cast<std::size_t>(index)]) TTF_SetFontScriptName(font, tag);
    // A family without a bold file is drawn thicker by SDL_ttf.
    if (bold && !ownBold) TTF_SetFontStyle(font, TTF_STYLE_BOLD);
    Open[key] = font;
    return font;
  }

  bool Provides(FontScript script, std::uint32_t cp) {
    return Settle(script) && TTF_GlyphIsProvided32(*Probes[static_cast<std::size_t>(script)], cp);
  }
};

std::array<std::vector<FontFace>, FONT_SCRIPT_COUNT> FontLibrary::InstalledChains() {
  std::array<std::vector<FontFace>, FONT_SCRIPT_COUNT> chains;
  const std::string fallback = FontconfigDefault();
  for (int i = 0; i < FONT_SCRIPT_COUNT; ++i) {
    auto& chain = chains[static_cast<std::size_t>(i)];
    for (const FontFamily& family : Families()[static_cast<std::size_t>(i)]) {
      FontFace face{static_cast<FontScript>(i), family.Name, Locate(family.Path, family.Name, "Regular"), {}};
      if (family.BoldPath) face.BoldPath = Locate(family.BoldPath, family.Name, "Bold");
      chain.push_back(std::move(face));
    }
    if (!fallback.empty()) chain.push_back({static_cast<FontScript>(i), "sans-serif", fallback, {}});
  }
  return chains;
}

FontLibrary::FontLibrary() : FontLibrary(InstalledChains()) {}

FontLibrary::FontLibrary(std::array<std::vector<FontFace>, FONT_SCRIPT_COUNT> chains) : S(std::make_unique<State>()) {
  // TTF_Init counts its callers, so several libraries may live at once.
  S->TtfReady = TTF_Init() == 0;
  if (!S->TtfReady) ReportLine() << "fonts: SDL_ttf did not start: " << TTF_GetError();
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
  for (const std::optional<TTF_Font*>& probe : S->Probes) {
    if (probe && *probe) TTF_CloseFont(*probe);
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
  const auto codepoints = DecodeUtf8(utf8);
  if (!codepoints) return "en";
  bool arabic = false, thai = false, cjk = false;
  for (std::uint32_t cp : *codepoints) {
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

std::optional<std::vector<FontRun>> FontLibrary::Runs(std::string_view utf8, std::string_view language) {
  return SplitIntoRuns(utf8, ScriptFor(language),
                       [this](FontScript script, std::uint32_t cp) { return S->Provides(script, cp); });
}

GlyphCoverage FontLibrary::Coverage(std::string_view utf8, std::string_view language) {
  const auto codepoints = DecodeUtf8(utf8);
  if (!codepoints) return GlyphCoverage::InvalidText;
  if (!S->Settle(ScriptFor(language))) return GlyphCoverage::FontMissing;
  const auto runs = Runs(utf8, language);
  int visible = 0;
  int drawn = 0;
  for (const FontRun& run : *runs) {
    for (std::uint32_t cp : DecodeUtf8(run.Text).value_or(std::vector<std::uint32_t>{})) {
      if (IsInvisibleCharacter(cp)) continue;
      ++visible;
      if (S->Provides(run.Script, cp)) ++drawn;
    }
  }
  if (visible == 0 || drawn == 0) return GlyphCoverage::None;
  return drawn == visible ? GlyphCoverage::Complete : GlyphCoverage::Partial;
}

RasterisedText FontLibrary::Rasterise(std::string_view utf8, std::string_view language, int sizePixels,
                                      const TextStyle& style) {
  RasterisedText out;
  if (utf8.empty()) {
    out.Status = RasterStatus::EmptyText;
    return out;
  }
  const int size = std::clamp(sizePixels, MIN_SIZE, MAX_SIZE);
  if (!S->Font(ScriptFor(language), size, style.Bold)) {
    out.Status = RasterStatus::FontMissing;
    return out;
  }
  const auto runs = Runs(utf8, language);
  if (!runs) return out;  // not UTF-8: SDL_ttf would draw it as garbage

  const glm::vec4 c = glm::clamp(style.Colour, glm::vec4(0.0f), glm::vec4(1.0f)) * 255.0f + 0.5f;
  const SDL_Color fg{static_cast<Uint8>(c.r), static_cast<Uint8>(c.g), static_cast<Uint8>(c.b),
                     static_cast<Uint8>(c.a)};
  std::vector<RunPicture> pictures;
  for (const FontRun& run : *runs) {
    // A run whose fallback font is missing is drawn by the primary font, as boxes.
    TTF_Font* font = S->Font(run.Script, size, style.Bold);
    if (!font) font = S->Font(ScriptFor(language), size, style.Bold);
    TTF_SetFontDirection(font, run.RightToLeft ? TTF_DIRECTION_RTL : TTF_DIRECTION_LTR);
    int width = 0;
    int height = 0;
    // SDL_ttf draws nothing for a run without width (only zero-width characters).
    if (TTF_SizeUTF8(font, run.Text.c_str(), &width, &height) != 0 || width <= 0) continue;
    SDL_Surface* rendered = TTF_RenderUTF8_Blended(font, run.Text.c_str(), fg);
    if (!rendered) {
      ReportLine() << "fonts: text of " << run.Text.size() << " bytes could not be drawn in '" << Face(run.Script).Name
                   << "': " << TTF_GetError();
      return out;
    }
    auto picture = ToRgba(rendered, TTF_FontAscent(font));
    if (!picture) return out;
    pictures.push_back(std::move(*picture));
  }
  if (pictures.empty()) {
    out.Status = RasterStatus::EmptyText;
    return out;
  }

  // The runs side by side on one baseline.
  int width = 0;
  int ascent = 0;
  int descent = 0;
  for (const RunPicture& p : pictures) {
    width += p.Width;
    ascent = std::max(ascent, p.Ascent);
    descent = std::max(descent, p.Height - p.Ascent);
  }
  const int height = ascent + descent;
  std::vector<std::uint8_t> line(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4, 0);
  int x = 0;
  for (const RunPicture& p : pictures) {
    const int top = ascent - p.Ascent;
    for (int y = 0; y < p.Height; ++y) {
      std::memcpy(
          line.data() +
              (static_cast<std::size_t>(top + y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) * 4,
          p.Rgba.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(p.Width) * 4,
          static_cast<std::size_t>(p.Width) * 4);
    }
    x += p.Width;
  }

  const int outline = std::clamp(style.OutlinePixels, 0, MAX_OUTLINE);
  OutlinedPicture picture = AddOutline(line, width, height, outline, style.OutlineColour);
  out.Padding = (picture.Width - width) / 2;
  out.Width = picture.Width;
  out.Height = picture.Height;
  out.Rgba = std::move(picture.Rgba);
  out.Status = RasterStatus::Ready;
  return out;
}

int FontLibrary::OpenFontCount() const {
  return static_cast<int>(std::count_if(S->Open.begin(), S->Open.end(), [](const auto& e) { return e.second; }));
}

}  // namespace engine
