#pragma once
#include <string_view>

namespace core {

/// The keys of the host's preference store: the player's settings and scores.
/// Every reader and writer uses these texts, so a renamed key would silently lose players'
/// settings; change them never. Never instantiated.
struct PreferenceKeys {
  PreferenceKeys() = delete;

  /// Float, 0 (silent) to 1 (full): volume of the game music.
  static constexpr std::string_view GAME_VOLUME = "gameVolume";
  /// Float, 0 to 1: volume of every sound effect.
  static constexpr std::string_view SOUND_VOLUME = "soundVolume";
  /// Float, 0 to 1: volume of the menu music.
  static constexpr std::string_view MENU_VOLUME = "menuVolume";
  /// Integer, 1 to show the instruction pages before a game, 0 not to; readers test for 1.
  static constexpr std::string_view SHOW_INSTRUCTIONS = "showInstructions";
  /// Integer: the best final score so far; absent until a game ends above 0.
  static constexpr std::string_view MAX_SCORE = "maxScore";
  /// Integer: the final score of the last game played to its end; may be negative.
  static constexpr std::string_view CURR_SCORE = "currScore";
  /// Integer: the score written when a game begins, always 0.
  static constexpr std::string_view SCORE = "Score";

  // The practice set-up's choices, beside the seven above; absent until the player makes one.

  /// Integer: the operations a practice deals, one bit each in host::Operation's order; all
  /// five when absent.
  static constexpr std::string_view PRACTICE_OPERATIONS = "practiceOperations";
  /// Integer, 1 to 4: the level a practice starts at; 1 when absent.
  static constexpr std::string_view PRACTICE_LEVEL = "practiceLevel";
  /// Integer: 1 for a practice against the 60-second clock, 0 for one without; 1 when absent.
  static constexpr std::string_view PRACTICE_CLOCK = "practiceClock";
  /// Integer: 1 to show × and ÷ on the shapes for * and /, in every kind of game; 0 when absent.
  static constexpr std::string_view SCHOOL_SIGNS = "schoolSigns";
};

}  // namespace core
