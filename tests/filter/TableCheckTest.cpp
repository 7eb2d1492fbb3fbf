// A table name that is not one of the database's tables never reaches a statement: the
// bind step reports it, and a search makes no statement of it and runs nothing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "db/Field.h"
#include "filter/QuaerixFields.h"
#include "support/panel/PanelRig.h"

namespace quaerix {
namespace {

using test::PanelRig;
using vcl::Variant;

class TableCheckTest : public ::testing::Test {
 protected:
  TableCheckTest() {
    rig.Bind();
    rig.panel->OnPrepare = [this](vcl::TObject*, const std::string& sql, const std::string&) {
      prepared.push_back(sql);
    };
    TQuaerixField* f = rig.panel->QuaerixFields()->AddField(db::TFieldKind::fkData, "Description",
                                                            db::TFieldType::ftString, 30, false);
    f->SetSearcheable(true);
    f->SetTypeSearch(TTypeSearch::tsStartingWith);
    description = f;
  }
  std::string SearchError() {
    try {
      rig.panel->Search();
    } catch (const vcl::Exception& e) {
      return e.Message();
    }
    return {};
  }

  PanelRig rig;
  TQuaerixField* description = nullptr;
  std::vector<std::string> prepared;
};

const char* const kUnknownTables[] = {"parts WHERE PartNo = 1 --", "parts; DROP TABLE vendors",
                                      "nothing", "parts p"};

TEST_F(TableCheckTest, AnUnknownTableMakesNoStatementAndRunsNothing) {
  for (const char* table : kUnknownTables) {
    SCOPED_TRACE(table);
    rig.panel->Close();
    rig.services.MessageBoxes.clear();
    rig.panel->SetTableName(table);
    ASSERT_EQ(rig.services.MessageBoxes.size(), 1u);
    EXPECT_EQ(rig.services.MessageBoxes[0].Text, "Tabella " + std::string(table) + " inesistente");
    rig.panel->Open();
    description->SetValue1(Variant("b"));
    EXPECT_EQ(SearchError(), "Tabella " + std::string(table) + " inesistente");
    EXPECT_TRUE(prepared.empty());
    EXPECT_FALSE(rig.query->Active());
    EXPECT_EQ(rig.query->SQL().Text().find(table), std::string::npos);
  }
  EXPECT_EQ(test::QueryRows(rig.dbPath, "SELECT count(*) FROM vendors")[0][0], "3");
}

// A panel that searched its table and was then bound to an unknown one does not run the
// old table's statement again, nor leave its rows on show as if they were the answer.
TEST_F(TableCheckTest, TheStatementOfTheTableBeforeIsNotRunAgain) {
  rig.panel->Open();
  description->SetValue1(Variant("b"));
  ASSERT_EQ(SearchError(), "");
  ASSERT_EQ(prepared.size(), 1u);
  ASSERT_TRUE(rig.query->Active());
  rig.panel->Close();
  rig.panel->SetTableName("parts WHERE 1 = 1 --");
  rig.panel->Open();
  EXPECT_EQ(SearchError(), "Tabella parts WHERE 1 = 1 -- inesistente");
  EXPECT_EQ(prepared.size(), 1u);
  EXPECT_FALSE(rig.query->Active());
  // Back on a table of the database, the search works again.
  rig.panel->Close();
  rig.panel->SetTableName("PARTS");
  rig.panel->Open();
  EXPECT_EQ(SearchError(), "");
  ASSERT_EQ(prepared.size(), 2u);
  EXPECT_NE(prepared[1].find(" FROM PARTS WHERE "), std::string::npos) << prepared[1];
  EXPECT_EQ(rig.ResultRows().size(), 3u);  // Bolt, bolt nut, Bracket
}

}  // namespace
}  // namespace quaerix
