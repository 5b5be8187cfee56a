#include "DataPaths.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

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

// Each case makes folders under a scratch root: "home" a home folder as it should be, "file" a
// plain file, "data" a folder for XDG_DATA_HOME. Names in a case are relative to the root, and
// an '@' in what the line says stands for the root.
struct PrefsCase {
  const char* name;
  const char* dataHome;           ///< XDG_DATA_HOME; nullptr for unset.
  const char* home;               ///< HOME; nullptr for unset.
  const char* accountHome;        ///< What the user database says; "" for nothing.
  const char* chosen;             ///< The data folder the store goes below; "" for none.
  std::vector<std::string> told;  ///< What the line says when there is none, in order.
};

class PrefsPathTest : public ::testing::TestWithParam<PrefsCase> {
 protected:
  void SetUp() override {
    root_ = fs::path(::testing::TempDir()) / ("prefs-path-" + std::string(GetParam().name));
    fs::remove_all(root_);
    fs::create_directories(root_ / "home");
    fs::create_directories(root_ / "data");
    std::ofstream(root_ / "file") << "not a folder\n";
    // A home whose .local is a file: nothing can be made below it.
    fs::create_directories(root_ / "blocked");
    std::ofstream(root_ / "blocked" / ".local") << "in the way\n";
  }
  void TearDown() override { fs::remove_all(root_); }

  // Relative names are under the root; absolute ones and those starting with '.' stay as given.
  std::string Resolve(const char* name) const {
    if (name == nullptr || *name == '\0' || *name == '/' || *name == '.') {
      return name == nullptr ? "" : name;
    }
    return (root_ / name).string();
  }

  fs::path root_;
};

TEST_P(PrefsPathTest, TakesTheFirstUsableFolderOrSaysWhyThereIsNone) {
  const PrefsCase& c = GetParam();
  const std::string dataHome = Resolve(c.dataHome);
  const std::string home = Resolve(c.home);
  const app::PrefsLocation location =
      app::FindPrefsPath({c.dataHome != nullptr ? dataHome.c_str() : nullptr,
                          c.home != nullptr ? home.c_str() : nullptr, Resolve(c.accountHome)});
  if (*c.chosen == '\0') {
    EXPECT_EQ(location.path, "");
    EXPECT_EQ(location.problem.rfind("no folder to keep results in", 0), 0u) << location.problem;
    std::size_t at = 0;
    for (const std::string& part : c.told) {
      std::string expected = part;
      for (std::size_t mark; (mark = expected.find('@')) != std::string::npos;) {
        expected.replace(mark, 1, root_.string() + "/");
      }
      at = location.problem.find(expected, at);
      EXPECT_NE(at, std::string::npos)
          << "\"" << expected << "\" in order in: " << location.problem;
    }
  } else {
    const fs::path expected = root_ / c.chosen / "Mathdrift" / "mathdrift" / "prefs.sqlite3";
    EXPECT_EQ(location.path, expected.string()) << location.problem;
    EXPECT_EQ(location.problem, "");
    EXPECT_TRUE(fs::is_directory(expected.parent_path()));
    EXPECT_EQ(fs::status(expected.parent_path()).permissions() & fs::perms::all,
              fs::perms::owner_all);
  }
  // A home that is not there is never made.
  EXPECT_FALSE(fs::exists(root_ / "missing"));
}

INSTANTIATE_TEST_SUITE_P(
    Folders, PrefsPathTest,
    ::testing::Values(
        PrefsCase{"DataHomeFirst", "data", "home", "home", "data", {}},
        PrefsCase{"HomeWithoutDataHome", nullptr, "home", "home", "home/.local/share", {}},
        PrefsCase{"EmptyDataHomeIsUnset", "", "home", "", "home/.local/share", {}},
        PrefsCase{"RelativeDataHomeIsIgnored", "./data", "home", "", "home/.local/share", {}},
        PrefsCase{"DataHomeIsAFile", "file", "home", "", "home/.local/share", {}},
        PrefsCase{"NoHomeTakesTheAccounts", nullptr, nullptr, "home", "home/.local/share", {}},
        PrefsCase{
            "MissingHomeTakesTheAccounts", nullptr, "missing", "home", "home/.local/share", {}},
        PrefsCase{"HomeIsAFile", "file", "file", "home", "home/.local/share", {}},
        PrefsCase{"NothingBelowHomeCanBeMade", nullptr, "blocked", "home", "home/.local/share", {}},
        PrefsCase{
            "NoFolderAtAll",
            "file",
            "missing",
            "blocked",
            "",
            {"cannot make @file/Mathdrift/mathdrift: @file is a file",
             "HOME is @missing, which is not a folder",
             "cannot make @blocked/.local/share/Mathdrift/mathdrift: @blocked/.local is a file"}},
        PrefsCase{"NothingSet",
                  nullptr,
                  nullptr,
                  "",
                  "",
                  {"HOME is not set", "the user database names no home folder"}}),
    [](const ::testing::TestParamInfo<PrefsCase>& info) { return std::string(info.param.name); });

}  // namespace
