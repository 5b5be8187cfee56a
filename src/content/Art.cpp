#include "content/Art.h"

#include <algorithm>
#include <array>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

#include "content/ArtCanvas.h"
#include "core/SpriteNames.h"

namespace content {
namespace {

using art::Canvas;
using art::Picture;
using core::SpriteNames;

// Every picture, in the order they are defined.
const std::vector<Picture>& Pictures() {
  static const std::vector<Picture> pictures = [] {
    std::vector<Picture> all;
    for (std::vector<Picture> (*kind)() :
         {art::ShapePictures, art::IconPictures, art::PanelPictures, art::TitlePictures,
          art::BackdropPictures}) {
      const std::vector<Picture> more = kind();
      all.insert(all.end(), more.begin(), more.end());
    }
    return all;
  }();
  return pictures;
}

// What the main menu shows at once: drawn ahead first, since its first frame waits for them.
constexpr std::array<std::string_view, 10> FIRST_SCREEN{
    SpriteNames::BACKGROUND,  SpriteNames::TITLE,         SpriteNames::MENU_CIRCLE,
    SpriteNames::MENU_SQUARE, SpriteNames::MENU_TRIANGLE, SpriteNames::MENU_HEXAGON,
    SpriteNames::ICON_PLAY,   SpriteNames::ICON_SETTINGS, SpriteNames::ICON_STATS,
    SpriteNames::ICON_QUIT};

host::SpriteImage DrawPicture(const Picture& picture) {
  Canvas canvas;
  return picture.draw(canvas);
}

}  // namespace

// Whoever comes first draws a picture, the worker or the run; the other takes it, or never
// draws it.
struct Easel::Slots {
  struct Slot {
    bool drawing = false;
    bool asked = false;
    std::optional<host::SpriteImage> image;
  };

  // The picture, drawn here unless the worker has drawn it or is drawing it.
  host::SpriteImage Take(std::size_t index) {
    std::unique_lock<std::mutex> lock(mutex);
    Slot& slot = slots[index];
    done.wait(lock, [&slot] { return !slot.drawing; });
    slot.asked = true;
    if (slot.image) {
      host::SpriteImage image = std::move(*slot.image);
      slot.image.reset();
      return image;
    }
    lock.unlock();
    return DrawPicture(Pictures()[index]);
  }

  // The worker's part: draws the picture unless the run has asked for it already. False once
  // the worker should stop.
  bool DrawAhead(std::size_t index, const bool& stop) {
    {
      const std::lock_guard<std::mutex> lock(mutex);
      if (stop) return false;
      Slot& slot = slots[index];
      if (slot.asked || slot.image) return true;
      slot.drawing = true;
    }
    host::SpriteImage image = DrawPicture(Pictures()[index]);
    {
      const std::lock_guard<std::mutex> lock(mutex);
      Slot& slot = slots[index];
      slot.image = std::move(image);
      slot.drawing = false;
    }
    done.notify_all();
    return true;
  }

  // Lets go of the pictures drawn ahead that nobody asked for.
  void DropUnasked() {
    const std::lock_guard<std::mutex> lock(mutex);
    for (Slot& slot : slots) slot.image.reset();
  }

  std::mutex mutex;
  std::condition_variable done;
  std::vector<Slot> slots = std::vector<Slot>(Pictures().size());
};

Easel::Easel() : slots_(std::make_unique<Slots>()) {}

Easel::~Easel() = default;

void RegisterArt(host::SpriteLibrary& sprites, Easel* easel) {
  // Only the size of each picture is needed now; the drawing waits until the picture is first
  // shown (or is done ahead by an ArtAhead), and a run that shows nothing never draws.
  const std::vector<Picture>& pictures = Pictures();
  Easel::Slots* slots = easel != nullptr ? easel->slots_.get() : nullptr;
  for (std::size_t i = 0; i < pictures.size(); ++i) {
    const Picture& picture = pictures[i];
    std::function<host::SpriteImage()> draw;
    if (slots != nullptr) {
      draw = [slots, i] { return slots->Take(i); };
    } else {
      draw = [&picture] { return DrawPicture(picture); };
    }
    sprites.Define(
        {std::string(picture.name), picture.width, picture.height, picture.worldWidth, draw});
  }
}

struct ArtAhead::Worker {
  explicit Worker(Easel::Slots& slots) : easel(slots) {}

  Easel::Slots& easel;
  // Guarded by the easel's mutex.
  bool stop = false;
  bool firstFrameShown = false;
  std::condition_variable woken;
  std::thread thread;
};

ArtAhead::ArtAhead(Easel& easel) : worker_(std::make_unique<Worker>(*easel.slots_)) {
  Worker* worker = worker_.get();
  worker->thread = std::thread([worker] {
    const std::vector<Picture>& pictures = Pictures();
    std::vector<std::size_t> order;
    for (const std::string_view name : FIRST_SCREEN) {
      for (std::size_t i = 0; i < pictures.size(); ++i) {
        if (name == pictures[i].name) order.push_back(i);
      }
    }
    const std::size_t firstScreen = order.size();
    for (std::size_t i = 0; i < pictures.size(); ++i) {
      if (std::find(order.begin(), order.end(), i) == order.end()) order.push_back(i);
    }
    for (std::size_t n = 0; n < order.size(); ++n) {
      if (n == firstScreen) {
        // The first frame has the processor to itself, pictures to upload and text to set;
        // the others wait until it is shown.
        std::unique_lock<std::mutex> lock(worker->easel.mutex);
        worker->woken.wait(lock, [worker] { return worker->stop || worker->firstFrameShown; });
      }
      if (!worker->easel.DrawAhead(order[n], worker->stop)) return;
    }
  });
}

void ArtAhead::FirstFrameShown() {
  {
    const std::lock_guard<std::mutex> lock(worker_->easel.mutex);
    worker_->firstFrameShown = true;
  }
  worker_->woken.notify_one();
}

ArtAhead::~ArtAhead() {
  {
    const std::lock_guard<std::mutex> lock(worker_->easel.mutex);
    worker_->stop = true;
  }
  worker_->woken.notify_one();
  worker_->thread.join();
  worker_->easel.DropUnasked();
}

}  // namespace content
