/*
 * Builds equations from chosen clock ticks and checks their text, value, length, log lines,
 * equality and regeneration. A tick seeds the generator, so the same tick, level, correctness and
 * answer give the same equation again; tests therefore collect ticks first and rebuild the
 * equations they inspect. Right equations must evaluate to the answer and wrong ones must not,
 * judged by an evaluator that works only from the sign and operands. The equations of one test
 * share the fixture's clock and log, so the tick is set before construction and the log is cleared
 * before its lines are read.
 */
#include "core/Equation.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "TestDoubles.h"
#include "core/Constants.h"

namespace core {
namespace {

using fakes::FixedClock;
using fakes::RecordingLog;

constexpr char16_t ROOT = Constants::ROOT;
// The same sign as ROOT in the three UTF-8 bytes that ToString writes, while GetSign returns it as
// one char16_t.
constexpr const char* ROOT_UTF8 = "\xE2\x88\x9A";
// Both prefixes must match the logged wording exactly, since OffsetsIn sorts the lines by them and
// fails on a line that has neither.
constexpr std::string_view WRONG_PREFIX = "Incorrect number changed by: ";
constexpr std::string_view ADDED_PREFIX = "Added: ";

// The value the text stands for, or nothing when it stands for no integer.
std::optional<long long> Evaluate(const Equation& e) {
  // Widened before the arithmetic, so that a sum or product of two ints cannot overflow.
  const long long first = e.GetFirst();
  const long long second = e.GetSecond();
  switch (e.GetSign()) {
    case u'+':
      return first + second;
    case u'-':
      return first - second;
    case u'*':
      return first * second;
    case u'/':
      // The zero test has to come first, because a remainder by zero is undefined.
      if (second == 0 || first % second != 0) return std::nullopt;
      return first / second;
    case ROOT: {
      // Only the first operand counts for a root. Squaring the rounded root tells perfect squares
      // apart: 2601 gives 51, while 2605 also rounds to 51 but 51 * 51 is 2601, so it has no
      // value.
      const auto root = std::llround(std::sqrt(static_cast<double>(first)));
      if (root * root != first) return std::nullopt;
      return root;
    }
    default:
      return std::nullopt;
  }
}

// Counts the bytes that are not UTF-8 continuation bytes, which have 10 as their top two bits. The
// root sign is three bytes, of which only the first counts, so a root of 2601 is 7 bytes but 5
// characters.
int CountCharacters(const std::string& utf8) {
  int count = 0;
  for (unsigned char byte : utf8) {
    if ((byte & 0xC0) != 0x80) ++count;
  }
  return count;
}

// Levels count from 1 and table rows from 0. The row's upper bound is excluded and primes are
// skipped, so the result is in ascending order and back() is the level's largest composite.
std::vector<int> CompositesOfLevel(int level) {
  std::vector<int> answers;
  for (int a = Constants::LEVEL_MIN_MAX[level - 1][0]; a < Constants::LEVEL_MIN_MAX[level - 1][1];
       ++a) {
    if (!Constants::IsPrime(a)) answers.push_back(a);
  }
  return answers;
}

class EquationTest : public ::testing::Test {
 protected:
  Equation Make(std::uint32_t tick, int level, bool correct, int answer) {
    // The constructor takes its seed from the clock, so the tick must be in place before the
    // equation is made.
    clock.tick = tick;
    return Equation(clock, log, level, correct, answer);
  }

  // The ticks, from `from` on, whose equations satisfy `wanted`. The sign is the first draw
  // of a freshly seeded generator, so scanning ticks is how a test picks an operator.
  std::vector<std::uint32_t> Ticks(int level, bool correct, int answer,
                                   const std::function<bool(const Equation&)>& wanted,
                                   std::size_t count, std::uint32_t from = 0) {
    std::vector<std::uint32_t> found;
    // The scan gives up after 200000 ticks, so a condition no equation meets ends in a failure
    // instead of an endless loop.
    for (std::uint32_t t = from; t < from + 200000 && found.size() < count; ++t) {
      if (wanted(Make(t, level, correct, answer))) found.push_back(t);
    }
    // An ASSERT cannot be used in a function that returns a value. The test goes on with a short
    // list, so callers must check the size or use at() before they index it.
    EXPECT_EQ(found.size(), count) << "too few ticks for level " << level << " answer " << answer;
    return found;
  }

  std::vector<std::uint32_t> TicksWithSign(int level, bool correct, int answer, char16_t sign,
                                           std::size_t count) {
    return Ticks(
        level, correct, answer, [sign](const Equation& e) { return e.GetSign() == sign; }, count);
  }

  FixedClock clock;
  RecordingLog log;
};

// Serves both the right and the wrong text tests; the test that reads the row decides the
// correctness and how many ticks to try.
struct TextCase {
  int level;
  int answer;
  char16_t sign;
  std::set<std::string> texts;  // every text a right equation can have, no more
};

class EquationTextTest : public EquationTest, public ::testing::WithParamInterface<TextCase> {};

// Comparing whole sets catches both a text that never turns up and one that should not exist. The
// scan starts at tick 0 each time, so the sixty samples are the same on every run.
TEST_P(EquationTextTest, RightEquationTakesEveryPossibleTextAndNoOther) {
  const TextCase& c = GetParam();
  std::set<std::string> seen;
  for (std::uint32_t tick : TicksWithSign(c.level, true, c.answer, c.sign, 60)) {
    const Equation e = Make(tick, c.level, true, c.answer);
    seen.insert(e.ToString());
    EXPECT_EQ(Evaluate(e), c.answer) << e.ToString();
  }
  EXPECT_EQ(seen, c.texts);
}

INSTANTIATE_TEST_SUITE_P(
    Examples, EquationTextTest,
    ::testing::Values(
        TextCase{1, 10, u'+', {"5+5", "6+4", "7+3"}},
        // A sum whose margin leaves no room falls back to [low, answer).
        TextCase{1, 6, u'+', {"5+1"}}, TextCase{2, 16, u'+', {"16+0"}},
        TextCase{2, 18, u'+', {"16+2", "17+1"}}, TextCase{3, 51, u'+', {"51+0"}},
        TextCase{1, 10, u'-', {"12-2", "13-3", "14-4", "15-5"}},
        // A difference whose margin passes the bound starts at the answer itself.
        TextCase{1, 15, u'-', {"15-0"}},
        // Products take the level's divisor: 10 is the fourth of 100's, 17 the largest of 51's.
        TextCase{4, 100, u'*', {"10*10"}}, TextCase{3, 51, u'*', {"17*3"}},
        TextCase{2, 12, u'*', {"3*4"}}, TextCase{3, 51, ROOT, {std::string(ROOT_UTF8) + "2601"}}),
    [](const auto& info) {
      // Test names may not hold signs such as + or *, so the index keeps apart rows that share
      // level and answer, like the sum and the difference for 10 at level 1.
      return "level" + std::to_string(info.param.level) + "_answer" +
             std::to_string(info.param.answer) + "_" + std::to_string(info.index);
    });

// The factors run from lowestFactor up to but not including factorBound: 12 and 30 stand for the
// 18 factors 12 to 29.
struct QuotientCase {
  int level;
  int answer;
  int lowestFactor;
  int factorBound;
};

class EquationQuotientTest : public EquationTest,
                             public ::testing::WithParamInterface<QuotientCase> {};

// The second operand is the factor k and the first is k times the answer, so k = 12 for 100 must
// read 1200/12. Four hundred samples have to cover the whole factor range, since the final
// comparison fails on a single missing factor.
TEST_P(EquationQuotientTest, QuotientMultipliesAnswerByEveryFactorOfTheLevel) {
  const QuotientCase& c = GetParam();
  std::set<int> factors;
  for (std::uint32_t tick : TicksWithSign(c.level, true, c.answer, u'/', 400)) {
    const Equation e = Make(tick, c.level, true, c.answer);
    const int k = e.GetSecond();
    EXPECT_EQ(e.GetFirst(), k * c.answer);
    EXPECT_EQ(e.ToString(), std::to_string(k * c.answer) + "/" + std::to_string(k));
    factors.insert(k);
  }
  std::set<int> expected;
  for (int k = c.lowestFactor; k < c.factorBound; ++k) expected.insert(k);
  EXPECT_EQ(factors, expected);
}

INSTANTIATE_TEST_SUITE_P(Levels, EquationQuotientTest,
                         ::testing::Values(QuotientCase{4, 100, 12, 30},  // 1200/12 .. 2900/29
                                           QuotientCase{2, 16, 6, 15},    // 96/6 .. 224/14
                                           QuotientCase{3, 51, 8, 20}),
                         [](const auto& info) {
                           return "level" + std::to_string(info.param.level) + "_answer" +
                                  std::to_string(info.param.answer);
                         });

class WrongTextTest : public EquationTest, public ::testing::WithParamInterface<TextCase> {};

TEST_P(WrongTextTest, WrongEquationTakesEveryPossibleTextAndNoOther) {
  const TextCase& c = GetParam();
  std::set<std::string> seen;
  for (std::uint32_t tick : TicksWithSign(c.level, false, c.answer, c.sign, 200)) {
    const Equation e = Make(tick, c.level, false, c.answer);
    seen.insert(e.ToString());
    // An equation with no integer value yields an empty optional, which is unequal to every
    // answer, so a root of 2605 passes as wrong for 51.
    EXPECT_NE(Evaluate(e), c.answer) << e.ToString();
  }
  EXPECT_EQ(seen, c.texts);
}

// Both ends are included. For 51 the right number is 2601, so 2605 to 2608 are the offsets 4 to 7;
// for 100 at level 4, 10008 to 10015 are the offsets 8 to 15.
std::set<std::string> Roots(int from, int to) {
  std::set<std::string> texts;
  for (int n = from; n <= to; ++n) texts.insert(ROOT_UTF8 + std::to_string(n));
  return texts;
}

// A wrong root shows only its first operand, pushed by every offset of its level's range. The
// other operators show a second operand that is pushed pass after pass with no bound, so their
// wrong texts make no finite row.
INSTANTIATE_TEST_SUITE_P(Roots, WrongTextTest,
                         ::testing::Values(TextCase{3, 51, ROOT, Roots(2605, 2608)},
                                           TextCase{3, 99, ROOT, Roots(9805, 9808)},
                                           TextCase{4, 100, ROOT, Roots(10008, 10015)},
                                           TextCase{4, 196, ROOT, Roots(38424, 38431)}),
                         [](const auto& info) {
                           return "level" + std::to_string(info.param.level) + "_answer" +
                                  std::to_string(info.param.answer);
                         });

TEST_F(EquationTest, RightEvaluatesToTheAnswerAndWrongNeverDoesAtEveryLevel) {
  const std::map<int, std::set<char16_t>> signsOfLevel = {
      {1, {u'+', u'-'}},
      {2, {u'+', u'-', u'*', u'/'}},
      {3, {u'+', u'-', u'*', u'/', ROOT}},
      {4, {u'*', u'/', ROOT}},
  };
  for (const auto& [level, expectedSigns] : signsOfLevel) {
    std::set<char16_t> seen;
    for (int answer : CompositesOfLevel(level)) {
      // Each answer gets the same forty seeds, 7919 apart, from 7919000 to 8227841. The right and
      // the wrong equation share a seed.
      for (std::uint32_t tick = 1000; tick < 1040; ++tick) {
        const Equation right = Make(tick * 7919u, level, true, answer);
        const Equation wrong = Make(tick * 7919u, level, false, answer);
        seen.insert(right.GetSign());
        EXPECT_EQ(Evaluate(right), answer) << right.ToString() << " level " << level;
        EXPECT_NE(Evaluate(wrong), answer) << wrong.ToString() << " level " << level;
        // Holds for answers within the level's range; LengthExamples shows that an answer below it
        // can leave a negative second operand.
        EXPECT_GE(right.GetFirst(), 0) << right.ToString();
        EXPECT_GE(right.GetSecond(), 0) << right.ToString();
      }
    }
    // The signs are gathered over all answers of the level, so a sign that is never drawn fails
    // here just as a foreign one does.
    EXPECT_EQ(seen, expectedSigns) << "level " << level;
  }
}

TEST_F(EquationTest, LengthCountsTheCharactersOfTheText) {
  for (int level = 1; level <= Constants::MAX_LEVEL; ++level) {
    for (int answer : CompositesOfLevel(level)) {
      for (bool correct : {true, false}) {
        const Equation e =
            Make(static_cast<std::uint32_t>(answer * 31 + level), level, correct, answer);
        EXPECT_EQ(e.GetLength(), CountCharacters(e.ToString())) << e.ToString();
      }
    }
  }
}

TEST_F(EquationTest, LengthExamples) {
  struct Case {
    int level;
    int answer;
    std::string text;
    int length;
  };
  const Case cases[] = {
      {3, 51, std::string(ROOT_UTF8) + "2601", 5},
      {1, 16, "12+4", 4},
      {4, 100, "1200/12", 7},
      // A negative answer below the level's range leaves a negative second operand; its minus
      // counts as a character.
      {1, -3, "5+-8", 4},
  };
  for (const Case& c : cases) {
    const auto ticks = Ticks(
        c.level, true, c.answer, [&](const Equation& e) { return e.ToString() == c.text; }, 1);
    // Ticks has already recorded the failure; skipping the row avoids indexing an empty list and
    // lets the other rows run.
    if (ticks.empty()) continue;
    EXPECT_EQ(Make(ticks[0], c.level, true, c.answer).GetLength(), c.length) << c.text;
  }
}

std::vector<int> OffsetsIn(const std::vector<std::string>& lines) {
  std::vector<int> offsets;
  for (const std::string& line : lines) {
    // Searching backwards from position 0 can only match at the start of the line, which makes
    // this a prefix test.
    if (line.rfind(WRONG_PREFIX, 0) == 0) {
      offsets.push_back(std::stoi(line.substr(WRONG_PREFIX.size())));
    } else {
      EXPECT_EQ(line.rfind(ADDED_PREFIX, 0), 0u) << line;
      // Divisor lines come from making the right operands, before any is pushed.
      EXPECT_TRUE(offsets.empty()) << "divisor line after an offset line: " << line;
    }
  }
  return offsets;
}

// The first offset goes to the first operand and the later ones add up on the second. The passes
// stop once an offset differs from the first one and the second operand differs from the pushed
// first. For 51+0 with offsets 5, 5, 6 the first becomes 56; the second becomes 5, goes on because
// 5 repeats the first offset, then ends at 11.
TEST_F(EquationTest, WrongEquationLogsOneOffsetForFirstAndOnePerPassForSecond) {
  int multiPass = 0;
  for (int level = 1; level <= Constants::MAX_LEVEL; ++level) {
    const int lowest = Constants::LEVEL_INCORRECTNESS[level - 1][0];
    const int bound = Constants::LEVEL_INCORRECTNESS[level - 1][1];
    for (int answer : CompositesOfLevel(level)) {
      const std::uint32_t tick = static_cast<std::uint32_t>(answer * 101 + level);
      // Lines pile up over every equation made, so each count needs an empty log.
      log.lines.clear();
      const Equation right = Make(tick, level, true, answer);
      EXPECT_TRUE(OffsetsIn(log.lines).empty()) << right.ToString();

      log.lines.clear();
      const Equation wrong = Make(tick, level, false, answer);
      const std::vector<int> offsets = OffsetsIn(log.lines);
      // Fatal, because the replay below reads offsets[0] and needs at least one pass.
      ASSERT_GE(offsets.size(), 2u) << wrong.ToString();
      for (int offset : offsets) {
        EXPECT_GE(offset, lowest);
        EXPECT_LT(offset, bound);
      }

      // Replay the passes over the right operands drawn from the same tick: each pass adds to
      // what the one before left, and only the last one meets the stopping rule.
      EXPECT_EQ(wrong.GetFirst(), right.GetFirst() + offsets[0]);
      int second = right.GetSecond();
      for (std::size_t pass = 1; pass < offsets.size(); ++pass) {
        second += offsets[pass];
        const bool stops = offsets[pass] != offsets[0] && second != wrong.GetFirst();
        // Must be false for each pass but the last; a true value earlier would mean the loop ran
        // on after its rule was met.
        EXPECT_EQ(stops, pass + 1 == offsets.size()) << wrong.ToString() << " pass " << pass;
      }
      EXPECT_EQ(wrong.GetSecond(), second);
      // Two offsets mean one push for each operand, so more than two show that a pass was
      // repeated.
      if (offsets.size() > 2) ++multiPass;
    }
  }
  EXPECT_GT(multiPass, 0) << "no equation needed a second pass; the loop went untested";
}

TEST_F(EquationTest, EqualsComparesTheSixFieldsOnly) {
  const Equation e = Make(42, 3, false, 51);
  EXPECT_FALSE(e.Equals(nullptr));
  EXPECT_TRUE(e.Equals(&e));

  for (int level = 1; level <= Constants::MAX_LEVEL; ++level) {
    for (bool correct : {true, false}) {
      const int answer = CompositesOfLevel(level).back();
      const Equation a = Make(777, level, correct, answer);
      const Equation b = Make(777, level, correct, answer);
      EXPECT_TRUE(a.Equals(&b)) << a.ToString();
      EXPECT_TRUE(b.Equals(&a)) << b.ToString();
    }
  }

  // 5+1 is the only sum for 6 at level 1, whatever the seed: equal despite unlike generators.
  const auto ticks = TicksWithSign(1, true, 6, u'+', 2);
  ASSERT_EQ(ticks.size(), 2u);
  const Equation early = Make(ticks[0], 1, true, 6);
  const Equation late = Make(ticks[1], 1, true, 6);
  EXPECT_TRUE(early.Equals(&late));
}

TEST_F(EquationTest, EqualsSeesEveryComparedField) {
  const Equation base = Make(42, 3, true, 51);
  // Each change touches one setting and does not regenerate, so the operands and sign stay as they
  // were and only the named field can make the difference.
  const std::pair<const char*, std::function<void(Equation&)>> changes[] = {
      {"answer", [](Equation& e) { e.ChangeAnswer(e.GetAnswer() + 1); }},
      {"level", [](Equation& e) { e.ChangeLevel(e.GetLevel() + 1); }},
      {"correctness", [](Equation& e) { e.ChangeCorrect(!e.GetCorrectness()); }},
  };
  for (const auto& [field, change] : changes) {
    // A fresh copy for each change, so that one change cannot hide whether the next is noticed.
    Equation changed = base;
    ASSERT_TRUE(changed.Equals(&base));
    change(changed);
    EXPECT_FALSE(changed.Equals(&base)) << field;
    EXPECT_FALSE(base.Equals(&changed)) << field;
  }

  // Same level, answer and correctness, other operands.
  const auto ticks = Ticks(
      4, true, 100, [](const Equation& e) { return e.GetSign() == u'/'; }, 30);
  // Without this flag the loop would pass unnoticed if all thirty quotients had the same factor.
  bool foundOther = false;
  const Equation firstQuotient = Make(ticks.at(0), 4, true, 100);
  for (std::uint32_t tick : ticks) {
    const Equation other = Make(tick, 4, true, 100);
    if (other.GetSecond() != firstQuotient.GetSecond()) {
      EXPECT_FALSE(other.Equals(&firstQuotient)) << other.ToString();
      foundOther = true;
    }
  }
  EXPECT_TRUE(foundOther);

  // Same answer, other operator.
  const Equation sum = Make(TicksWithSign(3, true, 51, u'+', 1).at(0), 3, true, 51);
  const Equation root = Make(TicksWithSign(3, true, 51, ROOT, 1).at(0), 3, true, 51);
  EXPECT_FALSE(sum.Equals(&root));
}

// A root shows only the number under it: two wrong roots pushed to the same number read the
// same on their shapes, whatever the hidden second operand ended up as.
TEST_F(EquationTest, RootsThatReadTheSameAreEqualWhateverTheHiddenOperand) {
  // A wrong root for 120 shows 14400 plus an offset from 8 to 15, so among 400 ticks the same
  // eight numbers keep coming back, and the search needs one repeat with another hidden operand.
  const auto ticks = TicksWithSign(4, false, 120, ROOT, 400);
  std::optional<Equation> first;
  std::optional<Equation> twin;
  for (std::uint32_t tick : ticks) {
    Equation e = Make(tick, 4, false, 120);
    if (!first) {
      first = e;
    } else if (e.GetFirst() == first->GetFirst() && e.GetSecond() != first->GetSecond()) {
      twin = e;
      break;
    }
  }
  // Fatal, because both optionals are dereferenced below; twin is only set once first is.
  ASSERT_TRUE(twin) << "no two wrong roots under the same number with other hidden operands";
  ASSERT_EQ(twin->ToString(), first->ToString());
  EXPECT_TRUE(twin->Equals(&*first)) << twin->ToString();
  EXPECT_TRUE(first->Equals(&*twin));

  // The second operand still counts wherever it is shown.
  const auto quotients = TicksWithSign(4, false, 120, u'/', 60);
  // Compares all 3600 ordered pairs, so equality must agree with the text in both directions: same
  // text means equal, other text means unequal.
  for (std::uint32_t a : quotients) {
    for (std::uint32_t b : quotients) {
      const Equation x = Make(a, 4, false, 120);
      const Equation y = Make(b, 4, false, 120);
      EXPECT_EQ(x.Equals(&y), x.ToString() == y.ToString()) << x.ToString() << " " << y.ToString();
    }
  }
}

// The copy must carry the generator's current state. If it restarted the sequence or drew from the
// original's generator, the two would part within the rounds.
TEST_F(EquationTest, CopyContinuesTheSameRandomSequence) {
  Equation original = Make(1234, 4, false, 120);
  Equation copy = original;
  for (int round = 0; round < 20; ++round) {
    original.GenerateQuestion();
    copy.GenerateQuestion();
    ASSERT_TRUE(original.Equals(&copy)) << "round " << round;
  }
}

TEST_F(EquationTest, RegeneratingFollowsChangedSettings) {
  Equation e = Make(5, 1, true, 6);
  e.ChangeLevel(4);
  e.ChangeAnswer(100);
  e.ChangeCorrect(false);
  EXPECT_EQ(e.GetLevel(), 4);
  EXPECT_EQ(e.GetAnswer(), 100);
  EXPECT_FALSE(e.GetCorrectness());

  std::set<char16_t> signs;
  for (int round = 0; round < 50; ++round) {
    // Each call draws on from the same generator, so the rounds vary without a new tick and should
    // show all three signs of level 4.
    e.GenerateQuestion();
    signs.insert(e.GetSign());
    EXPECT_NE(Evaluate(e), 100) << e.ToString();
  }
  EXPECT_EQ(signs, (std::set<char16_t>{u'*', u'/', ROOT}));

  e.ChangeCorrect(true);
  e.GenerateQuestion();
  EXPECT_EQ(Evaluate(e), 100) << e.ToString();
}

TEST_F(EquationTest, FifthLevelRowAlwaysSums) {
  for (std::uint32_t tick = 0; tick < 50; ++tick) {
    const Equation e = Make(tick, 5, true, 300);
    EXPECT_EQ(e.GetSign(), u'+');
    // With the first operand from 200 to 289, the second runs from 100 down to 11.
    EXPECT_GE(e.GetFirst(), 200);
    EXPECT_LT(e.GetFirst(), 290);
    EXPECT_EQ(e.GetFirst() + e.GetSecond(), 300);
  }
}

TEST_F(EquationTest, LevelOutsideTheTablesIsRefused) {
  for (int level : {0, -1, 6, 100}) {
    EXPECT_THROW(Make(1, level, true, 12), std::out_of_range) << level;
  }
  Equation e = Make(1, 2, true, 16);
  // Changing the level is accepted even when no row exists for it; the exception comes only when
  // the next question is generated.
  e.ChangeLevel(6);
  EXPECT_THROW(e.GenerateQuestion(), std::out_of_range);
}

}  // namespace
}  // namespace core
