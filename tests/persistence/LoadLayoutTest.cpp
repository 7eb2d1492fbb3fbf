// Loading a filter file lays the loaded rows out once, at the end, and they end where a
// layout of the same fields puts them.
#include <gtest/gtest.h>

#include <cstdio>
#include <vector>

#include "filter/QuaerixFields.h"
#include "persistence/FilterText.h"
#include "support/panel/PanelRig.h"
#include "vcl/StdCtrls.h"

namespace quaerix {
namespace {

using test::LoadText;
using test::PanelRig;
using test::SaveText;

// Checks that loading a saved panel puts its rows where ArrangeFields had put them, without a new
// layout for each row. The test builds 40 rows, notes their places and the scroll range, saves the
// panel to text, loads that text into the same panel and compares.
struct TRowPlace {
  int captionTop, editorLeft, editorTop;
  bool operator==(const TRowPlace&) const = default;
};

std::vector<TRowPlace> Places(TQuaerix& panel) {
  std::vector<TRowPlace> out;
  for (int i = 0; i < panel.QuaerixFields()->Count(); ++i) {
    TQuaerixField& f = *panel.QuaerixFields()->Items(i);
    out.push_back({f.CaptionLabel()->Top(), f.Editor1()->Left(), f.Editor1()->Top()});
  }
  return out;
}

TEST(LoadLayout, ManyRowsAreLaidOutOnceAndWhereALayoutPutsThem) {
  PanelRig rig;
  rig.Bind();
  constexpr int kFields = 40;
  for (int i = 0; i < kFields; ++i) {
    char name[16];
    std::snprintf(name, sizeof name, "F%02d", i);
    TQuaerixField* f = rig.panel->QuaerixFields()->AddField(db::TFieldKind::fkCalculated, name,
                                                            db::TFieldType::ftString, 10, false);
    f->SetSearcheable(true);
    // Rows 0, 3, 6 and so on to 39 get this type, 14 of the 40.
    if (i % 3 == 0) f->SetTypeSearch(TTypeSearch::tsBetween);  // rows with two editors
  }
  rig.panel->ArrangeFields();
  const std::vector<TRowPlace> laidOut = Places(*rig.panel);
  const int range = rig.panel->VertScrollBar().Range();
  const std::string text = SaveText(*rig.panel);

  // The counter already holds the work of building the rows, so only its growth during the load is
  // compared.
  const int recalcs = rig.panel->AutoRangeRecalcCount();
  LoadText(*rig.panel, text);

  ASSERT_EQ(rig.panel->QuaerixFields()->Count(), kFields);
  // The bound does not depend on kFields: a recalculation for each row would add 40.
  EXPECT_LE(rig.panel->AutoRangeRecalcCount() - recalcs, 2);
  EXPECT_EQ(Places(*rig.panel), laidOut);
  EXPECT_EQ(rig.panel->VertScrollBar().Range(), range);
}

}  // namespace
}  // namespace quaerix
