#pragma once
// Every text a person can read comes from a catalogue, one file per language in lang/:
// "key = text" lines (see docs/ARCHITECTURE.md, "Languages"). With no language chosen,
// each component speaks its own (lang/components.txt: the panel Italian, the rest
// English); SetLanguage picks one for all of them, and the widget set follows it for its
// own texts (Qt's context menus, dialogs and calendar).
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include <Quaerix/VclExport.h>
#include "vcl/TextKey.h"
#include "vcl/TextKeys.h"

namespace vcl {

// The text in the language of the moment.
QUAERIX_VCL_EXPORT std::string Text(TTextKey Key);
// The text as a message pattern filled with the arguments (vcl::FormatMessage's rules:
// each %s or %d takes the next argument, in order, as plain text).
QUAERIX_VCL_EXPORT std::string FormatMessage(TTextKey Key, std::initializer_list<std::string_view> Args);
QUAERIX_VCL_EXPORT std::string FormatMessage(TTextKey Key, std::int64_t Number);

// Picks the language of every text: a catalogue's code ("en", "it"; a region after it,
// "it_IT" or "it-CH", is ignored). "" goes back to each component's own. Returns false,
// and changes nothing, when no catalogue has that code. Controls keep the texts they were
// made with: choose before the windows are made.
QUAERIX_VCL_EXPORT bool SetLanguage(std::string_view Code);
// The chosen language's code, "" when none was chosen.
QUAERIX_VCL_EXPORT const std::string& Language();
// A number that changes whenever what Text gives may have changed (a language chosen, a
// catalogue added): texts made at one revision are still right while it stays the same.
QUAERIX_VCL_EXPORT std::uint64_t TextsRevision();
// The language a text is given in now: the chosen one, or its component's.
QUAERIX_VCL_EXPORT std::string_view LanguageOf(TTextKey Key);
// The codes of the catalogues at hand, sorted.
QUAERIX_VCL_EXPORT std::vector<std::string> Languages();

// Told of every change of the chosen language (the widget set installs one to switch its
// own texts). One listener; nullptr removes it. It is called at once with the language of
// the moment when installed.
using TLanguageListener = void (*)(const std::string& Code);
QUAERIX_VCL_EXPORT void SetLanguageListener(TLanguageListener Listener);

// Picks a language for a scope (a test, a dialog made in another language) and puts the
// one before it back at its end.
class TLanguageScope {
 public:
  explicit TLanguageScope(std::string_view Code) : previous_(Language()), chosen_(SetLanguage(Code)) {}
  ~TLanguageScope() { SetLanguage(previous_); }
  TLanguageScope(const TLanguageScope&) = delete;
  TLanguageScope& operator=(const TLanguageScope&) = delete;
  // Whether the language was there to be chosen.
  bool Chosen() const { return chosen_; }

 private:
  std::string previous_;
  bool chosen_;
};

// ---- Catalogue files -------------------------------------------------------------------

// One catalogue file read: its language, its texts in file order, and what is wrong in it
// (each with its line number). Lines: "# comment", blank, "language = it", "name =
// Italiano", and "component.Name = text". The text runs from the first non-blank after
// "=" to the last non-blank of the line; \n, \t, \\ and \s (a blank, for one at either end)
// are its escapes.
struct TCatalogueFile {
  struct TEntry {
    std::string Key;
    std::string Text;
    int Line = 0;
  };
  std::string Language;
  std::string Name;
  std::vector<TEntry> Entries;
  std::vector<std::string> Errors;
};
QUAERIX_VCL_EXPORT TCatalogueFile ParseCatalogue(std::string_view FileText);

// The catalogue files built in (their file name's code, their text).
struct TBuiltInCatalogue {
  std::string Code;
  std::string_view FileText;
};
QUAERIX_VCL_EXPORT std::vector<TBuiltInCatalogue> BuiltInCatalogues();

// Every key, in the reference catalogue's order ("panel.TableNotFound").
QUAERIX_VCL_EXPORT std::vector<std::string_view> TextKeys();

// Adds a catalogue read from a file at run time (a translator's new language, tried
// without a build), or replaces the texts of one with the same language. Returns its
// errors; a catalogue with errors is not added. Keys it lacks fall back to each
// component's own language; keys this build does not know are errors.
QUAERIX_VCL_EXPORT std::vector<std::string> AddCatalogue(std::string_view FileText);

// The placeholders of a message pattern in order ("%s", "%d"), "%%" left out: a
// translation must have the same ones in the same order.
QUAERIX_VCL_EXPORT std::vector<std::string> Placeholders(std::string_view Pattern);

}  // namespace vcl
