// TStrings and TStringList.
#include "vcl/Strings.h"

#include <cstring>

#include "vcl/SysUtils.h"
#include "vcl/TypInfo.h"

namespace vcl {

// ---- TStrings -------------------------------------------------------------------------

const TClassInfo& TStrings::StaticClass() {
  static const TClassInfo info("TStrings", &TPersistent::StaticClass());
  return info;
}

int TStrings::Add(const std::string& s) {
  // Taken before Insert, which raises the count; the old count is the new item's index.
  const int index = Count();
  Insert(index, s);
  return index;
}

void TStrings::AddStrings(const std::vector<std::string>& items) {
  // The bracket folds the changes of all the Adds into one OnChange. The catch block closes it
  // too; otherwise the update count would stay raised and later changes would never be reported.
  BeginUpdate();
  try {
    for (const std::string& s : items) Add(s);
  } catch (...) {
    EndUpdate();
    throw;
  }
  EndUpdate();
}

int TStrings::IndexOf(std::string_view s) const {
  for (int i = 0; i < Count(); ++i)
    if (SameText(Strings(i), s)) return i;
  return -1;
}

std::string TStrings::Text() const {
  std::size_t size = 0;
  // Two more per line for its CR LF, so the appends below fit the reserved room.
  for (int i = 0; i < Count(); ++i) size += Strings(i).size() + 2;
  std::string out;
  out.reserve(size);
  for (int i = 0; i < Count(); ++i) {
    out += Strings(i);
    out += "\r\n";
  }
  return out;
}

// Splits at CR LF, a lone CR or a lone LF. An ending closes a line and opens none, so "a\r\n"
// gives one line, while "a\n\nb" gives a, an empty line and b.
void TStrings::SetText(std::string_view text) {
  // The next CR and the next LF are each looked for with memchr (a statement of one long
  // line is two calls, not a test of every byte), and each again only once passed.
  const char* const data = text.data();
  const std::size_t size = text.size();
  auto find = [&](char c, std::size_t from) {
    const void* at = from < size ? std::memchr(data + from, c, size - from) : nullptr;
    // Not found is reported as size, so the smaller of cr and lf is the nearest ending, and size
    // itself means none is left.
    return at != nullptr ? static_cast<std::size_t>(static_cast<const char*>(at) - data) : size;
  };
  std::vector<std::string> lines;
  std::size_t start = 0;
  std::size_t cr = find('\r', 0);
  std::size_t lf = find('\n', 0);
  while (start < size) {
    // A position behind start is used up: it ended the last line, or it is the LF skipped as part
    // of a CR LF.
    if (cr < start) cr = find('\r', start);
    if (lf < start) lf = find('\n', start);
    std::size_t i = cr < lf ? cr : lf;
    if (i >= size) break;
    lines.emplace_back(text.substr(start, i - start));
    if (text[i] == '\r' && i + 1 < size && text[i + 1] == '\n') ++i;
    start = i + 1;
  }
  // Text after the last ending is a line of its own.
  if (start < size) lines.emplace_back(text.substr(start));
  SetStrings(std::move(lines));
}

std::string TStrings::CommaText() const {
  return JoinCommaText(ToVector());
}

void TStrings::SetCommaText(std::string_view text) {
  SetStrings(SplitCommaText(text));
}

std::vector<std::string> TStrings::ToVector() const {
  std::vector<std::string> out;
  out.reserve(static_cast<std::size_t>(Count()));
  for (int i = 0; i < Count(); ++i) out.push_back(Strings(i));
  return out;
}

void TStrings::SetStrings(const std::vector<std::string>& items) {
  BeginUpdate();
  try {
    // Clear and the Adds share one update, so listeners see a single change and not an empty list
    // in between.
    Clear();
    for (const std::string& s : items) Add(s);
  } catch (...) {
    EndUpdate();
    throw;
  }
  EndUpdate();
}

void TStrings::Assign(TPersistent* Source) {
  if (auto* source = dynamic_cast<TStrings*>(Source)) {
    // Assigning a list to itself does nothing and fires nothing.
    if (source != this) SetStrings(source->ToVector());
    return;
  }
  TPersistent::Assign(Source);
}

void TStrings::BeginUpdate() {
  ++updateCount_;
}

void TStrings::EndUpdate() {
  // A surplus EndUpdate is ignored, so the count never drops below zero.
  if (updateCount_ == 0) return;
  if (--updateCount_ == 0 && changedWhileUpdating_) {
    // Reset before the handler runs, so an update the handler opens itself starts with no change
    // pending.
    changedWhileUpdating_ = false;
    if (OnChange) OnChange(this);
  }
}

void TStrings::Changed() {
  // Inside an update the change is only noted; with nested updates the outermost EndUpdate reports
  // it, once.
  if (updateCount_ > 0) {
    changedWhileUpdating_ = true;
  } else if (OnChange) {
    OnChange(this);
  }
}

// ---- TStringList ----------------------------------------------------------------------

const TClassInfo& TStringList::StaticClass() {
  static const TClassInfo info("TStringList", &TStrings::StaticClass());
  return info;
}

namespace {

[[noreturn]] void IndexError(int index) {
  throw EStringListError(FormatMessage(msg::ListIndexError, std::int64_t{index}));
}

}  // namespace

const std::string& TStringList::Strings(int index) const {
  if (index < 0 || index >= Count()) IndexError(index);
  return items_[index];
}

void TStringList::Put(int index, const std::string& s) {
  if (index < 0 || index >= Count()) IndexError(index);
  // Edit first gives this list its own copy when the store is shared, so the other holders keep
  // the old text.
  items_.Edit()[static_cast<std::size_t>(index)] = s;
  Changed();
}

void TStringList::Insert(int index, const std::string& s) {
  // Unlike Put and Delete, an index equal to Count is allowed and appends, which Add relies on.
  if (index < 0 || index > Count()) IndexError(index);
  std::vector<std::string>& items = items_.Edit();
  items.insert(items.begin() + index, s);
  Changed();
}

void TStringList::Delete(int index) {
  if (index < 0 || index >= Count()) IndexError(index);
  std::vector<std::string>& items = items_.Edit();
  items.erase(items.begin() + index);
  Changed();
}

void TStringList::SetStrings(const std::vector<std::string>& items) {
  // Empty replaced by empty is no change and fires nothing; any other replacement is reported,
  // even by equal texts.
  if (items.empty() && items_.Empty()) return;
  items_ = TStringStore(items);
  Changed();
}

void TStringList::SetStrings(std::vector<std::string>&& items) {
  if (items.empty() && items_.Empty()) return;
  items_ = TStringStore(std::move(items));
  Changed();
}

void TStringList::SetStrings(const TStringStore& items) {
  if (items.Empty() && items_.Empty()) return;
  // Shares the texts without copying them; a later Put, Insert or Delete here makes the copy.
  items_ = items;
  Changed();
}

void TStringList::Clear() {
  if (items_.Empty()) return;
  // Lets go of the texts without erasing them, so other holders of the same store keep theirs.
  items_.Clear();
  Changed();
}

int TStringList::IndexOf(std::string_view s) const {
  // The base search compares with SameText; only a case-sensitive list needs the exact comparison
  // below.
  if (!caseSensitive_) return TStrings::IndexOf(s);
  for (int i = 0; i < Count(); ++i)
    if (items_[i] == s) return i;
  return -1;
}

}  // namespace vcl
