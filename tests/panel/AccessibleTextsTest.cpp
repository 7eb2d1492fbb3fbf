// What the panel's controls tell a screen reader after an activation, whatever changed
// since the one before: the caption, the type of search, the language, or the texts a
// host gave the controls itself (the panel's own are given back).
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "panel/PanelFixture.h"
#include "vcl/Buttons.h"
#include "vcl/StdCtrls.h"
#include "vcl/Texts.h"

namespace quaerix {
namespace {

using test::PanelFixture;

struct TTold {
  std::string name, description, upperName, upperDescription, buttonName;
};

TTold ToldBy(const TQuaerixField& f) {
  TTold t;
  t.name = f.Editor1()->AccessibleName();
  t.description = f.Editor1()->AccessibleDescription();
  if (f.Editor2()) {
    t.upperName = f.Editor2()->AccessibleName();
    t.upperDescription = f.Editor2()->AccessibleDescription();
  }
  t.buttonName = f.ConditionButton()->AccessibleName();
  return t;
}

struct TChange {
  const char* name;
  std::function<void(TQuaerixField&)> change;
  TTold expected;
};

void PrintTo(const TChange& c, std::ostream* os) { *os << c.name; }

class AccessibleTextsTest : public PanelFixture, public ::testing::WithParamInterface<TChange> {};

TEST_P(AccessibleTextsTest, AnActivationTellsWhatTheFieldIsNow) {
  const TChange& c = GetParam();
  TQuaerixField& f = AddData("Description", db::TFieldType::ftString);
  Panel().Open();
  const TTold first = ToldBy(f);
  EXPECT_EQ(first.name, "Description");
  EXPECT_EQ(first.description, "Description, uguale a");
  EXPECT_EQ(first.buttonName, "Tipo di ricerca di Description: uguale a");
  Panel().Close();
  Panel().Open();  // once more as it was: the same texts
  EXPECT_EQ(ToldBy(f).description, first.description);
  Panel().Close();
  vcl::TLanguageScope language("it");  // whatever the change, put back at the end
  c.change(f);
  Panel().Open();
  const TTold now = ToldBy(f);
  EXPECT_EQ(now.name, c.expected.name);
  EXPECT_EQ(now.description, c.expected.description);
  EXPECT_EQ(now.upperName, c.expected.upperName);
  EXPECT_EQ(now.upperDescription, c.expected.upperDescription);
  EXPECT_EQ(now.buttonName, c.expected.buttonName);
}

const std::vector<TChange> changes = {
    {"Nothing", [](TQuaerixField&) {},
     {"Description", "Description, uguale a", "", "", "Tipo di ricerca di Description: uguale a"}},
    {"TheCaption", [](TQuaerixField& f) { f.Field()->SetDisplayLabel("Words"); },
     {"Words", "Words, uguale a", "", "", "Tipo di ricerca di Words: uguale a"}},
    {"TheTypeOfSearch", [](TQuaerixField& f) { f.SetTypeSearch(TTypeSearch::tsBetween); },
     {"Description", "Description, compreso", "Description, limite superiore",
      "Description, compreso", "Tipo di ricerca di Description: compreso"}},
    // The menu keeps the language it was made in; the sentences follow the new one.
    {"TheLanguage", [](TQuaerixField&) { vcl::SetLanguage("en"); },
     {"Description", "Description, uguale a", "", "", "Type of search of Description: uguale a"}},
    {"TheHostsOwnTexts",
     [](TQuaerixField& f) {
       f.Editor1()->SetAccessibleName("mine");
       f.Editor1()->SetAccessibleDescription("my description");
       f.ConditionButton()->SetAccessibleName("my button");
     },
     {"Description", "Description, uguale a", "", "", "Tipo di ricerca di Description: uguale a"}},
    {"AnotherControlsTexts",
     [](TQuaerixField& f) { f.CaptionLabel()->SetAccessibleName("a label of mine"); },
     {"Description", "Description, uguale a", "", "", "Tipo di ricerca di Description: uguale a"}},
};
INSTANTIATE_TEST_SUITE_P(Changes, AccessibleTextsTest, ::testing::ValuesIn(changes),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace quaerix
