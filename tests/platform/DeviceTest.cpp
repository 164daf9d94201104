#include "platform/Device.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <optional>
#include <string>

#include "platform/LogCapture.h"

using ::testing::Contains;
using ::testing::HasSubstr;

namespace orvo {
namespace {

TEST(DeviceTest, LanguageFromLocaleMapsCodesAndChineseVariants) {
    struct Case { const char* language; const char* country; const char* expected; };
    const Case cases[] = {
        {"zh", "CN", "ChineseSimplified"},  {"zh", "SG", "ChineseSimplified"},
        {"zh-Hans", "", "ChineseSimplified"}, {"zh_Hans", "", "ChineseSimplified"},
        {"zh", "TW", "ChineseTraditional"}, {"zh", "HK", "ChineseTraditional"},
        {"zh", "MO", "ChineseTraditional"}, {"zh-Hant", "", "ChineseTraditional"},
        {"zh-Hant-CN", "", "ChineseTraditional"},  // the script decides
        {"zh", "Hans", "ChineseSimplified"}, {"ZH", "cn", "ChineseSimplified"},
        {"zh-TW", "", "ChineseTraditional"}, {"zh", "", "Chinese"}, {"zh", "US", "Chinese"},
        {"ja", "", "Japanese"},  {"ja", "JP", "Japanese"}, {"en", "US", "English"},
        {"ko", "KR", "Korean"},  {"pt", "BR", "Portuguese"}, {"nb", "NO", "Norwegian"},
        {"xx", "", "Unknown"},   {"", "", "Unknown"},        {"english", "", "Unknown"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Device::LanguageFromLocale(c.language, c.country), c.expected)
            << c.language << " / " << c.country;
    }
}

TEST(DeviceTest, LanguageFromPosixLocaleIgnoresCodesetAndModifier) {
    struct Case { const char* locale; const char* expected; };
    const Case cases[] = {
        {"zh_TW.UTF-8", "ChineseTraditional"}, {"zh_CN.GB2312", "ChineseSimplified"},
        {"zh_HK", "ChineseTraditional"},       {"zh", "Chinese"},
        {"en_US", "English"},                   {"de_DE@euro", "German"},
        {"fr_FR.UTF-8", "French"},              {"zh_TW:en_US", "ChineseTraditional"},
        {"C", "Unknown"},                       {"POSIX", "Unknown"},
        {"C.UTF-8", "Unknown"},                 {"", "Unknown"},
    };
    for (const Case& c : cases) EXPECT_EQ(Device::LanguageFromPosixLocale(c.locale), c.expected) << c.locale;
}

class DeviceLanguageTest : public ::testing::Test {
protected:
    void TearDown() override {
        Device::SetLanguageOverride("");
        for (auto& [name, value] : saved_) {
            if (value) setenv(name.c_str(), value->c_str(), 1);
            else unsetenv(name.c_str());
        }
    }
    void SetEnv(const std::string& name, const char* value) {
        if (!saved_.count(name)) {
            const char* old = std::getenv(name.c_str());
            saved_[name] = old ? std::optional<std::string>(old) : std::nullopt;
        }
        if (value) setenv(name.c_str(), value, 1);
        else unsetenv(name.c_str());
    }
    std::map<std::string, std::optional<std::string>> saved_;
};

TEST_F(DeviceLanguageTest, OverrideTakesANameOrALocale) {
    EXPECT_TRUE(Device::SetLanguageOverride("ChineseTraditional"));
    EXPECT_EQ(Device::SystemLanguage(), "ChineseTraditional");
    EXPECT_TRUE(Device::SetLanguageOverride("ja_JP.UTF-8"));
    EXPECT_EQ(Device::SystemLanguage(), "Japanese");
    EXPECT_TRUE(Device::SetLanguageOverride("Unknown"));
    EXPECT_EQ(Device::SystemLanguage(), "Unknown");
}

TEST_F(DeviceLanguageTest, UnrecognisedOverrideIsIgnoredWithAWarning) {
    Device::SetLanguageOverride("");
    const std::string system = Device::SystemLanguage();
    LogCapture log;
    EXPECT_FALSE(Device::SetLanguageOverride("Klingon"));
    EXPECT_THAT(log.texts(LogLevel::Warning), Contains(HasSubstr("Klingon")).Times(1));
    EXPECT_EQ(Device::SystemLanguage(), system);
}

TEST_F(DeviceLanguageTest, WithoutOverrideTheSystemLocaleDecides) {
    // LANG is read both by SDL's locale query on Linux and by our fallback.
    SetEnv("LANGUAGE", nullptr);
    SetEnv("LC_ALL", nullptr);
    SetEnv("LC_MESSAGES", nullptr);
    SetEnv("LANG", "zh_TW.UTF-8");
    EXPECT_EQ(Device::SystemLanguage(), "ChineseTraditional");
    SetEnv("LANG", "ja_JP.UTF-8");
    EXPECT_EQ(Device::SystemLanguage(), "Japanese");
}

}  // namespace
}  // namespace orvo
