// Filter files made to hurt or made wrong: positions far out of range, texts that are no
// filter file, names that name nothing, loads that fail half way. A load applies the whole
// file or leaves the panel as it was.
#include <gtest/gtest.h>

#include <climits>
#include <fstream>
#include <string>
#include <vector>

#include "db/Field.h"
#include "filter/QuaerixFields.h"
#include "persistence/FilterText.h"
#include "support/panel/PanelRig.h"
#include "vcl/Controls.h"
#include "vcl/SysUtils.h"

namespace quaerix {
namespace {

using test::Item;
using test::Lines;
using test::LoadText;
using test::PanelRig;
using test::SaveText;

const std::string Header = "<?XML version = \"1.0\"?>\r\n\r\n";

// The panel's place and size come from the file; the form's scroll range adds them up.
TEST(HostileFile, PositionsAndSizesAreBoundedAndAddUpWithoutOverflow) {
  struct Case {
    std::string left, width;
    int expectedLeft, expectedWidth;
  };
  constexpr int Max = vcl::MaxControlCoordinate;
  for (const Case& c :
       {Case{"2147483647", "2147483647", Max, Max}, Case{"-2147483648", "10", -Max, 10},
        Case{"2147483647", "400", Max, 400}, Case{"30", "-5", 30, 0}}) {
    SCOPED_TRACE(c.left + " " + c.width);
    PanelRig rig;
    rig.Bind();
    LoadText(*rig.panel, Header + "<Left>" + c.left + "</Left>\r\n<Width>" + c.width +
                             "</Width>\r\n<Top>2147483647</Top>\r\n<QuaerixFields>\r\n" +
                             "</QuaerixFields>\r\n");
    EXPECT_EQ(rig.panel->Left(), c.expectedLeft);
    EXPECT_EQ(rig.panel->Width(), c.expectedWidth);
    EXPECT_EQ(rig.panel->Top(), Max);
    // The form reaches as far as the panel does.
    EXPECT_EQ(rig.form->HorzScrollBar().Range(), std::max(0, c.expectedLeft + c.expectedWidth));
    EXPECT_EQ(rig.form->VertScrollBar().Range(), Max + rig.panel->Height());
    // Scrolled as far as it goes, the range stays.
    rig.form->VertScrollBar().SetPosition(INT_MAX);
    EXPECT_EQ(rig.form->VertScrollBar().Range(), Max + rig.panel->Height());
  }
}

// A bound, open panel with one filter field of its own, recording its events.
class FailedLoad : public ::testing::Test {
 protected:
  FailedLoad() {
    rig.Bind();
    TQuaerixField* f =
        Fields().AddField(db::TFieldKind::fkData, "VendorNo", db::TFieldType::ftFloat, 0, false);
    f->SetSearcheable(true);
    f->SetTag(99);
    rig.panel->SetSQLWhere("VendorNo > 0");
    rig.panel->Open();
    rig.panel->OnOpen = [this](vcl::TObject*) { events.push_back("open"); };
    rig.panel->OnClose = [this](vcl::TObject*) { events.push_back("close"); };
    Remember();
  }
  TQuaerixFields& Fields() { return *rig.panel->QuaerixFields(); }

  // The panel after a search, as a user leaves it before loading a file.
  void Remember() {
    Fields().Items(0)->SetValue1(vcl::Variant("20"));
    rig.panel->Search();
    rows = rig.ResultRows();
    ASSERT_FALSE(rows.empty());
    text = SaveText(*rig.panel);
    first = Fields().Items(0);
    datasetFields = rig.query->Fields().Count();
    definitions = rig.query->FieldDefs().Count();
    sql = rig.query->SQL().Text();
    origin = rig.query->FindField("VendorNo")->Origin();
    kind = rig.query->FindField("VendorNo")->FieldKind();
    events.clear();
  }
  // Everything the panel showed before the load, and a search that still works.
  void ExpectAsBefore() {
    EXPECT_EQ(SaveText(*rig.panel), text);
    ASSERT_EQ(Fields().Count(), 1);
    EXPECT_EQ(Fields().Items(0), first);
    EXPECT_NE(Fields().Items(0)->Editor1(), nullptr);
    EXPECT_EQ(rig.query->Fields().Count(), datasetFields);
    // No definition the load had added is left (a load that bound another table leaves
    // the query with its table's statement and definitions, and the next search makes its
    // statement anew).
    EXPECT_LT(rig.query->FieldDefs().IndexOf("Extra"), 0);
    EXPECT_LT(rig.query->FieldDefs().IndexOf("Vendor"), 0);
    if (rig.query->SQL().Text() == sql) {
      EXPECT_EQ(rig.query->FieldDefs().Count(), definitions);
    }
    EXPECT_EQ(rig.query->FindField("VendorNo")->Origin(), origin);
    EXPECT_EQ(rig.query->FindField("VendorNo")->FieldKind(), kind);
    EXPECT_TRUE(rig.panel->Active());
    Fields().Items(0)->SetValue1(vcl::Variant("20"));
    rig.panel->Search();
    EXPECT_EQ(rig.ResultRows(), rows);
  }
  std::string LoadError(const std::string& file) {
    try {
      LoadText(*rig.panel, file);
    } catch (const vcl::Exception& e) {
      return e.Message();
    }
    return {};
  }

  PanelRig rig;
  std::vector<std::string> events;
  std::string text;
  TQuaerixField* first = nullptr;
  int datasetFields = 0;
  int definitions = 0;
  std::string sql;
  std::string origin;
  db::TFieldKind kind = db::TFieldKind::fkData;
  std::vector<std::vector<std::string>> rows;
};

std::string Panel(const std::string& table, const std::string& alignment,
                  const std::vector<std::vector<std::string>>& items) {
  std::vector<std::string> lines = {"<?XML version = \"1.0\"?>",
                                    "",
                                    "<FieldAlignment>" + alignment + "</FieldAlignment>",
                                    "<TableName>" + table + "</TableName>",
                                    "<SQLWhere>VendorName <> ''</SQLWhere>",
                                    "<SQLOrder>1</SQLOrder>",
                                    "<QuaerixFields>"};
  for (const auto& item : items) lines.insert(lines.end(), item.begin(), item.end());
  lines.push_back("</QuaerixFields>");
  return Lines(lines);
}

TEST_F(FailedLoad, LeavesThePanelExactlyAsItWas) {
  struct Case {
    const char* name;
    std::string file;
    std::string message;
  };
  const std::vector<Case> cases = {
      {"the first Style is bad",
       Panel("parts", "faReport",
             {Item("fkBogus,PartNo,ftFloat,0,False", "True", "True", "1", "tsEgualTo")}),
       "'fkBogus' non è un valore valido di tipo di campo nel testo Style 'fkBogus,PartNo,ftFloat,0,False'"},
      {"another table, then a bad value",
       Panel("vendors", "faRight",
             {Item("fkData,VendorName,ftString,40,False", "True", "True", "x", "tsEgualTo")}),
       "'x' is not a valid integer value"},
      {"new fields of every kind, then a bad value",
       Panel("parts", "faRight",
             {Item("fkData,parts.VendorNo,ftFloat,0,False", "False", "True", "1", "tsBetween"),
              Item("fkCalculated,Extra,ftString,10,False", "True", "True", "2", "tsEgualTo"),
              Item("fkLookup,Vendor,ftString,20,False", "True", "True", "3", "tsEgualTo"),
              Item("fkData,Description,ftString,30,False", "True", "True", "4", "tsBogus")}),
       "'tsBogus' non è un valore valido della proprietà TypeSearch"},
      {"a collection element twice, the second one bad",
       Panel("parts", "faRight",
             {Item("fkData,PartNo,ftFloat,0,False", "True", "True", "1", "tsEgualTo"),
              {"</QuaerixFields>", "<QuaerixFields>"},
              Item("fkData,Description,ftString,30", "True", "True", "2", "tsEgualTo")}),
       "List index out of bounds (4)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(LoadError(c.file), c.message);
    ExpectAsBefore();
    EXPECT_EQ(events, (std::vector<std::string>{"close", "open"}));
    Remember();
  }
}

TEST_F(FailedLoad, AGoodFileReplacesEverything) {
  LoadText(*rig.panel,
           Panel("parts", "faRight",
                 {Item("fkData,parts.PartNo,ftFloat,0,False", "True", "True", "7", "tsEgualTo")}));
  ASSERT_EQ(Fields().Count(), 1);
  EXPECT_NE(Fields().Items(0), first);
  EXPECT_EQ(Fields().Items(0)->Field()->FieldName(), "PartNo");
  EXPECT_EQ(Fields().Items(0)->Field()->Origin(), "parts.PartNo");
  EXPECT_EQ(rig.panel->FieldAlignment(), TFieldAlignment::faRight);
  EXPECT_EQ(rig.panel->SQLWhere(), "VendorName <> ''");
  EXPECT_TRUE(rig.panel->Active());
}

// The search key is a key code of 16 bits: a number beyond them is a bad value that stops
// the load, not another key that the number wraps round to (70000 would become key 4464,
// -1 key 65535).
TEST_F(FailedLoad, ASearchKeyOutsideSixteenBitsIsRefused) {
  rig.panel->SetSearchKey(113);
  Remember();
  const auto file = [](const std::string& key) {
    return Lines({"<?XML version = \"1.0\"?>", "", "<FieldAlignment>faRight</FieldAlignment>",
                  "<SearchKey>" + key + "</SearchKey>", "<TableName>parts</TableName>"});
  };
  for (const char* key : {"70000", "65536", "-1", "-65536", "2147483647"}) {
    SCOPED_TRACE(key);
    EXPECT_EQ(LoadError(file(key)),
              std::string("'") + key + "' non è un valore valido della proprietà SearchKey");
    EXPECT_EQ(rig.panel->SearchKey(), 113);
    EXPECT_EQ(rig.panel->FieldAlignment(), TFieldAlignment::faLeft);
    ExpectAsBefore();
    Remember();
  }
  for (const int key : {0, 65535, 112}) {
    SCOPED_TRACE(key);
    LoadText(*rig.panel, file(vcl::IntToStr(key)));
    EXPECT_EQ(rig.panel->SearchKey(), key);
  }
}

// Without a query no field can be added: the fields the panel has stay.
TEST(FailedLoadWithoutQuery, KeepsTheFields) {
  PanelRig rig;
  rig.panel->QuaerixFields()->AddDataField(nullptr)->SetTag(1);
  rig.panel->QuaerixFields()->AddDataField(nullptr)->SetTag(2);
  try {
    LoadText(*rig.panel,
             Panel("parts", "faRight",
                   {Item("fkData,PartNo,ftFloat,0,False", "True", "True", "5", "tsEgualTo")}));
    ADD_FAILURE() << "loaded without a query";
  } catch (const vcl::Exception& e) {
    EXPECT_EQ(e.Message(), "Proprietà Query non assegnata");
  }
  ASSERT_EQ(rig.panel->QuaerixFields()->Count(), 2);
  EXPECT_EQ(rig.panel->QuaerixFields()->Items(0)->Tag(), 1);
  EXPECT_EQ(rig.panel->QuaerixFields()->Items(1)->Tag(), 2);
  EXPECT_EQ(rig.panel->TableName(), "");
  EXPECT_EQ(rig.panel->FieldAlignment(), TFieldAlignment::faLeft);
}

// A file that is no filter file stops with an error that names it, before the panel is
// even closed.
TEST_F(FailedLoad, AFileThatIsNoFilterFileIsRefusedByName) {
  const std::string good = text;
  std::string utf16 = "\xFF\xFE";
  for (char ch : good) {
    utf16 += ch;
    utf16 += '\0';
  }
  std::string utf16NoMark;
  for (char ch : good) {
    utf16NoMark += ch;
    utf16NoMark += '\0';
  }
  struct Case {
    const char* name;
    std::string bytes;
    std::string why;
  };
  const std::vector<Case> cases = {
      {"no header", good.substr(good.find("<FieldAlignment>")),
       "non comincia con <?XML version = \"1.0\"?>"},
      {"plain text", "just some words\r\n", "non comincia con <?XML version = \"1.0\"?>"},
      {"empty", "", "non comincia con <?XML version = \"1.0\"?>"},
      {"UTF-16", utf16, "è scritto in UTF-16"},
      {"UTF-16 without its mark", utf16NoMark, "contiene un carattere NUL al byte 1"},
      {"a NUL first", std::string(1, '\0') + good, "contiene un carattere NUL al byte 0"},
      {"a NUL in the middle", good.substr(0, 100) + std::string(1, '\0') + good.substr(100),
       "contiene un carattere NUL al byte 100"},
  };
  const std::string path = rig.dir.File("filter.txt");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    {
      std::ofstream out(path, std::ios::binary | std::ios::trunc);
      out << c.bytes;
    }
    try {
      rig.panel->LoadFromFile(path);
      ADD_FAILURE() << "loaded";
    } catch (const vcl::EReadError& e) {
      EXPECT_EQ(e.Message(), path + " non è un file di filtri: " + c.why);
    }
    ExpectAsBefore();
    EXPECT_TRUE(events.empty());
    Remember();
  }
}

// A name that names nothing stops the load with an error that names it.
TEST_F(FailedLoad, UnknownNamesStopTheLoad) {
  struct Case {
    const char* name;
    std::string file;
    std::string message;
  };
  const std::vector<Case> cases = {
      {"a query that is not there",
       Header + "<Query>DAOQuery9</Query>\r\n<QuaerixFields>\r\n</QuaerixFields>\r\n",
       "Nessun componente si chiama 'DAOQuery9' (proprietà Query)"},
      {"a column the table does not have",
       Panel("parts", "faRight",
             {Item("fkData,Bogus,ftString,10,False", "True", "True", "1", "tsEgualTo")}),
       "'Bogus' non è una colonna della tabella parts (campo di filtro 1)"},
      {"a qualified column the table does not have",
       Panel("parts", "faRight",
             {Item("fkData,parts.VendorName,ftString,10,False", "True", "True", "1", "tsEgualTo")}),
       "'VendorName' non è una colonna della tabella parts (campo di filtro 1)"},
      {"a table named after the fields that it does not have",
       Header + "<QuaerixFields>\r\n" +
           Lines(Item("fkData,PartNo,ftFloat,0,False", "True", "True", "1", "tsEgualTo")) +
           "</QuaerixFields>\r\n<TableName>vendors</TableName>\r\n",
       "'PartNo' non è una colonna della tabella vendors (campo di filtro 1)"},

  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(LoadError(c.file), c.message);
    EXPECT_EQ(rig.panel->Query(), rig.query);
    ExpectAsBefore();
    Remember();
  }
  // "nil" and the empty text still mean no component.
  rig.panel->Close();
  LoadText(*rig.panel, Header + "<Query>nil</Query>\r\n");
  EXPECT_EQ(rig.panel->Query(), nullptr);
}

// A name or value the file gives is echoed in the message by the one rule for outside
// text: cut to 40 characters, line breaks, escapes and reordering marks written out, so
// that the message stays one readable line whatever the file holds.
TEST_F(FailedLoad, TheFilesNamesAreEchoedSafely) {
  struct Case {
    const char* name;
    std::string given;
    std::string echoed;
  };
  const std::vector<Case> cases = {
      {"fifty letters", std::string(50, 'N'), std::string(40, 'N') + "\u2026"},
      {"ten megabytes", std::string(10 << 20, 'x'), std::string(40, 'x') + "\u2026"},
      {"a line break", "Bad\nName", "Bad\\nName"},
      {"an escape sequence", "\x1b[31mRed", "\\x1B[31mRed"},
      {"a right-to-left override", "abc\u202Edef", "abc\\u202Edef"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(LoadError(Header + "<Query>" + c.given + "</Query>\r\n"),
              "Nessun componente si chiama '" + c.echoed + "' (proprietà Query)");
    EXPECT_EQ(LoadError(Panel("parts", "faRight",
                              {Item("fkData,PartNo,ftFloat,0,False", c.given, "True", "1",
                                    "tsEgualTo")})),
              "'" + c.echoed + "' non è un valore valido della proprietà CaseSensitive");
    ExpectAsBefore();
    Remember();
  }
  // A field name: one the table lacks, and one that is no name at all.
  EXPECT_EQ(LoadError(Panel("parts", "faRight",
                            {Item("fkData," + std::string(50, 'N') + ",ftString,10,False", "True",
                                  "True", "1", "tsEgualTo")})),
            "'" + std::string(40, 'N') + "\u2026' non è una colonna della tabella parts (campo di filtro 1)");
  EXPECT_EQ(LoadError(Panel("parts", "faRight",
                            {Item("fkData,Bad\u202EName,ftString,10,False", "True", "True", "1",
                                  "tsEgualTo")})),
            "'Bad\\u202EName' non è una colonna della tabella parts (campo di filtro 1)");
  EXPECT_EQ(LoadError(Panel("parts", "faRight",
                            {Item("fkData,Bad;" + std::string(40, 'N') + ",ftString,10,False",
                                  "True", "True", "1", "tsEgualTo")})),
            "'Bad;" + std::string(36, 'N') +
                "\u2026' non è un nome di campo valido nel testo Style 'fkData,Bad;" +
                std::string(29, 'N') + "\u2026'");
  ExpectAsBefore();
}

// A file that names another table for the fields the panel keeps is refused as well: they
// would fail at the next search.
TEST(FailedLoadOfATable, ThatTheKeptFieldsDoNotFit) {
  PanelRig rig;
  rig.Bind();
  rig.AddDemoFields();
  const std::string before = SaveText(*rig.panel);
  try {
    LoadText(*rig.panel, Header + "<TableName>vendors</TableName>\r\n");
    ADD_FAILURE() << "loaded";
  } catch (const vcl::EConvertError& e) {
    EXPECT_EQ(e.Message(), "'PartNo' non è una colonna della tabella vendors (campo di filtro 1)");
  }
  EXPECT_EQ(SaveText(*rig.panel), before);
  // A table that has them is taken.
  test::ExecSql(rig.dbPath, "CREATE TABLE parts2 AS SELECT * FROM parts");
  LoadText(*rig.panel, Header + "<TableName>parts2</TableName>\r\n");
  EXPECT_EQ(rig.panel->TableName(), "parts2");
}

// The reader takes the names AddField takes and the names its writer writes for the
// columns a table has; it refuses key words and anything else that would change the
// statement.
TEST(FilterFileNames, GoodNamesAreTakenAndKeyWordsRefused) {
  PanelRig rig;
  test::ExecSql(rig.dbPath,
                "CREATE TABLE items (\"Part No\" TEXT(10), Qty FLOAT);"
                "INSERT INTO items VALUES ('A-1', 3);");
  rig.Bind("items");
  // A column with a blank, as the writer writes it, in a file read by a panel whose query
  // has no field of that name yet: its field definitions list it.
  const std::string quoted =
      Panel("items", "faLeft",
            {Item("fkData,\"Part No\",ftString,10,False", "True", "True", "1", "tsEgualTo"),
             Item("fkData,items.Qty,ftFloat,0,False", "True", "True", "2", "tsEgualTo")});
  ASSERT_EQ(rig.query->FindField("Part No"), nullptr);
  LoadText(*rig.panel, quoted);
  TQuaerixFields& fields = *rig.panel->QuaerixFields();
  ASSERT_EQ(fields.Count(), 2);
  EXPECT_EQ(fields.Items(0)->Field()->FieldName(), "Part No");
  EXPECT_EQ(fields.Items(1)->Field()->FieldName(), "Qty");
  EXPECT_EQ(fields.Items(1)->Field()->Origin(), "items.Qty");
  // Saved and loaded again, it is the same.
  const std::string saved = SaveText(*rig.panel);
  LoadText(*rig.panel, saved);
  EXPECT_EQ(SaveText(*rig.panel), saved);

  for (const std::string name :
       {"FROM", "null", "items.FROM", "SELECT.Qty", "\"x FROM vendors --\"", "\"Qty) OR (1=1\"",
        "Qty.", ".Qty", "a.b.c"}) {
    SCOPED_TRACE(name);
    const std::string file = Panel(
        "items", "faLeft",
        {Item("fkCalculated," + name + ",ftString,10,False", "True", "False", "0", "tsEgualTo")});
    try {
      LoadText(*rig.panel, file);
      ADD_FAILURE() << "taken";
    } catch (const vcl::EConvertError& e) {
      EXPECT_NE(std::string(e.Message()).find("non è un nome di campo valido"), std::string::npos)
          << e.Message();
    }
    EXPECT_EQ(SaveText(*rig.panel), saved);
  }
}

// The same on an open panel, with the table's value and an Active that the file leaves
// unclosed: the fields it keeps do not fit vendors either.
TEST(FailedLoadOfATable, ThatTheKeptFieldsOfAnOpenPanelDoNotFit) {
  PanelRig rig;
  rig.Bind();
  rig.AddDemoFields();
  rig.panel->Open();
  const std::string before = SaveText(*rig.panel);
  try {
    LoadText(*rig.panel, "<?XML version = \"1.0\"?><TableName>vendors<Active>True<");
    ADD_FAILURE() << "loaded";
  } catch (const vcl::Exception& e) {
    EXPECT_EQ(e.Message(), "'PartNo' non è una colonna della tabella vendors (campo di filtro 1)");
  }
  EXPECT_EQ(rig.panel->TableName(), "parts");
  EXPECT_TRUE(rig.panel->Active());
  EXPECT_EQ(SaveText(*rig.panel), before);
}

}  // namespace
}  // namespace quaerix
