#include "play/Main.h"

#include <algorithm>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>

#include "audio/PersistentPlayer.h"
#include "core/Constants.h"
#include "core/Dealing.h"
#include "core/Equation.h"
#include "core/Operations.h"
#include "core/PreferenceKeys.h"
#include "core/SceneNames.h"
#include "host/Dates.h"
#include "play/ShapeScript.h"

namespace game {
namespace {

// The tag that the answer-shape template gives its objects; taps on anything else are ignored.
constexpr std::string_view SHAPE_TAG = "Shape";

// The seconds left as the labels show them: truncated toward zero, so the last second of the
// game and the frame that ends it both read 0.
std::string WholeSeconds(float seconds) {
  return std::to_string(static_cast<int>(seconds));
}

}  // namespace

Main::Main()
    : colors{core::Constants::lightBlue, core::Constants::lightGreen, core::Constants::lightRed,
             core::Constants::yellow,    core::Constants::lightPink,  core::Constants::lightOrange,
             core::Constants::lightGrey} {}

void Main::RequireSceneReferences() const {
  const std::pair<std::string_view, const void*> references[] = {
      {"currLevel", currLevel},
      {"currScore", currScore},
      {"timeLeft", timeLeft},
      {"currAnswer", currAnswer},
      {"levelImage", levelImage},
      {"scoreImage", scoreImage},
      {"timeImage", timeImage},
      {"answerImage", answerImage},
      {"pauseButton", pauseButton},
      {"soundButton", soundButton},
      {"panel", panel},
      {"continueGame", continueGame},
      {"goToMainMenu", goToMainMenu},
      {"continueScoreValue", continueScoreValue},
      {"continueTimeValue", continueTimeValue},
      {"continueAnswerValue", continueAnswerValue},
      {"continueLevelValue", continueLevelValue},
      {"continueScoreName", continueScoreName},
      {"continueScoreImage", continueScoreImage},
      {"continueTimeImage", continueTimeImage},
      {"continueAnswerImage", continueAnswerImage},
      {"continueLevelImage", continueLevelImage},
      {"correctClickedAudio", correctClickedAudio},
      {"incorrectClickedAudio", incorrectClickedAudio},
      {"finishButton", finishButton},
  };
  for (const auto& [name, reference] : references) {
    if (reference == nullptr) {
      throw std::logic_error("Main: the game scene gave no " + std::string(name));
    }
  }
}

void Main::onBegin() {
  // Once, here: everything after takes the scene's references as given.
  RequireSceneReferences();
  host::Host& h = GetHost();
  adManager.emplace(h.GetAds());

  score = 0;
  time = 60.0f;
  level = mode.kind == host::ModeKind::Practice ? mode.startLevel : 1;
  consecutive = 0;
  playedSeconds = 0.0f;
  roundNumber = 0;
  recorder.Begin(mode, h.GetCalendar().Now(), level);
  ReportMode();
  // Through a temporary: g++ 12 falsely warns (-Wrestrict) on assigning the literal here.
  answer = std::string("0");
  rand.emplace(h.GetClock().TickCount());
  shapes.clear();
  shapeObjects.clear();

  CreateShapes();
  LayOutHud();

  h.GetPrefs().SetInt(core::PreferenceKeys::SCORE, score);

  isPauseOn = false;
  pauseButton->AddClickListener([this] { PauseOnClick(); });
  soundButton->AddClickListener([this] { SoundOnClick(); });
  PlaceSwitches();

  PrepareAudio();

  continueGame->AddClickListener([this] { ContinueGame(); });
  goToMainMenu->AddClickListener([this] { GoToMainMenu(); });
  finishButton->SetVisible(!HasClock());
  finishButton->AddClickListener([this] {
    // The panel covers the button while paused, but the press would still reach it.
    if (!isPauseOn && !leaving) EndGame();
  });
  SizePausePanel();

  ShowSoundSwitch();
  const float effects = h.GetPrefs().GetFloat(core::PreferenceKeys::SOUND_VOLUME, 1.0f);
  correctClickedAudio->SetVolume(effects);
  incorrectClickedAudio->SetVolume(effects);

  h.GetApp().SetSleepPolicy(host::SleepPolicy::NeverSleep);

  h.GetAds().Initialize(h.GetAds().Identifiers().application);
  RequestBanner();
  RequesInterstitial();
}

void Main::onFrame() {
  if (isPauseOn) {
    // Every paused frame marks the shapes again; only the two resume paths clear the mark.
    SetShapesPaused(true);
    return;
  }
  playedSeconds += GetHost().GetTime().DeltaTime();
  if (HasClock()) {
    time -= GetHost().GetTime().DeltaTime();
    timeLeft->SetText(WholeSeconds(time));
    if (time < FORESEE_END_SECONDS && foreseeEnd) std::exchange(foreseeEnd, {})(GetHost());
    if (time < 0.0f) EndGame();
  } else {
    // Without a clock the time counts up: how long the practice has run.
    timeLeft->SetText(WholeSeconds(playedSeconds));
  }
  // Also in the frame that ends the game: the load takes effect only after the frame.
  CheckForHits();
}

void Main::EndGame() {
  host::Host& h = GetHost();
  if (mode.kind == host::ModeKind::Practice) {
    // Practice never changes the best score; the last score is still what was just played.
    h.GetPrefs().SetInt(core::PreferenceKeys::CURR_SCORE, score);
  } else {
    UpdateMaxScore(score);
  }
  adManager->CloseBanner(banner);
  host::Ads& ads = h.GetAds();
  bool shown = false;
  // No draw unless an interstitial is ready, so a game without ads leaves the generator as
  // the game left it.
  if (ads.IsLoaded(interstitial) && rand->Next(3) == 0) {
    ads.ShowInterstitial(interstitial);
    shown = true;
  }
  h.GetEvents().Emit("end", host::EventFields().Add("score", score).Add("interstitial", shown));
  // After the scores: whatever becomes of the record, the best score is saved already.
  RecordGame();
  leaving = true;
  h.GetScenes().LoadScene(core::SceneNames::GAME_OVER);
}

void Main::RecordGame() {
  host::History& history = GetHost().GetHistory();
  // The first finished game of a date is the one that counts; later ones are for fun.
  const bool counts = mode.kind == host::ModeKind::Daily && !history.HasCountedDaily(mode.date);
  history.Record(recorder.Finish(score, counts));
}

void Main::ReportMode() {
  // The classic game says nothing of its mode, so that its events stay as they always were.
  if (mode.kind == host::ModeKind::Classic) return;
  host::EventFields fields;
  fields.Add("mode", host::MODE_NAMES[static_cast<std::size_t>(mode.kind)]);
  switch (mode.kind) {
    case host::ModeKind::Classic:
      break;
    case host::ModeKind::Practice:
      fields.Add("operations", core::OperationList(mode.operations))
          .Add("level", mode.startLevel)
          .Add("clock", mode.clock);
      break;
    case host::ModeKind::Daily:
      fields.Add("date", host::DateText(mode.date));
      break;
  }
  GetHost().GetEvents().Emit("mode", fields);
}

void Main::CreateShapes() {
  host::Host& h = GetHost();
  ++roundNumber;
  // A daily round draws from a generator of its own, seeded by the date, the round and the
  // level alone, so everyone who taps alike is dealt alike; every other round draws from the
  // scene's generator, as the seed's game does.
  std::optional<host::Random> daily;
  if (mode.kind == host::ModeKind::Daily) {
    daily.emplace(core::DailyRoundSeed(mode.date, roundNumber, level));
  }
  host::Random& deal = daily ? *daily : *rand;
  const int value = GenerateAnswer(level, deal);
  answer = std::to_string(value);
  currAnswer->SetText(answer);

  const int n = core::Constants::GetNumberOfQuestions(level);
  const int correctIndex = deal.Next(n);
  std::vector<core::Equation> dealt;
  host::EventFields::Records dealtShapes;
  for (int a = 0; a < n; ++a) {
    host::GameObject* object =
        h.GetWorld().Instantiate(core::Constants::SHAPE, {4.0f * static_cast<float>(a), 0, 0});
    ShapeScript* shape = object != nullptr ? object->GetScript<ShapeScript>() : nullptr;
    if (shape == nullptr) continue;
    shapeObjects.push_back(object);

    const int c = deal.Next(static_cast<int>(colors.size()));
    shape->UploadColor(colors[static_cast<std::size_t>(c)]);
    shape->UploadColorAfterClick(
        core::Constants::GetColorAfterClick(colors[static_cast<std::size_t>(c)]));
    const int s = deal.Next(static_cast<int>(core::Constants::SPRITE_NAMES.size()));
    const std::string spriteName(core::Constants::SPRITE_NAMES[static_cast<std::size_t>(s)]);
    shape->UploadSprite(spriteName);
    shape->UploadPosition(0.5f, (1.0f / static_cast<float>(n + 1)) * static_cast<float>(a + 1));

    const bool isCorrect = a == correctIndex;
    core::Equation equation = MakeEquation(isCorrect, value, daily ? &*daily : nullptr);
    // Equations made within one millisecond come out alike; making them again until the tick
    // has moved on is what keeps the four texts of a round apart.
    auto alreadyDealt = [&equation](const core::Equation& other) {
      return other.Equals(&equation);
    };
    while (std::any_of(dealt.begin(), dealt.end(), alreadyDealt)) {
      equation = MakeEquation(isCorrect, value, daily ? &*daily : nullptr);
    }
    shape->UpdateEq(equation);
    dealt.push_back(equation);
    if (isCorrect) recorder.Dealt(value, equation.ToString(), playedSeconds);

    // The outermost shapes head for the middle; the others keep their own choice.
    if (a == 0) shape->SetUp(false);
    if (a == n - 1) shape->SetUp(true);
    shape->BuildGUI();
    shapes.push_back(shape);

    dealtShapes.push_back(host::EventFields()
                              .Add("text", equation.ToString())
                              .Add("correct", isCorrect)
                              .Add("sprite", spriteName));
  }
  h.GetEvents().Emit("round", host::EventFields()
                                  .Add("level", level)
                                  .Add("answer", value)
                                  .Add("shapes", std::move(dealtShapes)));
}

int Main::GenerateAnswer(int forLevel, host::Random& from) {
  const int* range = core::Constants::LEVEL_MIN_MAX[forLevel - 1];
  // Primes would leave products and quotients nothing but 1 to work with.
  int n = from.Range(range[0], range[1]);
  while (core::Constants::IsPrime(n)) n = from.Range(range[0], range[1]);
  return n;
}

core::Equation Main::MakeEquation(bool isCorrect, int value, host::Random* daily) {
  host::Host& h = GetHost();
  if (daily != nullptr)
    return core::Equation(daily->NextSeed(), h.GetLog(), level, isCorrect, value);
  return core::Equation(h.GetClock(), h.GetLog(), level, isCorrect, value,
                        core::SignsToDeal(mode, level));
}

void Main::DestroyShapes() {
  for (host::GameObject* object : shapeObjects) GetHost().GetWorld().Destroy(*object);
  shapes.clear();
  shapeObjects.clear();
}

void Main::CheckForHits() {
  host::Host& h = GetHost();
  const host::Pointer& pointer = h.GetPointer();
  if (!pointer.WentDown()) return;
  const host::Vec2 at = pointer.Position();
  const host::Ray ray = h.GetCamera().ScreenPointToRay({at.x, at.y, 0});
  host::GameObject* hit =
      h.GetPhysics().Raycast({ray.origin.x, ray.origin.y}, {ray.direction.x, ray.direction.y});
  if (hit == nullptr || hit->Tag() != SHAPE_TAG) return;
  const ShapeScript* tapped = hit->GetScript<ShapeScript>();
  if (tapped == nullptr) return;

  // The level moves first, so the tap that completes a run is scored at the new level.
  LevelUpOrDown(*hit);
  UpdateScore(*hit);
  if (tapped->eq) recorder.Tapped(*tapped->eq, playedSeconds, level);
  FlashShape(*hit);
  PopShapeSound(*hit);
  h.GetEvents().Emit("tap", host::EventFields()
                                .Add("text", tapped->eq ? tapped->eq->ToString() : std::string())
                                .Add("correct", tapped->IsCorrect())
                                .Add("level", level)
                                .Add("score", score)
                                .Add("consecutive", consecutive));
  DestroyShapes();
  CreateShapes();
}

void Main::LevelUpOrDown(host::GameObject& shape) {
  const ShapeScript* tapped = shape.GetScript<ShapeScript>();
  // A run that starts, or turns from wrong to right, counts 1 and cannot reach a bound.
  if (tapped->IsCorrect()) {
    if (consecutive <= 0) {
      consecutive = 1;
    } else {
      ++consecutive;
    }
  } else if (consecutive >= 0) {
    consecutive = -1;
  } else {
    --consecutive;
  }
  if (consecutive == core::Constants::CONSECUTIVE_NEGATIVE) {
    if (level != 1) --level;
    consecutive = 0;
  } else if (consecutive == core::Constants::CONSECUTIVE_POSITIVE) {
    if (level != core::Constants::MAX_LEVEL) ++level;
    consecutive = 0;
  }
  currLevel->SetText(std::to_string(level));
}

void Main::UpdateScore(host::GameObject& shape) {
  if (shape.GetScript<ShapeScript>()->IsCorrect()) {
    score += 2 * level;
  } else {
    score -= level;
  }
  currScore->SetText(std::to_string(score));
}

void Main::FlashShape(host::GameObject& shape) {
  shape.GetScript<ShapeScript>()->FlashShape();
}

void Main::PopShapeSound(host::GameObject& shape) {
  host::SoundSource* click =
      shape.GetScript<ShapeScript>()->IsCorrect() ? correctClickedAudio : incorrectClickedAudio;
  click->Play();
}

void Main::UpdateMaxScore(int finalScore) {
  host::Preferences& prefs = GetHost().GetPrefs();
  prefs.SetInt(core::PreferenceKeys::CURR_SCORE, score);
  // Compared inside the store, not with the best this scene read when it began: another copy
  // of the game may have stored a better one meanwhile. A score of 0 or less is never a best.
  prefs.RaiseInt(core::PreferenceKeys::MAX_SCORE, finalScore, 0);
}

void Main::RequestBanner() {
  host::Ads& ads = GetHost().GetAds();
  const std::string& BANNER_ID = ads.Identifiers().BannerFor(core::SceneNames::GAME);
  banner = RequestBottomBanner(ads, BANNER_ID);
}

void Main::RequesInterstitial() {
  host::Ads& ads = GetHost().GetAds();
  interstitial = ads.CreateInterstitial(ads.Identifiers().interstitial);
  ads.OnOpening(interstitial, &Main::HandleAdOnLoaded);
  ads.OnClosed(interstitial, &Main::HandleAdClose);
  const host::AdRequest request;
  ads.LoadInterstitial(interstitial, request);
}

void Main::HandleAdOnLoaded(host::AdHandle /*sender*/, const host::AdEventArgs& /*args*/) {
  if (MusicPlayer* music = MusicPlayer::Instance()) music->Sound().Pause();
  if (SoundPlayer* sound = SoundPlayer::Instance()) sound->Sound().Pause();
}

void Main::HandleAdClose(host::AdHandle /*sender*/, const host::AdEventArgs& /*args*/) {
  if (MusicPlayer* music = MusicPlayer::Instance()) music->Sound().Resume();
  if (SoundPlayer* sound = SoundPlayer::Instance()) sound->Sound().Resume();
}

}  // namespace game
