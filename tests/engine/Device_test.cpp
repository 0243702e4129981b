/*
 * Checks that a Device keeps one id per data folder and that the data folder comes from the
 * command line first, then from the environment. The fixture gives each test its own temporary
 * folder and collects the log lines. Tests build a second Device on the same folder to see what
 * was stored there, not what the first object held in memory.
 */
#include "engine/platform/Device.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/platform/AtomicFile.h"

namespace fs = std::filesystem;
using eng::Device;

namespace {

class DeviceTest : public ::testing::Test {
  protected:
    void SetUp() override {
        dir = fs::temp_directory_path() / ("device_test_" + std::to_string(::getpid()) + "_" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        eng::setLogSink([this](const std::string& l) { log.push_back(l); });
    }
    void TearDown() override {
        // The sink captures this, so it is replaced before the fixture and its log vector go; a
        // later log line would otherwise reach a dead object.
        eng::setLogSink({});
        fs::remove_all(dir);
    }
    fs::path dir;
    std::vector<std::string> log;
};

}  // namespace

TEST_F(DeviceTest, IdIsMadeOnceAndStableAcrossLoads) {
    std::string first = Device((dir / "a").string()).deviceId();
    EXPECT_TRUE(Device::isValidId(first)) << first;
    EXPECT_EQ(Device((dir / "a").string()).deviceId(), first);
    EXPECT_NE(Device((dir / "b").string()).deviceId(), first) << "another install, another id";
}

TEST_F(DeviceTest, DamagedIdFileIsReplaced) {
    // An output stream makes no folders: without this the damaged file would not exist and the
    // test would only see a fresh id.
    fs::create_directories(dir);
    { std::ofstream(dir / "device-id") << "not-an-id"; }
    std::string id = Device(dir.string()).deviceId();
    EXPECT_TRUE(Device::isValidId(id));
    EXPECT_EQ(Device(dir.string()).deviceId(), id);
}

TEST_F(DeviceTest, OverrideLastsForTheRunOnly) {
    Device d(dir.string());
    std::string stored = d.deviceId();
    d.overrideDeviceId("test-device");
    EXPECT_EQ(d.deviceId(), "test-device");
    EXPECT_EQ(Device(dir.string()).deviceId(), stored);
}

TEST_F(DeviceTest, HeadlessOpenUrlWritesADebugLineOnly) {
    Device d(dir.string());
    d.setHeadless(true);
    // Drops whatever building the Device may have logged, so the count below covers openURL alone.
    log.clear();
    EXPECT_TRUE(d.openURL("https://example.com/page?a=1&b=$(rm -rf x)"));
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0], "OPEN URL: https://example.com/page?a=1&b=$(rm -rf x)");
}

TEST_F(DeviceTest, PlatformNameOnThisBuild) { EXPECT_EQ(Device(dir.string()).platformName(), "Linux"); }

TEST(DataFolder, CommandLineWinsThenXdgThenHome) {
    const char* a1[] = {"grapple", "--server", "http://x/api", "--data", "/tmp/d1"};
    const char* a2[] = {"grapple", "--data=/tmp/d2"};
    const char* a3[] = {"grapple", "--data"};
    EXPECT_EQ(eng::dataFolderArgument(5, a1), "/tmp/d1");
    EXPECT_EQ(eng::dataFolderArgument(2, a2), "/tmp/d2");
    EXPECT_EQ(eng::dataFolderArgument(2, a3), "");
    EXPECT_EQ(eng::resolveDataFolder("/tmp/d1"), "/tmp/d1");

    // getenv gives null for an unset variable, which a std::string cannot be built from, so empty
    // stands for unset here.
    std::string oldXdg = std::getenv("XDG_DATA_HOME") ? std::getenv("XDG_DATA_HOME") : "";
    std::string oldHome = std::getenv("HOME") ? std::getenv("HOME") : "";
    setenv("XDG_DATA_HOME", "/xdg", 1);
    setenv("HOME", "/home/p", 1);
    EXPECT_EQ(eng::resolveDataFolder(""), "/xdg/grapple");
    setenv("XDG_DATA_HOME", "relative/ignored", 1);
    EXPECT_EQ(eng::resolveDataFolder(""), "/home/p/.local/share/grapple");
    unsetenv("XDG_DATA_HOME");
    EXPECT_EQ(eng::resolveDataFolder(""), "/home/p/.local/share/grapple");
    if (!oldXdg.empty()) setenv("XDG_DATA_HOME", oldXdg.c_str(), 1);
    setenv("HOME", oldHome.c_str(), 1);
}
