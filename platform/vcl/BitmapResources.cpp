// The bitmap resources, registered by number from XPM text or from pixels.
#include <map>
#include <mutex>
#include <sstream>

#include "vcl/Graphics.h"
#include "vcl/SysUtils.h"

namespace vcl {

namespace {

// Keeps bitmaps in one process-wide table keyed by number and copies them into a TBitmap on
// request. XPM text is parsed and checked in full before the table is touched, so bad text throws
// EConvertError and leaves an earlier entry of that number in place; registering a number again
// with good data replaces it. Access to the table's items holds the registry's mutex, while
// parsing and changing the bitmap happen outside it.
struct TResource {
  int width = 0;
  int height = 0;
  // ParseXpm fills these row by row, so pixel (x, y) is at y * width + x.
  std::vector<TColor> pixels;
};

struct TRegistry {
  std::mutex lock;
  std::map<int, TResource> items;
};

TRegistry& Registry() {
  // Made on first use, so a registration that runs during static initialisation finds it ready.
  static TRegistry registry;
  return registry;
}

[[noreturn]] void BadXpm(int id, const std::string& why) {
  throw EConvertError(FormatMessage(msg::BadXpm, {IntToStr(id), why}));
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// "#RRGGBB", "None" (the transparent magenta) or one of a few colour names.
bool ParseXpmColor(const std::string& value, TColor& out) {
  if (SameText(value, "None")) {
    // Shares its value with the colour name "magenta", so pixels of that name turn transparent too
    // once LoadFromResourceID has run.
    out = clFuchsia;
    return true;
  }
  if (value.size() == 7 && value[0] == '#') {
    int v[6];
    for (int i = 0; i < 6; ++i) {
      v[i] = HexDigit(value[static_cast<std::size_t>(i) + 1]);
      if (v[i] < 0) return false;
    }
    // Two digits make one channel: "1A" gives 1 * 16 + 10 = 26.
    out = RGB(v[0] * 16 + v[1], v[2] * 16 + v[3], v[4] * 16 + v[5]);
    return true;
  }
  static const std::map<std::string, TColor> names = {
      {"black", clBlack},   {"white", clWhite},     {"red", clRed},     {"blue", clBlue},
      {"navy", clNavy},     {"magenta", clFuchsia}, {"gray", clGray},   {"grey", clGray},
      {"silver", clSilver}, {"yellow", clYellow},   {"green", clGreen}, {"maroon", clMaroon}};
  auto it = names.find(LowerCase(value));
  if (it == names.end()) return false;
  out = it->second;
  return true;
}

TResource ParseXpm(int id, const std::vector<std::string>& xpm) {
  if (xpm.empty()) BadXpm(id, Text(msg::XpmNoValues));
  std::istringstream values(xpm[0]);
  int width = 0, height = 0, colors = 0, cpp = 0;
  // The limit of 4096 a side keeps the pixel count at or below 16,777,216. Anything after the
  // fourth number is ignored.
  if (!(values >> width >> height >> colors >> cpp) || width <= 0 || height <= 0 || colors <= 0 ||
      cpp <= 0 || width > 4096 || height > 4096)
    BadXpm(id, Text(msg::XpmBadValues));
  // One header, one string per colour and one per pixel row: "16 16 3 1" needs 1 + 3 + 16 = 20
  // strings. The indexing below relies on this.
  if (xpm.size() != 1 + static_cast<std::size_t>(colors) + static_cast<std::size_t>(height))
    BadXpm(id, Text(msg::XpmRowCount));
  std::map<std::string, TColor> palette;
  for (int i = 0; i < colors; ++i) {
    const std::string& row = xpm[1 + static_cast<std::size_t>(i)];
    if (row.size() < static_cast<std::size_t>(cpp)) BadXpm(id, Text(msg::XpmShortColour));
    // The key is cut off by position before the rest is split at blanks, because a blank is itself
    // a valid key character.
    const std::string key = row.substr(0, static_cast<std::size_t>(cpp));
    std::istringstream rest(row.substr(static_cast<std::size_t>(cpp)));
    std::string kind, value;
    // Only the first kind and value are read, so a colour line that starts with another kind is
    // refused even if a "c" entry follows.
    if (!(rest >> kind >> value) || kind != "c") BadXpm(id, Text(msg::XpmBadColour));
    TColor c = clBlack;
    if (!ParseXpmColor(value, c)) BadXpm(id, FormatMessage(msg::XpmUnknownColour, {value}));
    // A key defined twice keeps the later colour.
    palette[key] = c;
  }
  TResource r;
  r.width = width;
  r.height = height;
  r.pixels.reserve(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
  for (int y = 0; y < height; ++y) {
    const std::string& row =
        xpm[1 + static_cast<std::size_t>(colors) + static_cast<std::size_t>(y)];
    // With the exact length known, the substr calls below stay inside the row. At two characters
    // per pixel, pixel 3 starts at character 6.
    if (row.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(cpp))
      BadXpm(id, Text(msg::XpmRowLength));
    for (int x = 0; x < width; ++x) {
      auto it = palette.find(
          row.substr(static_cast<std::size_t>(x) * cpp, static_cast<std::size_t>(cpp)));
      if (it == palette.end()) BadXpm(id, Text(msg::XpmNoSuchColour));
      r.pixels.push_back(it->second);
    }
  }
  return r;
}

}  // namespace

void RegisterBitmapResource(int id, const std::vector<std::string>& xpm) {
  TResource r = ParseXpm(id, xpm);
  std::lock_guard<std::mutex> guard(Registry().lock);
  Registry().items[id] = std::move(r);
}

void RegisterBitmapResource(int id, int width, int height, std::vector<TColor> pixels) {
  // The signs are checked first, since a negative size would turn into a huge number in the cast.
  if (width <= 0 || height <= 0 ||
      pixels.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height))
    throw EConvertError(FormatMessage(msg::ResourcePixels, {IntToStr(id)}));
  std::lock_guard<std::mutex> guard(Registry().lock);
  Registry().items[id] = TResource{width, height, std::move(pixels)};
}

bool BitmapResourceExists(int id) {
  std::lock_guard<std::mutex> guard(Registry().lock);
  return Registry().items.count(id) != 0;
}

void UnregisterBitmapResource(int id) {
  std::lock_guard<std::mutex> guard(Registry().lock);
  Registry().items.erase(id);
}

void TBitmap::LoadFromResourceID(int id) {
  TResource r;
  {
    std::lock_guard<std::mutex> guard(Registry().lock);
    auto it = Registry().items.find(id);
    if (it == Registry().items.end())
      throw EResNotFound(FormatMessage(msg::ResNotFound, {IntToStr(id)}));
    // Copied under the lock, so that Changed runs after its release; a listener that came back to
    // the registry under this non-recursive mutex would block. An unknown number has thrown by
    // now, with the bitmap untouched.
    r = it->second;
  }
  width_ = r.width;
  height_ = r.height;
  pixels_ = std::move(r.pixels);
  transparent_ = true;
  transparentColor_ = clFuchsia;
  Changed();
}

}  // namespace vcl
