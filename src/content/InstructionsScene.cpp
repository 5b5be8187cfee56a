#include <array>
#include <memory>
#include <string>
#include <string_view>

#include "content/Content.h"
#include "core/SceneNames.h"
#include "core/SpriteNames.h"
#include "menus/InstructionsManager.h"
#include "menus/LoadNewGameTask.h"

namespace content {

namespace {

// The panel picture's card fills 88% of its width. The page text keeps this share of the
// screen's width clear at each side, which leaves it a little room inside the card's rounded
// edge.
constexpr float TEXT_MARGIN = 0.14f;

struct Page {
  const char* name;  ///< Names the page's labels: "<name>Title" and "<name>Text".
  const char* imageName;
  const char* title;
  std::string_view icon;
  const char* text;
};

constexpr std::array<Page, 5> PAGES{{
    {"level", "levelImage",
     // TRANSLATORS: the titles of the five instruction pages. They stand beside a picture in
     // a narrow space: one short word each.
     host::N_("Level"), core::SpriteNames::ICON_LEVEL,
     // TRANSLATORS: the texts of the five instruction pages, which the game wraps to fit its
     // card, breaking lines at spaces only. Keep the numbers as they are, each held to the
     // word it belongs with by a no-break space (U+00A0), and use one wherever else two words
     // should not be parted at the end of a line.
     host::N_("You start at level\u00A01. Three right answers in a row take you up a level, "
              "three wrong ones down. Level\u00A04 is the top.")},
    {"time", "timeImage", host::N_("Time"), core::SpriteNames::ICON_TIME,
     host::N_("A game lasts 60\u00A0seconds. Answer as many as you can before the clock runs "
              "out. Pause whenever you need to.")},
    {"answer", "answerImage", host::N_("Answer"), core::SpriteNames::ICON_ANSWER,
     host::N_("The target number is shown at the top of the screen. Tap the shape whose problem "
              "equals it. Only one does.")},
    {"score", "scoreImage", host::N_("Score"), core::SpriteNames::ICON_SCORE,
     host::N_("A right answer adds twice your level to the score. A wrong one takes your level "
              "away: scores can go below\u00A00.")},
    {"shape", "shapesImage", host::N_("Shapes"), core::SpriteNames::ICON_SHAPES,
     host::N_("The shapes drift and bounce across the middle. After each tap, right or wrong, a "
              "new set of four shapes is dealt.")},
}};

struct PageWidgets {
  host::Label* title;
  host::Label* text;
  host::Image* image;
};

// The instructions' card, on a safe area `w` wide and `height` high.
host::WidgetDef PanelDef(float w, float height) {
  return {"panel", {0.5f * w, 0.55f * height}, {0.92f * w, 0.62f * height}};
}

// A page's title, on a safe area `w` wide, before the instructions place it.
host::WidgetDef TitleDef(const std::string& page, float w) {
  return {page + "Title", {}, {0.25f * w, w / 10.0f}};
}
float TitleFontSize(float w) {
  return w / 10.0f;
}

// A page's text is one label that wraps within the card; the instructions lay it out.
PageWidgets AddPage(host::Host& h, const Page& page, float w, float height) {
  host::Ui& ui = h.GetUi();
  const host::Texts& texts = h.GetTexts();
  const std::string name = page.name;
  PageWidgets widgets{};
  widgets.title = &ui.CreateLabel(TitleDef(name, w), texts.Translate(page.title), TitleFontSize(w),
                                  host::TextAlign::Center, INK);
  widgets.text = &ui.CreateLabel({name + "Text", {}, {w, height / 5.0f}},
                                 texts.Translate(page.text), w / 20.0f);
  widgets.text->SetMargins(TEXT_MARGIN * w, 0.0f);
  widgets.image =
      &ui.CreateImage({page.imageName, {}, {w / 6.0f, w / 6.0f}}, h.GetSprites().Find(page.icon));
  return widgets;
}

}  // namespace

void ForeseeInstructions(host::Host& host) {
  const host::Rect safe = host.GetApp().SafeArea();
  host::Ui& ui = host.GetUi();
  ui.ForeseeImage(PanelDef(safe.width, safe.height),
                  host.GetSprites().Find(core::SpriteNames::PANEL));
  // Fitting the five titles to their one size measures each at every size tried, some 7 ms of
  // the instructions' first frame in a 972x1728 window; the menu's slack does it instead.
  for (const Page& page : PAGES) {
    ui.ForeseeLabel(TitleDef(page.name, safe.width), host.GetTexts().Translate(page.title),
                    TitleFontSize(safe.width));
  }
}

void RegisterInstructionsScene(host::Host& host) {
  host.GetScenes().RegisterScene(core::SceneNames::INSTRUCTIONS, [](host::Host& h) {
    AddBackground(h);
    host::Ui& ui = h.GetUi();
    host::SpriteLibrary& sprites = h.GetSprites();
    const host::Rect safe = h.GetApp().SafeArea();
    const float w = safe.width;
    const float height = safe.height;
    ui.CreateImage(PanelDef(w, height), sprites.Find(core::SpriteNames::PANEL));

    auto manager = std::make_unique<game::InstructionsManager>();
    const PageWidgets level = AddPage(h, PAGES[0], w, height);
    const PageWidgets time = AddPage(h, PAGES[1], w, height);
    const PageWidgets answer = AddPage(h, PAGES[2], w, height);
    const PageWidgets score = AddPage(h, PAGES[3], w, height);
    const PageWidgets shapes = AddPage(h, PAGES[4], w, height);
    // One page's title after another in the same spot: a change of size from page to page
    // would read as a change of rank.
    ui.ShareFontSize({level.title, time.title, answer.title, score.title, shapes.title});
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
    manager->closeModal = &ui.CreateButton({"closeModal", {}, {w / 10.0f, w / 10.0f}},
                                           sprites.Find(core::SpriteNames::ICON_CLOSE));
    manager->next =
        &ui.CreateButton({"next", {}, buttonSize}, sprites.Find(core::SpriteNames::ICON_NEXT));
    manager->previous = &ui.CreateButton({"previous", {}, buttonSize},
                                         sprites.Find(core::SpriteNames::ICON_PREVIOUS));
    // The glyphs are white; on this pale screen they read better in the title's ink.
    for (host::Button* button : {manager->closeModal, manager->next, manager->previous}) {
      button->SetColor(INK);
    }
    h.GetWorld().CreateObject("Instructions").AddScript(std::move(manager));
  });
}

}  // namespace content
