#pragma once
#include <string_view>

namespace core {

/// The names the host registers and loads the game's scenes by, every one of them. The event
/// stream, the tests and scripted runs know a scene by its name, so a name never changes; a
/// new scene adds its own here. Never instantiated.
struct SceneNames {
  SceneNames() = delete;

  /// The first scene of every run; it holds the persistent players.
  static constexpr std::string_view MAIN_MENU = "MainMenu";
  static constexpr std::string_view GAME = "Game";
  static constexpr std::string_view OPTIONS_MENU = "OptionsMenu";
  static constexpr std::string_view BEST_SCORE = "BestScore";
  static constexpr std::string_view GAME_OVER = "GameOver2";
  static constexpr std::string_view INSTRUCTIONS = "Instructions";
  /// The screen shown while the game scene loads.
  static constexpr std::string_view LOADING = "Loading";
  /// The review of the game just played, the player's progress, and the practice set-up.
  static constexpr std::string_view REVIEW = "Review";
  static constexpr std::string_view PROGRESS = "Progress";
  static constexpr std::string_view PRACTICE = "Practice";
  /// Lays a run out as the main menu would, then shows the scene the run starts on.
  static constexpr std::string_view START = "Start";
};

}  // namespace core
