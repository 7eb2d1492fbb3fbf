// The panel with the demo's filter fields over the sample data on each engine, driven as a
// person fills the editors: the same statement, the same rows, the same lookup list and
// the same filter file on both.
#include <gtest/gtest.h>

#include <algorithm>

#include "EngineSample.h"
#include "db/Field.h"
#include "demo/DemoFields.h"
#include "filter/QuaerixFields.h"
#include "panel/Quaerix.h"
#include "vcl/ComCtrls.h"
#include "vcl/Forms.h"
#include "vcl/StdCtrls.h"
#include "vcl/Streams.h"
#include "vcl/headless/RecordingServices.h"

namespace {

using enginetest::TEngine;
using enginetest::TEngineSample;
using quaerix::TTypeSearch;

// A panel on a form over one engine's sample, bound as the demo binds it.
struct TPanelOn {
  // The form is the owner handed to both queries and to the panel, so they live as long as it
  // does. The panel gets its query, table and filter fields before Open.
  explicit TPanelOn(TEngine engine) : sample(engine) {
    form = new vcl::TForm(nullptr);
    form->SetName("Form1");
    form->SetBounds(0, 0, 600, 400);
    query = new dao::TDAOQuery(form);
    query->SetName("DAOQuery1");
    query->SetDatabase(&sample.db);
    vendors = new dao::TDAOQuery(form);
    vendors->SetName("DAOQuery2");
    vendors->SetDatabase(&sample.db);
    vendors->SQL().SetText("SELECT * FROM vendors");
    panel = new quaerix::TQuaerix(form);
    panel->SetName("Quaerix1");
    panel->SetParent(form);
    panel->SetBounds(0, 0, 400, 300);
    form->Show();
    // Set before Open, so that no statement goes unrecorded. The handler keeps this, so a TPanelOn
    // has to stay where it was made; the tests hand it on by reference or pointer.
    panel->OnPrepare = [this](vcl::TObject*, const std::string& sql, const std::string&) {
      statements.push_back(sql);
    };
    panel->SetQuery(query);
    panel->SetFieldAlignment(quaerix::TFieldAlignment::faLeft);
    panel->SetTableName("parts");
    demo::AddDemoFilterFields(*panel, vendors);
    panel->Open();
  }
  // Runs before the members are destroyed, so the queries on the form go while the database they
  // point to still exists.
  ~TPanelOn() { delete form; }

  quaerix::TQuaerixField& Field(int i) { return *panel->QuaerixFields()->Items(i); }

  // Every row, each data field's text, in the order of their texts (a statement without
  // ORDER BY leaves the order to the engine, and the engines read different indexes).
  std::vector<std::string> Rows() {
    std::vector<std::string> rows;
    for (query->First(); !query->Eof(); query->Next()) {
      std::string row;
      for (int i = 0; i < query->Fields().Count(); ++i) {
        db::TField* f = query->Fields()[i];
        // The bar after each text keeps neighbouring fields apart: "ab" and "c" give ab|c| while
        // "a" and "bc" give a|bc|. A null is spelled out so that it does not compare equal to an
        // empty text.
        row += (f->IsNull() ? std::string("NULL") : f->AsString()) + "|";
      }
      rows.push_back(row);
    }
    std::sort(rows.begin(), rows.end());
    return rows;
  }

  // Members are built in the order they stand here, so the services exist before the sample opens
  // its database.
  vcl::RecordingServices services;
  TEngineSample sample;
  vcl::TForm* form = nullptr;
  dao::TDAOQuery* query = nullptr;
  dao::TDAOQuery* vendors = nullptr;
  quaerix::TQuaerix* panel = nullptr;
  // One entry for each call of OnPrepare, the latest at the back. A search that reuses its
  // statement adds none.
  std::vector<std::string> statements;
};

// What a person does to the panel before pressing the search key.
struct TFilling {
  const char* what;
  std::function<void(TPanelOn&)> fill;
};

// The functions capture edit by value, since they are called after this function has returned.
std::vector<TFilling> Fillings() {
  auto edit = [](TPanelOn& p, int field, const std::string& text) {
    dynamic_cast<vcl::TCustomEdit*>(p.Field(field).Editor1())->UserEdit(text);
  };
  return {
      {"description starting with",
       [=](TPanelOn& p) {
         p.Field(1).SetTypeSearch(TTypeSearch::tsStartingWith);
         edit(p, 1, "hex");
       }},
      {"description containing",
       [=](TPanelOn& p) {
         p.Field(1).SetTypeSearch(TTypeSearch::tsContaining);
         edit(p, 1, "BOLT");
       }},
      {"description equal other case",
       [=](TPanelOn& p) {
         p.Field(1).SetTypeSearch(TTypeSearch::tsEgualTo);
         // Capitals and a percent sign in an equality. The test wants at least one row and the
         // same rows from both engines, so a difference in how they compare letters would show
         // here.
         edit(p, 1, "VALVE 50% FLOW");
       }},
      {"part number greater",
       [=](TPanelOn& p) {
         p.Field(0).SetTypeSearch(TTypeSearch::tsGreaterThen);
         edit(p, 0, "1250");
       }},
      {"vendor chosen from the list",
       [=](TPanelOn& p) {
         auto* vendor = dynamic_cast<vcl::TComboBox*>(p.Field(3).Editor1());
         // A failed ASSERT leaves only this lambda; the test that called it still goes on to
         // Search.
         ASSERT_NE(vendor, nullptr);
         // Chosen by its place in the list, which means the same vendor on both engines only
         // because the test compares the two lists first.
         vendor->UserSelect(4);
       }},
      {"date between two days",
       [=](TPanelOn& p) {
         auto* from = dynamic_cast<vcl::TDateTimePicker*>(p.Field(4).Editor1());
         auto* to = dynamic_cast<vcl::TDateTimePicker*>(p.Field(4).Editor2());
         // Each end gets its date and its check mark, giving a closed range from 1 March to 30
         // April. The type of search is not set here; it stays as the demo's field and Reset leave
         // it.
         from->UserSetDateTime(vcl::EncodeDate(2001, 3, 1));
         from->UserSetChecked(true);
         to->UserSetDateTime(vcl::EncodeDate(2001, 4, 30));
         to->UserSetChecked(true);
       }},
      {"boolean unchecked and description",
       [=](TPanelOn& p) {
         auto* boolean = dynamic_cast<vcl::TCheckBox*>(p.Field(5).Editor1());
         // Two clicks, so that the box ends unchecked through a person's action and not by
         // standing untouched since Reset.
         boolean->UserClick();
         boolean->UserClick();
         p.Field(1).SetTypeSearch(TTypeSearch::tsStartingWith);
         edit(p, 1, "s");
       }},
      {"description has no value",
       [=](TPanelOn& p) { p.Field(1).SetTypeSearch(TTypeSearch::tsIsNull); }},
  };
}

TEST(PanelOnBothEngines, EverySearchFindsTheSameRowsWithTheSameStatement) {
  TPanelOn file(TEngine::SQLite);
  TPanelOn server(TEngine::PostgreSQL);
  // The lookup list holds the same vendors.
  auto* a = dynamic_cast<vcl::TComboBox*>(file.Field(3).Editor1());
  auto* b = dynamic_cast<vcl::TComboBox*>(server.Field(3).Editor1());
  ASSERT_NE(a, nullptr);
  ASSERT_NE(b, nullptr);
  // Stops before the loop if the counts differ, because one index runs over both lists.
  ASSERT_EQ(a->Items().Count(), b->Items().Count());
  for (int i = 0; i < a->Items().Count(); ++i)
    EXPECT_EQ(a->Items().Strings(i), b->Items().Strings(i));

  for (const TFilling& f : Fillings()) {
    SCOPED_TRACE(f.what);
    for (TPanelOn* p : {&file, &server}) {
      // The same two panels serve each filling in turn. Without Reset the vendor chosen in one
      // case would still narrow the dates of the next.
      p->panel->Reset();
      f.fill(*p);
      p->panel->Search();
    }
    // The last entry is the statement in force even when this search added none: "starting with"
    // and "containing" share one LIKE text and differ only in the value.
    EXPECT_EQ(server.statements.back(), file.statements.back());
    const std::vector<std::string> rows = file.Rows();
    // Two empty results would also be equal and prove nothing.
    EXPECT_FALSE(rows.empty());
    EXPECT_EQ(server.Rows(), rows);
  }
  // A search that changes only values reuses the statement on both.
  for (TPanelOn* p : {&file, &server}) {
    p->panel->Reset();
    p->Field(1).SetTypeSearch(TTypeSearch::tsStartingWith);
    dynamic_cast<vcl::TCustomEdit*>(p->Field(1).Editor1())->UserEdit("steel");
    p->panel->Search();
    const int prepares = p->query->PrepareCount();
    // The baseline after the first search. Going from "steel" to "sealed" changes the parameter's
    // value but not the text, so OnPrepare must not be called again.
    const std::size_t statements = p->statements.size();
    dynamic_cast<vcl::TCustomEdit*>(p->Field(1).Editor1())->UserEdit("sealed");
    p->panel->Search();
    EXPECT_EQ(p->statements.size(), statements);
    EXPECT_LE(p->query->PrepareCount(), prepares + 1);  // SQLite: a second form, once
  }
  EXPECT_EQ(server.Rows(), file.Rows());
  EXPECT_EQ(server.query->RepreparedCount(), 0);
}

TEST(PanelOnBothEngines, AValueThatIsNoNumberIsNamedByTheFieldsCaptionOnBoth) {
  std::vector<std::string> messages;
  for (TEngine engine : {TEngine::SQLite, TEngine::PostgreSQL}) {
    TPanelOn p(engine);
    p.Field(0).SetTypeSearch(TTypeSearch::tsEgualTo);
    dynamic_cast<vcl::TCustomEdit*>(p.Field(0).Editor1())->UserEdit("abc");
    try {
      p.panel->Search();
      ADD_FAILURE() << "searched for 'abc' as a number";
    } catch (const db::EValueError& e) {
      messages.push_back(e.Message());
    }
  }
  // One message from each engine is needed before both can be indexed; ADD_FAILURE above lets the
  // loop reach the second engine even if the first took the value.
  ASSERT_EQ(messages.size(), 2u);
  EXPECT_EQ(messages[1], messages[0]);
  // The dot tells the caption Part.No from the column name PartNo, which would not match.
  EXPECT_NE(messages[0].find("Part.No"), std::string::npos) << messages[0];
}

// A server's texts hold no NUL, and its parameters would end at one ("Bolt\0zzz" would
// find "Bolt" there and nothing in a file): such a value is refused on both engines,
// naming the field, whatever the type of search.
TEST(PanelOnBothEngines, ATextWithANulIsRefusedNamingTheFieldOnBoth) {
  const std::string value("Bolt\0zzz", 8);
  for (TTypeSearch type :
       {TTypeSearch::tsEgualTo, TTypeSearch::tsStartingWith, TTypeSearch::tsContaining,
        TTypeSearch::tsGreaterThen}) {
    SCOPED_TRACE(static_cast<int>(type));
    std::vector<std::string> messages;
    for (TEngine engine : {TEngine::SQLite, TEngine::PostgreSQL}) {
      TPanelOn p(engine);
      p.Field(1).SetTypeSearch(type);
      dynamic_cast<vcl::TCustomEdit*>(p.Field(1).Editor1())->UserEdit(value);
      try {
        p.panel->Search();
        ADD_FAILURE() << "searched with the NUL on " << enginetest::EngineName(engine) << ": "
                      << p.Rows().size() << " rows";
      } catch (const db::EValueError& e) {
        messages.push_back(e.Message());
      }
    }
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_EQ(messages[1], messages[0]);
    // In the panel's own language, naming the field, the NUL shown as the one echo rule
    // shows it (a pattern's wildcards around the value).
    EXPECT_EQ(messages[0].rfind("Description: '", 0), 0u) << messages[0];
    EXPECT_NE(messages[0].find("Bolt\\0zzz"), std::string::npos) << messages[0];
    EXPECT_NE(messages[0].find("' contiene un carattere NUL"), std::string::npos) << messages[0];
  }
}

TEST(PanelOnBothEngines, TheFilterFileIsTheSameAndLoadsOnTheOtherEngine) {
  TPanelOn file(TEngine::SQLite);
  TPanelOn server(TEngine::PostgreSQL);
  vcl::TStringStream fromFile, fromServer;
  file.panel->SaveToStream(fromFile);
  server.panel->SaveToStream(fromServer);
  EXPECT_EQ(fromServer.DataString(), fromFile.DataString());
  EXPECT_NE(fromFile.DataString().find("PartNo"), std::string::npos);
  EXPECT_EQ(fromServer.DataString().find(server.sample.place.Name()), std::string::npos);

  // Saved from the file's panel, loaded into the server's, and saved again: unchanged.
  fromFile.Seek(0, vcl::TSeekOrigin::soBeginning);
  // Loading reads from the stream's current position, which saving left at the end; hence the Seek
  // before it.
  server.panel->LoadFromStream(fromFile);
  vcl::TStringStream again;
  server.panel->SaveToStream(again);
  EXPECT_EQ(again.DataString(), fromFile.DataString());
  // Equal text alone would not show that the loaded fields still work, so one of them is filled
  // and searched with.
  dynamic_cast<vcl::TCustomEdit*>(server.Field(1).Editor1())->UserEdit("hex");
  server.panel->Search();
  EXPECT_FALSE(server.Rows().empty());
}

}  // namespace
