#pragma once
#include <string>

#include "host/Clock.h"
#include "host/DebugLog.h"
#include "host/GameRecord.h"
#include "host/Random.h"

namespace core {

/// One question of a round: an operator and one or two operands made for a target answer at a
/// difficulty level, either right (it evaluates to the answer) or wrong (its operands were
/// pushed up from a right one). Copyable; a copy continues the same random sequence.
class Equation {
 public:
  /// Makes and generates an equation for answer `ans` at `level` (1 to 5; the game uses 1 to
  /// 4), right when `correct`. `rand` is seeded once from `clock`'s tick, so equations made in
  /// the same millisecond with the same arguments are equal. `log` receives the lines written
  /// while generating and must outlive this equation and its copies; `clock` is read only
  /// here. Throws std::out_of_range for a level outside 1 to 5.
  /// `signs`, when not empty, are the operations the sign is drawn from, each as likely,
  /// instead of the level's own draw (a practice game's choice).
  Equation(host::Clock& clock, host::DebugLog& log, int level, bool correct, int ans,
           host::OperationSet signs = {});
  /// As above, with the generator seeded from `seed` rather than the clock: the same seed
  /// gives the same equation on every machine (the daily challenge's rounds).
  Equation(std::uint32_t seed, host::DebugLog& log, int level, bool correct, int ans,
           host::OperationSet signs = {});

  /// Draws a fresh sign and operands for the current level, answer and correctness, continuing
  /// this equation's random sequence. Throws std::out_of_range for a level outside 1 to 5.
  void GenerateQuestion();

  /// Difficulty level, 1 to 4 in the game.
  int GetLevel() const { return level; }
  /// Sets the level used by the next `GenerateQuestion`; the operands keep their values.
  void ChangeLevel(int newLevel) { level = newLevel; }
  /// True for a right equation.
  bool GetCorrectness() const { return correctOrNot; }
  /// Sets the correctness used by the next `GenerateQuestion`.
  void ChangeCorrect(bool correct) { correctOrNot = correct; }
  /// The round's target answer.
  int GetAnswer() const { return answer; }
  /// Sets the answer used by the next `GenerateQuestion`.
  void ChangeAnswer(int ans) { answer = ans; }
  /// First operand; for a square root, the number under the root.
  int GetFirst() const { return first; }
  /// Second operand; not shown for a square root.
  int GetSecond() const { return second; }
  /// The operator, one of `Constants::SIGNS`.
  char16_t GetSign() const { return sign; }

  /// The text shown on the shape, in UTF-8: "√36" for a root, otherwise first, sign and second
  /// with no spaces, as in "12+4" or "24/2".
  std::string ToString() const;

  /// What the expression comes to: exact for the right one, and for a wrong one perhaps not a
  /// whole number (a pushed quotient, the root of a number that is no square).
  double GetValue() const;

  /// Number of characters (not bytes) of the text form: the digits of the shown operands, a
  /// minus sign counting as one, plus one for the operator.
  int GetLength() const;

  /// True when `other` is present, has the same answer, correctness, level and sign, and reads
  /// the same: the same first operand, and the same second one unless the sign is a root, which
  /// does not show it. The random generators take no part.
  bool Equals(const Equation* other) const;

 private:
  void GenerateSign();
  void GenerateNumbers();
  void GenerateSum();
  void GenerateDifference();
  void GenerateMultiplication();
  void GenerateDivision();
  void GenerateRoot();
  int GenerateRandNumberForModification();
  int GenerateWrongNumber(int number, int random);

  char16_t sign = u'+';
  int first = 0;
  int second = 0;
  bool correctOrNot;
  int answer;
  int level;
  host::OperationSet signs;
  host::Random rand;
  host::DebugLog* log;
};

}  // namespace core
