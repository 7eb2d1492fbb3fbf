// The format settings and their start from the process locale.
#include <langinfo.h>
#include <locale.h>

#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>

#include "vcl/SysUtils.h"

namespace vcl {

namespace {

TFormatSettings& Storage() {
  static TFormatSettings settings;
  return settings;
}

struct MappedFormat {
  std::string Pattern;  // with "/" or ":" standing for the separator
  char Separator = 0;
};

// Turns a strftime pattern into ours. Every field must be one we know and every literal
// between fields the same single printable separator; anything else is left to the
// defaults rather than guessed at.
std::optional<MappedFormat> MapPattern(const char* fmt, char placeholder, bool date) {
  MappedFormat out;
  int fields = 0;
  for (const char* p = fmt; *p; ++p) {
    if (*p != '%') {
      const char c = *p;
      const bool alnum = (c >= '0' && c <= '9') || ((c | 0x20) >= 'a' && (c | 0x20) <= 'z');
      if (c <= ' ' || static_cast<unsigned char>(c) >= 0x80 || alnum || std::strchr("'\"", c))
        return std::nullopt;
      if (out.Separator != 0 && out.Separator != c) return std::nullopt;
      out.Separator = c;
      out.Pattern += placeholder;
      continue;
    }
    ++p;
    while (*p && std::strchr("EO-_0^#", *p)) ++p;  // modifiers change nothing we can show
    const char* piece = nullptr;
    char impliedSep = 0;
    if (date) {
      switch (*p) {
        case 'd':
          piece = "dd";
          break;
        case 'e':
          piece = "d";
          break;
        case 'm':
          piece = "mm";
          break;
        case 'y':
          piece = "yy";
          break;
        case 'Y':
          piece = "yyyy";
          break;
        case 'F':
          piece = "yyyy/mm/dd";
          impliedSep = '-';
          fields += 2;
          break;
        case 'D':
          piece = "mm/dd/yy";
          impliedSep = '/';
          fields += 2;
          break;
        default:
          return std::nullopt;
      }
    } else {
      switch (*p) {
        case 'H':
          piece = "hh";
          break;
        case 'k':
          piece = "h";
          break;
        case 'M':
          piece = "nn";
          break;
        case 'S':
          piece = "ss";
          break;
        case 'T':
          piece = "hh:nn:ss";
          impliedSep = ':';
          fields += 2;
          break;
        case 'R':
          piece = "hh:nn";
          impliedSep = ':';
          fields += 1;
          break;
        default:
          return std::nullopt;  // 12-hour clocks and names are not mapped
      }
    }
    if (impliedSep != 0) {
      if (out.Separator != 0 && out.Separator != impliedSep) return std::nullopt;
      out.Separator = impliedSep;
    }
    out.Pattern += piece;
    ++fields;
  }
  if (date && fields != 3) return std::nullopt;
  if (!date && fields < 2) return std::nullopt;
  if (out.Separator == 0) return std::nullopt;
  return out;
}

// The locale category's name as POSIX resolves it from the environment.
std::string LocaleName(const char* category) {
  for (const char* var : {"LC_ALL", category, "LANG"}) {
    const char* v = std::getenv(var);
    if (v && *v) return v;
  }
  return "C";
}

bool IsPlainCLocale(const std::string& name) {
  return name == "C" || name == "POSIX" || name.rfind("C.", 0) == 0;
}

}  // namespace

TFormatSettings& FormatSettings() {
  static const bool initialised = [] {
    InitFormatSettingsFromLocale();
    return true;
  }();
  (void)initialised;
  return Storage();
}

void InitFormatSettingsFromLocale() {
  TFormatSettings settings;  // the defaults
  // A locale object of our own, so the process's global locale is left as it was.
  locale_t loc = newlocale(LC_ALL_MASK, "", static_cast<locale_t>(nullptr));
  if (loc != static_cast<locale_t>(nullptr)) {
    // The plain C locale carries no regional choice (and only two-digit years), so the
    // defaults serve better there.
    if (!IsPlainCLocale(LocaleName("LC_TIME"))) {
      if (auto d = MapPattern(nl_langinfo_l(D_FMT, loc), '/', true)) {
        settings.ShortDateFormat = d->Pattern;
        settings.DateSeparator = d->Separator;
      }
      if (auto t = MapPattern(nl_langinfo_l(T_FMT, loc), ':', false)) {
        settings.LongTimeFormat = t->Pattern;
        settings.TimeSeparator = t->Separator;
      }
    }
    if (!IsPlainCLocale(LocaleName("LC_NUMERIC"))) {
      const char* radix = nl_langinfo_l(RADIXCHAR, loc);
      if (radix && radix[0] != 0 && radix[1] == 0 && static_cast<unsigned char>(radix[0]) < 0x80)
        settings.DecimalSeparator = radix[0];
    }
    freelocale(loc);
  }
  Storage() = settings;
}

}  // namespace vcl
