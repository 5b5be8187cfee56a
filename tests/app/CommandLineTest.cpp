/*
 * Hands argument lists to app::ParseCommandLine and checks what comes back: the options of a good
 * line, or no options and a message in `error` for a bad one. The tests go through Parse, which
 * lets them write the lists inline. Tables cover the refused lines, the kinds of game and the
 * renderers, while longer single lines cover many flags at once, the extremes and the defaults.
 * The usage text is checked on its own. Tests share no state, so they can run in any order.
 */
#include "CommandLine.h"

#include <gtest/gtest.h>

namespace {

// Takes the list by value so that a braced list can be written at the call. The list starts at the
// first flag, with no program name before it. On success the tests use `error` merely as text to
// print if an assertion fails.
std::optional<app::RunOptions> Parse(std::vector<std::string> args, std::string& error) {
  return app::ParseCommandLine(args, error);
}

TEST(CommandLineTest, ReadsEveryFlag) {
  std::string error;
  const auto o = Parse(
      {"--headless",   "--frames",     "120",       "--input", "in.jsonl",  "--events", "e.jsonl",
       "--events-log", "--screenshot", "s.png",     "--prefs", "/tmp/p.db", "--seed",   "42",
       "--log",        "--safe-area",  "0,88,0,34", "--bot",   "0.8",       "--games",  "3",
       "--lang",       "pt_BR",        "--stats"},
      error);
  // An ASSERT, because the lines below reach through `o`, which holds nothing when the parse
  // fails.
  ASSERT_TRUE(o) << error;
  EXPECT_TRUE(o->headless);
  EXPECT_EQ(o->frames, 120u);
  EXPECT_EQ(o->inputPath, "in.jsonl");
  EXPECT_EQ(o->eventsPath, "e.jsonl");
  EXPECT_TRUE(o->eventsLog);
  EXPECT_EQ(o->screenshotPath, "s.png");
  EXPECT_EQ(o->prefsPath, "/tmp/p.db");
  EXPECT_EQ(o->seed, 42u);
  EXPECT_TRUE(o->log);
  // The value runs left, top, right, bottom, so 0,88,0,34 puts the top inset of 88 at index 1 and
  // the bottom inset of 34 at index 3.
  EXPECT_FLOAT_EQ(o->safeArea[1], 88);
  EXPECT_FLOAT_EQ(o->safeArea[3], 34);
  // The accuracy is optional and must be dereferenced, which relies on --bot being in the list
  // above.
  EXPECT_DOUBLE_EQ(*o->botAccuracy, 0.8);
  EXPECT_EQ(o->games, 3u);
  EXPECT_EQ(o->language, "pt_BR");
  EXPECT_TRUE(o->stats);
}

TEST(CommandLineTest, RejectsBadFlagsAndValuesWithAMessageNamingThem) {
  // `mentions` is a piece the message has to contain, not the whole message, so the wording around
  // it may change freely. Where the piece is a full sentence, that wording is pinned too.
  struct Case {
    std::vector<std::string> args;
    const char* mentions;
  };
  // Some cases turn on their numbers. Seed 4294967296 is one more than 32 bits hold. Insets of 300
  // left and 300 right take 600 from a default width of 540, so no screen is left. A flag in the
  // place of a value, as in --frames --headless, counts as a missing value rather than as the
  // value. Others are refused for what is absent: --games 2 alone is told about --bot.
  const Case cases[] = {
      {{"--frobnicate"}, "--frobnicate"},
      {{"--frames"}, "--frames needs a value"},
      {{"--frames", "-3"}, "--frames"},
      {{"--frames", "0"}, "--frames"},
      {{"--frames", "12x"}, "12x"},
      {{"--seed", "banana"}, "--seed"},
      {{"--seed", "4294967296"}, "--seed"},
      {{"--safe-area", "1,2,3"}, "--safe-area"},
      {{"--safe-area", "1,2,3,-4"}, "--safe-area"},
      {{"--safe-area", "300,0,300,0"}, "no screen"},
      {{"--bot", "1.5"}, "--bot"},
      {{"--bot", "nan"}, "--bot"},
      {{"--games", "2"}, "--bot"},
      {{"--input", "x.jsonl"}, "--headless"},
      {{"--events", "--log"}, "--events needs a value"},
      {{"--events-log"}, "--events FILE"},
      {{"--size", "10x10"}, "--size"},
      {{"--lang"}, "--lang needs a value"},
      {{"--lang", "de/../../x"}, "--lang"},
      {{"--lang", "_de"}, "--lang"},
      {{"--frames="}, "--frames needs a value"},
      {{"--frames", "--headless"}, "--frames needs a value"},
      {{"--prefs", "-h"}, "--prefs needs a value"},
      {{"--headless=yes"}, "--headless takes no value"},
      {{"--seed", "0x10"}, "--seed needs a whole number from 0 to 4294967295, got '0x10'"},
      {{"--seed", "+7"}, "--seed"},
      {{"--size", "720x1280x3"}, "--size"},
      {{"--size", "720x"}, "--size"},
      {{"--safe-area", "1,2,3,4,5"}, "--safe-area"},
      {{"--safe-area", "1,2,,4"}, "--safe-area"},
      {{"--bot", "0.5x"}, "--bot"},
      {{"--bot", " 0.5"}, "--bot"},
      {{"--renderer", "vulkan"}, "--renderer needs auto, gpu or software, got 'vulkan'"},
      {{"--renderer", "GPU"}, "--renderer"},
      {{"stray"}, "The following argument was not expected: stray (see --help)"},
      // A run asked for help still has its other flags checked.
      {{"--help", "--frobnicate"}, "--frobnicate"},
      {{"--mode", "arcade"}, "--mode needs classic, practice or daily, got 'arcade'"},
      {{"--mode", "practice", "--ops", ""}, "--ops needs a value"},
      {{"--mode", "practice", "--ops", "add,"}, "--ops has an empty operation"},
      {{"--mode", "practice", "--ops", "add,times"}, "--ops has an unknown operation 'times'"},
      {{"--mode", "practice", "--level", "0"}, "--level needs a level from 1 to 4, got '0'"},
      {{"--mode", "practice", "--level", "5"}, "--level needs a level from 1 to 4, got '5'"},
      {{"--mode", "practice", "--level", "two"}, "--level"},
      {{"--mode", "daily", "--date", "2027-02-29"}, "--date needs a date of the calendar"},
      {{"--mode", "daily", "--date", "25.12.2026"}, "--date needs a date of the calendar"},
      {{"--mode", "daily", "--date", "2026-13-01"}, "--date needs a date of the calendar"},
      {{"--ops", "add"}, "--ops sets up a practice game: give --mode practice as well"},
      {{"--mode", "daily", "--no-clock"}, "--no-clock sets up a practice game"},
      {{"--level", "2"}, "--level sets up a practice game"},
      {{"--date", "2026-12-25"}, "--date picks the daily challenge: give --mode daily as well"},
      {{"--export-history"}, "--export-history needs a value"},
      {{"--scene"}, "--scene needs a value"},
  };
  for (const Case& c : cases) {
    std::string error;
    // An EXPECT lets the loop go on to the remaining cases after a failure. Printing args[0] needs
    // a case with at least one argument, so an empty list cannot be added to this table.
    EXPECT_FALSE(Parse(c.args, error)) << c.args[0];
    EXPECT_NE(error.find(c.mentions), std::string::npos) << "got: " << error;
  }
}

TEST(CommandLineTest, ReadsTheKindOfGameTheRunPlays) {
  // Filled with divide first, while the flag below says root,div: the order in which operations
  // are named must not matter to the comparison.
  host::OperationSet divideAndRoot;
  divideAndRoot.Add(host::Operation::Divide);
  divideAndRoot.Add(host::Operation::Root);
  struct Case {
    std::vector<std::string> args;
    host::GameMode mode;
    std::optional<host::CalendarDate> date;
  };
  // Practice without further flags means all operations, level 1 and the clock on; --no-clock
  // turns the last argument to false. A daily date is expected twice, inside the mode and in the
  // options' own `date`, which stays empty in the other cases. 2028 is a leap year, so its 29
  // February is accepted, where the table of refusals has the same day in 2027.
  const Case cases[] = {
      {{}, host::GameMode::Classic(), std::nullopt},
      {{"--mode", "classic"}, host::GameMode::Classic(), std::nullopt},
      {{"--mode", "practice"},
       host::GameMode::Practice(host::OperationSet::All(), 1, true),
       std::nullopt},
      {{"--mode", "practice", "--ops", "root,div", "--level", "4", "--no-clock"},
       host::GameMode::Practice(divideAndRoot, 4, false),
       std::nullopt},
      {{"--mode", "daily", "--date", "2028-02-29"},
       host::GameMode::Daily({2028, 2, 29}),
       host::CalendarDate{2028, 2, 29}},
  };
  for (const Case& c : cases) {
    std::string error;
    const auto o = Parse(c.args, error);
    ASSERT_TRUE(o) << error;
    // The first case has no arguments, and back() on an empty vector is undefined, hence the check
    // before it.
    EXPECT_EQ(o->mode, c.mode) << (c.args.empty() ? "no flags" : c.args.back());
    EXPECT_EQ(o->date, c.date);
  }
  std::string error;
  // A lone dash is accepted as the value of --export-history, although the table of refusals shows
  // that -h is not taken as the value of --prefs.
  const auto o = Parse({"--scene", "Progress", "--export-history", "-", "--reset-history"}, error);
  ASSERT_TRUE(o) << error;
  EXPECT_EQ(o->scene, "Progress");
  EXPECT_EQ(o->exportHistoryPath, "-");
  EXPECT_TRUE(o->resetHistory);
}

TEST(CommandLineTest, ReadsTheWindowFlagsAndTheLastOfARepeatedFlag) {
  std::string error;
  // --frames comes twice, first as --frames=5 and then as --frames 9, and the later 9 must win
  // whichever form is used. --help stands before --bot and --safe-area to show that the flags
  // after it are still read. The accuracy 1e-1 shows that exponents are accepted.
  const auto o = Parse({"--size", "720x1280", "--fullscreen", "--renderer", "software",
                        "--ads-config", "ads.ini", "--frames=5", "--frames", "9", "--seed=7",
                        "--help", "--bot", "1e-1", "--safe-area=0,0.5,0,34.25"},
                       error);
  ASSERT_TRUE(o) << error;
  EXPECT_EQ(o->width, 720);
  EXPECT_EQ(o->height, 1280);
  EXPECT_TRUE(o->sizeGiven);
  EXPECT_TRUE(o->fullscreen);
  EXPECT_EQ(o->renderer, backends::RendererChoice::Software);
  EXPECT_EQ(o->adsConfigPath, "ads.ini");
  EXPECT_EQ(o->frames, 9u);
  EXPECT_EQ(o->seed, 7u);
  EXPECT_TRUE(o->help);
  EXPECT_DOUBLE_EQ(*o->botAccuracy, 0.1);
  EXPECT_FLOAT_EQ(o->safeArea[1], 0.5f);
  EXPECT_FLOAT_EQ(o->safeArea[3], 34.25f);
}

TEST(CommandLineTest, ReadsEachRendererToItsKind) {
  using backends::RendererChoice;
  const std::pair<const char*, RendererChoice> cases[] = {{"auto", RendererChoice::Auto},
                                                          {"gpu", RendererChoice::Gpu},
                                                          {"software", RendererChoice::Software}};
  // `error` is made anew for each renderer, so a message printed on failure belongs to that
  // renderer alone.
  for (const auto& [name, kind] : cases) {
    std::string error;
    const auto o = Parse({"--renderer", name}, error);
    ASSERT_TRUE(o) << name << ": " << error;
    EXPECT_EQ(o->renderer, kind) << name;
  }
}

TEST(CommandLineTest, ReadsTheWidestValuesEachFlagTakes) {
  std::string error;
  // The seed is 2^32 - 1, and one more is refused in the table above. The frame count is 2^64 - 1,
  // so it has to be read and kept in an unsigned 64-bit type. An accuracy of 0 is a value of its
  // own and must not be taken for a missing --bot.
  const auto o = Parse({"--seed", "4294967295", "--frames", "18446744073709551615", "--size",
                        "8192x64", "--bot", "0", "--lang", "sr@latin"},
                       error);
  ASSERT_TRUE(o) << error;
  EXPECT_EQ(o->seed, 4294967295u);
  EXPECT_EQ(o->frames, 18446744073709551615u);
  EXPECT_EQ(o->width, 8192);
  EXPECT_EQ(o->height, 64);
  EXPECT_DOUBLE_EQ(*o->botAccuracy, 0.0);
  EXPECT_EQ(o->language, "sr@latin");
}

TEST(CommandLineTest, HelpNamesEveryFlagWithItsValue) {
  const std::string usage = app::UsageText();
  EXPECT_NE(usage.find("Usage: mathdrift"), std::string::npos) << usage;
  for (const char* flag : {"--headless",
                           "--frames N",
                           "--input FILE",
                           "--events FILE",
                           "--events-log",
                           "--screenshot FILE",
                           "--prefs PATH",
                           "--seed N",
                           "--log",
                           "--safe-area L,T,R,B",
                           "--size WxH",
                           "--fullscreen",
                           "--renderer KIND",
                           "--bot P",
                           "--games N",
                           "--stats",
                           "--ads-config FILE",
                           "--lang CODE",
                           "--mode KIND",
                           "--ops LIST",
                           "--level N",
                           "--no-clock",
                           "--date YYYY-MM-DD",
                           "--scene NAME",
                           "--export-history FILE",
                           "--reset-history",
                           "-h,--help"}) {
    // The line break and two spaces in front tie the flag to the start of a line in the option
    // list. Without them --log would be found inside --events-log, and a flag mentioned in
    // another's description would count as listed.
    EXPECT_NE(usage.find(std::string("\n  ") + flag), std::string::npos) << flag << "\n" << usage;
  }
  EXPECT_NE(usage.find("shape whose expression equals it"), std::string::npos) << usage;
  EXPECT_NE(usage.find("\nExit codes: 0 done"), std::string::npos) << usage;
}

TEST(CommandLineTest, NoArgumentsOpenTheWindowWithDefaults) {
  std::string error;
  const auto o = Parse({}, error);
  ASSERT_TRUE(o);
  EXPECT_FALSE(o->headless);
  // The refusals above include --frames 0, so a count of 0 cannot come from the command line and
  // marks a run given no count.
  EXPECT_EQ(o->frames, 0u);
  EXPECT_FALSE(o->seed);
  EXPECT_FALSE(o->eventsLog);
  EXPECT_FALSE(o->stats);
  EXPECT_EQ(o->width, 540);
  EXPECT_EQ(o->height, 960);
  EXPECT_EQ(o->language, "");
  EXPECT_EQ(o->renderer, backends::RendererChoice::Auto);
}

}  // namespace
