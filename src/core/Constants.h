#pragma once
#include <array>
#include <string_view>

#include "core/PreferenceKeys.h"
#include "core/SceneNames.h"
#include "core/SpriteNames.h"
#include "host/DebugLog.h"
#include "host/Types.h"

namespace core {

/// The fixed numbers, tables and names the rules rest on, and four small rule functions.
/// A holder of static members only; never instantiated. Everything but `screenWidth` and
/// `screenHeight` is fixed at compile time.
struct Constants {
  Constants() = delete;

  /// Bounds of the target answers of levels 1 to 3; `LEVEL_MIN_MAX` holds the same values
  /// and is what the rules read.
  static constexpr int LEVEL1_MIN = 5;
  static constexpr int LEVEL1_MAX = 16;
  static constexpr int LEVEL2_MIN = 16;
  static constexpr int LEVEL2_MAX = 50;
  static constexpr int LEVEL3_MIN = 51;
  static constexpr int LEVEL3_MAX = 100;

  /// Highest difficulty level; levels run from 1 to this.
  static constexpr int MAX_LEVEL = 4;
  /// Length of a run of right answers that raises the level.
  static constexpr int CONSECUTIVE_POSITIVE = 3;
  /// A run of this many wrong answers (counted negatively) lowers the level.
  static constexpr int CONSECUTIVE_NEGATIVE = -3;

  /// Bounds, in world units per second, of an answer shape's speed along each axis.
  static constexpr float VELOCITY_MIN = 0.2f;
  static constexpr float VELOCITY_MAX = 0.5f;

  /// Kept for completeness; each shape kind carries its own size bounds.
  static constexpr float SMALLEST_SHAPE_SIZE = 0.05f;
  static constexpr float LARGEST_SHAPE_SIZE = 0.2f;

  /// The square-root operator, U+221A.
  static constexpr char16_t ROOT = u'\u221A';
  /// The square operator, U+00B2; no level ever draws it.
  static constexpr char16_t SQUARE = u'\u00B2';

  /// Operators by the index the sign draw yields: sum, difference, product, quotient,
  /// square root, square.
  static constexpr std::array<char16_t, 6> SIGNS = {u'+', u'-', u'*', u'/', ROOT, SQUARE};

  /// Row `level - 1`: the half-open range [lower, upper) of a round's target answer. Column 0
  /// is also the lowest first operand of a sum, column 1 the bound of a difference's first.
  /// Rows exist for levels 1 to 5; any other row is a caller error.
  static constexpr int LEVEL_MIN_MAX[5][2] = {{5, 16}, {16, 50}, {51, 100}, {100, 200}, {200, 400}};

  /// Row `level - 1`: the half-open range of indices into `SIGNS` that an equation's sign is
  /// drawn from. Level 5's range is empty: no draw, and the first sign.
  static constexpr int LEVEL_SIGNS[5][2] = {{0, 2}, {0, 4}, {0, 5}, {2, 5}, {0, 0}};

  /// Row `level - 1`: the half-open range of the offsets that make an equation wrong. Every
  /// range holds at least two values, which is what ends the wrong-operand loop.
  static constexpr int LEVEL_INCORRECTNESS[5][2] = {{1, 3}, {2, 5}, {4, 8}, {8, 16}, {16, 32}};

  /// Sprite names of the answer shapes; the same texts as in `SpriteNames`, which has every
  /// other picture's too.
  static constexpr std::string_view TRIANGLE_SPRITE = SpriteNames::TRIANGLE;
  static constexpr std::string_view SQUARE_SPRITE = SpriteNames::SQUARE;
  static constexpr std::string_view CIRCLE_SPRITE = SpriteNames::CIRCLE;
  /// The sprites a dealt shape may get, by the index the round builder draws.
  static constexpr std::array<std::string_view, 3> SPRITE_NAMES = {TRIANGLE_SPRITE, SQUARE_SPRITE,
                                                                   CIRCLE_SPRITE};

  /// The palette. Flash colours are chosen by exact comparison, so any other table of these
  /// colours must be built from the very same single-precision literals.
  static constexpr host::Color lightPink{1.0f, 0.6f, 1.0f, 1.0f};
  static constexpr host::Color lightOrange{1.0f, 0.6f, 0.0f, 1.0f};
  static constexpr host::Color lightGrey{0.937f, 0.937f, 0.937f, 1.0f};
  static constexpr host::Color lightBlue{0.51f, 0.823f, 1.0f, 1.0f};
  static constexpr host::Color lightGreen{0.0f, 1.0f, 0.066f, 1.0f};
  static constexpr host::Color lightRed{1.0f, 0.49f, 0.411f, 1.0f};
  /// The host engine's stock yellow, which the game borrows rather than mixes its own.
  static constexpr host::Color yellow{1.0f, 235.0f / 255.0f, 4.0f / 255.0f, 1.0f};

  /// Scene names as the host loads them; the same texts as in `SceneNames`, which also has
  /// the other two.
  static constexpr std::string_view MAIN_MENU = SceneNames::MAIN_MENU;
  static constexpr std::string_view GAME = SceneNames::GAME;
  static constexpr std::string_view OPTIONS_MENU = SceneNames::OPTIONS_MENU;
  static constexpr std::string_view LOADING = SceneNames::LOADING;
  static constexpr std::string_view GAME_OVER = SceneNames::GAME_OVER;

  /// Preference keys; the same texts as in `PreferenceKeys`, which also has the other three.
  static constexpr std::string_view GAME_VOLUME = PreferenceKeys::GAME_VOLUME;
  static constexpr std::string_view SOUND_VOLUME = PreferenceKeys::SOUND_VOLUME;
  static constexpr std::string_view MAX_SCORE = PreferenceKeys::MAX_SCORE;
  static constexpr std::string_view CURR_SCORE = PreferenceKeys::CURR_SCORE;

  /// Template names: the menu shape button and the answer shape.
  static constexpr std::string_view MENU_SHAPE = "CircleMenu";
  static constexpr std::string_view SHAPE = "Circle";

  /// Width and height of the screen's safe area in pixels; 0 until the main menu stores them
  /// on creation. Every screen-relative layout reads them. Main thread only.
  static inline float screenWidth = 0, screenHeight = 0;

  /// Number of shapes dealt in a round at `level`; the same for every level.
  static int GetNumberOfQuestions(int level);

  /// False when some i with 2 <= i < `number` divides it; so 0, 1, 2 and every negative number
  /// count as prime, which is what the round builder's rejection of prime answers expects.
  static bool IsPrime(int number);

  /// A proper divisor of `number` picked by `level`: level 1 (and any level outside 2..4) the
  /// smallest, level L in 2..4 the L-th smallest or the largest when there are fewer. Writes
  /// "Added: " and the divisor to `log` for every divisor, ascending.
  /// Precondition: `number` has a divisor in [2, number), that is, `IsPrime(number)` is false;
  /// otherwise throws std::invalid_argument.
  static int Divide(int number, int level, host::DebugLog& log);

  /// The flash colour of a tapped shape whose body is `colour`: blue for exactly `lightBlue`,
  /// green for exactly `lightGreen`, red for anything else.
  static host::Color GetColorAfterClick(host::Color colour);
};

// The per-level fields are the first rows of the table the rules read; keep them in step.
static_assert(Constants::LEVEL1_MIN == Constants::LEVEL_MIN_MAX[0][0] &&
              Constants::LEVEL1_MAX == Constants::LEVEL_MIN_MAX[0][1] &&
              Constants::LEVEL2_MIN == Constants::LEVEL_MIN_MAX[1][0] &&
              Constants::LEVEL2_MAX == Constants::LEVEL_MIN_MAX[1][1] &&
              Constants::LEVEL3_MIN == Constants::LEVEL_MIN_MAX[2][0] &&
              Constants::LEVEL3_MAX == Constants::LEVEL_MIN_MAX[2][1]);

}  // namespace core
