// The cloud services' dependency check: when it answers, and what it says.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "TestEngine.h"
#include "platform/AppSettings.h"
#include "platform/Application.h"
#include "platform/FirebaseApp.h"
#include "platform/LogCapture.h"

using ::testing::Contains;
using ::testing::HasSubstr;

using namespace orvo;
namespace fs = std::filesystem;

class FirebaseAppTest : public ::testing::Test {
protected:
    FirebaseAppTest() { Application::setDataPath((data.path() / "player").string()); }
    ~FirebaseAppTest() override {
        FirebaseApp::WaitForWorkers();
        AppSettings::ClearForTesting();
        Application::setDataPath(Application::DefaultDataPath());
    }
    // The check-and-fix as the game runs it: started in a frame, finished on a worker.
    Task<DependencyStatus> CheckAndFix() {
        Task<DependencyStatus> check = FirebaseApp::CheckAndFixDependenciesAsync();
        FirebaseApp::WaitForWorkers();
        EXPECT_FALSE(check.IsCompleted()) << "it never answers within the call";
        game.Frames(1);
        FirebaseApp::WaitForWorkers();
        return check;
    }

    TempDir data;
    TestEngine game;
    LogCapture log;
};

TEST_F(FirebaseAppTest, CheckAndFixCreatesTheDataFolderAndIsAvailable) {
    Task<DependencyStatus> plain = FirebaseApp::CheckDependenciesAsync();
    plain.Wait();
    EXPECT_EQ(plain.Result(), DependencyStatus::UnavailablePermission) << "the plain check changes nothing";
    EXPECT_FALSE(fs::exists(data.path() / "player"));

    Task<DependencyStatus> check = CheckAndFix();
    ASSERT_TRUE(check.IsCompletedSuccessfully());
    EXPECT_EQ(check.Result(), DependencyStatus::Available);
    EXPECT_TRUE(fs::is_directory(data.path() / "player"));
    EXPECT_TRUE(fs::is_empty(data.path() / "player")) << "the probe is removed";
}

TEST_F(FirebaseAppTest, SettingForcesANamedStatus) {
    struct Case {
        const char* setting;
        DependencyStatus status;
        int errors;
    } cases[] = {
        {"UnavailableDisabled", DependencyStatus::UnavailableDisabled, 0},
        {"UnavailableOther", DependencyStatus::UnavailableOther, 0},
        {"Available", DependencyStatus::Available, 0},
        {"unavailable", DependencyStatus::Available, 1},  // not a name: reported, then checked as usual
    };
    for (const Case& c : cases) {
        TestEngine run;  // a fresh app reads the setting
        AppSettings::Set("firebase_status", c.setting);
        log.Clear();
        Task<DependencyStatus> check = FirebaseApp::CheckAndFixDependenciesAsync();
        run.Frames(1);
        check.Wait();
        EXPECT_EQ(check.Result(), c.status) << c.setting;
        EXPECT_THAT(log.texts(LogLevel::Error),
                    Contains(HasSubstr(std::string("firebase_status \"") + c.setting + "\"")).Times(c.errors)) << c.setting;
        FirebaseApp::WaitForWorkers();
    }
}

TEST_F(FirebaseAppTest, NoAnswerSettingLeavesTheCheckAndFixPending) {
    AppSettings::Set("firebase_status", "NoAnswer");
    Task<DependencyStatus> check = FirebaseApp::CheckAndFixDependenciesAsync();
    game.Frames(3);
    FirebaseApp::WaitForWorkers();
    EXPECT_EQ(check.status(), TaskStatus::Running);
    Task<DependencyStatus> plain = FirebaseApp::CheckDependenciesAsync();
    plain.Wait();
    EXPECT_TRUE(plain.IsCompletedSuccessfully()) << "the plain check still answers";
}

TEST_F(FirebaseAppTest, UnwritableDataFolderIsAPermissionProblem) {
    const fs::path file = data.path() / "a-file";
    std::ofstream(file) << "x";
    Application::setDataPath(file.string());
    EXPECT_EQ(CheckAndFix().Result(), DependencyStatus::UnavailablePermission);
    EXPECT_THAT(log.texts(LogLevel::Warning), Contains(HasSubstr("cannot be written")).Times(1));
}

TEST(FirebaseAppNoEngineTest, ServicesNeedARunningEngine) {
    EXPECT_THROW(FirebaseApp::CheckAndFixDependenciesAsync(), std::logic_error);
    EXPECT_NO_THROW(FirebaseApp::WaitForWorkers());
}
