#include <array>
#include <memory>
#include <string>

#include "content/Content.h"
#include "menus/InstructionsManager.h"
#include "menus/LoadNewGameTask.h"

namespace content {

namespace {

constexpr std::size_t LINES_PER_PAGE = 4;
// Distance between the lines of a page's text, in font sizes.
constexpr float LINE_SPACING = 1.4f;
// The page titles' colour, which the buttons share.
constexpr host::Color INK{0.16f, 0.2f, 0.42f, 1.0f};

struct Page {
  const char* name;  ///< Names the page's labels: "<name>Title" and "<name>Text".
  const char* imageName;
  const char* title;
  const char* icon;
  std::array<const char*, LINES_PER_PAGE> lines;
};

constexpr std::array<Page, 5> PAGES{{
    {"level",
     "levelImage",
     "Level",
     "Icon.Level",
     {"You start at level 1.", "Three right answers in a row", "take you up a level, three wrong",
      "ones down. Level 4 is the top."}},
    {"time",
     "timeImage",
     "Time",
     "Icon.Time",
     {"A game lasts 60 seconds.", "Answer as many as you can", "before the clock runs out.",
      "Pause whenever you need to."}},
    {"answer",
     "answerImage",
     "Answer",
     "Icon.Answer",
     {"The target number is shown", "at the top of the screen.", "Tap the shape whose problem",
      "equals it. Only one does."}},
    {"score",
     "scoreImage",
     "Score",
     "Icon.Score",
     {"A right answer adds twice", "your level to the score.", "A wrong one takes your level",
      "away: scores can go below 0."}},
    {"shape",
     "shapesImage",
     "Shapes",
     "Icon.Shapes",
     {"The shapes drift and bounce", "across the middle. After each", "tap, right or wrong, a new",
      "set of four shapes is dealt."}},
}};

struct PageWidgets {
  host::Label* title;
  host::Label* text;
  host::Image* image;
};

// A page's text is one label per line: the page's text label holds the first line and is
// laid out by the instructions; the further lines hang below it as its children, so they are
// shown and hidden with it.
PageWidgets AddPage(host::Host& h, const Page& page, float w, float height) {
  host::Ui& ui = h.GetUi();
  const std::string name = page.name;
  const float font = w / 20.0f;
  const host::Vec3 centre = h.GetCamera().ViewportToScreen({0.5f, 0.5f, 0.0f});
  PageWidgets widgets{};
  widgets.title = &ui.CreateLabel({name + "Title", {}, {0.25f * w, w / 10.0f}}, page.title,
                                  w / 10.0f, host::TextAlign::Center, INK);
  widgets.text = &ui.CreateLabel({name + "Text", {centre.x, centre.y}, {w, height / 5.0f}},
                                 page.lines[0], font);
  for (std::size_t line = 1; line < LINES_PER_PAGE; ++line) {
    const float y = centre.y - static_cast<float>(line) * LINE_SPACING * font;
    host::WidgetDef def{
        name + "Text." + std::to_string(line), {centre.x, y}, {w, font * 1.2f}, widgets.text};
    ui.CreateLabel(def, page.lines[line], font);
  }
  widgets.image =
      &ui.CreateImage({page.imageName, {}, {w / 6.0f, w / 6.0f}}, h.GetSprites().Find(page.icon));
  return widgets;
}

}  // namespace

void RegisterInstructionsScene(host::Host& host) {
  host.GetScenes().RegisterScene(std::string(game::INSTRUCTIONS_SCENE), [](host::Host& h) {
    AddBackground(h);
    host::Ui& ui = h.GetUi();
    host::SpriteLibrary& sprites = h.GetSprites();
    const host::Rect safe = h.GetApp().SafeArea();
    const float w = safe.width;
    const float height = safe.height;
    ui.CreateImage({"panel", {0.5f * w, 0.55f * height}, {0.92f * w, 0.62f * height}},
                   sprites.Find("Panel"));

    auto manager = std::make_unique<game::InstructionsManager>();
    const PageWidgets level = AddPage(h, PAGES[0], w, height);
    const PageWidgets time = AddPage(h, PAGES[1], w, height);
    const PageWidgets answer = AddPage(h, PAGES[2], w, height);
    const PageWidgets score = AddPage(h, PAGES[3], w, height);
    const PageWidgets shapes = AddPage(h, PAGES[4], w, height);
    manager->levelTitle = level.title;
    manager->levelText = level.text;
    manager->levelImage = level.image;
    manager->timeTitle = time.title;
    manager->timeText = time.text;
    manager->timeImage = time.image;
    manager->answerTitle = answer.title;
    manager->answerText = answer.text;
    manager->answerImage = answer.image;
    manager->scoreTitle = score.title;
    manager->scoreText = score.text;
    manager->scoreImage = score.image;
    manager->shapeTitle = shapes.title;
    manager->shapeText = shapes.text;
    manager->shapesImage = shapes.image;

    const host::Vec2 buttonSize{w / 6.0f, w / 6.0f};
    manager->closeModal =
        &ui.CreateButton({"closeModal", {}, {w / 10.0f, w / 10.0f}}, sprites.Find("Icon.Close"));
    manager->next = &ui.CreateButton({"next", {}, buttonSize}, sprites.Find("Icon.Next"));
    manager->previous =
        &ui.CreateButton({"previous", {}, buttonSize}, sprites.Find("Icon.Previous"));
    // The glyphs are white; on this pale screen they read better in the title's ink.
    for (host::Button* button : {manager->closeModal, manager->next, manager->previous}) {
      button->SetColor(INK);
    }
    h.GetWorld().CreateObject("Instructions").AddScript(std::move(manager));
  });
}

}  // namespace content
