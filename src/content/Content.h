#pragma once
#include <array>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/SceneNames.h"
#include "host/Host.h"
#include "menus/GameSession.h"

namespace content {

/// The name of the catalogues of the game's texts: <locale>/<language>/LC_MESSAGES/<domain>.mo.
inline constexpr std::string_view TEXT_DOMAIN = "mathdrift";

/// The screens with a banner at the bottom, by their scenes' names, in the order the ad
/// identifier file lists their units.
inline constexpr std::array<std::string_view, 5> BANNER_SCREENS = {
    core::SceneNames::MAIN_MENU, core::SceneNames::GAME, core::SceneNames::OPTIONS_MENU,
    core::SceneNames::BEST_SCORE, core::SceneNames::GAME_OVER};

class Easel;

/// What a run asks of its games.
struct ContentOptions {
  /// The kind of game the play buttons start.
  host::GameMode playMode;
  /// The date the daily challenge takes; none is today.
  std::optional<host::CalendarDate> dailyDate;
};

/// Registers everything a run needs before its first scene: art, sounds, the object
/// templates and the scenes. The pictures are taken from `easel` when given (one that an
/// ArtAhead draws onto, which must outlive the host's sprites), else each is drawn when first
/// shown.
void InstallContent(host::Host& host, Easel* easel = nullptr, const ContentOptions& options = {});

/// The names of every scene a run can start on, in the order they are registered.
std::vector<std::string> SceneNames();

// The pieces, each in a file of its own.

/// The answer-shape template "Circle" (tag "Shape").
void RegisterAnswerShapeTemplate(host::Host& host);
/// The menu-shape template "CircleMenu".
void RegisterMenuShapeTemplate(host::Host& host);
/// The persistent players' template "Players": the menu, music and sound players.
void RegisterPlayerTemplates(host::Host& host);

using Session = std::shared_ptr<game::GameSession>;

void RegisterGameScene(host::Host& host, Session session);
void RegisterMainMenuScene(host::Host& host, Session session);
void RegisterOptionsMenuScene(host::Host& host);
void RegisterBestScoreScene(host::Host& host);
void RegisterGameOverScene(host::Host& host, Session session);
void RegisterInstructionsScene(host::Host& host);
void RegisterLoadingScene(host::Host& host);
void RegisterReviewScene(host::Host& host);
void RegisterProgressScene(host::Host& host, Session session);
void RegisterPracticeScene(host::Host& host, Session session);
/// The scene "Start", which lays out the run as the main menu would and then shows the
/// scene `first`: how a run starts on any screen.
void RegisterStartScene(host::Host& host, const std::string& first);

/// Makes the three persistent players as objects of the scene being built, the way the main
/// menu holds them. Tests that start in another scene call it to stand in for the main menu.
void AddPersistentPlayers(host::Host& host);

/// Tells the host what the instructions will show that takes longest to make the first
/// time (their card at the size shown), so that a window makes it between the frames of the
/// screen that opens them. Call while building that screen.
void ForeseeInstructions(host::Host& host);

/// Tells the host what the game-over screen shows first that takes longest to make: its
/// buttons' pictures, turning and tinted, and its icons. Call from the scene before it, while
/// nothing else would push those pictures out again.
void ForeseeGameOver(host::Host& host);

/// A full-screen background picture behind everything else of a scene.
void AddBackground(host::Host& host);

/// The ink of the screens' words, and the tints of their buttons: to go on, to go back.
constexpr host::Color INK{0.16f, 0.2f, 0.42f, 1.0f};
constexpr host::Color GO_TINT{0.16f, 0.62f, 0.36f, 1.0f};
constexpr host::Color BACK_TINT{0.4f, 0.46f, 0.68f, 1.0f};
constexpr host::Color OPEN_TINT{0.22f, 0.42f, 0.82f, 1.0f};

/// Fractions of the safe area a scene lays itself out on: x of its width, y of its height,
/// from the lower-left corner.
struct ScreenFractions {
  float w = 0;
  float h = 0;
  host::Vec2 At(float x, float y) const { return {x * w, y * h}; }
};
/// The safe area of the scene being built.
ScreenFractions SafeFractions(host::Host& host);

/// A screen's title at the top, as every screen has one.
host::Label& AddTitle(host::Host& host, const std::string& text);

/// A button and the word on it.
struct TextButton {
  host::Button* button;
  host::Label* text;
};
/// A pill-shaped button with a word on it, of `size` about `centre` (screen pixels), the word
/// in `fontSize` and the pill tinted `tint`; hiding the button hides its word.
TextButton AddTextButton(host::Host& host, const std::string& name, host::Vec2 centre,
                         host::Vec2 size, const std::string& text, float fontSize, host::Color tint,
                         host::Widget* parent = nullptr);

/// A rounded button that stands for one choice, with its word; the script colours it as chosen
/// or not.
TextButton AddChoiceButton(host::Host& host, const std::string& name, host::Vec2 centre,
                           host::Vec2 size, const std::string& text, float fontSize);

}  // namespace content
