/*
 * Checks the text of single event lines, both character by character and by reading them back with
 * an independent JSON parser. Most tests pass a set of fields to one helper, which emits them
 * through a fresh log and returns the captured line, so no test depends on events of another. The
 * cases cover escaping, number formats, values JSON cannot express, nested records and broken
 * UTF-8. The last test writes to files instead and follows how a write error is reported.
 */
#include "engine/EventLog.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace {

using nlohmann::json;

// Returns the line that one event makes. The frame is fixed at 7, so callers can expect
// `"frame":7` in the text. A helper that returns a value cannot use ASSERT, so a missing line is
// recorded as a failure and an empty string is returned instead of reading past the end.
std::string OneLine(std::string_view type, const host::EventFields& fields) {
  engine::EventLog events;
  events.SetCapture(true);
  events.SetFrame(7);
  events.Emit(type, fields);
  EXPECT_EQ(events.Lines().size(), 1u);
  return events.Lines().empty() ? std::string() : events.Lines()[0];
}

constexpr double NAN_DOUBLE = std::numeric_limits<double>::quiet_NaN();
constexpr double INF_DOUBLE = std::numeric_limits<double>::infinity();
constexpr float NAN_FLOAT = std::numeric_limits<float>::quiet_NaN();
constexpr float INF_FLOAT = std::numeric_limits<float>::infinity();

struct TextCase {
  const char* name;
  std::string text;
};

TEST(EventLogTest, StringsComeBackFromAJsonParserAsTheyWent) {
  // The trailing backslash would swallow the closing quote if it were not escaped. The control
  // characters are given with an explicit length of 15, which takes in the literal's own
  // terminating zero, and another zero is appended, so text must not be cut at a zero byte.
  const TextCase cases[] = {
      {"quotes", R"(say "5+7")"},
      {"backslashes", R"(C:\games\mathdrift\)"},
      {"control characters", std::string("a\nb\tc\rd\be\ff\x01g\x1f", 15) + std::string(1, '\0')},
      {"non-ASCII", "√36 · Größe 😀"},
      {"empty", ""},
  };
  for (const TextCase& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string line = OneLine("log", host::EventFields().Add("text", c.text));
    const json parsed = json::parse(line);
    EXPECT_EQ(parsed.at("text").get<std::string>(), c.text) << line;
    // The parser alone would not notice a line break between two fields, since JSON allows it
    // there, but a reader that takes the log line by line would.
    EXPECT_EQ(line.find('\n'), std::string::npos) << "one event, one line";
  }
}

struct NumberCase {
  const char* name;
  host::EventFields::Value value;
  /// The text written; the parser must read the value back from it.
  const char* text;
};

TEST(EventLogTest, NumbersAndTruthValuesComeBackFromAJsonParser) {
  // The type of each literal matters, as it picks the alternative held by the variant. A float
  // must be written with the digits a float needs: 0.8f gives "0.8", not the longer text of the
  // same value widened to a double.
  const NumberCase cases[] = {
      {"int", std::int64_t{12}, "12"},
      {"negative int", std::int64_t{-3}, "-3"},
      {"largest int", std::numeric_limits<std::int64_t>::max(), "9223372036854775807"},
      {"smallest int", std::numeric_limits<std::int64_t>::min(), "-9223372036854775808"},
      {"true", true, "true"},
      {"false", false, "false"},
      {"double", 0.1, "0.1"},
      {"large double", 1e300, "1e+300"},
      {"smallest double", 5e-324, "5e-324"},
      {"float", 0.8f, "0.8"},
      {"third as a float", 1.0f / 3.0f, "0.33333334"},
      {"whole float", 1.0f, "1"},
      {"tiny float", 5e-4f, "5e-04"},
      {"negative zero float", -0.0f, "-0"},
  };
  for (const NumberCase& c : cases) {
    SCOPED_TRACE(c.name);
    host::EventFields fields;
    // Visiting passes the value on in its own type, so each case reaches Add as a game's call with
    // that type would.
    std::visit([&fields](const auto& v) { fields.Add("value", v); }, c.value);
    const std::string line = OneLine("pref", fields);
    // Comparing the text also covers what the values cannot show: -0 and 0 compare equal, so only
    // the text proves that the sign was kept.
    EXPECT_EQ(line, std::string(R"({"frame":7,"type":"pref","value":)") + c.text + "}");
    const json value = json::parse(line).at("value");
    if (const auto* i = std::get_if<std::int64_t>(&c.value)) {
      EXPECT_EQ(value.get<std::int64_t>(), *i);
    } else if (const auto* b = std::get_if<bool>(&c.value)) {
      EXPECT_EQ(value.get<bool>(), *b);
    } else if (const auto* d = std::get_if<double>(&c.value)) {
      EXPECT_EQ(value.get<double>(), *d);
    } else if (const auto* f = std::get_if<float>(&c.value)) {
      // The parser reads a double, and narrowing it must give the very float that was written:
      // "0.33333334" becomes 1.0f / 3.0f again.
      EXPECT_EQ(static_cast<float>(value.get<double>()), *f);
    }
  }
}

TEST(EventLogTest, NumbersThatAreNotFiniteAreWrittenAsNull) {
  // JSON has no notation for these values, and a bare nan or inf would make the whole line
  // unreadable. They are tried in both widths, as the variant holds float and double separately.
  const host::EventFields::Value cases[] = {NAN_DOUBLE, INF_DOUBLE, -INF_DOUBLE,
                                            NAN_FLOAT,  INF_FLOAT,  -INF_FLOAT};
  for (const host::EventFields::Value& value : cases) {
    host::EventFields fields;
    // The second field shows that the line carries on properly after the null.
    std::visit([&fields](const auto& v) { fields.Add("value", v).Add("after", 1); }, value);
    const std::string line = OneLine("pref", fields);
    EXPECT_EQ(line, R"({"frame":7,"type":"pref","value":null,"after":1})");
    EXPECT_TRUE(json::parse(line).at("value").is_null());
  }
}

TEST(EventLogTest, FieldsKeepTheirOrderAndRecordsTheirOwn) {
  host::EventFields::Records shapes;
  shapes.push_back(host::EventFields().Add("text", "5+7").Add("correct", true).Add("sprite", "a"));
  shapes.push_back(host::EventFields().Add("text", "20-8").Add("correct", false));
  const std::string line =
      OneLine("round", host::EventFields().Add("level", 2).Add("answer", 12).Add("shapes", shapes));
  // The order is checked on the text because the parser's object type sorts its keys. The second
  // record has no "sprite", and none may be filled in from the first.
  EXPECT_EQ(line,
            R"({"frame":7,"type":"round","level":2,"answer":12,"shapes":[)"
            R"({"text":"5+7","correct":true,"sprite":"a"},{"text":"20-8","correct":false}]})");
  const json parsed = json::parse(line);
  ASSERT_EQ(parsed.at("shapes").size(), 2u);
  EXPECT_EQ(parsed.at("shapes")[1].at("text"), "20-8");

  // An empty list is still written, as [], and an event without fields ends right after its type
  // with no stray comma.
  EXPECT_EQ(OneLine("round", host::EventFields().Add("shapes", host::EventFields::Records())),
            R"({"frame":7,"type":"round","shapes":[]})");
  EXPECT_EQ(OneLine("quit", host::EventFields()), R"({"frame":7,"type":"quit"})");
}

TEST(EventLogTest, TextThatIsNotUtf8StillMakesALineAParserReads) {
  const std::string line =
      OneLine("log", host::EventFields().Add("text", std::string("bad \xff\xfe byte")));
  // Neither 0xFF nor 0xFE can occur in UTF-8. Each is replaced by U+FFFD, the three bytes EF BF
  // BD, while the text around them stays as it was; the parser would reject the raw bytes.
  EXPECT_EQ(json::parse(line).at("text").get<std::string>(), "bad \xEF\xBF\xBD\xEF\xBF\xBD byte");
}

// A number given as text, and what must stand in the line for it.
struct NumberTextCase {
  const char* text;
  const char* written;
};

// Text that is a number goes into the line unquoted and with its spelling kept, exponent and
// negative zero included. Text that is not a number, such as "bad", becomes null so that the line
// stays valid JSON.
TEST(EventLogTest, NumberTextsComeOutAsTheyCameIn) {
  const NumberTextCase cases[] = {
      {"12", "12"},       {"-4", "-4"},          {"0.8", "0.8"}, {"0.33333334", "0.33333334"},
      {"3e-08", "3e-08"}, {"1e+10", "1e+10"},    {"-0", "-0"},   {"null", "null"},
      {"bad", "null"},    {"1.5e-07", "1.5e-07"}};
  for (const NumberTextCase& c : cases) {
    host::EventFields fields;
    engine::AddNumberText(fields, "value", c.text);
    EXPECT_EQ(OneLine("pref", fields),
              std::string(R"({"frame":7,"type":"pref","value":)") + c.written + "}")
        << c.text;
  }
}

TEST(EventTest, AFileThatRefusesWritesSaysWhyAndIsWrittenNoMore) {
  engine::EventLog events;
  ASSERT_TRUE(events.OpenFile("/dev/full"));
  EXPECT_EQ(events.FileError(), "");
  events.Emit("scene", host::EventFields().Add("name", "MainMenu"));
  // The error shows here because the flush is what pushes the line out to the device; opening
  // /dev/full succeeds on Linux.
  EXPECT_FALSE(events.Flush());
  EXPECT_EQ(events.FileError(), "No space left on device");
  events.Emit("scene", host::EventFields().Add("name", "Game"));
  // The close reports failure too, and the reason stays readable after it, so a caller that looks
  // only at the end still learns of the lost lines.
  EXPECT_FALSE(events.Close());
  EXPECT_EQ(events.FileError(), "No space left on device");

  // The same calls on a writable file, to show that success is reported as well and leaves the
  // reason empty.
  engine::EventLog fine;
  const std::string path = ::testing::TempDir() + "events-fine.jsonl";
  ASSERT_TRUE(fine.OpenFile(path));
  fine.Emit("scene", host::EventFields().Add("name", "MainMenu"));
  EXPECT_TRUE(fine.Flush());
  EXPECT_TRUE(fine.Close());
  EXPECT_EQ(fine.FileError(), "");
}

}  // namespace
