// The errors a person meets from the panel say what failed in the terms of its window: the
// field by its caption and the kind of value it takes, the search by the panel's table and
// the database's reason, a lookup list by its field. A value repeated in them is cut to a
// readable length and shown safely whatever bytes it holds.
#include <string>
#include <vector>

#include "panel/PanelFixture.h"
#include "vcl/headless/HeadlessWidgetSet.h"

namespace quaerix {
namespace {

using db::TFieldType;
using test::ErrorOf;
using vcl::Variant;

class ErrorMessageTest : public test::PanelFixture {
 protected:
  TQuaerixField& PartNo(TTypeSearch ts = TTypeSearch::tsEgualTo) {
    TQuaerixField& f = AddData("PartNo", TFieldType::ftFloat, 60, ts);
    f.Field()->SetDisplayLabel("Part.No");
    return f;
  }
  std::string SearchError() {
    return ErrorOf([this] { Panel().Search(); });
  }
};

TEST_F(ErrorMessageTest, TextTypedIntoANumberFieldNamesTheCaptionAndTheKind) {
  TQuaerixField& f = PartNo();
  Panel().Open();
  ASSERT_TRUE(vcl::headless::Focus(*Edit1(f)));
  ASSERT_TRUE(vcl::headless::Type(*Edit1(f), "abc"));
  EXPECT_EQ(SearchError(), "Part.No: 'abc' non è un numero");
  EXPECT_FALSE(rig.query->Active());
}

// The second value of a range is named by the same caption.
TEST_F(ErrorMessageTest, TheSecondValueOfARangeIsNamedToo) {
  TQuaerixField& f = PartNo(TTypeSearch::tsBetween);
  Panel().Open();
  f.SetValue1(Variant("2"));
  f.SetValue2(Variant("x9"));
  EXPECT_EQ(SearchError(), "Part.No: 'x9' non è un numero");
}

struct EchoCase {
  const char* name;
  std::string typed;
  std::string shown;
};

class EchoedValueTest : public ErrorMessageTest, public ::testing::WithParamInterface<EchoCase> {};

TEST_P(EchoedValueTest, IsCutAndShownSafely) {
  TQuaerixField& f = PartNo();
  Panel().Open();
  f.SetValue1(Variant(GetParam().typed));
  const std::string message = SearchError();
  EXPECT_EQ(message, "Part.No: '" + GetParam().shown + "' non è un numero");
  EXPECT_EQ(message.find('\0'), std::string::npos);
}

const EchoCase kEchoes[] = {
    {"Nul",
     std::string("12\0"
                 "34",
                 5),
     "12\\034"},
    {"InvalidUtf8", "1\xFF\xC3", "1\\xFF\\xC3"},
    {"LineBreak", "1\n2", "1\\n2"},
    {"Long", "1234567890abcdefghijklmnopqrstuvwxyz1234567890",
     "1234567890abcdefghijklmnopqrstuvwxyz1234…"},
};
INSTANTIATE_TEST_SUITE_P(Values, EchoedValueTest, ::testing::ValuesIn(kEchoes),
                         [](const auto& info) { return std::string(info.param.name); });

// A statement the database refuses (here through the host's extra condition) names the
// panel's table and gives the database's reason.
TEST_F(ErrorMessageTest, ARefusedStatementNamesTheTableAndTheReason) {
  AddData("Description", TFieldType::ftString, 10);
  Panel().Open();
  struct Case {
    const char* where;
    const char* reason;
  };
  for (const Case& c : {Case{"PartNo = 1 FROM", "near \"FROM\": syntax error"},
                        Case{"parts.Nope = 1", "no such column: parts.Nope"},
                        // A name that is no column is a parameter, which nobody sets.
                        Case{"VendorNo = VendorNum", "No value for parameter 'VendorNum'"}}) {
    SCOPED_TRACE(c.where);
    Panel().SetSQLWhere(c.where);
    EXPECT_EQ(SearchError(), std::string("La ricerca nella tabella parts non può essere eseguita: ") + c.reason);
    EXPECT_FALSE(rig.query->Active());
  }
}

// An order left from the table searched before names a column the new table lacks: the
// message names the order, not a parameter the dialect made of the name. A name it does
// have, or one in quotes, orders as before.
TEST_F(ErrorMessageTest, AnOrderNamingNoColumnOfTheTableSaysSo) {
  Panel().Open();
  Panel().SetSQLOrder("PartNo DESC");
  ASSERT_EQ(SearchError(), "");
  Panel().Close();
  Panel().SetTableName("vendors");
  Panel().Open();
  for (const char* order : {"PartNo DESC", "VendorName, PartNo", "1, PartNo ASC"}) {
    SCOPED_TRACE(order);
    Panel().SetSQLOrder(order);
    EXPECT_EQ(SearchError(),
              "La ricerca nella tabella vendors non può essere eseguita: l'ordine (SQLOrder) "
              "nomina 'PartNo', che non è una colonna della tabella");
    EXPECT_FALSE(rig.query->Active());
  }
  for (const char* order : {"VendorName DESC", "'PartNo'", "2, vendors.VendorNo"}) {
    SCOPED_TRACE(order);
    Panel().SetSQLOrder(order);
    EXPECT_EQ(SearchError(), "");
    EXPECT_TRUE(rig.query->Active());
  }
}

TEST_F(ErrorMessageTest, AValueACheckBoxCannotTakeNamesTheField) {
  TQuaerixField& f = AddData("FieldTrueBool", TFieldType::ftBoolean);
  f.SetValue1(Variant(true));
  EXPECT_EQ(ErrorOf([&] { f.SetValue1(Variant("abc")); }), "FieldTrueBool: 'abc' non è sì o no");
  EXPECT_EQ(Check(f)->State(), vcl::TCheckBoxState::cbChecked);
}

TEST_F(ErrorMessageTest, ALookupListThatCannotBeReadNamesItsField) {
  TQuaerixField& f = AddVendorLookup();
  f.Field()->SetLookupResultField("NoSuchColumn");
  EXPECT_EQ(ErrorOf([this] { Panel().Open(); }),
            "Vendor: non è possibile leggere l'elenco dei valori: Field 'NoSuchColumn' not found");
  // The name, which a filter file or the host may give, is echoed safely too.
  f.Field()->SetLookupResultField(std::string("No\0Such\nColumn", 14));
  EXPECT_EQ(ErrorOf([this] { Panel().Open(); }),
            "Vendor: non è possibile leggere l'elenco dei valori: Field 'No\\0Such\\nColumn' not found");
}

TEST_F(ErrorMessageTest, ADateOutsideTheStoredRangeNamesTheField) {
  AddData("PartNo", TFieldType::ftFloat, 0, TTypeSearch::tsEgualTo, false);
  TQuaerixField& f = AddData("FieldDate", TFieldType::ftDateTime, 0, TTypeSearch::tsGreaterThen);
  Panel().Open();
  f.SetValue1(Variant::FromDateTime(vcl::EncodeDate(9999, 12, 31) + 2));
  EXPECT_EQ(SearchError(), "FieldDate: la data è fuori dall'intervallo 0001-01-01 .. 9999-12-31");
}

// In English, or with every component in Italian, the same errors are said in that language
// alone: the panel's words and those of the layers below it.
TEST_F(ErrorMessageTest, ChosenLanguageSpeaksEveryPartOfTheMessage) {
  TQuaerixField& number = PartNo();
  TQuaerixField& vendor = AddVendorLookup();
  vendor.Field()->SetLookupResultField("NoSuchColumn");
  const struct {
    const char* language;
    const char* notANumber;
    const char* refused;
    const char* lookup;
  } cases[] = {
      {"en", "Part.No: 'abc' is not a number",
       "The search in table parts cannot run: No value for parameter 'VendorNum'",
       "Vendor: the list of values cannot be read: Field 'NoSuchColumn' not found"},
      {"it", "Part.No: 'abc' non è un numero",
       "La ricerca nella tabella parts non può essere eseguita: Nessun valore per il parametro "
       "'VendorNum'",
       "Vendor: non è possibile leggere l'elenco dei valori: Campo 'NoSuchColumn' non trovato"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.language);
    vcl::TLanguageScope language(c.language);
    ASSERT_TRUE(language.Chosen());
    EXPECT_EQ(ErrorOf([this] { Panel().Open(); }), c.lookup);
    vendor.SetSearcheable(false);
    Panel().Open();
    number.SetValue1(Variant("abc"));
    EXPECT_EQ(SearchError(), c.notANumber);
    number.SetValue1(Variant("1"));
    Panel().SetSQLWhere("VendorNo = VendorNum");
    EXPECT_EQ(SearchError(), c.refused);
    Panel().Close();
    Panel().SetSQLWhere("");
    vendor.SetSearcheable(true);
  }
}

// The table's name, shown in the box of the table check, is echoed safely as well.
TEST_F(ErrorMessageTest, AnUnknownTablesNameIsShownSafely) {
  Panel().SetTableName(std::string("no\0pe\n", 6));
  ASSERT_EQ(rig.services.MessageBoxes.size(), 1u);
  EXPECT_EQ(rig.services.MessageBoxes[0].Text, "Tabella no\\0pe\\n inesistente");
}

}  // namespace
}  // namespace quaerix
