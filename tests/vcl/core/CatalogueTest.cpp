// The text catalogues: every catalogue built in has every text with the same placeholders
// as the reference (English); one call picks the language; with none picked each
// component speaks its own.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "vcl/SysUtils.h"
#include "vcl/Texts.h"

namespace {

// What is wrong with a catalogue against the program's keys and the reference's
// placeholders: a text missing, a text the program does not have, other placeholders.
std::vector<std::string> Problems(const vcl::TCatalogueFile& file,
                                  const std::map<std::string, std::string>& reference) {
  // Starts from the parser's own errors, so a line that could not be read is reported beside the
  // differences found below.
  std::vector<std::string> problems = file.Errors;
  std::map<std::string, std::string> texts;
  for (const auto& e : file.Entries) texts[e.Key] = e.Text;
  for (std::string_view key : vcl::TextKeys()) {
    const auto it = texts.find(std::string(key));
    if (it == texts.end()) {
      problems.push_back(file.Language + " lacks " + std::string(key));
      // Without this skip the placeholder comparison below would dereference the end iterator.
      continue;
    }
    // A key the reference lacks is passed over, as there is nothing to compare with. Placeholders
    // are compared as ordered lists: "Datei %d" gives {"%d"} and "Cannot open file %s" gives
    // {"%s"}, which is a problem.
    const auto ref = reference.find(std::string(key));
    if (ref != reference.end() &&
        vcl::Placeholders(it->second) != vcl::Placeholders(ref->second))
      problems.push_back(file.Language + " " + std::string(key) + ": placeholders of '" +
                         it->second + "' differ from '" + ref->second + "'");
  }
  // The opposite direction: keys of the file that the program does not know. The list is kept in
  // one variable so that find gets its begin and end from the same vector.
  const std::vector<std::string_view> keys = vcl::TextKeys();
  for (const auto& [key, text] : texts)
    if (std::find(keys.begin(), keys.end(), key) == keys.end())
      problems.push_back(file.Language + " has " + key + ", a text the program does not have");
  return problems;
}

// Parse errors of the English file are not looked at here; they surface when the first test runs
// that catalogue through Problems like the others. Without an "en" catalogue the result is empty.
std::map<std::string, std::string> ReferenceTexts() {
  for (const auto& c : vcl::BuiltInCatalogues())
    if (c.Code == "en") {
      std::map<std::string, std::string> texts;
      for (const auto& e : vcl::ParseCatalogue(c.FileText).Entries) texts[e.Key] = e.Text;
      return texts;
    }
  return {};
}

// The chosen language and the listener outlive a test, so each test here hands them back unset;
// tests that count on no language being chosen depend on it.
class Catalogues : public ::testing::Test {
 protected:
  void TearDown() override {
    // The listener goes first, since choosing the empty language would otherwise be reported to
    // it.
    vcl::SetLanguageListener(nullptr);
    vcl::SetLanguage("");
  }
};

TEST_F(Catalogues, EveryCatalogueHasEveryTextWithTheSamePlaceholders) {
  const auto reference = ReferenceTexts();
  // Stops the test when the reference is short or empty, because Problems would then skip
  // placeholder comparisons without a word.
  ASSERT_EQ(reference.size(), vcl::TextKeys().size());
  std::set<std::string> codes;
  for (const auto& c : vcl::BuiltInCatalogues()) {
    const vcl::TCatalogueFile file = vcl::ParseCatalogue(c.FileText);
    EXPECT_EQ(file.Language, c.Code) << "the language line of " << c.Code << ".lang";
    EXPECT_FALSE(file.Name.empty()) << c.Code;
    // Each problem is a failure of its own and does not end the test, so one run lists the
    // problems of all the catalogues.
    for (const std::string& problem : Problems(file, reference)) ADD_FAILURE() << problem;
    codes.insert(c.Code);
  }
  EXPECT_TRUE(codes.contains("en"));
  EXPECT_TRUE(codes.contains("it"));
  // The set is sorted and free of duplicates, so Languages() is expected in ascending order with
  // each code once.
  EXPECT_EQ(vcl::Languages(), (std::vector<std::string>(codes.begin(), codes.end())));
}

// Tests Problems itself with a made-up catalogue that carries one fault of each kind at once.
TEST_F(Catalogues, TheCheckFindsAMissingTextAnUnknownOneAndOtherPlaceholders) {
  std::string text = "language = xx\nname = Test\n";
  // Two keys are left out: panel.TableNotFound stays missing, while vcl.FOpenError is added below
  // with a different placeholder. Writing it here as well would give the key twice, which the
  // parser reports as an error.
  for (std::string_view key : vcl::TextKeys())
    if (key != "panel.TableNotFound" && key != "vcl.FOpenError")
      text += std::string(key) + " = %s %s %d %d\n";
  text += "vcl.FOpenError = Datei %d\n";        // %d where the reference has %s
  text += "panel.NoSuchText = Kein Text\n";     // no text of the program
  const auto reference = ReferenceTexts();
  const std::vector<std::string> problems = Problems(vcl::ParseCatalogue(text), reference);
  // Looks for a part of a message, since the full ones also quote both texts.
  const auto has = [&](std::string_view what) {
    return std::any_of(problems.begin(), problems.end(),
                       [&](const std::string& p) { return p.find(what) != std::string::npos; });
  };
  EXPECT_TRUE(has("xx lacks panel.TableNotFound"));
  EXPECT_TRUE(has("xx vcl.FOpenError: placeholders"));
  EXPECT_TRUE(has("xx has panel.NoSuchText"));
  // Texts with "%s %s %d %d" differ from every reference text but those with that sequence.
  EXPECT_TRUE(has("xx vcl.ListIndexError: placeholders"));
}

TEST_F(Catalogues, WithNoLanguageChosenEachComponentSpeaksItsOwn) {
  // Holds only if no earlier choice is still in force; otherwise the texts below would come from
  // that language.
  ASSERT_EQ(vcl::Language(), "");
  // The panel speaks Italian, the layers and the demonstration English.
  const struct {
    vcl::TTextKey key;
    const char* text;
    const char* language;
  } cases[] = {
      {txt::panel::TableNotFound, "Tabella %s inesistente", "it"},
      {txt::panel::QueryNotAssigned, "Proprietà Query non assegnata", "it"},
      {txt::panel::EgualTo, "Uguale a", "it"},
      {txt::panel::NoCaption, "NO CAPTION", "it"},
      {txt::panel::StatementError, "La ricerca nella tabella %s non può essere eseguita: %s", "it"},
      {txt::panel::NotANumber, "'%s' non è un numero", "it"},
      {txt::vcl::FOpenError, "Cannot open file %s", "en"},
      {txt::vcl::TypeNotSupported, "Type not supported", "en"},
      {txt::vcl::ListIndexError, "List index out of bounds (%d)", "en"},
      {txt::db::True, "True", "en"},
      {txt::dao::Cancelled, "The statement was cancelled with Escape", "en"},
      {txt::demo::ConnectionError, "Error in database connection", "en"},
      {txt::demo::Caption, "TQuaerix Demo (DAO) Run time creation", "en"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(vcl::Text(c.key), c.text);
    EXPECT_EQ(vcl::LanguageOf(c.key), c.language) << c.text;
  }
}

// A choice overrides the components' own languages in both directions: the panel turns English
// with "en", the layers Italian with "it". The last two cases show that a region, an encoding
// suffix and letter case do not hinder the match.
TEST_F(Catalogues, OneCallPicksTheLanguageOfEveryComponent) {
  const struct {
    const char* language;
    vcl::TTextKey key;
    const char* text;
  } cases[] = {
      {"en", txt::panel::TableNotFound, "Table %s does not exist"},
      {"en", txt::panel::EgualTo, "Equal to"},
      {"en", txt::vcl::FOpenError, "Cannot open file %s"},
      {"it", txt::panel::TableNotFound, "Tabella %s inesistente"},
      {"it", txt::vcl::FOpenError, "Non è possibile aprire il file %s"},
      {"it", txt::db::True, "Vero"},
      {"it", txt::dao::Cancelled, "L'istruzione è stata annullata con Esc"},
      {"it", txt::demo::ConnectionError, "Errore nella connessione al database"},
      {"it_IT.UTF-8", txt::vcl::TypeNotSupported, "Tipo non supportato"},
      {"EN-GB", txt::panel::ClearField, "Clear field"},
  };
  for (const auto& c : cases) {
    // A refused call leaves the previous case's language in force, so going on would compare texts
    // of the wrong language.
    ASSERT_TRUE(vcl::SetLanguage(c.language)) << c.language;
    EXPECT_EQ(vcl::Text(c.key), c.text) << c.language;
  }
  ASSERT_TRUE(vcl::SetLanguage("it"));
  EXPECT_EQ(vcl::FormatMessage(vcl::msg::FOpenError, {"/tmp/x"}),
            "Non è possibile aprire il file /tmp/x");
  EXPECT_EQ(vcl::FormatMessage(vcl::msg::ListIndexError, std::int64_t{3}),
            "Indice di lista fuori dai limiti (3)");
}

TEST_F(Catalogues, AnUnknownLanguageIsRefusedAndChangesNothing) {
  // English is picked first because the panel's own language is Italian: "Equal to" after the
  // refusal proves the choice was kept and not reset.
  ASSERT_TRUE(vcl::SetLanguage("en"));
  EXPECT_FALSE(vcl::SetLanguage("tlh"));
  EXPECT_EQ(vcl::Language(), "en");
  EXPECT_EQ(vcl::Text(txt::panel::EgualTo), "Equal to");
  // The empty code is accepted as a choice and returns each component to its own language.
  ASSERT_TRUE(vcl::SetLanguage(""));
  EXPECT_EQ(vcl::Text(txt::panel::EgualTo), "Uguale a");
}

// At namespace scope because Hear is a plain function with no object to write to. It keeps its
// contents between uses, hence the clear at the start of the test.
std::vector<std::string> heard;
void Hear(const std::string& code) { heard.push_back(code); }

TEST_F(Catalogues, TheListenerHearsEveryChoice) {
  heard.clear();
  vcl::SetLanguageListener(Hear);
  ASSERT_TRUE(vcl::SetLanguage("it"));
  EXPECT_FALSE(vcl::SetLanguage("zz"));
  ASSERT_TRUE(vcl::SetLanguage(""));
  // The first "" comes from setting the listener, which reports the current language at once. The
  // refused "zz" leaves no entry.
  EXPECT_EQ(heard, (std::vector<std::string>{"", "it", ""}));
}

// Each text has a single fault and must give exactly one error, so a fault may not set off further
// ones. Lines count from 1 with the language line included, and a repeated key is reported where
// it recurs.
TEST_F(Catalogues, AFileWithFaultsNamesEachLine) {
  const struct {
    const char* text;
    const char* error;
  } cases[] = {
      {"language = it\nvcl.FOpenError\n", "line 2: no \"=\""},
      {"language = it\nvcl.FOpenError = a\nvcl.FOpenError = b\n", "line 3: vcl.FOpenError is given again (first on line 2)"},
      {"language = it\nvcl.FOpenError = a\\qb\n", "line 2: an escape"},
      {"language = it\nFOpenError = a\n", "line 2: 'FOpenError' is no key"},
      {"language = it\nvcl.FOpenError =\n", "line 2: vcl.FOpenError has an empty text"},
      {"vcl.FOpenError = a\n", "no \"language = ...\" line"},
  };
  for (const auto& c : cases) {
    const vcl::TCatalogueFile file = vcl::ParseCatalogue(c.text);
    // Has to stop the test on a mismatch, as Errors[0] is read next.
    ASSERT_EQ(file.Errors.size(), 1u) << c.text;
    EXPECT_NE(file.Errors[0].find(c.error), std::string::npos) << file.Errors[0];
  }
}

TEST_F(Catalogues, TextsKeepTheirBlanksThroughEscapes) {
  // Also covers a UTF-8 byte order mark, CRLF line ends, a comment and an empty line. Plain blanks
  // around a value are trimmed, while the blank written as \s survives.
  const vcl::TCatalogueFile file = vcl::ParseCatalogue(
      "\xEF\xBB\xBF# comment\r\nlanguage = it \r\n\r\nname = Italiano\r\n"
      "demo.Help1 =   Clic sul pulsante\\s  \r\ndemo.Help2 = a\\nb\\tc\\\\d\r\n");
  EXPECT_TRUE(file.Errors.empty());
  EXPECT_EQ(file.Language, "it");
  // The language and name lines are not counted as entries.
  ASSERT_EQ(file.Entries.size(), 2u);
  EXPECT_EQ(file.Entries[0].Text, "Clic sul pulsante ");
  EXPECT_EQ(file.Entries[1].Text, "a\nb\tc\\d");
  // Comment and empty lines count too: comment 1, language 2, empty 3, name 4, Help1 5, Help2 6.
  EXPECT_EQ(file.Entries[1].Line, 6);
}

TEST_F(Catalogues, ATranslatorsCatalogueIsTriedWithoutABuild) {
  // An empty result means the catalogue was accepted, although it holds only two texts.
  EXPECT_TRUE(vcl::AddCatalogue("language = fr\nname = Français\n"
                                "panel.EgualTo = Égal à\nvcl.FOpenError = Impossible d'ouvrir %s\n")
                  .empty());
  ASSERT_TRUE(vcl::SetLanguage("fr"));
  EXPECT_EQ(vcl::Text(txt::panel::EgualTo), "Égal à");
  EXPECT_EQ(vcl::FormatMessage(vcl::msg::FOpenError, {"x"}), "Impossible d'ouvrir x");
  // A text the new catalogue lacks is given in its component's own language.
  EXPECT_EQ(vcl::Text(txt::panel::ClearField), "Pulisci campo");
  EXPECT_EQ(vcl::Text(txt::dao::Cancelled), "The statement was cancelled with Escape");
  // Unlike a missing text, an unknown key gets the whole catalogue refused, so "de" cannot be
  // chosen afterwards.
  const std::vector<std::string> refused =
      vcl::AddCatalogue("language = de\npanel.Nothing = Nichts\n");
  ASSERT_EQ(refused.size(), 1u);
  EXPECT_NE(refused[0].find("panel.Nothing is no text of this program"), std::string::npos);
  EXPECT_FALSE(vcl::SetLanguage("de"));
}

TEST(Placeholders, AreTheFormattersInOrder) {
  // "%%" stands for a literal percent sign and takes no argument, so it is not listed; the
  // repeated %s is listed twice.
  EXPECT_EQ(vcl::Placeholders("%s: %d of %s, 100%%"), (std::vector<std::string>{"%s", "%d", "%s"}));
  // A percent sign followed by a blank, or by a letter the formatter does not handle, is no
  // placeholder.
  EXPECT_TRUE(vcl::Placeholders("50% %x").empty());
}

}  // namespace
