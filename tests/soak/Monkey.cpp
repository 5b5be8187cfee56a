/*
 * Plays the game at random and checks it after every frame. A run launches a game and then
 * alternates between planning a gesture or application event some frames ahead, running one frame
 * and inspecting what that frame did. The inspection reads the engine's captured event lines,
 * follows scenes, game modes and finished games across them, and recomputes each dealt round from
 * its labels. Findings go into a report that can be merged with others and printed. Random choices
 * come from one seeded generator, so adding, dropping or reordering a draw changes everything that
 * a given seed does afterwards.
 */
#include "Monkey.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <optional>
#include <set>
#include <sstream>

#include <nlohmann/json.hpp>

#include "core/Constants.h"
#include "play/ShapeScript.h"

namespace soak {

namespace {

// Caps the list in a report and also ends a run early, since one broken state tends to repeat its
// fault frame after frame.
constexpr std::size_t MAX_FAULTS = 20;
// Far more than any screen holds; a count past these grows with what the player did.
constexpr std::size_t OBJECT_LIMIT = 200;
constexpr std::size_t WIDGET_LIMIT = 100;
constexpr std::size_t VOICE_LIMIT = 100;

// Names that may appear in a scene event or as the active scene; a new scene must be added here or
// each visit to it counts as a fault.
const std::set<std::string> SCENES{"MainMenu",  "Instructions", "Loading",   "Game",
                                   "GameOver2", "OptionsMenu",  "BestScore", "Review",
                                   "Progress",  "Practice"};

// Every widget a player can operate, on any screen.
constexpr std::array<const char*, 35> CONTROLS{"closeModal",
                                               "next",
                                               "previous",
                                               "pauseButton",
                                               "soundButton",
                                               "continueGame",
                                               "goToMainMenu",
                                               "gameVolumeSlider",
                                               "menuVolumeSlider",
                                               "soundVolumeSlider",
                                               "showInstructionsToggle",
                                               "dailyButton",
                                               "progressButton",
                                               "reviewButton",
                                               "shareButton",
                                               "finishButton",
                                               "back",
                                               "practice",
                                               "practiseWeakest",
                                               "start",
                                               "operation0",
                                               "operation1",
                                               "operation2",
                                               "operation3",
                                               "operation4",
                                               "level1",
                                               "level2",
                                               "level3",
                                               "level4",
                                               "withClock",
                                               "withoutClock",
                                               "plainSigns",
                                               "schoolSigns",
                                               "previous",
                                               "next"};

// Pairs an event with the word under which the report counts it.
struct NamedEvent {
  host::AppEvent event;
  const char* name;
};
// The order matters: planning refers to entries 1 and 3 by position as the returns from entries 0
// and 2.
constexpr std::array<NamedEvent, 8> APP_EVENTS{{{host::AppEvent::Hidden, "hidden"},
                                                {host::AppEvent::Shown, "shown"},
                                                {host::AppEvent::FocusLost, "focus-lost"},
                                                {host::AppEvent::FocusGained, "focus-gained"},
                                                {host::AppEvent::Back, "back"},
                                                {host::AppEvent::TogglePause, "pause"},
                                                {host::AppEvent::ToggleSound, "sound"},
                                                {host::AppEvent::Escape, "escape"}}};

// What an equation's label comes to, compared with `answer` exactly: a quotient or a root
// that is not whole never equals it. Empty when the label is not an equation at all.
std::optional<bool> ReadsAs(const std::string& text, int answer, std::string& sign) {
  // Takes several bytes in UTF-8, so the rest of the label is cut off by this string's size and
  // not by one character.
  static const std::string ROOT = "\u221A";
  if (text.rfind(ROOT, 0) == 0) {
    sign = "root";
    const std::string rest = text.substr(ROOT.size());
    if (rest.empty() || rest.find_first_not_of("0123456789") != std::string::npos) return {};
    // Squares the answer instead of taking a root: a root of 50 with the answer 7 compares 50 with
    // 49 and is wrong. The wider type keeps the square from overflowing an int.
    return std::stoll(rest) == static_cast<long long>(answer) * answer;
  }
  // The search starts at the second character, so a leading sign is not taken for the operator; it
  // then fails the digits check below.
  const std::size_t at = text.find_first_of("+-*/", 1);
  if (at == std::string::npos) return {};
  const std::string a = text.substr(0, at);
  const std::string b = text.substr(at + 1);
  for (const std::string* part : {&a, &b}) {
    // Both sides must be plain digits and not empty, which also keeps the conversions below from
    // being given text that is no number.
    if (part->empty() || part->find_first_not_of("0123456789") != std::string::npos) return {};
  }
  const long long x = std::stoll(a);
  const long long y = std::stoll(b);
  sign = text.substr(at, 1);
  switch (text[at]) {
    case '+':
      return x + y == answer;
    case '-':
      return x - y == answer;
    case '*':
      return x * y == answer;
    default:
      // Multiplies back instead of dividing: 17/4 with the answer 4 compares 17 with 16 and is
      // wrong, where integer division would have called it equal. A zero divisor is never right.
      return y != 0 && x == y * answer;
  }
}

// The signs each level of the seed's game deals.
bool LevelDeals(int level, const std::string& sign) {
  static const std::map<int, std::set<std::string>> SIGNS{
      {1, {"+", "-"}},
      {2, {"+", "-", "*", "/"}},
      {3, {"+", "-", "*", "/", "root"}},
      {4, {"*", "/", "root"}},
  };
  auto it = SIGNS.find(level);
  // A level that is not in the table deals nothing.
  return it != SIGNS.end() && it->second.count(sign) != 0;
}

// What a practice deals at `level`: its chosen signs that the level deals, or all of its chosen
// ones where the level deals none of them.
bool PracticeDeals(const std::set<std::string>& chosen, int level, const std::string& sign) {
  // With plus and times chosen, level 4 may deal only times. With plus alone chosen, level 4 has
  // none of the chosen signs, so plus is accepted there after all.
  const bool levelHasOne = std::any_of(
      chosen.begin(), chosen.end(), [level](const std::string& s) { return LevelDeals(level, s); });
  return chosen.count(sign) != 0 && (!levelHasOne || LevelDeals(level, sign));
}

// The signs a practice's list of operations names.
std::set<std::string> SignsNamed(const std::string& operations) {
  static const std::map<std::string, std::string> SIGN_OF{
      {"add", "+"}, {"sub", "-"}, {"mul", "*"}, {"div", "/"}, {"root", "root"}};
  std::set<std::string> signs;
  std::istringstream in(operations);
  // Splits at commas, so "add,mul" gives plus and times. A name that is not in the table is passed
  // over without a fault.
  for (std::string name; std::getline(in, name, ',');) {
    const auto it = SIGN_OF.find(name);
    if (it != SIGN_OF.end()) signs.insert(it->second);
  }
  return signs;
}

}  // namespace

// Merges another run into this one. Totals and counts are summed, while the peaks take the larger
// value, since the runs did not share one game.
void MonkeyReport::Add(const MonkeyReport& other) {
  frames += other.frames;
  launches += other.launches;
  for (const auto& [k, v] : other.gestures) gestures[k] += v;
  for (const auto& [k, v] : other.appEvents) appEvents[k] += v;
  for (const auto& [k, v] : other.scenes) scenes[k] += v;
  rounds += other.rounds;
  for (const auto& [k, v] : other.roundsByLevel) roundsByLevel[k] += v;
  games += other.games;
  mostBanners = std::max(mostBanners, other.mostBanners);
  mostObjects = std::max(mostObjects, other.mostObjects);
  mostWidgets = std::max(mostWidgets, other.mostWidgets);
  mostVoices = std::max(mostVoices, other.mostVoices);
  for (const std::string& fault : other.faults) {
    // The merged list obeys the same cap, so faults of the reports added first are the ones kept.
    if (faults.size() < MAX_FAULTS) faults.push_back(fault);
  }
}

// Maps print in key order, which makes the reports of two runs easy to compare.
std::string MonkeyReport::Describe() const {
  std::ostringstream out;
  out << frames << " frames in " << launches << " launches; " << rounds << " rounds checked, "
      << games << " games played to the end\n";
  out << "gestures:";
  for (const auto& [k, v] : gestures) out << ' ' << k << ' ' << v;
  out << "\napp events:";
  for (const auto& [k, v] : appEvents) out << ' ' << k << ' ' << v;
  out << "\nrounds by level:";
  for (const auto& [k, v] : roundsByLevel) out << ' ' << k << ':' << v;
  out << "\nscenes loaded:";
  for (const auto& [k, v] : scenes) out << ' ' << k << ' ' << v;
  out << "\nat most: " << mostBanners << " live banners, " << mostObjects << " objects, "
      << mostWidgets << " widgets, " << mostVoices << " voices\n";
  out << faults.size() << " faults\n";
  for (const std::string& fault : faults) out << "  " << fault << '\n';
  return out.str();
}

// The generator is seeded here and not at each launch, so the player's choices carry on across a
// relaunch instead of repeating.
Monkey::Monkey(std::uint32_t seed, bool render) : seed_(seed), render_(render), random_(seed) {}

Monkey::~Monkey() = default;

// Starts a fresh game at the main menu and forgets what was tracked about the one before. It
// serves both the start of a run and a restart after the game has quit.
void Monkey::Launch(MonkeyReport& report) {
  // Destroys the old game before the new one is built, so the two never exist side by side.
  game_.reset();
  harness::HarnessOptions options;
  // Each launch gets its own game seed: with seed 7 and a new report the first launch uses 7 and
  // the second 8. The count comes from the report, so one that already holds launches shifts these
  // seeds.
  options.seed = seed_ + static_cast<std::uint32_t>(report.launches);
  options.render = render_;
  game_ = std::make_unique<harness::GameHarness>(options);
  game_->StartScene("MainMenu");
  ++report.launches;
  // Without this, the main menu of a new launch could look like the same scene loaded twice in a
  // row.
  lastSceneLoaded_.clear();
  practice_.reset();
  // The count is compared with the history of the new game, so it has to start over along with it.
  gamesEnded_ = 0;
  // The frame count belongs to the engine and begins again with it; a planned frame kept from the
  // old game could leave the new one idle for a long time.
  nextPlan_ = 0;
  Check(report);
}

// Plays the given number of frames, relaunching when the game asks to quit, and stops early once
// the report is full of faults.
void Monkey::Run(std::uint64_t frames, MonkeyReport& report) {
  Launch(report);
  for (std::uint64_t i = 0; i < frames && report.faults.size() < MAX_FAULTS; ++i) {
    if (game_->Engine().QuitRequested()) Launch(report);
    // Planning waits until the earlier plan has run out, so the gestures of two plans do not
    // interleave.
    if (game_->Engine().FramesRun() >= nextPlan_) nextPlan_ = Plan(report);
    game_->RunFrames(1);
    ++report.frames;
    // Run after every single frame so that a fault is reported with the frame in which it first
    // showed.
    Check(report);
  }
}

void Monkey::Queue(std::uint64_t frame, engine::PointerEvent::Kind kind, Point p) {
  game_->Backend().Input().Add(frame, engine::PointerEvent{kind, {p.x, p.y}});
}

// Aims at something that can be pressed in about 60 of 100 cases, anywhere on the canvas in 30,
// and off it in 10. When there is no target, the first case falls through to the second, as its
// roll is below 90 too.
Monkey::Point Monkey::PickPoint() {
  const host::Vec2 screen = game_->Engine().GetBackend().ScreenSize();
  const int roll = random_.Next(100);
  if (roll < 60) {
    // Something that answers a press: a shape, a menu button, a widget.
    std::vector<Point> targets;
    for (engine::SceneObject* object : game_->Engine().Objects()) {
      // An object on its way out, or one without a body, is no target for a press.
      if (object->dying || object->Body() == nullptr) continue;
      const host::Vec3 s =
          game_->Engine().GetCamera().WorldToScreen(object->GetTransform().GetPosition());
      targets.push_back({s.x, s.y});
    }
    for (const char* name : CONTROLS) {
      const host::Widget* widget = game_->Engine().GetUi().Find(name);
      // A control that is absent from the current screen, or hidden on it, is left out.
      if (widget == nullptr || !widget->IsShown()) continue;
      targets.push_back({widget->GetPosition().x, widget->GetPosition().y});
    }
    if (!targets.empty()) {
      const Point t =
          targets[static_cast<std::size_t>(random_.Next(static_cast<int>(targets.size())))];
      // Shifted by up to a dozen or so pixels each way, so that presses also land off centre or
      // just miss.
      return {t.x + static_cast<float>(random_.Range(-12, 13)),
              t.y + static_cast<float>(random_.Range(-12, 13))};
    }
  }
  if (roll < 90) {
    return {static_cast<float>(random_.Range(0, static_cast<int>(screen.x))),
            static_cast<float>(random_.Range(0, static_cast<int>(screen.y)))};
  }
  // Off the canvas: past the left or right edge, or past the top or bottom.
  const auto outside = [&](float extent) {
    // Puts a coordinate up to 300 before the start or past the end of the canvas, with an even
    // chance of either.
    return random_.Next(2) == 0 ? -static_cast<float>(random_.Range(1, 300))
                                : extent + static_cast<float>(random_.Range(1, 300));
  };
  const auto anywhere = [&](float extent) {
    return static_cast<float>(random_.Range(-300, static_cast<int>(extent) + 300));
  };
  // One axis is certain to lie off the canvas while the other may be anywhere, so points beyond a
  // side and beyond a corner both occur.
  if (random_.Next(2) == 0) return {outside(screen.x), anywhere(screen.y)};
  return {anywhere(screen.x), outside(screen.y)};
}

// Queues the events of one gesture, to be played by later frames, and returns the frame at which
// to plan again.
std::uint64_t Monkey::Plan(MonkeyReport& report) {
  using Kind = engine::PointerEvent::Kind;
  const std::uint64_t now = game_->Engine().FramesRun();
  // Loads are the moments a second tap does harm: while one is pending, tap again soon.
  const bool loading = game_->Engine().LoadPending();
  const std::uint64_t start =
      now + static_cast<std::uint64_t>(loading ? random_.Range(0, 3) : random_.Range(0, 40));
  std::uint64_t end = start;
  // In a game, nearly half the plans try to answer. If there is no shape to press, the attempt
  // queues nothing and an ordinary gesture is planned instead.
  if (game_->SceneName() == "Game" && random_.Next(100) < 45 && Answer(start, report)) {
    // The answer presses at the start and releases one frame later, so the frame after that is
    // free.
    return start + 2;
  }
  const int roll = random_.Next(100);
  // Taps the same point one or more times and leaves the end at a frame after the last release.
  const auto taps = [&](int count, const char* kind) {
    const Point p = PickPoint();
    std::uint64_t at = start;
    for (int i = 0; i < count; ++i) {
      Queue(at, Kind::Down, p);
      // The gap may be 0, which puts press and release into the same frame, a tap quicker than the
      // game's frame rate.
      at += static_cast<std::uint64_t>(random_.Range(0, 4));
      Queue(at, Kind::Up, p);
      at += static_cast<std::uint64_t>(random_.Range(1, 7));
    }
    end = at;
    ++report.gestures[kind];
  };
  // The roll splits 100 into 40 single taps, 12 double, 6 triple, 12 drags, 6 holds, 6 strays, 10
  // application events and 8 idle spells.
  if (roll < 40) {
    taps(1, "tap");
  } else if (roll < 52) {
    taps(2, "double tap");
  } else if (roll < 58) {
    taps(3, "triple tap");
  } else if (roll < 70) {
    // A drag, which may leave the canvas or end on another button.
    const Point from = PickPoint();
    const Point to = PickPoint();
    const int steps = random_.Range(2, 30);
    Queue(start, Kind::Down, from);
    for (int i = 1; i <= steps; ++i) {
      // The fraction of the way covered: with 4 steps the moves lie at a quarter, a half, three
      // quarters and the end point itself.
      const float t = static_cast<float>(i) / static_cast<float>(steps);
      Queue(start + static_cast<std::uint64_t>(i), Kind::Move,
            {from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t});
    }
    // With 4 steps the press is at the start, the moves follow 1 to 4 frames later and the release
    // comes after 5, so it never shares a frame with a move.
    end = start + static_cast<std::uint64_t>(steps) + 1;
    Queue(end, Kind::Up, to);
    ++report.gestures["drag"];
  } else if (roll < 76) {
    // A finger left down a while.
    const Point p = PickPoint();
    Queue(start, Kind::Down, p);
    end = start + static_cast<std::uint64_t>(random_.Range(10, 200));
    Queue(end, Kind::Up, p);
    ++report.gestures["hold"];
  } else if (roll < 82) {
    // A release or a move with no press before it.
    Queue(start, random_.Next(2) == 0 ? Kind::Up : Kind::Move, PickPoint());
    ++report.gestures["stray"];
  } else if (roll < 92) {
    const NamedEvent& e =
        APP_EVENTS[static_cast<std::size_t>(random_.Next(static_cast<int>(APP_EVENTS.size())))];
    game_->Backend().Input().Add(start, e.event);
    ++report.appEvents[e.name];
    // Hidden or unfocused, the game mostly comes back after a while, as a window does.
    const bool away = e.event == host::AppEvent::Hidden || e.event == host::AppEvent::FocusLost;
    // In one case out of four no return is queued, so the gestures that follow reach a game that
    // is still hidden or unfocused.
    if (away && random_.Next(4) != 0) {
      end = start + static_cast<std::uint64_t>(random_.Range(1, 120));
      const NamedEvent& back = e.event == host::AppEvent::Hidden ? APP_EVENTS[1] : APP_EVENTS[3];
      game_->Backend().Input().Add(end, back.event);
      ++report.appEvents[back.name];
    }
  } else {
    // Hands off for a while: the minute of a game runs out only if nobody stops it.
    end = start + static_cast<std::uint64_t>(random_.Range(60, 900));
    ++report.gestures["idle"];
  }
  // One past the last queued event, so the next plan cannot begin before this one is over.
  return end + 1;
}

// Presses a shape in the middle and reports whether there was one to press. It asks the shapes
// themselves which of them are correct.
bool Monkey::Answer(std::uint64_t frame, MonkeyReport& report) {
  // Mostly right, as a good player is, so that the levels climb to the hardest.
  std::vector<host::GameObject*> right;
  std::vector<host::GameObject*> wrong;
  for (host::GameObject* shape : game_->Engine().GetWorld().FindAllWithTag("Shape")) {
    const game::ShapeScript* script = shape->GetScript<game::ShapeScript>();
    if (script != nullptr) (script->IsCorrect() ? right : wrong).push_back(shape);
  }
  // Takes a right shape in 85 of 100 cases if there is one, and also whenever there is no wrong
  // one. With neither kind present the empty list of right ones is chosen, which the next check
  // catches.
  std::vector<host::GameObject*>& pool =
      (random_.Next(100) < 85 && !right.empty()) || wrong.empty() ? right : wrong;
  if (pool.empty()) return false;
  host::GameObject* shape =
      pool[static_cast<std::size_t>(random_.Next(static_cast<int>(pool.size())))];
  const host::Vec3 s =
      game_->Engine().GetCamera().WorldToScreen(shape->GetTransform().GetPosition());
  Queue(frame, engine::PointerEvent::Kind::Down, {s.x, s.y});
  Queue(frame + 1, engine::PointerEvent::Kind::Up, {s.x, s.y});
  ++report.gestures["answer"];
  return true;
}

// Records a fault together with the seed, launch and frame, which are what is needed to play up to
// the same moment again.
void Monkey::Fault(const std::string& what, MonkeyReport& report) {
  if (report.faults.size() >= MAX_FAULTS) return;
  report.faults.push_back("seed " + std::to_string(seed_) + ", launch " +
                          std::to_string(report.launches) + ", frame " +
                          std::to_string(game_->Engine().FramesRun()) + ": " + what);
}

// Reads what has happened since the last check and then measures the game's present state. Lines
// are handled in order, which matters: a scene resets the mode, a mode line may then set it, and
// the rounds after that are judged by it.
void Monkey::Check(MonkeyReport& report) {
  engine::Engine& engine = game_->Engine();
  for (const std::string& line : engine.GetEvents().Lines()) {
    const std::string type = harness::JsonValue(line, "type");
    if (type == "scene") {
      // Counted from the event line and not from the active scene, so a scene that is loaded and
      // left between two checks is still seen.
      const std::string name = harness::JsonValue(line, "name");
      // A game is classic until it says otherwise, as it begins.
      if (name == "Game") practice_.reset();
      ++report.scenes[name];
      if (SCENES.count(name) == 0) Fault("an unknown scene was loaded: " + line, report);
      // No way through the game leads from a screen to itself.
      if (name == lastSceneLoaded_) Fault(name + " was loaded twice in a row", report);
      lastSceneLoaded_ = name;
    } else if (type == "round") {
      CheckRound(line, report);
    } else if (type == "mode") {
      const std::string mode = harness::JsonValue(line, "mode");
      // Holds the chosen signs for as long as the game is a practice; an empty optional stands for
      // a game of another kind.
      if (mode == "practice") practice_ = SignsNamed(harness::JsonValue(line, "operations"));
      if (mode != "practice" && mode != "daily") Fault("a game of no kind: " + line, report);
    } else if (type == "end") {
      ++report.games;
      // The history keeps every game played to its end, and only those.
      host::History& history = engine.GetHistory();
      const host::GameRecord* kept = history.LastRecorded();
      // The newest record must carry the score just announced; having no record at all is a fault
      // as well.
      if (kept == nullptr || kept->score != std::stoi(harness::JsonValue(line, "score"))) {
        Fault("the game that ended is not the last one kept: " + line, report);
      }
      ++gamesEnded_;
      // Asks for one more than expected so that a surplus shows: after 3 games it asks for 4, and
      // getting 4 back means that one was kept which never ended.
      if (history.Recent(gamesEnded_ + 1, host::GameFilter::Every).size() != gamesEnded_) {
        Fault("the history keeps " +
                  std::to_string(history.Recent(gamesEnded_ + 1, host::GameFilter::Every).size()) +
                  " games after " + std::to_string(gamesEnded_) + " ended",
              report);
      }
    } else if (type == "pref" && harness::JsonValue(line, "key") == "maxScore" && practice_) {
      Fault("a practice game changed the best score: " + line, report);
    }
  }
  // Drops the lines just read, so that the next check does not count the same rounds and scenes
  // again.
  engine.GetEvents().ClearCaptured();

  const std::size_t banners = engine.GetAds().LiveBannerCount();
  const std::size_t objects = engine.Objects().size();
  const std::size_t widgets = engine.GetUi().Count();
  const std::size_t voices = engine.LiveVoices();
  // Peaks are updated before the limits are tested, so the report shows the true height even when
  // a limit was broken.
  report.mostBanners = std::max(report.mostBanners, banners);
  report.mostObjects = std::max(report.mostObjects, objects);
  report.mostWidgets = std::max(report.mostWidgets, widgets);
  report.mostVoices = std::max(report.mostVoices, voices);
  if (banners > 1) {
    Fault(std::to_string(banners) + " banners live on " + engine.GetScenes().ActiveSceneName(),
          report);
  }
  if (objects > OBJECT_LIMIT) Fault(std::to_string(objects) + " objects live", report);
  if (widgets > WIDGET_LIMIT) Fault(std::to_string(widgets) + " widgets live", report);
  if (voices > VOICE_LIMIT) Fault(std::to_string(voices) + " voices live", report);
  // The audio device may not hold on to more voices than the engine still counts as live, which
  // would mean voices that are never let go.
  if (game_->Backend().Audio().KeptVoiceCount() > voices) {
    Fault("the silent device keeps voices nobody holds", report);
  }
  // A look at the scene on show itself, in addition to the names that came in through events.
  if (SCENES.count(engine.GetScenes().ActiveSceneName()) == 0) {
    Fault("on show: " + engine.GetScenes().ActiveSceneName(), report);
  }
}

// Judges one dealt round from its event line alone, working out each label afresh rather than
// relying on the marks the game gave.
void Monkey::CheckRound(const std::string& line, MonkeyReport& report) {
  ++report.rounds;
  // The last argument turns exceptions off, so a malformed line gives a discarded value that can
  // be reported as a fault instead of ending the run.
  const nlohmann::json round = nlohmann::json::parse(line, nullptr, false);
  if (round.is_discarded() || !round.is_object())
    return Fault("a round that is no JSON: " + line, report);
  // A missing level reads as 0 and so fails the range check below.
  const int level = round.value("level", 0);
  const int answer = round.value("answer", 0);
  if (level < 1 || level > 4) return Fault("a round of level " + std::to_string(level), report);
  ++report.roundsByLevel[level];
  // The level runs from 1 and the table from 0. This is read only after the level has been
  // checked, which keeps the index between 0 and 3.
  const int* range = core::Constants::LEVEL_MIN_MAX[level - 1];
  // The lower bound belongs to the range and the upper does not, so an answer equal to the upper
  // one is a fault.
  if (answer < range[0] || answer >= range[1] || core::Constants::IsPrime(answer)) {
    Fault("answer " + std::to_string(answer) + " out of level " + std::to_string(level) +
              "'s range or prime: " + line,
          report);
  }
  const nlohmann::json shapesDealt = round.value("shapes", nlohmann::json::array());
  std::set<std::string> texts;
  int shapes = 0;
  int marked = 0;
  int right = 0;
  for (const nlohmann::json& shape : shapesDealt) {
    const std::string text = shape.value("text", "");
    ++shapes;
    texts.insert(text);
    const bool correct = shape.value("correct", false);
    marked += correct ? 1 : 0;
    std::string sign;
    const std::optional<bool> equal = ReadsAs(text, answer, sign);
    if (!equal) {
      Fault("a label that is no equation: " + text, report);
      // A label that cannot be read has no result or sign to judge, but it still counts as a shape
      // and as a text.
      continue;
    }
    right += *equal ? 1 : 0;
    if (*equal != correct)
      Fault("'" + text + "' is marked " + (correct ? "right" : "wrong") + " for " +
                std::to_string(answer),
            report);
    // A practice is held to its chosen signs, any other game to the full set of its level.
    if (practice_ ? !PracticeDeals(*practice_, level, sign) : !LevelDeals(level, sign)) {
      Fault("level " + std::to_string(level) + " dealt '" + text + "'", report);
    }
  }
  const int expected = core::Constants::GetNumberOfQuestions(level);
  if (shapes != expected) {
    Fault(std::to_string(shapes) + " shapes dealt, not " + std::to_string(expected), report);
  }
  // Both counts must be one. Counting marks and true results separately also catches a round where
  // one shape is marked and a second, unmarked one is right too.
  if (marked != 1 || right != 1) {
    Fault(std::to_string(right) + " shapes equal the answer: " + line, report);
  }
  // The set keeps equal texts once, so four shapes of which two read the same leave three texts
  // and a mismatch.
  if (static_cast<int>(texts.size()) != shapes) Fault("two shapes read alike: " + line, report);
}

}  // namespace soak
