// What fitting a label's text costs: the first layout of a long instruction page, which wraps
// and shrinks with the game's real font, and the frames after it, which reuse the lines.
#include <benchmark/benchmark.h>

#include <stdexcept>

#include "backends/sdl/TtfText.h"
#include "engine/Translations.h"
#include "engine/WidgetSystem.h"

namespace {

// The German level page, among the longest texts, on the card of a 540 x 960 screen.
const std::string PAGE_TEXT =
    "Du beginnst auf Stufe 1. Drei richtige Antworten hintereinander bringen dich eine Stufe "
    "h\u00F6her, drei falsche eine Stufe tiefer. Stufe 4 ist die h\u00F6chste.";
constexpr host::Rect CARD_TEXT{75.6f, 384.0f, 388.8f, 192.0f};

std::unique_ptr<backends::TtfText> Font() {
  std::string error;
  auto font = backends::TtfText::Create(MATHDRIFT_FONT, error);
  if (!font) throw std::runtime_error(error);
  return font;
}

// Draws nothing; the widgets' own work is what is measured.
class NoRenderer final : public engine::Renderer {
 public:
  void UploadSprite(const host::Sprite&, const host::SpriteImage&) override {}
  void BeginFrame(host::Color) override {}
  void DrawTriangles(const host::Sprite*, const std::vector<engine::Vertex>&) override {}
  void DrawSprite(const host::Sprite*, const host::Rect&, float, host::Color) override {}
  void DrawText(const std::string& text, float, float, int, host::Color) override {
    benchmark::DoNotOptimize(text.data());
  }
  void EndFrame() override {}
  bool SaveScreenshot(const std::string&, std::string&) override { return false; }
};

void BM_LayOutAPageText(benchmark::State& state) {
  const auto font = Font();
  for (auto _ : state) {
    benchmark::DoNotOptimize(
        engine::LayOutText(PAGE_TEXT, 27, CARD_TEXT, host::TextAlign::Center, *font));
  }
}
BENCHMARK(BM_LayOutAPageText);

// A title that must shrink several sizes before it fits its narrow box.
void BM_LayOutAShrinkingTitle(benchmark::State& state) {
  const auto font = Font();
  for (auto _ : state) {
    benchmark::DoNotOptimize(engine::LayOutText("\u0423\u0440\u043E\u0432\u0435\u043D\u044C", 54,
                                                {67.5f, 166.0f, 135.0f, 54.0f},
                                                host::TextAlign::Center, *font));
  }
}
BENCHMARK(BM_LayOutAShrinkingTitle);

void BM_DrawAnUnchangedPageLabel(benchmark::State& state) {
  const auto font = Font();
  engine::WidgetSystem widgets;
  host::Label& label = widgets.CreateLabel({"text", {270, 480}, {540, 192}}, PAGE_TEXT, 27,
                                           host::TextAlign::Center, {});
  label.SetMargins(75.6f, 0);
  NoRenderer renderer;
  for (auto _ : state) widgets.Draw(renderer, *font, 960);
}
BENCHMARK(BM_DrawAnUnchangedPageLabel);

// The lookup every scene makes for each of its texts as it is built.
void BM_TranslateAText(benchmark::State& state) {
  std::vector<std::string> warnings;
  const engine::Translations texts({"de"}, std::string(MATHDRIFT_LOCALE_DIR), "mathdrift",
                                   warnings);
  if (texts.Language() != "de") throw std::runtime_error("no German catalogue");
  for (auto _ : state) benchmark::DoNotOptimize(texts.Translate("Show instructions"));
}
BENCHMARK(BM_TranslateAText);

}  // namespace

BENCHMARK_MAIN();
