/*
 * Turns the figures of a finished run into text, piece by piece: each piece is formatted into one
 * fixed buffer and appended to the result before the buffer is used again. Parts whose figures are
 * absent, zero or empty are left out, except the peak memory, which is then reported as unknown.
 */
#include "RunReport.h"

#include <sys/resource.h>

#include <cstdio>

namespace app {

long PeakMemoryKiB() {
  rusage usage{};
  if (getrusage(RUSAGE_SELF, &usage) != 0) return 0;
  // Linux gives kilobytes here.
  return usage.ru_maxrss;
}

std::string DescribeRun(const RunReport& r) {
  // snprintf stops at the buffer's size, so a long scene name shortens its piece instead of
  // overrunning the buffer.
  char line[256];
  std::string text;
  std::snprintf(line, sizeof line, "mathdrift: first frame done %.3f s after start\n",
                r.firstFrameSeconds);
  text += line;
  // No newline yet: the optional voice and channel counts below continue this line, and it is
  // ended after them.
  std::snprintf(line, sizeof line,
                "mathdrift: live at the end: %zu objects, %zu widgets, %zu voices, %zu banners",
                r.objects, r.widgets, r.voices, r.banners);
  text += line;
  if (r.silentVoices) {
    std::snprintf(line, sizeof line, "; the silent audio device keeps %zu voices", *r.silentVoices);
    text += line;
  }
  if (r.channelsInUse && r.channelsAllocated) {
    std::snprintf(line, sizeof line, "; %zu mixer channels in use of %zu allocated",
                  *r.channelsInUse, *r.channelsAllocated);
    text += line;
  }
  text += '\n';
  // Zero is what PeakMemoryKiB returns when getrusage fails. Otherwise KiB become MiB, so 51200
  // prints as 50.0.
  if (r.peakKiB > 0) {
    std::snprintf(line, sizeof line, "mathdrift: peak memory %.1f MiB\n", r.peakKiB / 1024.0);
  } else {
    std::snprintf(line, sizeof line, "mathdrift: peak memory unknown\n");
  }
  text += line;
  if (r.intervals > 0) {
    std::snprintf(line, sizeof line,
                  "mathdrift: frame intervals: %llu, %llu over 20 ms, %llu over 25 ms, 99th "
                  "percentile %.1f ms, longest %.1f ms\n",
                  static_cast<unsigned long long>(r.intervals),
                  static_cast<unsigned long long>(r.over20Ms),
                  static_cast<unsigned long long>(r.over25Ms), r.p99Ms, r.maxMs);
    text += line;
  }
  if (!r.slowFrames.empty()) {
    text += "mathdrift: frames over 20 ms began with:";
    // The first entry follows the colon after a space, later ones after a semicolon.
    const char* separator = " ";
    for (const engine::SlowFrames::Frame& slow : r.slowFrames) {
      std::snprintf(line, sizeof line, "%s%.1f ms in %s's frame %llu%s", separator, slow.ms,
                    slow.scene.c_str(), static_cast<unsigned long long>(slow.sceneFrame),
                    slow.sceneEnded ? " (its last)" : "");
      text += line;
      separator = "; ";
    }
    text += '\n';
  }
  // The totals become averages by dividing by the painted frames, hence the check for zero: 3000
  // pixels over 4 frames prints as 750.
  if (r.repaintedPixels && r.paintedFrames > 0) {
    const double frames = static_cast<double>(r.paintedFrames);
    std::snprintf(line, sizeof line,
                  "mathdrift: pixels a frame: %.0f repainted, %.0f changed (%llu frames)\n",
                  static_cast<double>(*r.repaintedPixels) / frames,
                  static_cast<double>(r.changedPixels) / frames,
                  static_cast<unsigned long long>(r.paintedFrames));
    text += line;
  }
  return text;
}

}  // namespace app
