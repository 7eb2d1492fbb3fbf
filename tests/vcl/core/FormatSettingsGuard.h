/*
 * Gives tests a known starting point in format settings that are shared by all callers: defaults
 * before each test, the previous values after it, and a helper to change several fields at once.
 */
#pragma once
// Tests set the format settings explicitly; this puts back what was there before.
#include <gtest/gtest.h>

#include "vcl/SysUtils.h"

class FormatSettingsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Must come before the reset, or TearDown would put back the defaults and not the earlier
    // values.
    saved_ = vcl::FormatSettings();
    vcl::FormatSettings() = vcl::TFormatSettings{};  // dd/mm/yyyy, hh:nn:ss, '.', '/', ':'
  }
  void TearDown() override { vcl::FormatSettings() = saved_; }

  static void Use(const char* shortDate, char dateSep, char decimal = '.',
                  const char* longTime = "hh:nn:ss", char timeSep = ':') {
    vcl::TFormatSettings& fs = vcl::FormatSettings();
    fs.ShortDateFormat = shortDate;
    fs.DateSeparator = dateSep;
    fs.DecimalSeparator = decimal;
    fs.LongTimeFormat = longTime;
    fs.TimeSeparator = timeSep;
  }

 private:
  vcl::TFormatSettings saved_;
};
