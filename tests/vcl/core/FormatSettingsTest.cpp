/*
 * Checks how the format settings are taken from the locale named in the environment. A test sets
 * LC_ALL, calls InitFormatSettingsFromLocale and then reads the shared settings, so the
 * environment must be ready before that call. The German and American locales are first compiled
 * into a test folder that LOCPATH points to, and those tests are skipped where that fails. Both
 * the environment and the settings are put back afterwards.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <optional>
#include <string>

#include "FormatSettingsGuard.h"
#include "TempFolder.h"
#include "vcl/SysUtils.h"

// The C library's newlocale keeps the list it builds from LOCPATH (set only by these tests)
// and never frees it; that is no leak of ours.
extern "C" __attribute__((used)) const char* __lsan_default_suppressions() {
  // LeakSanitizer finds this hook by its exact name, hence the C linkage; the used attribute keeps
  // the function although nothing here calls it.
  return "leak:__argz_add_sep\n";
}

namespace {

// Sets environment variables for one test and puts the old values back.
class EnvGuard {
 public:
  void Set(const char* name, const std::string& value) {
    // Just the first Set of a name records the old value; a second one would save the test's own
    // value and restore that.
    if (saved_.find(name) == saved_.end()) {
      const char* old = std::getenv(name);
      // An empty optional marks a variable that didn't exist, so that the destructor removes it
      // and doesn't leave it set to an empty text. The value is copied because setenv may
      // invalidate the pointer from getenv.
      saved_[name] = old ? std::optional<std::string>(old) : std::nullopt;
    }
    setenv(name, value.c_str(), 1);
  }
  ~EnvGuard() {
    for (const auto& [name, value] : saved_) {
      if (value) {
        setenv(name.c_str(), value->c_str(), 1);
      } else {
        unsetenv(name.c_str());
      }
    }
  }

 private:
  std::map<std::string, std::optional<std::string>> saved_;
};

class LocaleSettings : public FormatSettingsTest {
 protected:
  // Builds a locale from the system's sources into the test folder; false when the
  // machine has no locale sources.
  bool BuildLocale(const std::string& name, const std::string& source) {
    // The output is named after the locale, since the C library looks under LOCPATH for an entry
    // with the name given in LC_ALL.
    const std::string cmd =
        "localedef -i " + source + " -f UTF-8 '" + folder_.File(name) + "' >/dev/null 2>&1";
    if (std::system(cmd.c_str()) != 0) return false;
    env_.Set("LOCPATH", folder_.Path().string());
    return true;
  }

  // Members are destroyed in reverse order, so env_ restores LOCPATH before folder_ goes away.
  TempFolder folder_;
  EnvGuard env_;
};

TEST_F(LocaleSettings, ThePlainCLocaleKeepsTheDefaults) {
  // Spoiled on purpose: the call must bring the defaults back, not merely leave the settings
  // alone.
  vcl::FormatSettings().ShortDateFormat = "changed";
  env_.Set("LC_ALL", "C");
  vcl::InitFormatSettingsFromLocale();
  const vcl::TFormatSettings& fs = vcl::FormatSettings();
  const vcl::TFormatSettings defaults;
  EXPECT_EQ(fs.ShortDateFormat, defaults.ShortDateFormat);
  EXPECT_EQ(fs.LongTimeFormat, defaults.LongTimeFormat);
  EXPECT_EQ(fs.DecimalSeparator, defaults.DecimalSeparator);
  EXPECT_EQ(fs.DateSeparator, defaults.DateSeparator);
}

TEST_F(LocaleSettings, AnUnknownLocaleKeepsTheDefaults) {
  env_.Set("LC_ALL", "zz_QQ.UTF-8");
  vcl::FormatSettings().DecimalSeparator = '#';
  vcl::InitFormatSettingsFromLocale();
  EXPECT_EQ(vcl::FormatSettings().DecimalSeparator, '.');
  EXPECT_EQ(vcl::FormatSettings().ShortDateFormat, "dd/mm/yyyy");
}

TEST_F(LocaleSettings, AGermanLocaleGivesDotsAndADecimalComma) {
  if (!BuildLocale("de_DE.UTF-8", "de_DE")) GTEST_SKIP() << "no locale sources on this machine";
  // LC_ALL outranks LANG and the single LC_ variables, so the machine's own language has no
  // effect.
  env_.Set("LC_ALL", "de_DE.UTF-8");
  vcl::InitFormatSettingsFromLocale();
  const vcl::TFormatSettings& fs = vcl::FormatSettings();
  // The slash here is only the placeholder; the dot is kept in DateSeparator, and both together
  // print 05.03.2024.
  EXPECT_EQ(fs.ShortDateFormat, "dd/mm/yyyy");
  EXPECT_EQ(fs.DateSeparator, '.');
  EXPECT_EQ(fs.LongTimeFormat, "hh:nn:ss");
  EXPECT_EQ(fs.TimeSeparator, ':');
  EXPECT_EQ(fs.DecimalSeparator, ',');
  EXPECT_EQ(vcl::DateToStr(vcl::EncodeDate(2024, 3, 5)), "05.03.2024");
  EXPECT_EQ(vcl::FloatToStr(2.5), "2,5");
}

TEST_F(LocaleSettings, AnAmericanLocaleGivesMonthFirstAndKeepsTheDefaultTime) {
  if (!BuildLocale("en_US.UTF-8", "en_US")) GTEST_SKIP() << "no locale sources on this machine";
  env_.Set("LC_ALL", "en_US.UTF-8");
  vcl::InitFormatSettingsFromLocale();
  const vcl::TFormatSettings& fs = vcl::FormatSettings();
  EXPECT_EQ(fs.ShortDateFormat, "mm/dd/yyyy");
  EXPECT_EQ(fs.DateSeparator, '/');
  EXPECT_EQ(fs.LongTimeFormat, "hh:nn:ss");  // its 12-hour clock is not mapped
  EXPECT_EQ(fs.DecimalSeparator, '.');
  // Month first makes this 5 March; under the default order it would be 3 May.
  EXPECT_EQ(vcl::StrToDate("03/05/2024"), vcl::EncodeDate(2024, 3, 5));
}

}  // namespace
