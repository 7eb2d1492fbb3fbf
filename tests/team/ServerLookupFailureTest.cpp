// A lookup list whose dataset fails on the server part way through its records, as on a
// SQLite file: the error reaches the activation's caller, the items read so far and their
// pairs stay in step (one item per pair, the same texts, in order), the lookup dataset is
// closed again and its controls are enabled again, and a chosen item gives its own key.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "PgTestServer.h"
#include "TeamPanel.h"
#include "dao/postgres/PgEngine.h"
#include "filter/QFLookupList.h"
#include "vcl/StdCtrls.h"
#include "vcl/headless/HeadlessWidgetSet.h"
#include "vcl/headless/RecordingServices.h"

namespace {

struct TServerLookupFailure {
  const char* Name;
  const char* Sql;
  int ItemsRead;  // the records the server sent before the failure
};

const TServerLookupFailure kFailures[] = {
    // The server fails on vendor 100, in the second batch of 64 records (a new table is
    // read in the order its rows were written).
    {"FailsInTheSecondBatch",
     "SELECT VendorNo, VendorName, 1 / (VendorNo - 100) AS Boom FROM vendors",
     dao::postgres::kFetchBatch},
    // ... and on vendor 10, in the first: nothing is read.
    {"FailsInTheFirstBatch",
     "SELECT VendorNo, VendorName, 1 / (VendorNo - 10) AS Boom FROM vendors", 0},
    {"NoResultField", "SELECT VendorNo FROM vendors", 0},
};

void PrintTo(const TServerLookupFailure& c, std::ostream* out) {
  *out << c.Name;
}

class ServerLookupFailureTest : public ::testing::TestWithParam<TServerLookupFailure> {};

TEST_P(ServerLookupFailureTest, LeavesItemsAndPairsInStep) {
  const TServerLookupFailure& c = GetParam();
  vcl::RecordingServices services;
  pgtest::TTempSchema schema;
  sampledb::TOptions options;
  options.Vendors = 200;
  pgtest::BuildSample(schema, options);

  teamtest::TTeamPanel user(schema.ConnectionString(), false);
  user.vendors->SQL().SetText(c.Sql);
  try {
    user.panel->Open();
    ADD_FAILURE() << "the panel opened over a failing lookup list";
  } catch (const vcl::Exception& e) {
    EXPECT_NE(e.Message().find("Vendor name: non è possibile leggere l'elenco dei valori"), std::string::npos)
        << e.Message();
  }
  quaerix::TQuaerixField& vendor = user.Field("Vendor");
  auto* combo = dynamic_cast<vcl::TComboBox*>(vendor.Editor1());
  ASSERT_NE(combo, nullptr);
  const quaerix::TQFLookupList& pairs = vendor.GetLookupList();
  EXPECT_EQ(pairs.Count(), c.ItemsRead);
  std::vector<std::string> valueTexts;
  for (int i = 0; i < pairs.Count(); ++i) valueTexts.push_back(pairs.Value(i).ToString());
  EXPECT_EQ(combo->Items().ToVector(), valueTexts);
  EXPECT_FALSE(user.vendors->Active());
  EXPECT_FALSE(user.vendors->ControlsDisabled());
  if (c.ItemsRead > 0) {
    EXPECT_EQ(pairs.Pairs(c.ItemsRead - 1).Key.ToString(), std::to_string(c.ItemsRead));
    ASSERT_TRUE(vcl::headless::ChooseItem(*combo, 5));
    EXPECT_EQ(vendor.GetValue1().ToString(), "6");
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, ServerLookupFailureTest, ::testing::ValuesIn(kFailures),
                         [](const auto& info) { return std::string(info.param.Name); });

}  // namespace
