/*
 * Checks which font app::FindLabelFont picks for a given set of installed fonts. The fixture
 * builds a scratch folder of links to real font files, writes a fontconfig configuration that
 * names that folder, and points the environment at it before the lookup runs. The cases then
 * compare the file and family found, or the message when no font qualifies. A last test leaves out
 * the fixture and looks among the machine's own fonts.
 */
#include "FontLookup.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Debian's font packages (fonts-dejavu-core, fonts-dejavu-extra, fonts-freefont-ttf).
const fs::path DEJAVU = "/usr/share/fonts/truetype/dejavu";
const fs::path FREEFONT = "/usr/share/fonts/truetype/freefont";

struct MachineFonts {
  const char* name;
  std::vector<fs::path> fonts;
  const char* expectedFile;  ///< nullptr: no font qualifies.
  const char* expectedFamily;
};

// GoogleTest finds this by the argument's type, so it has to stay in the same namespace as
// MachineFonts. It makes a failing case print its name.
void PrintTo(const MachineFonts& machine, std::ostream* out) {
  *out << machine.name;
}

// Each case is a machine whose fontconfig knows only `fonts`, with the system's usual rules
// (which name the sans-serif families), and no fonts of the user's.
class FontLookupTest : public ::testing::TestWithParam<MachineFonts> {
 protected:
  void SetUp() override {
    root_ = fs::path(::testing::TempDir()) / ("font-lookup-" + std::string(GetParam().name));
    fs::remove_all(root_);
    fs::create_directories(root_ / "fonts");
    for (const fs::path& font : GetParam().fonts) {
      // A fatal failure in SetUp keeps the test body from running, so a missing package is
      // reported as such and not as a wrong choice of font.
      ASSERT_TRUE(fs::exists(font)) << font << " is missing: run scripts/install-deps.sh";
      // The link keeps the font's file name, which is what the test compares.
      fs::create_symlink(font, root_ / "fonts" / font.filename());
    }
    const fs::path config = root_ / "fonts.conf";
    // The cache lies in the scratch folder too, so the lookup neither depends on the user's font
    // cache nor adds to it. The included rules come from the system, and ignore_missing lets the
    // configuration load where that folder does not exist.
    std::ofstream(config) << "<?xml version=\"1.0\"?>\n"
                          << "<!DOCTYPE fontconfig SYSTEM \"urn:fontconfig:fonts.dtd\">\n"
                          << "<fontconfig>\n"
                          << "  <dir>" << (root_ / "fonts").string() << "</dir>\n"
                          << "  <cachedir>" << (root_ / "cache").string() << "</cachedir>\n"
                          << "  <include ignore_missing=\"yes\">/etc/fonts/conf.d</include>\n"
                          << "</fontconfig>\n";
    // Has to be set before the lookup, since fontconfig reads it when it loads its configuration.
    setenv("FONTCONFIG_FILE", config.c_str(), 1);
    // The system's rules can bring in fonts and settings from the user's folders. These variables
    // lead them to a folder that SetUp never makes, so nothing is found there.
    for (const char* home : {"HOME", "XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME"}) {
      setenv(home, (root_ / "home").c_str(), 1);
    }
  }
  // Dropping the variable gives later tests in the same process the machine's configuration again.
  // Removing the tree deletes the links and leaves the fonts they point to.
  void TearDown() override {
    unsetenv("FONTCONFIG_FILE");
    fs::remove_all(root_);
  }

  fs::path root_;
};

TEST_P(FontLookupTest, TakesDejaVuSansElseAnotherSansWithTheRootSign) {
  const MachineFonts& machine = GetParam();
  std::string error;
  const auto font = app::FindLabelFont(error);
  if (machine.expectedFile == nullptr) {
    // `font->path` is evaluated only if the expectation fails, which is when there is a font to
    // read it from.
    EXPECT_FALSE(font) << font->path;
    EXPECT_NE(error.find("no font for the labels"), std::string::npos) << error;
    EXPECT_NE(error.find("fonts-dejavu-core"), std::string::npos) << error;
    return;
  }
  ASSERT_TRUE(font) << error;
  // The folder is left out of the comparison because the fonts are reached through links in a
  // scratch folder.
  EXPECT_EQ(fs::path(font->path).filename(), machine.expectedFile);
  EXPECT_EQ(font->family, machine.expectedFamily);
}

// DejaVu Sans ExtraLight is a "DejaVu Sans" without √; DejaVu Serif and Sans Mono have it but
// are not sans-serif fonts.
INSTANTIATE_TEST_SUITE_P(
    Machines, FontLookupTest,
    ::testing::Values(MachineFonts{"RegularDejaVuAmongItsVariants",
                                   {DEJAVU / "DejaVuSans-Bold.ttf",
                                    DEJAVU / "DejaVuSansCondensed.ttf",
                                    DEJAVU / "DejaVuSans-ExtraLight.ttf", DEJAVU / "DejaVuSans.ttf",
                                    FREEFONT / "FreeSans.ttf"},
                                   "DejaVuSans.ttf",
                                   "DejaVu Sans"},
                      MachineFonts{"AnotherSansWhenDejaVuLacksTheSign",
                                   {DEJAVU / "DejaVuSans-ExtraLight.ttf",
                                    DEJAVU / "DejaVuSerif.ttf", FREEFONT / "FreeSans.ttf"},
                                   "FreeSans.ttf",
                                   "FreeSans"},
                      MachineFonts{"NoSansWithTheSign",
                                   {DEJAVU / "DejaVuSans-ExtraLight.ttf",
                                    DEJAVU / "DejaVuSerif.ttf", DEJAVU / "DejaVuSansMono.ttf"},
                                   nullptr,
                                   nullptr},
                      MachineFonts{"NoFontsAtAll", {}, nullptr, nullptr}),
    [](const auto& info) { return std::string(info.param.name); });

// Needs DejaVu Sans installed and visible to the machine's own fontconfig setup; no scratch
// configuration is made here.
TEST(FontLookupSystemTest, FindsDejaVuSansOnThisMachine) {
  std::string error;
  const auto font = app::FindLabelFont(error);
  ASSERT_TRUE(font) << error;
  EXPECT_EQ(font->family, "DejaVu Sans");
  EXPECT_TRUE(fs::is_regular_file(font->path)) << font->path;
}

}  // namespace
