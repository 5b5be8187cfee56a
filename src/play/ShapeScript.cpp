#include "play/ShapeScript.h"

#include "core/Circle.h"
#include "core/Constants.h"
#include "core/Operations.h"
#include "core/PreferenceKeys.h"
#include "core/SpriteNames.h"
#include "core/Square.h"
#include "core/Triangle.h"
#include "host/Utf8.h"

namespace game {

void ShapeScript::onCreate() {
  host::Host& h = GetHost();
  // Shapes made within one millisecond share their seed and so their directions; the
  // contacts between them soon set them apart.
  random.emplace(h.GetClock().TickCount());
  right = random->Next(2) == 0;
  up = random->Next(2) == 0;
  velocityX = h.GetRandom().Range(core::Constants::VELOCITY_MIN, core::Constants::VELOCITY_MAX);
  velocityY = h.GetRandom().Range(core::Constants::VELOCITY_MIN, core::Constants::VELOCITY_MAX);
  originalVelocityX = velocityX;
  originalVelocityY = velocityY;
  mainCamera = &h.GetCamera();
  body = GetGameObject().GetBody();
  // School signs change what the label shows and nothing else: the equation, its text in the
  // events and its equality with the others stay the game's own.
  schoolSigns = h.GetPrefs().GetInt(core::PreferenceKeys::SCHOOL_SIGNS, 0) == 1;
}

void ShapeScript::onBegin() {
  // The size is drawn only now, after BuildGUI: the label's font was chosen for a shape of
  // length 0 and does not follow the size.
  if (shape != nullptr) {
    const float s = shape->CreateRandomSize();
    GetGameObject().GetTransform().SetLocalScale({s, s, 0.0f});
    shapeLength = s;
    shape->SetShapeLength(s);
  }
  const float effects = GetHost().GetPrefs().GetFloat(core::PreferenceKeys::SOUND_VOLUME, 0.0f);
  if (corr != nullptr) corr->SetVolume(effects);
  if (incorr != nullptr) incorr->SetVolume(effects);
  if (host::SpriteDrawer* drawer = GetGameObject().GetSpriteDrawer()) drawer->SetColor(color);
}

void ShapeScript::onPhysicsStep() {
  if (body == nullptr) return;
  if (isPaused) {
    velocityX = 0;
    velocityY = 0;
    body->Sleep();
  } else {
    body->WakeUp();
    velocityX = originalVelocityX;
    velocityY = originalVelocityY;
  }

  bodyPosition = body->GetPosition();
  // The edge test keeps running while paused, so a frozen shape beyond an edge has already
  // turned when the game goes on.
  if (GetHost().GetTime().FrameCount() % static_cast<std::uint64_t>(interval) == 0) {
    const host::Vec3 viewport = mainCamera->WorldToViewport({bodyPosition.x, bodyPosition.y, 0});
    viewportPoint = {viewport.x, viewport.y};
    right = GoToRight(viewportPoint);
    up = GoUp(viewportPoint);
  }

  // The smoothed frame time, not the fixed step: the drift speed was tuned to it.
  const float dt = GetHost().GetTime().SmoothDeltaTime();
  bodyPosition.y += up ? velocityY * dt : -velocityY * dt;
  bodyPosition.x += right ? velocityX * dt : -velocityX * dt;
  body->MovePosition(bodyPosition);

  // Read before the move is applied, so the label trails the body by one step.
  const host::Vec2 now = body->GetPosition();
  const host::Vec3 screen = mainCamera->WorldToScreen({now.x, now.y, 0});
  shapeScreenPosition = {screen.x, screen.y};
}

void ShapeScript::onDrawGui() {
  if (isPaused || !eq || shape == nullptr) return;
  CreateWordRect();
  GetHost().GetGui().Label(wordRect, core::ShownText(eq->ToString(), schoolSigns), labelStyle);
}

void ShapeScript::onContact(host::GameObject& /*other*/) {
  if (body != nullptr) body->SetFreezeRotation(false);
}

void ShapeScript::UploadColor(host::Color c) {
  if (host::SpriteDrawer* drawer = GetGameObject().GetSpriteDrawer()) drawer->SetColor(c);
  color = c;
}

void ShapeScript::UploadColorAfterClick(host::Color c) {
  if (host::SpriteDrawer* drawer = GetGameObject().GetSpriteDrawer()) drawer->SetColor(c);
  colorAfterClick = c;
}

void ShapeScript::UploadSprite(const std::string& spriteName) {
  host::GameObject& object = GetGameObject();
  host::SpriteDrawer* drawer = object.GetSpriteDrawer();
  const host::Sprite* found = GetHost().GetSprites().Find(spriteName);
  if (drawer != nullptr && found != nullptr) drawer->SetSprite(found);

  // The kind follows what is on show; with no sprite at all, what was asked for.
  const host::Sprite* shown = drawer != nullptr ? drawer->GetSprite() : nullptr;
  const std::string shownName = shown != nullptr ? shown->Name() : spriteName;
  host::FloatRandom& floats = GetHost().GetRandom();
  if (shownName == core::SpriteNames::CIRCLE) {
    shape = std::make_unique<core::Circle>(floats);
  } else if (shownName == core::SpriteNames::TRIANGLE) {
    shape = std::make_unique<core::Triangle>(floats);
  } else if (shownName == core::SpriteNames::SQUARE) {
    shape = std::make_unique<core::Square>(floats);
  }

  if (bodyForSprite && body != nullptr) {
    // A new body replaces the old one; it must stand where the old one stood.
    const host::Vec2 position = body->GetPosition();
    body = &object.AddBody(bodyForSprite(shownName));
    body->SetPosition(position);
  }
}

void ShapeScript::UploadPosition(float x, float y) {
  const host::Vec3 world = mainCamera->ScreenToWorld(
      {core::Constants::screenWidth * x, core::Constants::screenHeight * y, 1.0f});
  if (body != nullptr) body->SetPosition({world.x, world.y});
}

void ShapeScript::UpdateEq(const core::Equation& e) {
  eq = e;
  if (shape != nullptr)
    shape->SetEquationLength(static_cast<int>(host::CodePointCount(e.ToString())));
}

void ShapeScript::SetUp(bool isUp) {
  up = isUp;
}

void ShapeScript::BuildGUI() {
  BuildLabelContent();
  BuildLabelStyle();
  CalculateSize();
  CreateWordRect();
}

void ShapeScript::BuildLabelContent() {
  labelContent = eq ? core::ShownText(eq->ToString(), schoolSigns) : std::string();
}

void ShapeScript::BuildLabelStyle() {
  labelStyle = host::GuiStyle{};
  labelStyle.textColor = host::Color{0.0f, 0.0f, 0.0f, 1.0f};
  // Font sizes are tuned for a screen 1440 pixels wide; truncate first, then divide as
  // integers, so every width gets the same whole-pixel size.
  const int fontSize = shape != nullptr ? shape->GenerateFontSize() : 0;
  labelStyle.fontSize = static_cast<int>(core::Constants::screenWidth * fontSize) / 1440;
}

void ShapeScript::CalculateSize() {
  size = GetHost().GetGui().CalcSize(labelStyle, labelContent);
}

void ShapeScript::CreateWordRect() {
  if (shape == nullptr) return;
  // The label pass counts y down from the top of the whole screen, not of the safe area.
  const float screenPixelHeight = GetHost().GetApp().ScreenPixelHeight();
  wordRect = host::Rect{shapeScreenPosition.x + shape->MoveToLeftBy(size.x),
                        screenPixelHeight - shapeScreenPosition.y + shape->MoveUpBy(size.y), size.x,
                        size.y};
}

void ShapeScript::SetIsPaused(bool paused) {
  isPaused = paused;
}

bool ShapeScript::IsCorrect() const {
  return eq && eq->GetCorrectness();
}

void ShapeScript::FlashShape() {
  if (host::SpriteDrawer* drawer = GetGameObject().GetSpriteDrawer()) {
    drawer->SetColor(colorAfterClick);
  }
}

bool ShapeScript::GoToRight(host::Vec2 p) {
  // Compared in double: the float nearest 0.7 lies just below it and must not turn.
  const double x = p.x;
  if (x >= 0.7) {
    right = false;
  } else if (x <= 0.3) {
    right = true;
  }
  return right;
}

bool ShapeScript::GoUp(host::Vec2 p) {
  const double y = p.y;
  if (y >= 0.7) {
    up = false;
  } else if (y <= 0.3) {
    up = true;
  }
  return up;
}

void ShapeScript::PlaySound() {
  if (IsCorrect()) {
    if (corr != nullptr) corr->Play();
    GetHost().GetLog().Write("Correct clicked");
  } else {
    if (incorr != nullptr) incorr->Play();
    GetHost().GetLog().Write("Incorrect clicked");
  }
}

void ShapeScript::SetRight(bool isRight) {
  right = isRight;
}

float ShapeScript::GetX() const {
  return body != nullptr ? body->GetPosition().x : 0.0f;
}

float ShapeScript::GetY() const {
  return body != nullptr ? body->GetPosition().y : 0.0f;
}

core::Equation ShapeScript::UpdateEqu(int level, bool isCorrect, int answer) {
  eq->ChangeLevel(level);
  eq->ChangeCorrect(isCorrect);
  eq->ChangeAnswer(answer);
  eq->GenerateQuestion();
  return *eq;
}

std::string ShapeScript::GetSpriteName() const {
  return sprite != nullptr ? sprite->Name() : std::string();
}

double ShapeScript::UploadFontSize() {
  return shape != nullptr ? shape->GenerateFontSize() : 0.0;
}

}  // namespace game
