// The pause panel's card and the pill behind its buttons.

#include <vector>

#include "content/ArtCanvas.h"
#include "core/SpriteNames.h"

namespace content::art {

namespace {

using core::SpriteNames;

constexpr int PANEL_WIDTH = 512;
constexpr int PANEL_HEIGHT = 874;
constexpr int BUTTON_WIDTH = 256;
constexpr int BUTTON_HEIGHT = 96;

// Portrait like the pause panel it fills, so that its corners stay round; the card reaches
// nearly to the picture's edges, hiding the head-up icons and carrying the two switches.
host::SpriteImage DrawPanel(Canvas& canvas) {
  constexpr float WIDTH = PANEL_WIDTH;
  constexpr float HEIGHT = PANEL_HEIGHT;
  constexpr float MARGIN = 6.0f;
  constexpr float SHADOW_ROOM = 16.0f;
  constexpr float CORNER = 40.0f;
  const Vec half{WIDTH / 2.0f - MARGIN, (HEIGHT - MARGIN - SHADOW_ROOM) / 2.0f};
  const Vec centre{WIDTH / 2.0f, MARGIN + half.y};
  canvas.Begin(static_cast<int>(WIDTH), static_cast<int>(HEIGHT));
  canvas.FillFigure([&](Vec p) { return SdBox(p, centre, half, CORNER); }, 1.0f,
                    [](Vec, float d) {
                      return Ink{Grey(0.9f + 0.1f * SmoothStep(1.0f, 3.5f, -d)), Coverage(d)};
                    });
  canvas.ShadowBeneath(0, 8, 6, 0.3f);
  return canvas.ToSprite(SpriteNames::PANEL, 1.0f);
}

host::SpriteImage DrawButton(Canvas& canvas) {
  const Vec centre{BUTTON_WIDTH / 2.0f, BUTTON_HEIGHT / 2.0f};
  const Vec half{124, 45};
  canvas.Begin(BUTTON_WIDTH, BUTTON_HEIGHT);
  canvas.FillFigure([&](Vec p) { return SdBox(p, centre, half, half.y); }, 1.0f,
                    [&](Vec p, float d) {
                      // A darker lip along the bottom makes the tinted pill read as pressable.
                      const float raised = SdBox(p, centre - Vec{0, 6}, half, half.y);
                      const float lip = 1.0f - Coverage(raised, 4.0f);
                      const float sheen = 0.03f * (1.0f - p.y / BUTTON_HEIGHT);
                      return Ink{Grey(0.95f + sheen - 0.13f * lip), Coverage(d)};
                    });
  return canvas.ToSprite(SpriteNames::BUTTON, 1.0f);
}

}  // namespace

std::vector<Picture> PanelPictures() {
  return {{SpriteNames::PANEL, PANEL_WIDTH, PANEL_HEIGHT, 1.0f, DrawPanel},
          {SpriteNames::BUTTON, BUTTON_WIDTH, BUTTON_HEIGHT, 1.0f, DrawButton}};
}

}  // namespace content::art
