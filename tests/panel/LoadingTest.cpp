// A panel read from a stored form: the setters only store while loading, the bind step
// runs once the table name is read and reports nothing, and Loaded applies Active.
#include <string>
#include <vector>

#include "panel/PanelFixture.h"

namespace quaerix {
namespace {

using test::ExecSql;
using test::TempDir;

// Builds the components as the streaming system does: created with a loading owner, the
// published properties set in streaming order, Loaded at the end.
class LoadingTest : public ::testing::Test {
 protected:
  LoadingTest() : dbPath(dir.File("PROVA.MDB")) {
    test::CreateSampleTables(dbPath);
    form = new vcl::TForm(nullptr);
    form->SetBounds(0, 0, 600, 400);
    form->BeginLoading();
    database = new dao::TDAODatabase(form);
    database->SetDatabaseName(dbPath);
    query = new dao::TDAOQuery(form);
    query->SetDatabase(database);
    panel = new TQuaerix(form);
    panel->SetParent(form);
    panel->SetBounds(0, 0, 400, 200);
    panel->OnOpen = [this](vcl::TObject*) { events.push_back("open"); };
    panel->OnClose = [this](vcl::TObject*) { events.push_back("close"); };
    panel->OnUnPrepare = [this](vcl::TObject*) { events.push_back("unprepare"); };
  }
  ~LoadingTest() override { delete form; }

  TempDir dir;
  std::string dbPath;
  vcl::RecordingServices services;
  vcl::TForm* form = nullptr;
  dao::TDAODatabase* database = nullptr;
  dao::TDAOQuery* query = nullptr;
  TQuaerix* panel = nullptr;
  std::vector<std::string> events;
};

TEST_F(LoadingTest, ActiveStoredTrueBindsWhileLoadingThenActivatesAndBindsAgain) {
  panel->SetQuery(query);
  EXPECT_EQ(query->SQL().Text(), "");  // no table yet: no bind
  panel->SetTableName("parts");
  EXPECT_EQ(query->SQL().Text(), "SELECT * FROM parts\r\n");
  panel->SetActive(true);
  EXPECT_TRUE(panel->Active());
  EXPECT_TRUE(events.empty());  // only stored
  query->Open();                // the second bind finds the query open
  form->EndLoading();
  EXPECT_EQ(events, (std::vector<std::string>{"open", "unprepare"}));
  EXPECT_TRUE(panel->Active());
  EXPECT_FALSE(query->Active());
  EXPECT_TRUE(services.MessageBoxes.empty());
}

TEST_F(LoadingTest, AMissingTableIsNotReportedWhileLoading) {
  panel->SetQuery(query);
  panel->SetTableName("nothing");
  EXPECT_TRUE(services.MessageBoxes.empty());
  panel->SetActive(false);
  form->EndLoading();
  EXPECT_TRUE(services.MessageBoxes.empty());
  // The setter deactivates in Loaded although the panel was never opened.
  EXPECT_EQ(events, (std::vector<std::string>{"close"}));
  // Outside loading the same table is reported.
  panel->SetTableName("none");
  ASSERT_EQ(services.MessageBoxes.size(), 1u);
  EXPECT_EQ(services.MessageBoxes[0].Text, "Tabella none inesistente");
}

TEST_F(LoadingTest, StoredActiveWithoutTableRaisesFromLoaded) {
  panel->SetQuery(query);
  panel->SetActive(true);
  EXPECT_EQ(test::ErrorOf([&] { form->EndLoading(); }), "Proprietà TableName non assegnata");
  EXPECT_FALSE(panel->Active());
}

TEST_F(LoadingTest, TheSettersDoNotRefuseWhileLoading) {
  panel->SetQuery(query);
  panel->SetTableName("parts");
  panel->SetActive(true);
  EXPECT_EQ(test::ErrorOf([&] { panel->SetTableName("vendors"); }), "");
  EXPECT_EQ(panel->TableName(), "vendors");
  form->EndLoading();
  EXPECT_TRUE(panel->Active());
  EXPECT_EQ(query->SQL().Text(), "SELECT * FROM vendors\r\n");
}

}  // namespace
}  // namespace quaerix
