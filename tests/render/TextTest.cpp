/*
 * Checks text on its way from font choice to pixels. A language code picks a script, the script a
 * chain of fonts, and a line is split into runs that are drawn into one RGBA picture; the
 * FontLibrary tests look at those steps without a renderer. The later tests draw whole frames and
 * read back the cache counters, the drawn texts or the pixels. One sample table serves both
 * groups, and the fonts it names have to be installed.
 */
#include <algorithm>
#include <string>
#include <tuple>
#include <vector>

#include "engine/render/FontLibrary.h"
#include "engine/render/TextCache.h"
#include "tests/render/RenderFixture.h"
#include "tests/support/EngineFixture.h"

namespace engine {

namespace {

struct Sample {
  const char* Language;
  const char* Text;
  const char* Font;
};

// Russian and Vietnamese share the Latin script's font, and Japanese and Chinese share one as
// well, so these ten entries need five fonts.
const Sample SAMPLES[] = {
    {"en", "Tap to play", "Noto Sans"},
    {"ru", "Нажмите, чтобы играть", "Noto Sans"},
    {"vi", "Chạm để chơi", "Noto Sans"},
    {"ar", "انقر للعب", "Noto Sans Arabic"},
    {"th", "แตะเพื่อเล่น", "Noto Sans Thai"},
    {"ja", "タップしてプレイ", "Droid Sans Fallback"},
    {"ko", "탭하여 플레이", "WenQuanYi Micro Hei"},
    {"zh", "点击开始", "Droid Sans Fallback"},
    {"zh_Hans", "点击开始游戏", "Droid Sans Fallback"},
    {"zh_Hant", "點擊開始遊戲", "Droid Sans Fallback"},
};

// Starts at byte 3 and steps by 4, so it reads the alpha of each RGBA pixel: for two pixels, bytes
// 3 and 7. Alpha of 128 or less is not counted, which leaves out the faint edges of smoothed
// glyphs.
int InkPixels(const RasterisedText& raster) {
  int ink = 0;
  for (std::size_t i = 3; i < raster.Rgba.size(); i += 4) ink += raster.Rgba[i] > 128;
  return ink;
}

TEST(FontLibrary, EachLanguageRendersWithItsFontAndEveryGlyphProvided) {
  FontLibrary fonts;
  for (const Sample& sample : SAMPLES) {
    SCOPED_TRACE(sample.Language);
    const FontFace& face = fonts.Face(FontLibrary::ScriptFor(sample.Language));
    EXPECT_EQ(face.Name, sample.Font);
    ASSERT_FALSE(face.Path.empty()) << sample.Font << " is not installed";
    EXPECT_EQ(fonts.Coverage(sample.Text, sample.Language), GlyphCoverage::Complete);
    const RasterisedText raster = fonts.Rasterise(sample.Text, sample.Language, 32, {1, 1, 1, 1});
    ASSERT_EQ(raster.Status, RasterStatus::Ready);
    EXPECT_GT(raster.Width, 40);
    EXPECT_GT(InkPixels(raster), 100);
  }
}

// A line is drawn in runs, each by the first font that has its characters, the language's own first;
// the runs stand in screen order, left to right.
TEST(FontLibrary, EachCharacterIsDrawnByTheFirstFontThatHasIt) {
  struct Case {
    const char* Text;
    const char* Language;
    std::vector<std::tuple<FontScript, std::string, bool>> Runs;  // script, text, right to left
  };
  // A space mostly stays with the run it follows: "ด่าน 12" splits into "ด่าน " and "12". After
  // Arabic inside an English line it goes with the number instead, giving " 2". The Korean font
  // has its own digits, so "레벨 3" is one run.
  const Case cases[] = {
      {"สุดยอด!", "th", {{FontScript::Thai, "สุดยอด", false}, {FontScript::Latin, "!", false}}},
      {"ด่าน 12", "th", {{FontScript::Thai, "ด่าน ", false}, {FontScript::Latin, "12", false}}},
      {"レベル 5", "ja", {{FontScript::Cjk, "レベル ", false}, {FontScript::Latin, "5", false}}},
      {"すごい！", "ja", {{FontScript::Cjk, "すごい！", false}}},
      {"Play タップ", "en", {{FontScript::Latin, "Play ", false}, {FontScript::Cjk, "タップ", false}}},
      {"레벨 3", "ko", {{FontScript::Korean, "레벨 3", false}}},
      // A number inside Arabic reads left to right, on the left of the word before it.
      {"المستوى 12", "ar", {{FontScript::Latin, "12", false}, {FontScript::Arabic, "المستوى ", true}}},
      {"عظيم!", "ar", {{FontScript::Arabic, "عظيم!", true}}},
      {"Level عظيم 2",
       "en",
       {{FontScript::Latin, "Level ", false}, {FontScript::Arabic, "عظيم", true}, {FontScript::Latin, " 2", false}}},
  };
  FontLibrary fonts;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Text);
    const auto runs = fonts.Runs(c.Text, c.Language);
    ASSERT_TRUE(runs);
    std::vector<std::tuple<FontScript, std::string, bool>> got;
    for (const FontRun& run : *runs) {
      got.emplace_back(run.Script, run.Text, run.RightToLeft);
      EXPECT_TRUE(run.Drawable) << run.Text;
    }
    EXPECT_EQ(got, c.Runs);
    EXPECT_EQ(fonts.Coverage(c.Text, c.Language), GlyphCoverage::Complete);
  }
}

TEST(FontLibrary, OnlyACharacterThatNoFontHasIsMissing) {
  FontLibrary fonts;
  // An Egyptian hieroglyph is in none of the interface's fonts.
  EXPECT_EQ(fonts.Coverage("Play \U00013000", "en"), GlyphCoverage::Partial);
  // A single drawable character is enough for Partial; here nothing drawable is left, so the
  // answer is None.
  EXPECT_EQ(fonts.Coverage("\U00013000", "th"), GlyphCoverage::None);
  const auto runs = fonts.Runs("Play \U00013000", "en");
  ASSERT_TRUE(runs);
  // The character that no font has does not get a run of its own; it stays in the one run, which
  // is then marked as not drawable.
  ASSERT_EQ(runs->size(), 1u);
  EXPECT_FALSE(runs->front().Drawable);
}

TEST(FontLibrary, ThaisExclamationMarkDrawsLikeTheLatinOne) {
  FontLibrary fonts;
  const RasterisedText thai = fonts.Rasterise("!", "th", 40, {1, 1, 1, 1});
  const RasterisedText latin = fonts.Rasterise("!", "en", 40, {1, 1, 1, 1});
  ASSERT_EQ(thai.Status, RasterStatus::Ready);
  // Equal width and ink show that both came from the same font: Thai's mark falls through to the
  // Latin one.
  EXPECT_EQ(thai.Width, latin.Width);
  EXPECT_EQ(InkPixels(thai), InkPixels(latin)) << "not the Thai font's empty box";
  // The word and its mark share one baseline: the line is as tall as the taller font needs.
  const RasterisedText word = fonts.Rasterise("สุดยอด!", "th", 40, {1, 1, 1, 1});
  const RasterisedText bare = fonts.Rasterise("สุดยอด", "th", 40, {1, 1, 1, 1});
  EXPECT_GE(word.Width, bare.Width + latin.Width);
  // A tenth of the mark's ink is allowed to go missing in the joined line. The product comes
  // first: 55 * 9 / 10 is 49, while 9 / 10 alone would be 0.
  EXPECT_GE(InkPixels(word), InkPixels(bare) + InkPixels(latin) * 9 / 10);
}

TEST(FontLibrary, AnOutlineSurroundsTheGlyphsInItsColour) {
  FontLibrary fonts;
  TextStyle plain;
  TextStyle outlined;
  outlined.OutlinePixels = 3;
  outlined.OutlineColour = {0, 0, 0, 1};
  const RasterisedText a = fonts.Rasterise("I", "en", 48, plain);
  const RasterisedText b = fonts.Rasterise("I", "en", 48, outlined);
  ASSERT_EQ(b.Status, RasterStatus::Ready);
  EXPECT_EQ(a.Padding, 0);
  EXPECT_EQ(b.Padding, 3);
  EXPECT_EQ(b.Width, a.Width + 6);
  EXPECT_EQ(b.Height, a.Height + 6);
  // Along the middle row: white inside the stroke, black just outside it, nothing further out.
  const int y = b.Height / 2;
  // Points at the four RGBA bytes of column x in row y; the index is widened before multiplying.
  auto at = [&](int x) { return &b.Rgba[(static_cast<std::size_t>(y) * b.Width + x) * 4]; };
  int first = -1, last = -1;
  // The first opaque column sets both ends, later ones move the right end: opaque from 4 to 12
  // gives first 4 and last 12. Blended pixels with alpha of 200 or less do not count.
  for (int x = 0; x < b.Width; ++x)
    if (at(x)[3] > 200) (first < 0 ? first : last) = x, last = x;
  ASSERT_GE(first, 0);
  EXPECT_EQ(at(first)[0], 0) << "the outline's edge is black";
  EXPECT_EQ(at((first + last) / 2)[0], 255) << "the stroke is white";
  EXPECT_GE(last - first + 1, 6 + 2) << "three pixels of outline on each side of the stroke";
  EXPECT_EQ(at(0)[3], 0);
  // A bold line is wider than a regular one.
  TextStyle bold;
  bold.Bold = true;
  EXPECT_GT(fonts.Rasterise("Bold text", "en", 48, bold).Width, fonts.Rasterise("Bold text", "en", 48, plain).Width);
}

TEST(FontLibrary, ArabicRunsRightToLeft) {
  FontLibrary fonts;
  // Alef (a tall stroke) then beh (low and wide): read right to left, the tall stroke is on the right.
  const RasterisedText raster = fonts.Rasterise("اب", "ar", 48, {1, 1, 1, 1});
  ASSERT_EQ(raster.Status, RasterStatus::Ready);
  // The height stands for no ink found yet. It also ends the outer loop, since the break leaves
  // just the inner one; the scan therefore stops at the leftmost solid pixel of the highest inked
  // row.
  int topRow = raster.Height;
  int topColumn = 0;
  for (int y = 0; y < raster.Height && topRow == raster.Height; ++y) {
    for (int x = 0; x < raster.Width; ++x) {
      if (raster.Rgba[(static_cast<std::size_t>(y) * raster.Width + x) * 4 + 3] > 128) {
        topRow = y;
        topColumn = x;
        break;
      }
    }
  }
  ASSERT_LT(topRow, raster.Height);
  EXPECT_GT(topColumn, raster.Width / 2) << "the tallest ink belongs to alef, which must be on the right";
}

TEST(FontLibrary, AFontThatDoesNotOpenIsStoodInForByTheNextOfItsChain) {
  testing_support::TempDir dir;
  testing_support::WriteFile(dir / "Broken.ttf", "not a font at all");
  auto chains = FontLibrary::InstalledChains();
  auto& latin = chains[static_cast<std::size_t>(FontScript::Latin)];
  ASSERT_GE(latin.size(), 2u);
  // Copied before the insert, which shifts the faces along and may move them in memory; afterwards
  // index 0 is the broken one.
  const std::string standIn = latin[0].Name;
  latin.insert(latin.begin(), FontFace{FontScript::Latin, "Broken Sans", (dir / "Broken.ttf").string(), {}});
  FontLibrary fonts(chains);
  EXPECT_EQ(fonts.Face(FontScript::Latin).Name, "Broken Sans") << "nothing is opened before the first text";
  testing::internal::CaptureStderr();
  EXPECT_EQ(fonts.Rasterise("Tap to play", "en", 32, {1, 1, 1, 1}).Status, RasterStatus::Ready);
  // A second size needs a font opened at that size, so this shows that the broken one is not
  // reported a second time.
  EXPECT_EQ(fonts.Rasterise("Tap to play", "en", 40, {1, 1, 1, 1}).Status, RasterStatus::Ready);
  const std::string log = testing::internal::GetCapturedStderr();
  EXPECT_EQ(fonts.Face(FontScript::Latin).Name, standIn);
  EXPECT_NE(log.find("'Broken Sans' at " + (dir / "Broken.ttf").string() + " does not open"), std::string::npos) << log;
  EXPECT_NE(log.find("'" + standIn + "' at "), std::string::npos) << log;
  EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 1) << "said once: " << log;

  // With nothing in the chain that opens, texts of the script are not drawn, and that is said once.
  FontLibrary none({{{{FontScript::Latin, "Broken Sans", (dir / "Broken.ttf").string(), {}}}, {}, {}, {}, {}}});
  testing::internal::CaptureStderr();
  // The other scripts' chains are empty here, so there is nothing to fall through to either.
  EXPECT_EQ(none.Rasterise("Play", "en", 32, {1, 1, 1, 1}).Status, RasterStatus::FontMissing);
  EXPECT_EQ(none.Coverage("Play", "en"), GlyphCoverage::FontMissing);
  const std::string missing = testing::internal::GetCapturedStderr();
  EXPECT_NE(missing.find("no font for this script opens"), std::string::npos) << missing;
}

TEST(FontLibrary, LanguageCodesPickTheirScript) {
  // Both separators are accepted, as in ar_EG and zh-Hant, and KO shows that case does not matter.
  // A script here stands for a choice of fonts, so el belongs to Latin too.
  const std::pair<const char*, FontScript> cases[] = {
      {"en", FontScript::Latin},  {"", FontScript::Latin},       {"el", FontScript::Latin},
      {"ar", FontScript::Arabic}, {"ar_EG", FontScript::Arabic}, {"th", FontScript::Thai},
      {"zh", FontScript::Cjk},    {"zh-Hant", FontScript::Cjk},  {"ja", FontScript::Cjk},
      {"ko", FontScript::Korean}, {"KO", FontScript::Korean},
  };
  for (const auto& [code, script] : cases) EXPECT_EQ(FontLibrary::ScriptFor(code), script) << code;
}

TEST(FontLibrary, EmptyAndMalformedTextAreAnsweredNotDrawn) {
  FontLibrary fonts;
  EXPECT_EQ(fonts.Rasterise("", "en", 32, {1, 1, 1, 1}).Status, RasterStatus::EmptyText);
  EXPECT_EQ(fonts.Coverage("", "en"), GlyphCoverage::None);
  // C3 opens a two-byte UTF-8 sequence that then ends; FF occurs in no valid UTF-8 text.
  EXPECT_EQ(fonts.Coverage("\xC3", "en"), GlyphCoverage::InvalidText);
  // The literal is split because a hex escape takes in as many hex digits as follow, and b is one.
  EXPECT_EQ(fonts.Coverage("a\xFF"
                           "b",
                           "en"),
            GlyphCoverage::InvalidText);
}

TEST(FontLibrary, OneFontObjectPerScriptAndSize) {
  FontLibrary fonts;
  for (int i = 0; i < 3; ++i) {
    fonts.Rasterise("one", "en", 20, {1, 1, 1, 1});
    fonts.Rasterise("two", "ru", 20, {1, 1, 1, 1});
    fonts.Rasterise("three", "en", 30, {1, 1, 1, 1});
  }
  // Nine calls, two fonts: English and Russian share the Latin one at 20, and 30 needs another.
  // The text itself makes no difference.
  EXPECT_EQ(fonts.OpenFontCount(), 2);
}

class TextRenderTest : public test::RenderFixture {};

TEST_F(TextRenderTest, UnchangedTextIsNotRasterisedAgain) {
  RenderFrame frame = Frame();
  for (const Sample& sample : SAMPLES) {
    UiText text;
    text.Text = sample.Text;
    text.Language = sample.Language;
    text.SizePixels = 24;
    frame.Ui.push_back(text);
  }
  Gpu->Draw(frame);
  // A copy, so later draws do not change the numbers compared against.
  const TextCacheStats first = Gpu->Texts().Stats();
  EXPECT_EQ(first.Rasterisations, std::size(SAMPLES));
  Gpu->Draw(frame);
  Gpu->Draw(frame);
  EXPECT_EQ(Gpu->Texts().Stats().Rasterisations, first.Rasterisations);
  EXPECT_EQ(Gpu->Texts().Stats().Hits, first.Hits + 2 * static_cast<std::int64_t>(std::size(SAMPLES)));

  // A new colour is a new picture.
  frame.Ui[0].Text.Colour = {1, 0, 0, 1};
  Gpu->Draw(frame);
  EXPECT_EQ(Gpu->Texts().Stats().Rasterisations, first.Rasterisations + 1);
  EXPECT_EQ(Gpu->Stats().SkippedTexts, 0);
}

TEST_F(TextRenderTest, AlignmentAnchorsTheLineAtItsPosition) {
  const TextAlign aligns[] = {TextAlign::Left, TextAlign::Centre, TextAlign::Right};
  for (TextAlign align : aligns) {
    RenderFrame frame = Frame();
    frame.Camera.ClearColour = {0, 0, 0, 1};
    UiText text;
    text.Text = "HHHHHH";
    text.SizePixels = 30;
    text.Position = {135, 100};
    text.Align = align;
    frame.Ui.push_back(text);
    Gpu->Draw(frame);
    const PixelImage image = Gpu->ReadPixels();
    int leftInk = 0;
    int rightInk = 0;
    for (int y = 100; y < 140; ++y) {
      // The conditional yields the counter itself, so one statement adds to the side x falls on.
      // Column 135 is the anchor and counts as right, which leaves a left-aligned line no ink on
      // the left.
      for (int x = 0; x < WIDTH; ++x) (x < 135 ? leftInk : rightInk) += image.At(x, y).r > 128;
    }
    SCOPED_TRACE(static_cast<int>(align));
    switch (align) {
      case TextAlign::Left:
        EXPECT_EQ(leftInk, 0);
        EXPECT_GT(rightInk, 100);
        break;
      case TextAlign::Centre:
        EXPECT_NEAR(leftInk, rightInk, rightInk / 5);
        EXPECT_GT(rightInk, 50);
        break;
      case TextAlign::Right:
        EXPECT_GT(leftInk, 100);
        EXPECT_EQ(rightInk, 0);
        break;
    }
  }
}

TEST_F(TextRenderTest, AnOutlineSpreadsAroundTheTextWithoutMovingIt) {
  auto whiteColumns = [&](int outline) {
    RenderFrame frame = Frame();
    // On blue, the three colours can be told apart: white has red and blue, the background blue
    // alone, the outline neither.
    frame.Camera.ClearColour = {0, 0, 1, 1};
    UiText text;
    text.Text = "HH";
    text.SizePixels = 30;
    text.Position = {100, 100};
    text.OutlinePixels = outline;
    frame.Ui.push_back(text);
    Gpu->Draw(frame);
    const PixelImage image = Gpu->ReadPixels();
    int first = WIDTH, last = -1, dark = 0;
    for (int y = 90; y < 150; ++y)
      for (int x = 0; x < WIDTH; ++x) {
        const auto px = image.At(x, y);
        if (px.r > 200 && px.b > 200) first = std::min(first, x), last = std::max(last, x);
        dark += px.r < 30 && px.b < 30;
      }
    EXPECT_EQ(Gpu->DrawnTexts().size(), 1u);
    return std::make_tuple(first, last, dark);
  };
  const auto [plainFirst, plainLast, plainDark] = whiteColumns(0);
  const auto [first, last, dark] = whiteColumns(3);
  EXPECT_NEAR(first, plainFirst, 1);
  EXPECT_NEAR(last, plainLast, 1);
  EXPECT_EQ(plainDark, 0);
  EXPECT_GT(dark, 200) << "the black outline around the white glyphs";
  EXPECT_EQ(Gpu->DrawnTexts()[0].Padding, 3);
}

TEST_F(TextRenderTest, TextsMakeWayInTheAtlasForNewOnesAndThoseThatNeverFitHaveTexturesOfTheirOwn) {
  // A running counter: every frame shows new numbers; the atlas fills, and texts unused this frame
  // make way for them, long before they would have been released.
  for (int value = 0; value < 400; ++value) {
    RenderFrame frame = Frame();
    for (int line = 0; line < 6; ++line) {
      UiText text;
      // No number comes twice: frame 0 shows 0 to 5, frame 1 shows 6 to 11, and so on up to 2399.
      text.Text = std::to_string(value * 6 + line) + " gold";
      text.SizePixels = 48;
      text.Position = {10, 10.0f + 50.0f * static_cast<float>(line)};
      frame.Ui.push_back(text);
    }
    Gpu->Draw(frame);
    ASSERT_EQ(Gpu->Stats().SkippedTexts, 0) << value;
    // One draw call for six lines means they share one texture, so none of them was pushed out of
    // the atlas into its own.
    ASSERT_EQ(Gpu->Stats().Ui.DrawCalls, 1) << value;
  }
  EXPECT_GT(Gpu->Texts().Stats().Evictions, 0);

  RenderFrame frame = Frame();
  UiText wide;
  wide.Text = std::string(120, 'W');
  wide.SizePixels = 40;
  frame.Ui.push_back(wide);
  Gpu->Draw(frame);
  EXPECT_EQ(Gpu->Stats().SkippedTexts, 0) << "wider than the atlas, drawn from a texture of its own";
}

TEST_F(TextRenderTest, UnusedTextsAreReleasedAfterAWhile) {
  RenderFrame frame = Frame();
  UiText text;
  text.Text = "00:59";
  frame.Ui.push_back(text);
  Gpu->Draw(frame);
  EXPECT_EQ(Gpu->Texts().Stats().Entries, 1);
  frame.Ui.clear();
  // This draws EvictAfterFrames + 1 frames without the text, one past the limit, so it is gone by
  // the end however the limit's own frame is counted.
  for (int i = 0; i <= TextCache::EvictAfterFrames; ++i) Gpu->Draw(frame);
  EXPECT_EQ(Gpu->Texts().Stats().Entries, 0);
  // Release by age counts as an eviction, just like making room in the atlas.
  EXPECT_EQ(Gpu->Texts().Stats().Evictions, 1);
}

}  // namespace
}  // namespace engine
