/*
 * Checks that preferences written to disk by one object are read back by another, and that
 * failures and crashes do not damage the stored file. Most tests fill a FilePreferences inside its
 * own scope, let it be destroyed, then open a second one on the same path, so they rely on pending
 * changes being on disk once the first object is gone. Where an object stays alive, flush() is
 * called before the file is looked at. The last two tests need no file: one decodes text directly,
 * the other uses the in-memory store.
 */
#include "engine/platform/Preferences.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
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
        // The process id and test name keep runs apart; a folder left by an earlier run with the
        // same id would otherwise supply old values.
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
    // Separators, line breaks, backslashes and outer spaces appear in keys or values, so each must
    // be escaped or kept exactly for the line format to read back the same pairs.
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
    // Catches a value that was split into extra entries, which the lookups by key alone would
    // miss.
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
        // Removing a key that was never set counts as success.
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
    EXPECT_TRUE(loaded.flush());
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
    prefs.set("A", "new");
    EXPECT_FALSE(prefs.flush());
    EXPECT_FALSE(prefs.set("B", "too")) << "the failure is known to the next change";
    EXPECT_FALSE(prefs.flush());
    EXPECT_EQ(prefs.get("A"), "new") << "the change holds for this run";
    EXPECT_EQ(FilePreferences(file).get("A"), "old");
    fs::remove_all(file + ".tmp");
    // Only A is set again, yet B is expected on disk below: the retry writes the whole set of
    // values, including those whose earlier write failed.
    prefs.set("A", "new");
    EXPECT_TRUE(prefs.flush()) << "an unchanged value is written again after a failure";
    EXPECT_EQ(FilePreferences(file).get("A"), "new");
    EXPECT_EQ(FilePreferences(file).get("B"), "too");
}

TEST_F(FilePreferencesTest, ChangesAreSeenAtOnceAndTheLastOfManyIsWritten) {
    FilePreferences prefs(file);
    for (int i = 0; i < 200; ++i) {
        prefs.set("Count", std::to_string(i));
        ASSERT_EQ(prefs.get("Count"), std::to_string(i)) << "a read after a write sees it";
    }
    prefs.remove("Count");
    prefs.set("Last", "1");
    EXPECT_FALSE(prefs.get("Count"));
    EXPECT_TRUE(prefs.flush());
    FilePreferences again(file);
    EXPECT_FALSE(again.get("Count"));
    EXPECT_EQ(again.get("Last"), "1");
}

TEST_F(FilePreferencesTest, AKillMidWriteNeverLeavesATornFile) {
    {
        FilePreferences prefs(file);
        // Stores a full blob first, so even a child killed before its first write leaves something
        // to read.
        prefs.set("Blob", std::string(65536, 'a'));
    }
    // The kill comes after 30, 50, 70, 90 and 110 ms, to hit different points of the writing.
    for (int round = 0; round < 5; ++round) {
        pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // Big values keep the writer busy, so the kill lands mid-write now and then.
            FilePreferences prefs(file);
            // Has no exit, so the child never runs on into the rest of the test; only the signal
            // ends it.
            for (int i = 0;; ++i) {
                prefs.set("Blob", std::string(65536, char('a' + i % 26)));
                prefs.set("N", std::to_string(i));
            }
        }
        ::usleep(useconds_t(30000 + round * 20000));
        ::kill(child, SIGKILL);
        // Waiting for the child to end makes sure nothing still writes when the file is opened
        // below.
        int status = 0;
        ::waitpid(child, &status, 0);
        FilePreferences after(file);
        auto blob = after.get("Blob");
        ASSERT_TRUE(blob) << "round " << round;
        ASSERT_EQ(blob->size(), 65536u) << "round " << round;
        // Each blob repeats one letter, so a second letter would mean two writes were mixed.
        EXPECT_EQ(blob->find_first_not_of((*blob)[0]), std::string::npos) << "round " << round;
    }
}

TEST(PreferencesFormat, DecodeToleratesDamagedLines) {
    // The line without a separator, the one with an empty key and the blank one are dropped,
    // leaving three. A loses its carriage return, the escape in B becomes a line break, and the
    // lone backslash ending C stays.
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
