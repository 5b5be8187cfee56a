/*
 * Tests how a stream of JSON lines becomes input events queued by frame, and how bad or unbounded
 * input is refused. Two tables run single lines through ParseJsonLines and check the event taken
 * out or the exact message, and the tests after them use whole inputs and a queue already in use.
 * The size limits are tried on finished strings and on a stream that never ends, which counts what
 * it hands out to show that reading stopped.
 */
#include "backends/headless/ScriptedInput.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <streambuf>

#include "engine/DataFile.h"

namespace backends {
namespace {

using Kind = engine::PointerEvent::Kind;

// One accepted line and the single event it must yield. `frame` is also the key the test asks for,
// so a line filed under another frame fails as an empty Take.
struct GoodLine {
  const char* line;
  std::uint64_t frame;
  Kind kind;
  host::Vec2 position;
};

class GoodLineTest : public ::testing::TestWithParam<GoodLine> {};

TEST_P(GoodLineTest, ParsesToOneEvent) {
  const GoodLine& good = GetParam();
  std::istringstream in(good.line);
  ScriptedInput input;
  std::string error;
  ASSERT_TRUE(ScriptedInput::ParseJsonLines(in, input, error)) << error;
  const auto events = input.Take(good.frame);
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].kind, good.kind);
  EXPECT_EQ(events[0].position, good.position);
  // Take has removed the event, so anything left would be a second one, under another frame or
  // among the app events.
  EXPECT_TRUE(input.Empty());
}

// The last three rows are less usual spellings: keys in the other order with spaces around them, a
// fraction and frame 0; exponents, where 1e2 is 100 and 2.5E1 is 25; and a carriage return before
// the line end, as in a file with CRLF line ends.
INSTANTIATE_TEST_SUITE_P(
    Lines, GoodLineTest,
    ::testing::Values(
        GoodLine{R"({"frame":120,"down":[270,480]})", 120, Kind::Down, {270, 480}},
        GoodLine{R"({"frame":121,"up":[270,480]})", 121, Kind::Up, {270, 480}},
        GoodLine{R"({"frame":130,"move":[300,500]})", 130, Kind::Move, {300, 500}},
        GoodLine{R"(  { "move" : [ 12.5 , -3 ] , "frame" : 0 }  )", 0, Kind::Move, {12.5f, -3.0f}},
        GoodLine{R"({"frame":7,"down":[1e2,2.5E1]})", 7, Kind::Down, {100, 25}},
        GoodLine{"{\"frame\":9,\"up\":[1,2]}\r", 9, Kind::Up, {1, 2}}));

struct BadLine {
  const char* line;
  const char* expectedError;
};

class BadLineTest : public ::testing::TestWithParam<BadLine> {};

TEST_P(BadLineTest, NamesTheLineAndTheFault) {
  const BadLine& bad = GetParam();
  // The good first line and the blank second one put the fault on line 3.
  std::istringstream in(std::string(R"({"frame":1,"down":[1,1]})") + "\n\n" + bad.line + "\n");
  ScriptedInput input;
  std::string error;
  EXPECT_FALSE(ScriptedInput::ParseJsonLines(in, input, error));
  EXPECT_EQ(error, std::string("line 3: ") + bad.expectedError);
}

// Columns count from 1: the second row has 23 characters, so its missing brace is reported at
// column 24. A line that does not open with '{' gets a message without a column, even when it is
// valid JSON such as an array. An empty object is reported for its frame, so that check comes
// before the one for an event. Of the huge coordinates, 1e999 is beyond a double, while -1e39 fits
// a double but not a float.
INSTANTIATE_TEST_SUITE_P(
    Lines, BadLineTest,
    ::testing::Values(
        BadLine{R"("frame":1,"down":[1,1])", "bad JSON: expected '{'"},
        BadLine{R"({"frame":1,"down":[1,1])",
                "bad JSON at column 24: syntax error while parsing object - unexpected end of "
                "input; expected '}'"},
        BadLine{R"({frame:1,"down":[1,1]})",
                "bad JSON at column 3: syntax error while parsing object key - invalid literal; "
                "last read: '{fr'; expected string literal"},
        BadLine{R"({"frame" 1,"down":[1,1]})",
                "bad JSON at column 10: syntax error while parsing object separator - unexpected "
                "number literal; expected ':'"},
        BadLine{R"({"frame":1,"down":[1,1]} x)",
                "bad JSON at column 26: syntax error while parsing value - invalid literal; last "
                "read: '1]} x'; expected end of input"},
        BadLine{R"({"frame":1,"frame":2,"down":[1,1]})", "bad JSON: \"frame\" given twice"},
        BadLine{R"({"down":[1,1]})", "missing \"frame\""}, BadLine{R"({})", "missing \"frame\""},
        BadLine{R"({"frame":5})", "no \"down\", \"up\", \"move\" or \"app\""},
        BadLine{R"({"frame":-1,"down":[1,1]})", "bad frame: expected a whole number >= 0"},
        BadLine{R"({"frame":1.5,"down":[1,1]})", "bad frame: expected a whole number >= 0"},
        BadLine{R"({"frame":"1","down":[1,1]})", "bad frame: expected a whole number >= 0"},
        BadLine{R"({"frame":1,"down":[1]})", "bad coordinates for \"down\": expected [x, y]"},
        BadLine{R"({"frame":1,"up":[1,2,3]})", "bad coordinates for \"up\": expected [x, y]"},
        BadLine{R"({"frame":1,"move":["a",2]})", "bad coordinates for \"move\": expected [x, y]"},
        BadLine{R"({"frame":1,"move":[1e999,2]})", "bad coordinates for \"move\": expected [x, y]"},
        BadLine{R"({"frame":1,"move":[1,-1e39]})", "bad coordinates for \"move\": expected [x, y]"},
        BadLine{R"({"frame":1,"down":[1,1],"up":[1,1]})",
                "more than one of \"down\", \"up\" and \"move\""},
        BadLine{R"({"frame":1,"tap":[1,1]})", "unknown key \"tap\""},
        BadLine{R"({"frame":1,"app":"sleep"})", "unknown \"app\" event \"sleep\""},
        BadLine{R"({"frame":1,"app":3})", "bad \"app\": expected a quoted name"},
        BadLine{R"({"frame":1,"down":[1,1],"app":"back"})", "more than one event on the line"},
        BadLine{R"({"frame":{"at":1},"down":[1,1]})", "bad frame: expected a whole number >= 0"},
        BadLine{R"({"frame":1,"down":[[1],2]})", "bad coordinates for \"down\": expected [x, y]"},
        BadLine{R"({"frame":1,"down":[1,1]}{})",
                "bad JSON at column 25: syntax error while parsing value - unexpected '{'; "
                "expected end of input"},
        BadLine{R"([{"frame":1,"down":[1,1]}])", "bad JSON: expected '{'"}));

// The frame 9 line stands before another line of frame 4, so LastFrame must give the greatest
// frame and not that of the last line read, and it counts app events too.
TEST(ScriptedInputTest, AppEventsAreNamedAsThePlatformSendsThem) {
  std::istringstream in(
      "{\"frame\":4,\"app\":\"hidden\"}\n{\"frame\":4,\"app\":\"shown\"}\n"
      "{\"frame\":4,\"app\":\"focus-lost\"}\n{\"frame\":4,\"app\":\"focus-gained\"}\n"
      "{\"frame\":4,\"app\":\"back\"}\n{\"frame\":4,\"app\":\"pause\"}\n"
      "{\"app\":\"sound\",\"frame\":9}\n{\"frame\":4,\"down\":[1,2]}\n");
  ScriptedInput input;
  std::string error;
  ASSERT_TRUE(ScriptedInput::ParseJsonLines(in, input, error)) << error;
  EXPECT_EQ(input.LastFrame(), 9u);
  using host::AppEvent;
  EXPECT_EQ(input.TakeApp(4),
            (std::vector<AppEvent>{AppEvent::Hidden, AppEvent::Shown, AppEvent::FocusLost,
                                   AppEvent::FocusGained, AppEvent::Back, AppEvent::TogglePause}));
  EXPECT_EQ(input.Take(4).size(), 1u) << "pointer events of the frame are kept apart";
  EXPECT_EQ(input.TakeApp(9), (std::vector<AppEvent>{AppEvent::ToggleSound}));
  EXPECT_TRUE(input.Empty());
}

// Frame 130 is written ahead of frame 120, so events are found by frame wherever their line
// stands, while the two of frame 120 keep the order of their lines. A line of nothing but spaces
// counts as blank.
TEST(ScriptedInputTest, FileKeepsFrameOrderAndSkipsBlankLines) {
  std::istringstream in(
      "{\"frame\":130,\"move\":[300,500]}\n"
      "\n"
      "   \n"
      "{\"frame\":120,\"down\":[270,480]}\n"
      "{\"frame\":120,\"move\":[271,481]}\n");
  ScriptedInput input;
  std::string error;
  ASSERT_TRUE(ScriptedInput::ParseJsonLines(in, input, error)) << error;
  EXPECT_EQ(input.LastFrame(), 130u);
  EXPECT_TRUE(input.Take(119).empty());
  const auto frame120 = input.Take(120);
  ASSERT_EQ(frame120.size(), 2u);
  EXPECT_EQ(frame120[0].kind, Kind::Down);
  EXPECT_EQ(frame120[1].kind, Kind::Move);
  EXPECT_TRUE(input.Take(120).empty()) << "events are handed out once";
  EXPECT_EQ(input.Take(130).size(), 1u);
  EXPECT_TRUE(input.Empty());
}

// The first line is good and the second is not. The event of frame 10 must not appear, so lines
// parsed before a fault may not reach the queue until the whole input is accepted.
TEST(ScriptedInputTest, BadFileAddsNothing) {
  ScriptedInput input;
  input.Add(5, engine::PointerEvent{Kind::Down, {1, 2}});
  std::istringstream in("{\"frame\":10,\"down\":[1,1]}\n{\"frame\":11}\n");
  std::string error;
  ASSERT_FALSE(ScriptedInput::ParseJsonLines(in, input, error));
  EXPECT_EQ(error, "line 2: no \"down\", \"up\", \"move\" or \"app\"");
  // Asking for frame 10 neither hands out nor drops the event waiting at frame 5, because Take
  // matches the frame exactly.
  EXPECT_TRUE(input.Take(10).empty());
  EXPECT_EQ(input.Take(5).size(), 1u);
}

// Parsing adds to a queue already in use instead of replacing it, and within one frame the event
// added earlier comes first.
TEST(ScriptedInputTest, ParsedEventsFollowAddedOnes) {
  ScriptedInput input;
  input.Add(3, engine::PointerEvent{Kind::Down, {1, 2}});
  std::istringstream in("{\"frame\":3,\"up\":[4,5]}\n");
  std::string error;
  ASSERT_TRUE(ScriptedInput::ParseJsonLines(in, input, error)) << error;
  const auto events = input.Take(3);
  ASSERT_EQ(events.size(), 2u);
  EXPECT_EQ(events[0].kind, Kind::Down);
  EXPECT_EQ(events[1].kind, Kind::Up);
  EXPECT_EQ(events[1].position, (host::Vec2{4, 5}));
}

// An input that never ends, as a device or a pipe may be: `head` once, then `body` again and
// again. It counts what it hands out, so a test can tell how much of it was read.
class EndlessInput final : public std::streambuf {
 public:
  /// How much the source hands out at a time.
  static constexpr std::size_t CHUNK = 4096;

  EndlessInput(std::string head, std::string body)
      : head_(std::move(head)), body_(std::move(body)) {}
  std::uintmax_t Given() const { return given_; }

 protected:
  // The stream calls this when the current chunk is used up. It refills the same buffer and never
  // reports the end of file, so a reader without a limit of its own would not stop. `body_` must
  // not be empty, as its size is the divisor. With a `head_` of 25 bytes, byte 25 is body_[0].
  int_type underflow() override {
    chunk_.resize(CHUNK);
    for (char& c : chunk_) {
      c = given_ < head_.size() ? head_[given_] : body_[(given_ - head_.size()) % body_.size()];
      ++given_;
    }
    setg(chunk_.data(), chunk_.data(), chunk_.data() + chunk_.size());
    return traits_type::to_int_type(chunk_[0]);
  }

 private:
  std::string head_;
  std::string body_;
  std::string chunk_;
  std::uintmax_t given_ = 0;
};

const std::string GOOD_LINE = "{\"frame\":1,\"down\":[1,1]}\n";

// A good line padded with spaces to `bytes` bytes before its newline.
std::string PaddedLine(std::size_t bytes) {
  // `bytes` must be at least 24, the length of the good line without its newline; less would wrap
  // the unsigned subtraction below.
  std::string line = GOOD_LINE.substr(0, GOOD_LINE.size() - 1);
  line.append(bytes - line.size(), ' ');
  return line + "\n";
}

struct BoundCase {
  const char* name;
  std::string head;
  std::string body;         ///< Repeated without end; empty for an input that ends after `head`.
  std::string error;        ///< What the message says; empty when the input is taken.
  std::uintmax_t mostRead;  ///< No more than this is read, a chunk of the source aside.
};

class InputBoundTest : public ::testing::TestWithParam<BoundCase> {};

TEST_P(InputBoundTest, ReadsNoMoreThanTheLineOrTheInputMayHold) {
  const BoundCase& c = GetParam();
  ScriptedInput input;
  std::string error;
  if (c.body.empty()) {
    std::istringstream in(c.head);
    EXPECT_EQ(ScriptedInput::ParseJsonLines(in, input, error), c.error.empty()) << error;
  } else {
    EndlessInput source(c.head, c.body);
    std::istream in(&source);
    EXPECT_FALSE(ScriptedInput::ParseJsonLines(in, input, error));
    // The reader may stop in the middle of a chunk that Given() has already counted in full, so
    // one chunk of slack is allowed.
    EXPECT_LE(source.Given(), c.mostRead + EndlessInput::CHUNK);
  }
  EXPECT_EQ(error, c.error);
  EXPECT_EQ(input.Empty(), !c.error.empty()) << "a refused input queues nothing";
}

constexpr std::size_t LINE_LIMIT = ScriptedInput::MAX_LINE_BYTES;

// Lengths leave out the newline, so a line of exactly MAX_LINE_BYTES passes and one more space
// fails. The endless line has no newline in its body: after the 25 bytes of the first line, the
// limit plus one byte is enough to tell that it is too long. Good lines take 25 bytes, so the last
// case names the line after those that fit whole in MAX_DATA_FILE_BYTES.
INSTANTIATE_TEST_SUITE_P(
    Inputs, InputBoundTest,
    ::testing::Values(
        BoundCase{"LineAtTheLimit", GOOD_LINE + PaddedLine(LINE_LIMIT), "", "", 0},
        BoundCase{"LineOneByteOver", GOOD_LINE + PaddedLine(LINE_LIMIT + 1), "",
                  "line 2: longer than 64 KiB", 0},
        BoundCase{"EndlessLine", GOOD_LINE, std::string(1000, '\0'), "line 2: longer than 64 KiB",
                  GOOD_LINE.size() + LINE_LIMIT + 1},
        BoundCase{"EndlessGoodLines", "", GOOD_LINE,
                  "line " + std::to_string(engine::MAX_DATA_FILE_BYTES / GOOD_LINE.size() + 1) +
                      ": the input goes on past 16 MiB",
                  engine::MAX_DATA_FILE_BYTES + GOOD_LINE.size()}),
    [](const ::testing::TestParamInfo<BoundCase>& info) { return std::string(info.param.name); });

TEST(ScriptedInputFileTest, ANonScriptOrAnOversizedFileIsRefusedByName) {
  namespace fs = std::filesystem;
  const fs::path huge = fs::path(::testing::TempDir()) / "mathdrift-huge-input.jsonl";
  // The stream is a temporary, closed at the end of this statement, so the file is written before
  // resize_file, which needs it to exist.
  std::ofstream(huge, std::ios::trunc) << GOOD_LINE;
  fs::resize_file(huge, std::uintmax_t{3} << 30);
  // The last path is a device that is no directory and has no size to go by, so it is the line
  // limit that stops the reading. Its message puts the path ahead of the line number.
  const struct {
    std::string path;
    std::string error;
  } cases[] = {
      {"/tmp", "the input file /tmp is a directory"},
      {huge.string(), "the input file " + huge.string() + " is larger than 16 MiB"},
      {"/nonexistent/input.jsonl", "cannot read the input file /nonexistent/input.jsonl"},
      {"/dev/zero", "/dev/zero: line 1: longer than 64 KiB"},
  };
  for (const auto& c : cases) {
    ScriptedInput input;
    std::string error;
    EXPECT_FALSE(ScriptedInput::ReadFile(c.path, input, error)) << c.path;
    EXPECT_EQ(error, c.error);
    EXPECT_TRUE(input.Empty());
  }
  fs::remove(huge);
}

}  // namespace
}  // namespace backends
