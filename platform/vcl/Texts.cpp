/*
 * Keeps the texts of all catalogues in one state shared by the functions here, built on first use
 * from the built-in files, and finds a text by language and key index. A catalogue's text goes
 * through ParseCatalogue, which gathers entries and errors, then through Merge, which files the
 * entries under their language. Text looks in the language of the moment, then the component's
 * own, then English, and gives the key itself when none has it. SetLanguage and AddCatalogue
 * change the state and raise its revision.
 */
#include "vcl/Texts.h"

#include <algorithm>
#include <optional>
#include <unordered_map>

#include "vcl/SysUtils.h"

namespace vcl {

namespace {

// The texts of one language, by key index; a key the catalogue lacks has none.
struct TLanguageTexts {
  std::string Code;
  std::vector<std::optional<std::string>> Texts;
};

struct TTextsState {
  // The views point into detail::kTextKeys, so the map owns no key text.
  std::unordered_map<std::string_view, int> IndexOfKey;
  std::vector<TLanguageTexts> Languages;
  // Already reduced by CodeOf; empty means each component speaks its own language.
  std::string Chosen;
  TLanguageListener Listener = nullptr;
  std::uint64_t Revision = 1;  // one more at every change of what Text gives
};

// "it_IT.UTF-8", "it-CH", "IT" -> "it".
std::string CodeOf(std::string_view code) {
  std::string out;
  for (char c : code) {
    if (c == '_' || c == '-' || c == '.' || c == '@') break;
    out += (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
  }
  return out;
}

// Digits and "_" may not come first: "panel.Row2" is a key, "panel.2Row" is not.
bool IsKeyChar(char c, bool first) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (!first && c >= '0' && c <= '9') ||
         (!first && c == '_');
}

// "component.Name": a prefix of small letters, a point, a name.
bool IsKey(std::string_view key) {
  const std::size_t dot = key.find('.');
  if (dot == std::string_view::npos || dot == 0 || dot + 1 == key.size()) return false;
  for (std::size_t i = 0; i < dot; ++i)
    if (key[i] < 'a' || key[i] > 'z') return false;
  // A second point fails here too, since IsKeyChar refuses it: "a.b.c" is no key.
  for (std::size_t i = dot + 1; i < key.size(); ++i)
    if (!IsKeyChar(key[i], i == dot + 1)) return false;
  return true;
}

std::string_view TrimBlanks(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  // "\r" goes as well, so a file with "\r\n" line ends reads the same.
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r'))
    s.remove_suffix(1);
  return s;
}

// The text with its escapes read; nullopt for an unknown escape.
std::optional<std::string> Unescaped(std::string_view s) {
  std::string out;
  for (std::size_t i = 0; i < s.size(); ++i) {
    if (s[i] != '\\') {
      out += s[i];
      continue;
    }
    // Steps onto the character after the backslash; a backslash that ends the text has none and is
    // refused.
    if (++i == s.size()) return std::nullopt;
    switch (s[i]) {
      case 'n': out += '\n'; break;
      case 't': out += '\t'; break;
      case 's': out += ' '; break;
      case '\\': out += '\\'; break;
      default: return std::nullopt;
    }
  }
  return out;
}

// Merges a catalogue's texts into the language's (a new language when none has its code).
void Merge(TTextsState& state, const TCatalogueFile& file) {
  // Reduced as in SetLanguage, so a file for "it-CH" adds to "it".
  const std::string code = CodeOf(file.Language);
  auto it = std::find_if(state.Languages.begin(), state.Languages.end(),
                         [&](const TLanguageTexts& l) { return l.Code == code; });
  if (it == state.Languages.end()) {
    // One slot for each key from the start: Find indexes Texts without a check of its own.
    state.Languages.push_back({code, std::vector<std::optional<std::string>>(detail::kTextKeyCount)});
    it = state.Languages.end() - 1;
  }
  // A text given later replaces the earlier one, and keys the file lacks keep theirs. Unknown keys
  // are passed over; AddCatalogue refuses them before it comes here.
  for (const auto& entry : file.Entries)
    if (auto k = state.IndexOfKey.find(entry.Key); k != state.IndexOfKey.end())
      it->Texts[static_cast<std::size_t>(k->second)] = entry.Text;
}

// Runs while State's static is being initialised, so nothing called from here may call State().
TTextsState MakeState() {
  TTextsState state;
  for (std::size_t i = 0; i < detail::kTextKeyCount; ++i)
    state.IndexOfKey.emplace(detail::kTextKeys[i].Key, static_cast<int>(i));
  for (const auto& built : BuiltInCatalogues()) {
    TCatalogueFile file = ParseCatalogue(built.FileText);
    // A file's name gives its language; the test of the catalogues checks that the two agree.
    if (file.Language.empty()) file.Language = built.Code;
    Merge(state, file);
  }
  return state;
}

TTextsState& State() {
  static TTextsState state = MakeState();
  return state;
}

// Gives nullptr both for a language without a catalogue and for a text it lacks, so Text moves on
// to the next language either way. The index must be below kTextKeyCount.
const std::optional<std::string>* Find(const TTextsState& state, std::string_view code,
                                       std::size_t index) {
  for (const auto& l : state.Languages)
    if (l.Code == code) return l.Texts[index] ? &l.Texts[index] : nullptr;
  return nullptr;
}

}  // namespace

std::string Text(TTextKey Key) {
  const TTextsState& state = State();
  if (Key.Index < 0 || static_cast<std::size_t>(Key.Index) >= detail::kTextKeyCount) return {};
  const auto index = static_cast<std::size_t>(Key.Index);
  const detail::TTextKeyInfo& info = detail::kTextKeys[index];
  // With "fr" chosen and a component that speaks Italian, the order is "fr", "it", "en". With none
  // chosen the first two are the same.
  for (std::string_view code : {std::string_view(LanguageOf(Key)), info.Language,
                                std::string_view("en")})
    if (const auto* text = Find(state, code, index)) return **text;
  return std::string(info.Key);
}

std::string FormatMessage(TTextKey Key, std::initializer_list<std::string_view> Args) {
  return FormatMessage(std::string_view(Text(Key)), Args);
}

std::string FormatMessage(TTextKey Key, std::int64_t Number) {
  return FormatMessage(std::string_view(Text(Key)), Number);
}

bool SetLanguage(std::string_view Code) {
  TTextsState& state = State();
  const std::string code = CodeOf(Code);
  if (!code.empty() && std::none_of(state.Languages.begin(), state.Languages.end(),
                                    [&](const TLanguageTexts& l) { return l.Code == code; }))
    return false;
  // Set before the listener is called, so a listener that asks for Text or Language gets the new
  // one. Choosing the same code again also raises the revision and calls the listener.
  state.Chosen = code;
  ++state.Revision;
  if (state.Listener != nullptr) state.Listener(state.Chosen);
  return true;
}

// A reference to the live value, which the next SetLanguage changes; copy it to keep it, as
// TLanguageScope does.
const std::string& Language() { return State().Chosen; }

std::uint64_t TextsRevision() { return State().Revision; }

// The language asked for first, even when its catalogue lacks this text and Text falls back. The
// view may point into Chosen, so it does not outlast the next SetLanguage.
std::string_view LanguageOf(TTextKey Key) {
  const TTextsState& state = State();
  if (!state.Chosen.empty()) return state.Chosen;
  if (Key.Index < 0 || static_cast<std::size_t>(Key.Index) >= detail::kTextKeyCount) return "en";
  return detail::kTextKeys[static_cast<std::size_t>(Key.Index)].Language;
}

std::vector<std::string> Languages() {
  std::vector<std::string> codes;
  for (const auto& l : State().Languages) codes.push_back(l.Code);
  std::sort(codes.begin(), codes.end());
  return codes;
}

void SetLanguageListener(TLanguageListener Listener) {
  TTextsState& state = State();
  state.Listener = Listener;
  if (Listener != nullptr) Listener(state.Chosen);
}

// A bad line is recorded and skipped, so one pass reports the errors of the whole file. Whether
// the program knows a key is not checked here.
TCatalogueFile ParseCatalogue(std::string_view FileText) {
  TCatalogueFile file;
  // The UTF-8 byte order mark would otherwise become part of the first line.
  if (FileText.substr(0, 3) == "\xEF\xBB\xBF") FileText.remove_prefix(3);
  std::unordered_map<std::string, int> seen;
  int lineNumber = 0;
  while (!FileText.empty()) {
    const std::size_t end = FileText.find('\n');
    const std::string_view raw = FileText.substr(0, end);
    // A last line without "\n" takes all that is left, which ends the loop.
    FileText.remove_prefix(end == std::string_view::npos ? FileText.size() : end + 1);
    ++lineNumber;
    const std::string_view line = TrimBlanks(raw);
    if (line.empty() || line.front() == '#') continue;
    auto error = [&](std::string_view why) {
      file.Errors.push_back("line " + IntToStr(lineNumber) + ": " + std::string(why));
    };
    // The first "=" divides the line, so "panel.Sum = a=b" gives the text "a=b".
    const std::size_t eq = line.find('=');
    if (eq == std::string_view::npos) {
      error("no \"=\" after the key");
      continue;
    }
    const std::string key(TrimBlanks(line.substr(0, eq)));
    const std::optional<std::string> text = Unescaped(TrimBlanks(line.substr(eq + 1)));
    if (!text) {
      error("an escape other than \\n, \\t, \\s or \\\\ in the text of " + key);
      continue;
    }
    // Must come before IsKey, which would refuse both names for having no point.
    if (key == "language" || key == "name") {
      (key == "language" ? file.Language : file.Name) = *text;
      continue;
    }
    if (!IsKey(key)) {
      error("'" + key + "' is no key (component.Name)");
      continue;
    }
    // The first one stands. Its line is noted before the empty-text check, so a repeat is reported
    // even when the first was empty.
    if (auto [it, added] = seen.emplace(key, lineNumber); !added) {
      error(key + " is given again (first on line " + IntToStr(it->second) + ")");
      continue;
    }
    if (text->empty()) {
      error(key + " has an empty text");
      continue;
    }
    file.Entries.push_back({key, *text, lineNumber});
  }
  if (file.Language.empty()) file.Errors.push_back("no \"language = ...\" line");
  return file;
}

// The texts are views of the embedded bytes, bounded by Size, so no closing zero is needed.
std::vector<TBuiltInCatalogue> BuiltInCatalogues() {
  std::vector<TBuiltInCatalogue> out;
  for (std::size_t i = 0; i < detail::kCatalogueCount; ++i) {
    const auto& c = detail::kCatalogues[i];
    out.push_back({std::string(c.Name),
                   std::string_view(reinterpret_cast<const char*>(c.Bytes), c.Size)});
  }
  return out;
}

std::vector<std::string_view> TextKeys() {
  std::vector<std::string_view> keys;
  for (std::size_t i = 0; i < detail::kTextKeyCount; ++i) keys.push_back(detail::kTextKeys[i].Key);
  return keys;
}

// All or nothing: the keys are checked before Merge, so a refused file leaves the state and the
// revision as they were. The chosen language stays, and the listener is not called.
std::vector<std::string> AddCatalogue(std::string_view FileText) {
  TCatalogueFile file = ParseCatalogue(FileText);
  TTextsState& state = State();
  for (const auto& entry : file.Entries)
    if (!state.IndexOfKey.contains(entry.Key))
      file.Errors.push_back("line " + IntToStr(entry.Line) + ": " + entry.Key +
                            " is no text of this program");
  if (!file.Errors.empty()) return file.Errors;
  Merge(state, file);
  ++state.Revision;
  return {};
}

// A pair is stepped over whole, so "%%s" gives nothing and "%d%% of %s" gives "%d", "%s". A lone
// "%" at the end is ignored.
std::vector<std::string> Placeholders(std::string_view Pattern) {
  std::vector<std::string> out;
  for (std::size_t i = 0; i + 1 < Pattern.size(); ++i) {
    if (Pattern[i] != '%') continue;
    const char kind = Pattern[i + 1];
    if (kind == 's' || kind == 'd') out.push_back({'%', kind});
    ++i;  // "%%" and "%s" alike are two characters
  }
  return out;
}

}  // namespace vcl
