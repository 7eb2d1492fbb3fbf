// Reading filter files that the writer would not make, or that carry unusual values.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "db/Field.h"
#include "filter/QuaerixFields.h"
#include "persistence/FilterText.h"
#include "support/panel/PanelRig.h"
#include "vcl/SysUtils.h"

namespace quaerix {
namespace {

using test::Item;
using test::Lines;
using test::LoadText;
using test::PanelRig;
using test::SaveText;

// Kept without a line break, because several tests overwrite exactly Header.size() characters at
// the start of a text and expect the break after it to stay.
const std::string Header = "<?XML version = \"1.0\"?>";

// A file with the four panel lines and the given item elements.
std::string FileWith(const std::vector<std::vector<std::string>>& items,
                     const std::string& alignment = "faRight") {
  // The default alignment faRight differs from the faLeft of the fixture's panel, so a test can
  // tell from the alignment alone whether the file's panel settings were applied.
  std::vector<std::string> lines = {Header,
                                    "",
                                    "<FieldAlignment>" + alignment + "</FieldAlignment>",
                                    "<TableName>parts</TableName>",
                                    "<SQLWhere></SQLWhere>",
                                    "<SQLOrder></SQLOrder>",
                                    "<QuaerixFields>"};
  // Each item is already a list of lines and is appended as it stands, so a test may pass handmade
  // or broken elements as well as the result of Item.
  for (const auto& item : items) lines.insert(lines.end(), item.begin(), item.end());
  lines.push_back("</QuaerixFields>");
  return Lines(lines);
}

// After the Style text come the values of CaseSensitive, Searcheable, Tag and TypeSearch. Tag 5
// and tsGreaterThen differ from what a new field starts with, so finding them proves that the
// lines were read.
const std::vector<std::string> PartNoItem =
    Item("fkData,PartNo,ftFloat,0,False", "True", "True", "5", "tsGreaterThen");
const std::vector<std::string> DescriptionItem =
    Item("fkData,Description,ftString,30,False", "False", "True", "6", "tsContaining");

// A bound panel with one filter field of its own, open, recording its events.
class FilterReader : public ::testing::Test {
 protected:
  // VendorNo with Tag 99 appears in neither of the two item constants above, so a test can tell
  // the panel's old field from loaded ones. The handlers come after Open, which keeps the set-up
  // out of events.
  FilterReader() {
    rig.Bind();
    TQuaerixField* f = rig.panel->QuaerixFields()->AddField(db::TFieldKind::fkData, "VendorNo",
                                                            db::TFieldType::ftFloat, 0, false);
    f->SetSearcheable(true);
    f->SetTag(99);
    rig.panel->Open();
    rig.panel->OnOpen = [this](vcl::TObject*) { events.push_back("open"); };
    rig.panel->OnClose = [this](vcl::TObject*) { events.push_back("close"); };
  }
  TQuaerixFields& Fields() { return *rig.panel->QuaerixFields(); }
  // A filter field without a dataset field gives "", so positions in the result match the indexes
  // in the collection.
  std::vector<std::string> FieldNames() {
    std::vector<std::string> names;
    for (int i = 0; i < Fields().Count(); ++i)
      names.push_back(Fields().Items(i)->Field() ? Fields().Items(i)->Field()->FieldName() : "");
    return names;
  }
  // Loads the text and gives the error's message, or "" when it loaded.
  std::string LoadError(const std::string& text) {
    // Only vcl::Exception and its descendants are turned into a message. Anything else leaves the
    // function and fails the test.
    try {
      LoadText(*rig.panel, text);
    } catch (const vcl::Exception& e) {
      return e.Message();
    }
    return {};
  }

  PanelRig rig;
  std::vector<std::string> events;
};

TEST_F(FilterReader, HeaderInAnyLetterCase) {
  std::string text = FileWith({PartNoItem});
  // The replacement has the same length as Header and differs in letter case alone, both in the
  // tag name and in the word version. The checks below show that the rest of the file is still
  // read normally.
  text.replace(0, Header.size(), "<?xml VERSION = \"1.0\"?>");
  LoadText(*rig.panel, text);
  EXPECT_EQ(rig.panel->FieldAlignment(), TFieldAlignment::faRight);
  EXPECT_EQ(FieldNames(), std::vector<std::string>{"PartNo"});
  EXPECT_EQ(Fields().Items(0)->Tag(), 5);
  EXPECT_EQ(Fields().Items(0)->TypeSearch(), TTypeSearch::tsGreaterThen);
}

// A text that does not begin with the header is no filter file: the load is refused
// before the panel is even closed.
TEST_F(FilterReader, AnyOtherFirstTagIsRefusedAndChangesNothing) {
  for (const std::string first :
       {"<?XML version = \"2.0\"?>", "<FieldAlignment>faRight</FieldAlignment>", "<QuaerixFields>",
        "no tag at all"}) {
    SCOPED_TRACE(first);
    // The text is built anew for each round and stays complete behind its first tag. If the load
    // went on in spite of the wrong start, VendorNo with Tag 99 would give way to PartNo with Tag
    // 5.
    std::string text = FileWith({PartNoItem});
    text.replace(0, Header.size(), first);
    events.clear();
    EXPECT_EQ(LoadError(text),
              "Lo stream non è un file di filtri: non comincia con <?XML version = \"1.0\"?>");
    EXPECT_EQ(rig.panel->FieldAlignment(), TFieldAlignment::faLeft);
    EXPECT_EQ(FieldNames(), std::vector<std::string>{"VendorNo"});
    EXPECT_EQ(Fields().Items(0)->Tag(), 99);
    EXPECT_EQ(rig.panel->Query(), rig.query);
    EXPECT_TRUE(rig.panel->Active());
    // No event at all: the refusal comes before the panel is closed. An error further inside a
    // file does cause a close and a reopen, as ErrorsStopTheLoadingAndLeaveThePanelAsItWas shows.
    EXPECT_TRUE(events.empty());
  }
}

TEST_F(FilterReader, CollectionClosedInOtherLetterCaseLoadsNoField) {
  std::string text = FileWith({PartNoItem, DescriptionItem});
  const auto at = text.find("</QuaerixFields>");
  // 16 is the length of the closing tag. Unlike the header, this tag is matched by exact letter
  // case, so the collection counts as having no end: no item is read, yet there is no error, and
  // the settings before it still apply.
  text.replace(at, 16, "</quaerixfields>");
  LoadText(*rig.panel, text);
  EXPECT_EQ(Fields().Count(), 0);
  EXPECT_EQ(rig.panel->FieldAlignment(), TFieldAlignment::faRight);
  EXPECT_TRUE(rig.panel->Active());
}

TEST_F(FilterReader, PropertiesBeforeTheFirstStyleAreIgnored) {
  const std::vector<std::string> item = {"  <TQuaerixField>",
                                         "    <Tag>41</Tag>",
                                         "    <Searcheable>False</Searcheable>",
                                         "    <Style>fkData,PartNo,ftFloat,0,False</Style>",
                                         "    <Tag>42</Tag>",
                                         "  </TQuaerixField>",
                                         ""};
  // Style is what creates the field. Tag 41 stands before it and has no field to go to, so it is
  // dropped; Tag 42 follows it and is the one that counts.
  LoadText(*rig.panel, FileWith({item}));
  ASSERT_EQ(FieldNames(), std::vector<std::string>{"PartNo"});
  EXPECT_EQ(Fields().Items(0)->Tag(), 42);
  // A new field starts as AddField makes it: not searchable, tsEgualTo, case sensitive.
  EXPECT_FALSE(Fields().Items(0)->Searcheable());
  EXPECT_EQ(Fields().Items(0)->TypeSearch(), TTypeSearch::tsEgualTo);
  EXPECT_TRUE(Fields().Items(0)->CaseSensitive());
}

TEST_F(FilterReader, UnknownNamesAreIgnoredAndPropertiesApplyToTheNearestStyle) {
  const std::vector<std::string> items = {
      "<Bogus>1</Bogus>",  // inside the collection, before any Style
      "  <TQuaerixField>",
      "    <Style>fkData,PartNo,ftFloat,0,False</Style>",
      "    <Colour>red</Colour>",
      "    <Tag>1</Tag>",
      "    <Style>fkData,Description,ftString,30,False</Style>",
      "    <Tag>2</Tag>",
      "  </TQuaerixField>"};
  // Both Style lines sit in a single TQuaerixField element, and still two fields result. The item
  // tags do not separate fields; each Style starts a new one, and the properties after it belong
  // to that one until the next Style.
  std::string text = FileWith({items});
  // Puts an unknown element among the panel settings too, so that unknown names are tried outside
  // the collection as well as inside it.
  text.insert(text.find("<TableName>"), "<NoSuchSetting>x</NoSuchSetting>\r\n");
  LoadText(*rig.panel, text);
  ASSERT_EQ(FieldNames(), (std::vector<std::string>{"PartNo", "Description"}));
  EXPECT_EQ(Fields().Items(0)->Tag(), 1);
  EXPECT_EQ(Fields().Items(1)->Tag(), 2);
}

TEST_F(FilterReader, EmptyStyleMakesAFieldWithoutDatasetField) {
  // An empty Style is accepted and is not an error like a Style with too few items. The field is
  // made without a dataset field, and the property lines after it still apply.
  LoadText(*rig.panel, FileWith({Item("", "False", "True", "3", "tsDifferent")}));
  ASSERT_EQ(Fields().Count(), 1);
  TQuaerixField& f = *Fields().Items(0);
  EXPECT_EQ(f.Field(), nullptr);
  EXPECT_EQ(f.Tag(), 3);
  EXPECT_EQ(f.TypeSearch(), TTypeSearch::tsDifferent);
  EXPECT_FALSE(f.CaseSensitive());
  EXPECT_TRUE(rig.panel->Active());
  // Written back, it has the empty Style and no Field line.
  EXPECT_NE(SaveText(*rig.panel).find("    <Style></Style>\r\n    <CaseSensitive>False"),
            std::string::npos);
}

TEST_F(FilterReader, ValuesWithLineBreaksAndGreaterThan) {
  rig.panel->Close();
  rig.panel->SetSQLWhere("PartNo > 1\r\nAND VendorNo >= 10");
  // One text breaks its lines with CR LF and the other with a bare LF. Both must come back
  // unchanged, so neither the writer nor the reader may convert line breaks inside a value.
  rig.panel->SetSQLOrder("PartNo DESC,\nDescription");
  const std::string text = SaveText(*rig.panel);
  EXPECT_NE(text.find("<SQLWhere>PartNo > 1\r\nAND VendorNo >= 10</SQLWhere>\r\n"),
            std::string::npos);
  // Emptied before the load, so the texts found afterwards can only have come from the file.
  rig.panel->SetSQLWhere("");
  rig.panel->SetSQLOrder("");
  LoadText(*rig.panel, text);
  EXPECT_EQ(rig.panel->SQLWhere(), "PartNo > 1\r\nAND VendorNo >= 10");
  EXPECT_EQ(rig.panel->SQLOrder(), "PartNo DESC,\nDescription");
}

TEST_F(FilterReader, LessThanInValuesSurvives) {
  // The hard cases are a "<" at the very end of the value, a closing tag of another name as in
  // "a</b>c", and "<SQLOrder>", which looks like the start of the element that follows SQLWhere in
  // the file.
  for (const std::string where : {"Qty < 5", "PartNo<3 AND VendorNo <= 20", "a <> b", "<", "x <",
                                  "x </ y", "a</b>c", "<SQLOrder>"}) {
    SCOPED_TRACE(where);
    rig.panel->Close();
    rig.panel->SetSQLWhere(where);
    rig.panel->SetSQLOrder("PartNo");
    const std::string text = SaveText(*rig.panel);
    rig.panel->SetSQLWhere("");
    rig.panel->SetSQLOrder("");
    // Removes VendorNo from the panel, so finding it after the load shows that the reader got past
    // the odd SQLWhere value and on to the collection.
    rig.panel->Clear();
    LoadText(*rig.panel, text);
    EXPECT_EQ(rig.panel->SQLWhere(), where);
    EXPECT_EQ(rig.panel->SQLOrder(), "PartNo");
    EXPECT_EQ(FieldNames(), std::vector<std::string>{"VendorNo"});
    EXPECT_EQ(rig.panel->FieldAlignment(), TFieldAlignment::faLeft);
  }
}

TEST_F(FilterReader, HandMadeFilesWithoutLessThanInValuesReadAsBefore) {
  // Unclosed elements end at the next tag; a collection whose items are not closed is
  // still read item by item.
  const std::string text =
      Lines({Header, "<SQLWhere>PartNo > 2", "<SQLOrder>PartNo</SQLOrder>",
             "<QuaerixFields><TQuaerixField>", "<Style>fkData,PartNo,ftFloat,0,False", "<Tag>3",
             "<Style>fkData,Description,ftString,30,False<Tag>4", "</QuaerixFields>"});
  LoadText(*rig.panel, text);
  // Without a closing tag the value runs up to the next "<" and so includes the line break before
  // it. A text setting keeps that break, while the Tag values, which are followed by a break as
  // well, still convert to 3 and 4.
  EXPECT_EQ(rig.panel->SQLWhere(), "PartNo > 2\r\n");
  EXPECT_EQ(rig.panel->SQLOrder(), "PartNo");
  ASSERT_EQ(FieldNames(), (std::vector<std::string>{"PartNo", "Description"}));
  EXPECT_EQ(Fields().Items(0)->Tag(), 3);
  EXPECT_EQ(Fields().Items(1)->Tag(), 4);
}

// Such a value is never saved (it would not read back the same); a file made by hand
// that holds one ends the value at its first closing tag.
TEST_F(FilterReader, AValueHoldingItsOwnClosingTagIsCut) {
  rig.panel->Close();
  std::string text = SaveText(*rig.panel);
  // 21 is the length of the empty element, which is replaced as a whole. The value ends at the
  // first closing tag and gives "a"; the leftover "b</SQLWhere>" is skipped without an error, and
  // SQLOrder after it is still read.
  text.replace(text.find("<SQLWhere></SQLWhere>"), 21, "<SQLWhere>a</SQLWhere>b</SQLWhere>");
  text.replace(text.find("<SQLOrder></SQLOrder>"), 21, "<SQLOrder>PartNo</SQLOrder>");
  LoadText(*rig.panel, text);
  EXPECT_EQ(rig.panel->SQLWhere(), "a");
  EXPECT_EQ(rig.panel->SQLOrder(), "PartNo");
  EXPECT_EQ(FieldNames(), std::vector<std::string>{"VendorNo"});
}

TEST_F(FilterReader, EmptyPanelTexts) {
  rig.panel->Close();
  // The panel holds "x" and "y" while the edited file holds empty elements. The load must
  // therefore set empty texts, not treat an empty value as nothing to set.
  rig.panel->SetSQLWhere("x");
  rig.panel->SetSQLOrder("y");
  std::string text = SaveText(*rig.panel);
  // Replaces the first occurrence. If the writer's format changed and the text were not found,
  // find would give npos and std::string::replace would throw, so the test cannot pass on an
  // unedited file.
  const auto replace = [&](const std::string& from, const std::string& to) {
    text.replace(text.find(from), from.size(), to);
  };
  replace("<SQLWhere>x</SQLWhere>", "<SQLWhere></SQLWhere>");
  replace("<SQLOrder>y</SQLOrder>", "<SQLOrder></SQLOrder>");
  LoadText(*rig.panel, text);
  EXPECT_EQ(rig.panel->SQLWhere(), "");
  EXPECT_EQ(rig.panel->SQLOrder(), "");

  // A panel without a table writes and reads its empty TableName too.
  PanelRig other;
  // This rig gets its query but no Bind, and the text saved from it has an empty TableName and no
  // fields.
  other.panel->SetQuery(other.query);
  const std::string unbound = SaveText(*other.panel);
  EXPECT_NE(unbound.find("\r\n<TableName></TableName>\r\n"), std::string::npos);
  // Loaded into the bound panel, the text must overwrite "parts" with the empty name and take
  // VendorNo away.
  LoadText(*rig.panel, unbound);
  EXPECT_EQ(rig.panel->TableName(), "");
  EXPECT_EQ(Fields().Count(), 0);
}

TEST_F(FilterReader, APanelWithoutFieldsWritesTheTwoCollectionLines) {
  rig.panel->Clear();
  const std::string text = SaveText(*rig.panel);
  // Clear removes the fields but leaves the table name and the alignment. The empty collection is
  // still written as an opening and a closing line, with no blank line between them.
  EXPECT_EQ(text, Lines({Header, "", "<FieldAlignment>faLeft</FieldAlignment>",
                         "<TableName>parts</TableName>", "<SQLWhere></SQLWhere>",
                         "<SQLOrder></SQLOrder>", "<QuaerixFields>", "</QuaerixFields>"}));
  // Gives the panel a field again, so the count of 0 after the load shows that an empty collection
  // in a file empties the panel's collection.
  rig.panel->QuaerixFields()->AddField(db::TFieldKind::fkData, "PartNo", db::TFieldType::ftFloat, 0,
                                       false);
  LoadText(*rig.panel, text);
  EXPECT_EQ(Fields().Count(), 0);
}

// An error stops the load and leaves the panel as it was before it: the settings read
// before the error are put back, the fields read before it go, the old fields stay.
TEST_F(FilterReader, ErrorsStopTheLoadingAndLeaveThePanelAsItWas) {
  struct Case {
    const char* name;
    std::vector<std::string> second;  // the item element after PartNo's
    std::string message;
  };
  // A Style needs five items, and the message carries the first missing index:
  // "fkData,Description,ftString" fills indexes 0 to 2, so reading index 3 fails. One item fails
  // at 1 and four items fail at 4.
  const std::vector<Case> cases = {
      {"bad integer",
       Item("fkData,Description,ftString,30,False", "True", "True", "x1", "tsEgualTo"),
       "'x1' is not a valid integer value"},
      {"three items", Item("fkData,Description,ftString", "True", "True", "0", "tsEgualTo"),
       "List index out of bounds (3)"},
      {"one item", Item("fkData", "True", "True", "0", "tsEgualTo"),
       "List index out of bounds (1)"},
      {"four items", Item("fkData,Description,ftString,30", "True", "True", "0", "tsEgualTo"),
       "List index out of bounds (4)"},
      {"bad Boolean", Item("fkData,Description,ftString,30,False", "Yes", "True", "0", "tsEgualTo"),
       "'Yes' non è un valore valido della proprietà CaseSensitive"},
      {"bad type of search",
       Item("fkData,Description,ftString,30,False", "True", "True", "0", "tsNearly"),
       "'tsNearly' non è un valore valido della proprietà TypeSearch"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Brings the panel back to the same open state for each round, and then clears the events this
    // causes.
    rig.panel->Close();
    rig.panel->SetFieldAlignment(TFieldAlignment::faLeft);
    rig.panel->Open();
    events.clear();
    const std::string before = SaveText(*rig.panel);
    // The pointer is kept to show that the old field object itself survives a failed load. A new
    // field with equal settings would not pass.
    TQuaerixField* old = Fields().Items(0);
    const int datasetFields = rig.query->Fields().Count();
    // The faulty item comes second, so PartNo and the file's faRight have already been read when
    // the error occurs. The checks below are about undoing exactly these.
    EXPECT_EQ(LoadError(FileWith({PartNoItem, c.second})), c.message);
    EXPECT_EQ(FieldNames(), std::vector<std::string>{"VendorNo"});
    EXPECT_EQ(Fields().Items(0), old);
    EXPECT_EQ(rig.panel->FieldAlignment(), TFieldAlignment::faLeft);  // put back
    EXPECT_EQ(Fields().Items(0)->Tag(), 99);
    EXPECT_EQ(SaveText(*rig.panel), before);
    // Undoing a load covers the query as well: no dataset field made on the file's behalf may stay
    // behind.
    EXPECT_EQ(rig.query->Fields().Count(), datasetFields);
    EXPECT_TRUE(rig.panel->Active());
    // A failed load still closes the panel and opens it again, so handlers see the same pair of
    // events as after a successful one.
    EXPECT_EQ(events, (std::vector<std::string>{"close", "open"}));
  }
}

TEST_F(FilterReader, ABadPropertyValueKeepsThePanelAsItWas) {
  // The error comes at the second field's Tag: nothing of the file stays.
  const std::string text = FileWith({PartNoItem, Item("fkData,Description,ftString,30,False",
                                                      "False", "True", "9x", "tsEgualTo")});
  // By this point the second field's Style, CaseSensitive and Searcheable have been read without
  // complaint, so a half-filled field has to be taken back along with PartNo.
  EXPECT_EQ(LoadError(text), "'9x' is not a valid integer value");
  ASSERT_EQ(FieldNames(), std::vector<std::string>{"VendorNo"});
  EXPECT_EQ(Fields().Items(0)->Tag(), 99);
  EXPECT_TRUE(Fields().Items(0)->Searcheable());
}

TEST_F(FilterReader, AStyleThatNamesNoValueCreatesNoField) {
  struct Case {
    std::string style;
    std::string message;
  };
  // All four texts have the full five items, so these are errors of value and not of index. In the
  // last one the empty third item still counts as an item and is reported as ''. Each message
  // quotes the bad item and then the whole Style text.
  const std::vector<Case> cases = {
      {"fkBogus,Description,ftString,30,False",
       "'fkBogus' non è un valore valido di tipo di campo nel testo Style "
       "'fkBogus,Description,ftString,30,False'"},
      {"fkData,Description,ftText,30,False",
       "'ftText' non è un valore valido di tipo di dato nel testo Style 'fkData,Description,ftText,30,False'"},
      {"fkData,Description,ftString,30,Maybe",
       "'Maybe' non è un valore valido di campo obbligatorio nel testo Style "
       "'fkData,Description,ftString,30,Maybe'"},
      {"fkData,Description,,30,False",
       "'' non è un valore valido di tipo di dato nel testo Style 'fkData,Description,,30,False'"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.style);
    EXPECT_EQ(LoadError(FileWith({PartNoItem, Item(c.style, "True", "True", "0", "tsEgualTo")})),
              c.message);
    EXPECT_EQ(FieldNames(), std::vector<std::string>{"VendorNo"});
    EXPECT_TRUE(rig.panel->Active());
  }
}

TEST_F(FilterReader, StyleItemsReadWithoutRegardToCase) {
  LoadText(
      *rig.panel,
      FileWith({Item("FKCALCULATED,Extra,FTINTEGER,0,true", "True", "False", "0", "TSBETWEEN")}));
  // Kind, data type, the required flag and the type of search were all given in unusual letter
  // case. Names of values are thus matched loosely, while the collection's closing tag is not.
  ASSERT_EQ(Fields().Count(), 1);
  db::TField* field = Fields().Items(0)->Field();
  ASSERT_NE(field, nullptr);
  EXPECT_EQ(field->FieldKind(), db::TFieldKind::fkCalculated);
  EXPECT_EQ(field->DataType(), db::TFieldType::ftInteger);
  EXPECT_TRUE(field->Required());
  EXPECT_EQ(Fields().Items(0)->TypeSearch(), TTypeSearch::tsBetween);
}

TEST_F(FilterReader, StyleSizeIsADecimalNumberOrZero) {
  struct Case {
    const char* size;
    int expected;
  };
  // A size that is not a plain decimal number in range becomes 0 and does not stop the load,
  // unlike a bad Tag. "12abc" is not cut to 12, "$1E" is not read as hexadecimal, and -3 and 70000
  // fall outside the range.
  for (const Case& c : {Case{"25", 25}, Case{"0", 0}, Case{"12abc", 0}, Case{"$1E", 0},
                        Case{"-3", 0}, Case{"70000", 0}, Case{"", 0}}) {
    SCOPED_TRACE(c.size);
    rig.panel->Clear();
    rig.query->FieldDefs().Update();  // forget the extra definition of the last round
    LoadText(*rig.panel,
             FileWith({Item(std::string("fkCalculated,Extra,ftString,") + c.size + ",False", "True",
                            "False", "0", "tsEgualTo")}));
    ASSERT_EQ(Fields().Count(), 1);
    // Must stop the test on null, because the next lines read the field and delete it.
    ASSERT_NE(Fields().Items(0)->Field(), nullptr);
    EXPECT_EQ(Fields().Items(0)->Field()->Size(), c.expected);
    // A load reuses a dataset field of the same name if the query has one. Extra must go, or the
    // next round would find this field with its old size.
    delete Fields().Items(0)->Field();
  }
}

TEST_F(FilterReader, NamesWithBlanksCommasAndQuotesComeBack) {
  rig.panel->Clear();
  // A blank, a comma, a quote or a tab makes the writer put the name in quotes, and quotes inside
  // it are doubled: say "hi" becomes "say ""hi""", and a lone quote becomes four quotes.
  const std::vector<std::string> names = {"Part No", "a,b", "say \"hi\"", "\"", "tab\there"};
  for (const std::string& name : names)
    rig.panel->QuaerixFields()->AddField(db::TFieldKind::fkCalculated, name,
                                         db::TFieldType::ftString, 10, false);
  const std::string text = SaveText(*rig.panel);
  EXPECT_NE(text.find("<Style>fkCalculated,\"Part No\",ftString,10,False</Style>"),
            std::string::npos);
  EXPECT_NE(text.find("<Style>fkCalculated,\"a,b\",ftString,10,False</Style>"), std::string::npos);
  EXPECT_NE(text.find("<Style>fkCalculated,\"say \"\"hi\"\"\",ftString,10,False</Style>"),
            std::string::npos);
  EXPECT_NE(text.find("<Style>fkCalculated,\"\"\"\",ftString,10,False</Style>"), std::string::npos);
  // Plain names stay unquoted, as they always were.
  rig.panel->QuaerixFields()->AddField(db::TFieldKind::fkData, "PartNo", db::TFieldType::ftFloat, 0,
                                       false);
  EXPECT_NE(SaveText(*rig.panel).find("<Style>fkData,PartNo,ftFloat,0,False</Style>"),
            std::string::npos);

  // Clear empties the panel, but the calculated fields stay in the query. The load depends on
  // that, since names like these are accepted only for fields the query already has.
  rig.panel->Clear();
  const int datasetFields = rig.query->Fields().Count();
  // The text was saved before PartNo was added, so exactly the five special names are expected
  // back, in their order.
  LoadText(*rig.panel, text);
  EXPECT_EQ(FieldNames(), names);
  // They were found again among the query's fields, not made anew.
  EXPECT_EQ(rig.query->Fields().Count(), datasetFields);
}

// A field name from a file becomes SQL text, so a name that is no plain identifier must
// already be a field of the query; otherwise the file is refused and no field is made.
TEST_F(FilterReader, AFieldNameThatCarriesSqlIsRefused) {
  // The inner quotes keep each name together as one Style item, so the item count is right and the
  // refusal is about the name. "Part No" is harmless in itself but fails too, because here the
  // query has no such field; in the test above it had one.
  for (const char* name : {"\"x FROM vendors --\"", "\"PartNo) OR (1=1\"", "\"Part No\""}) {
    SCOPED_TRACE(name);
    rig.panel->Clear();
    const int datasetFields = rig.query->Fields().Count();
    const std::string file = FileWith({Item(std::string("fkData,") + name + ",ftString,10,False",
                                            "True", "True", "0", "tsEgualTo")});
    EXPECT_THROW(LoadText(*rig.panel, file), vcl::EConvertError);
    EXPECT_EQ(Fields().Count(), 0);
    // The unchanged count shows that the name is checked before a dataset field is made for it, or
    // that the field is removed again.
    EXPECT_EQ(rig.query->Fields().Count(), datasetFields);
  }
  rig.panel->Clear();
  // The counterpart: a name of letters, digits and underscore may be new to the query, and the
  // load then goes through.
  LoadText(*rig.panel, FileWith({Item("fkCalculated,Plain_Name2,ftString,10,False", "True", "False",
                                      "0", "tsEgualTo")}));
  EXPECT_EQ(Fields().Count(), 1);
}

TEST_F(FilterReader, AFileThatEndsInsideATag) {
  struct Case {
    const char* name;
    std::string tail;
  };
  // A complete beginning with one setting. Finding faReport afterwards shows that what stands
  // before the broken end is applied and that the load does not fail.
  const std::string start = Header + "\r\n\r\n<FieldAlignment>faReport</FieldAlignment>\r\n";
  for (const Case& c :
       {Case{"a lone <", "<"}, Case{"no >", "<TableName"}, Case{"no value end", "<SQLWhere>abc"}}) {
    SCOPED_TRACE(c.name);
    rig.panel->Close();
    rig.panel->SetFieldAlignment(TFieldAlignment::faLeft);
    // A text the file does not set in the first two cases, where "old" must remain. In the third
    // case the opening tag is complete, so the setting is written, but as the empty text and not
    // as "abc".
    rig.panel->SetSQLWhere("old");
    LoadText(*rig.panel, start + c.tail);
    EXPECT_EQ(rig.panel->FieldAlignment(), TFieldAlignment::faReport);
    // A value with no "<" after it is the empty text.
    EXPECT_EQ(rig.panel->SQLWhere(), c.tail == "<SQLWhere>abc" ? "" : "old");
    // "<TableName" without its ">" is not taken as an element, so the table name keeps its value
    // and is not emptied.
    EXPECT_EQ(rig.panel->TableName(), "parts");
    EXPECT_FALSE(rig.panel->Active());
  }
}

// A NUL would end the text there and drop the rest: the file is refused.
TEST_F(FilterReader, ANulCharacterIsRefused) {
  std::string text = FileWith({PartNoItem, DescriptionItem});
  const std::size_t at = text.find("  <TQuaerixField>\r\n    <Style>fkData,Description");
  // The overload with a count and a character is needed here, since a string literal would end at
  // the NUL and insert nothing. The NUL goes between the two items, so everything before it is
  // well formed.
  text.insert(at, 1, '\0');
  // The reported position is the zero-based offset from the start of the text, the same number
  // that find returned.
  EXPECT_EQ(LoadError(text),
            "Lo stream non è un file di filtri: contiene un carattere NUL al byte " + std::to_string(at));
  EXPECT_EQ(FieldNames(), std::vector<std::string>{"VendorNo"});
  EXPECT_EQ(rig.panel->FieldAlignment(), TFieldAlignment::faLeft);
  // As with a wrong header, the whole text is checked before the panel is touched: no event, and
  // faLeft and VendorNo are still there.
  EXPECT_TRUE(events.empty());
}

TEST_F(FilterReader, AddingFieldsWithoutAQueryFails) {
  // Neither Bind nor SetQuery is called on this rig, so its panel has no query in which a field of
  // the file could be found or made.
  PanelRig other;
  try {
    LoadText(*other.panel, FileWith({PartNoItem}));
    FAIL() << "loaded without a query";
  } catch (const vcl::Exception& e) {
    EXPECT_EQ(e.Message(), "Proprietà Query non assegnata");
  }
  // The failed load leaves no half-made field behind, and the panel, which was never opened, is
  // not opened by it.
  EXPECT_EQ(other.panel->QuaerixFields()->Count(), 0);
  EXPECT_FALSE(other.panel->Active());
}

}  // namespace
}  // namespace quaerix
