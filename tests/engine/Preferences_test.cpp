#include "engine/platform/Preferences.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Log.h"
#include "engine/platform/AtomicFile.h"

namespace fs = std::filesystem;
using eng::FilePreferences;

namespace {

class FilePreferencesTest : public ::testing::Test {
  protected:
    void SetUp() override {
        dir = fs::temp_directory_path() / ("prefs_test_" + std::to_string(::getpid()) + "_" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        file = FilePreferences::fileIn((dir / "data").string());
        eng::setLogSink([](const std::string&) {});
    }
    void TearDown() override {
        eng::setLogSink({});
        fs::remove_all(dir);
    }
    fs::path dir;
    std::string file;
};

}  // namespace

TEST_F(FilePreferencesTest, ValuesSurviveReloadIncludingAwkwardText) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"SoundEnabled", "1"},
        {"ManagerID", "a=b=c"},
        {"Multi", "line one\nline two\r\n"},
        {"Back\\slash", "ends with \\"},
        {"key=with=equals", ""},
        {"Spaces ", "  padded  "},
        {"FirstTimeMessage_FireWrestler", "0"},
        {"Unicode", "Zo\xC3\xAB"},
    };
    {
        FilePreferences prefs(file);  // the data folder does not exist yet
        for (const auto& [k, v] : cases) EXPECT_TRUE(prefs.set(k, v)) << k;
    }
    FilePreferences again(file);
    EXPECT_EQ(again.values().size(), cases.size());
    for (const auto& [k, v] : cases) EXPECT_EQ(again.get(k), v) << k;
    EXPECT_FALSE(again.get("Absent"));
}

TEST_F(FilePreferencesTest, RemoveAndOverwriteAreStored) {
    {
        FilePreferences prefs(file);
        prefs.set("A", "1");
        prefs.set("B", "2");
        prefs.set("A", "3");
        EXPECT_TRUE(prefs.remove("B"));
        EXPECT_TRUE(prefs.remove("NeverThere"));
    }
    FilePreferences again(file);
    EXPECT_EQ(again.get("A"), "3");
    EXPECT_FALSE(again.get("B"));
}

TEST_F(FilePreferencesTest, StaleTempFileFromACrashIsIgnoredAndReplaced) {
    {
        FilePreferences prefs(file);
        prefs.set("MusicEnabled", "0");
    }
    // A crash mid-write leaves a half-written temp file beside the real one.
    { std::ofstream(file + ".tmp") << "MusicEnabled=1\nGarb"; }
    FilePreferences loaded(file);
    EXPECT_EQ(loaded.get("MusicEnabled"), "0");
    EXPECT_FALSE(loaded.get("Garb"));

    EXPECT_TRUE(loaded.set("SoundEnabled", "1"));
    EXPECT_FALSE(fs::exists(file + ".tmp"));
    FilePreferences again(file);
    EXPECT_EQ(again.get("MusicEnabled"), "0");
    EXPECT_EQ(again.get("SoundEnabled"), "1");
}

TEST_F(FilePreferencesTest, FailedWriteIsReportedAndKeepsTheOldFile) {
    {
        FilePreferences prefs(file);
        prefs.set("A", "old");
    }
    FilePreferences prefs(file);
    // Make the temp file impossible to create: a folder stands where it would go.
    fs::create_directories(file + ".tmp");
    EXPECT_FALSE(prefs.set("A", "new"));
    EXPECT_EQ(prefs.get("A"), "new") << "the change holds for this run";
    fs::remove_all(file + ".tmp");
    EXPECT_TRUE(prefs.set("A", "new")) << "an unchanged value is written again after a failure";
    EXPECT_EQ(FilePreferences(file).get("A"), "new");
}

TEST(PreferencesFormat, DecodeToleratesDamagedLines) {
    auto v = FilePreferences::decode("no equals sign\n=emptykey\nA=1\r\n\nB=x\\ny\nC=trailing\\");
    EXPECT_EQ(v.size(), 3u);
    EXPECT_EQ(v["A"], "1");
    EXPECT_EQ(v["B"], "x\ny");
    EXPECT_EQ(v["C"], "trailing\\");
}

TEST(MemoryPreferences, GetSetRemove) {
    eng::MemoryPreferences p;
    EXPECT_FALSE(p.get("K"));
    p.set("K", "v");
    EXPECT_EQ(p.get("K"), "v");
    p.remove("K");
    EXPECT_FALSE(p.get("K"));
}
