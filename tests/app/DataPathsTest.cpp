#include "DataPaths.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

namespace {

namespace fs = std::filesystem;

// An installed tree (prefix/bin beside prefix/share/mathdrift with its ad configuration), a
// data folder elsewhere, and a prefix whose data was never installed.
class DataPathsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = fs::path(::testing::TempDir()) /
            ("data-paths-" +
             std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    fs::remove_all(root_);
    installedBin_ = root_ / "installed" / "bin";
    fs::create_directories(installedBin_);
    installedData_ = (installedBin_ / MATHDRIFT_DATA_FROM_BIN).lexically_normal();
    WriteMarker(installedData_);
    elsewhere_ = root_ / "elsewhere";
    WriteMarker(elsewhere_);
    bareBin_ = root_ / "bare" / "bin";
    fs::create_directories(bareBin_);
    // A data folder without the ad configuration is not taken for one.
    fs::create_directories((bareBin_ / MATHDRIFT_DATA_FROM_BIN).lexically_normal());
  }
  void TearDown() override { fs::remove_all(root_); }

  static void WriteMarker(const fs::path& dataDir) {
    fs::create_directories(dataDir / "config");
    std::ofstream(dataDir / "config" / "ads.ini") << "\n";
  }

  fs::path root_;
  fs::path installedBin_;
  fs::path installedData_;
  fs::path elsewhere_;
  fs::path bareBin_;
};

TEST_F(DataPathsTest, FindsTheInstalledDataBesideTheExecutable) {
  for (const char* unset : {static_cast<const char*>(nullptr), ""}) {
    std::string error;
    const auto dir = app::FindDataDir(unset, installedBin_, error);
    ASSERT_TRUE(dir) << error;
    EXPECT_EQ(*dir, installedData_);
  }
}

TEST_F(DataPathsTest, TheOverrideWinsOverTheInstalledData) {
  std::string error;
  const auto dir = app::FindDataDir(elsewhere_.c_str(), installedBin_, error);
  ASSERT_TRUE(dir) << error;
  EXPECT_EQ(*dir, elsewhere_);
}

TEST_F(DataPathsTest, SaysWhereItLookedWhenNothingIsThere) {
  struct Case {
    std::string overrideDir;
    fs::path executableDir;
    std::string expected;
  };
  const fs::path missing = root_ / "missing";
  const Case cases[] = {
      {missing.string(), installedBin_,
       "MATHDRIFT_DATA_DIR names " + missing.string() + ", which is not a folder"},
      {"", bareBin_,
       "cannot find the game's data: " +
           ((bareBin_ / MATHDRIFT_DATA_FROM_BIN).lexically_normal() / "config/ads.ini").string() +
           " is missing"},
      {"", fs::path(), "cannot tell where the executable lies"},
  };
  for (const Case& c : cases) {
    std::string error;
    EXPECT_FALSE(app::FindDataDir(c.overrideDir.c_str(), c.executableDir, error));
    EXPECT_EQ(error.rfind(c.expected, 0), 0u) << error;
    EXPECT_NE(error.find("MATHDRIFT_DATA_DIR"), std::string::npos) << error;
  }
}

}  // namespace
