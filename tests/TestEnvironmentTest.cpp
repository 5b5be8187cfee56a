// What ctest hands the tests, read from its own listing: every test set up to open a window,
// one whose environment names a video driver, names SDL's silent audio driver as well, so that
// no test plays through the machine's sound card or waits on one.
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>

namespace {

// The value ctest sets for `variable` from a test's environment list, the last one it names;
// empty when it names none.
std::string Setting(const nlohmann::json& environment, const std::string& variable) {
  std::string value;
  const std::string prefix = variable + "=";
  for (const auto& entry : environment) {
    const std::string text = entry.get<std::string>();
    if (text.rfind(prefix, 0) == 0) value = text.substr(prefix.size());
  }
  return value;
}

nlohmann::json TestListing() {
  const std::string command = std::string("'") + MATHDRIFT_CTEST + "' --test-dir '" +
                              MATHDRIFT_BUILD_DIR + "' --show-only=json-v1";
  std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
  if (!pipe) throw std::runtime_error("cannot run " + command);
  std::string output;
  char buffer[65536];
  for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe.get())) > 0;) {
    output.append(buffer, n);
  }
  return nlohmann::json::parse(output);
}

TEST(TestEnvironment, EveryWindowTestRunsWithTheSilentAudioDriver) {
  const nlohmann::json listing = TestListing();
  int windowTests = 0;
  for (const auto& test : listing.at("tests")) {
    for (const auto& property : test.value("properties", nlohmann::json::array())) {
      if (property.at("name") != "ENVIRONMENT") continue;
      const nlohmann::json& environment = property.at("value");
      if (Setting(environment, "SDL_VIDEODRIVER").empty()) continue;
      ++windowTests;
      EXPECT_EQ(Setting(environment, "SDL_AUDIODRIVER"), "dummy")
          << test.at("name").get<std::string>() << " opens a window with " << environment.dump();
    }
  }
  EXPECT_GT(windowTests, 0) << "no test of " << listing.at("tests").size()
                            << " names a video driver: their environment is lost";
}

}  // namespace
