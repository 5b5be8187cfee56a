/*
 * Pins down how the player's languages are chosen from a flag, the environment or a browser's
 * list, and how language tags turn into locale names. The environment is passed in as a lookup
 * function, so its table of cases runs without touching the real variables. Only the last test
 * sets those, to show that a flag overrides them and that an empty flag falls back to them.
 */
#include "Language.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <map>

namespace {

using Languages = std::vector<std::string>;

// The description is both the failure message and, with its punctuation replaced, the test's name,
// so two cases must not share one.
struct EnvironmentCase {
  const char* what;
  std::map<std::string, std::string> variables;
  Languages want;
};

class EnvironmentTest : public ::testing::TestWithParam<EnvironmentCase> {};

TEST_P(EnvironmentTest, FollowsGettextsOrder) {
  const auto& variables = GetParam().variables;
  // Null stands for an unset variable and an empty string for one set to nothing, so the table can
  // hold both. The pointers stay good because the map belongs to the test's parameter.
  const auto lookup = [&](const char* name) -> const char* {
    const auto found = variables.find(name);
    return found == variables.end() ? nullptr : found->second.c_str();
  };
  EXPECT_EQ(app::LanguagesFromEnvironment(lookup), GetParam().want) << GetParam().what;
}

// The locale comes from the first non-empty one of LC_ALL, LC_MESSAGES and LANG. LANGUAGE replaces
// it only if that locale is set and is neither C nor POSIX. Its list is split at colons, and empty
// or unusable entries drop out: "pt_BR:pt::es" gives three languages.
INSTANTIATE_TEST_SUITE_P(
    Locales, EnvironmentTest,
    ::testing::Values(
        EnvironmentCase{"nothing set", {}, {}},
        EnvironmentCase{"LANG", {{"LANG", "de_DE.UTF-8"}}, {"de_DE.UTF-8"}},
        EnvironmentCase{"LC_MESSAGES before LANG",
                        {{"LANG", "de_DE.UTF-8"}, {"LC_MESSAGES", "fr_FR.UTF-8"}},
                        {"fr_FR.UTF-8"}},
        EnvironmentCase{"LC_ALL before both",
                        {{"LANG", "de_DE"}, {"LC_MESSAGES", "fr_FR"}, {"LC_ALL", "ru_RU"}},
                        {"ru_RU"}},
        EnvironmentCase{"an empty variable counts as unset",
                        {{"LC_ALL", ""}, {"LC_MESSAGES", ""}, {"LANG", "it_IT"}},
                        {"it_IT"}},
        EnvironmentCase{"LANGUAGE is a list that stands in for the locale",
                        {{"LANG", "de_DE.UTF-8"}, {"LANGUAGE", "pt_BR:pt::es"}},
                        {"pt_BR", "pt", "es"}},
        EnvironmentCase{
            "LANGUAGE counts for nothing in the C locale", {{"LANG", "C"}, {"LANGUAGE", "fr"}}, {}},
        EnvironmentCase{"nor in POSIX", {{"LC_ALL", "POSIX"}, {"LANGUAGE", "fr"}}, {}},
        EnvironmentCase{"nor with no locale at all", {{"LANGUAGE", "fr"}}, {}},
        EnvironmentCase{
            "C.UTF-8 is a locale of its own", {{"LANG", "C.UTF-8"}, {"LANGUAGE", "fr"}}, {"fr"}},
        EnvironmentCase{"an empty LANGUAGE leaves the locale",
                        {{"LANG", "nl_NL"}, {"LANGUAGE", ""}},
                        {"nl_NL"}},
        EnvironmentCase{"names with a slash are no language",
                        {{"LANG", "../../etc"}, {"LANGUAGE", "de/../x:.hidden:el"}},
                        {"el"}},
        EnvironmentCase{"language tags read as locale names",
                        {{"LANG", "de_DE.UTF-8"}, {"LANGUAGE", "fr-CA:pt-br:x-klingon:el"}},
                        {"fr_CA", "pt_BR", "el"}},
        EnvironmentCase{"so does a tag for the locale", {{"LANG", "fr-CA"}}, {"fr_CA"}}),
    [](const auto& info) {
      std::string name = info.param.what;
      // GoogleTest takes only letters, digits and underscores in these names. The cast matters
      // because isalnum is undefined for negative values, which a plain char may hold.
      for (char& c : name) c = std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
      return name;
    });

TEST(BrowserLanguagesTest, TagsBecomeLocaleNamesInOrder) {
  EXPECT_EQ(app::LanguagesFromBrowser({"pt-BR", "de", "fr-ca", "EN-us"}),
            (Languages{"pt_BR", "de", "fr_CA", "en_US"}));
  // The script part is dropped, so "zh-Hant" keeps the language alone.
  EXPECT_EQ(app::LanguagesFromBrowser({"sr-Latn-RS", "zh-Hant"}), (Languages{"sr_RS", "zh"}));
  EXPECT_EQ(app::LanguagesFromBrowser({"", "*", "x-pig-latin", "1234", "el"}), (Languages{"el"}));
}

struct NameCase {
  const char* language;
  const char* want;
};

class LocaleNameTest : public ::testing::TestWithParam<NameCase> {};

TEST_P(LocaleNameTest, TagsBecomeLocaleNamesAndLocaleNamesStay) {
  EXPECT_EQ(app::LocaleName(GetParam().language), GetParam().want) << GetParam().language;
}

// A numeric region such as 419 is dropped, while names already in locale form keep their encoding
// and modifier. An empty result means that the tag names no usable language.
INSTANTIATE_TEST_SUITE_P(Names, LocaleNameTest,
                         ::testing::Values(NameCase{"fr-CA", "fr_CA"}, NameCase{"PT-br", "pt_BR"},
                                           NameCase{"sr-Latn-RS", "sr_RS"},
                                           NameCase{"es-419", "es"}, NameCase{"zh-Hant", "zh"},
                                           NameCase{"x-klingon", ""}, NameCase{"i-default", ""},
                                           NameCase{"de", "de"}, NameCase{"pt_BR", "pt_BR"},
                                           NameCase{"de_AT.UTF-8@euro", "de_AT.UTF-8@euro"},
                                           NameCase{"sr@latin", "sr@latin"}, NameCase{"C", "C"}));

TEST(PlayerLanguagesTest, TheFlagAloneDecides) {
  ::setenv("LANG", "de_DE.UTF-8", 1);
  ::setenv("LANGUAGE", "fr", 1);
  EXPECT_EQ(app::PlayerLanguages("uk"), Languages{"uk"});
  EXPECT_EQ(app::PlayerLanguages("fr-CA"), Languages{"fr_CA"});
  // A flag that names no language gives an empty list; it does not fall back to the French set
  // above.
  EXPECT_EQ(app::PlayerLanguages("x-klingon"), Languages{}) << "no language: English";
  EXPECT_EQ(app::PlayerLanguages(""), Languages{"fr"}) << "outside a browser the locale speaks";
  ::unsetenv("LANGUAGE");
  ::setenv("LANG", "C", 1);
  EXPECT_EQ(app::PlayerLanguages(""), Languages{});
}

}  // namespace
