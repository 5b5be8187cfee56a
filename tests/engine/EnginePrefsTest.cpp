// What the engine makes of its preference store: every write an event and a call of the save
// hook, and a read of the wrong type a line in the debug log.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "EngineTestScene.h"

namespace {

using enginetest::Rig;

TEST(PreferencesTest, AReadOfTheWrongTypeIsToldInTheDebugLog) {
  Rig rig;
  host::Preferences& prefs = rig.Host().GetPrefs();
  prefs.SetFloat("maxScore", 3.5f);
  EXPECT_EQ(prefs.GetInt("maxScore", 0), 0);
  EXPECT_EQ(prefs.GetInt("maxScore", 0), 0);
  const std::vector<std::string> lines = rig.engine->GetLog().Lines();
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0], "Preference \"maxScore\" holds a float, read as an int: the default is used");
}

TEST(EventTest, StoreWritesBecomeEventsAndLogLinesOnlyWhenAskedFor) {
  for (const bool logEvents : {false, true}) {
    SCOPED_TRACE(logEvents ? "log lines asked for" : "log lines not asked for");
    engine::EngineConfig config;
    config.logEvents = logEvents;
    Rig rig(config);
    rig.Host().GetPrefs().SetInt("maxScore", 12);
    rig.Host().GetLog().Write("Added: 2");
    const auto& lines = rig.engine->GetEvents().Lines();
    ASSERT_EQ(lines.size(), logEvents ? 2u : 1u);
    EXPECT_EQ(lines[0], R"({"frame":0,"type":"pref","key":"maxScore","value":12})");
    if (logEvents) {
      EXPECT_EQ(lines[1], R"({"frame":0,"type":"log","text":"Added: 2"})");
    }
    EXPECT_EQ(rig.engine->GetLog().Lines(), std::vector<std::string>{"Added: 2"})
        << "the debug log keeps its lines either way";
  }
}

// A host whose files need saving hears of every write once it is in the store.
TEST(EventTest, EveryStoreWriteIsFollowedByTheSaveHook) {
  engine::EngineConfig config;
  std::vector<int> seen;
  host::Preferences* prefs = nullptr;
  config.afterPrefsWrite = [&] { seen.push_back(prefs->GetInt("maxScore", -1)); };
  Rig rig(config);
  prefs = &rig.Host().GetPrefs();
  prefs->SetInt("maxScore", 12);
  prefs->SetFloat("gameVolume", 0.5f);
  prefs->SetInt("maxScore", 30);
  EXPECT_EQ(seen, (std::vector<int>{12, 12, 30}));
}

}  // namespace
