// A layout run after one field's row changed places only the rows from the first one that
// changed: the controls end exactly where laying every row out after every change puts
// them, and the work per added field stays the same however many fields there are.
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "db/Field.h"
#include "filter/QuaerixFields.h"
#include "support/panel/PanelRig.h"
#include "vcl/Buttons.h"
#include "vcl/StdCtrls.h"

namespace quaerix {
namespace {

using db::TFieldType;
using test::PanelRig;

struct TPlace {
  bool present = false;
  int left = 0, top = 0, width = 0, height = 0;
  bool visible = false;
  bool operator==(const TPlace&) const = default;
};

TPlace PlaceOf(const vcl::TControl* c) {
  if (c == nullptr) return {};
  return {true, c->Left(), c->Top(), c->Width(), c->Height(), c->Visible()};
}

// Everything the layout decides: every control's bounds and visibility, the first editor
// (as the index of its field) and the scroll range.
std::string Snapshot(TQuaerix& panel) {
  std::ostringstream out;
  TQuaerixFields& fields = *panel.QuaerixFields();
  int first = -1;
  for (int i = 0; i < fields.Count(); ++i) {
    TQuaerixField& f = *fields.Items(i);
    if (panel.FirstEditor() != nullptr && panel.FirstEditor() == f.Editor1()) first = i;
    out << "field " << i << ":";
    for (const vcl::TControl* c : {static_cast<const vcl::TControl*>(f.CaptionLabel()),
                                   static_cast<const vcl::TControl*>(f.ConditionButton()),
                                   static_cast<const vcl::TControl*>(f.Editor1()),
                                   static_cast<const vcl::TControl*>(f.Editor2()),
                                   static_cast<const vcl::TControl*>(f.NullLabel())}) {
      const TPlace p = PlaceOf(c);
      if (!p.present) {
        out << " -";
        continue;
      }
      out << " (" << p.left << "," << p.top << " " << p.width << "x" << p.height
          << (p.visible ? "" : " hidden") << ")";
    }
    out << "\n";
  }
  out << "first editor of field " << first << "; range " << panel.HorzScrollBar().Range() << " x "
      << panel.VertScrollBar().Range() << "\n";
  return out.str();
}

// The same steps on two panels: one lays out as it does, the other places every row on
// every run.
class LayoutRun : public ::testing::Test {
 protected:
  LayoutRun() {
    for (PanelRig* rig : {&quick, &full}) {
      rig->Bind();
      rig->panel->SetBorderStyle(vcl::TBorderStyle::bsNone);
      rig->panel->SetBounds(0, 0, 400, 150);
    }
    full.panel->SetPlaceEveryRow(true);
  }

  template <class Step>
  void OnBoth(Step&& step) {
    step(quick);
    step(full);
  }

  PanelRig quick;
  PanelRig full;
};

constexpr TTypeSearch kSearches[] = {
    TTypeSearch::tsEgualTo,   TTypeSearch::tsGreaterThen,  TTypeSearch::tsLessThen,
    TTypeSearch::tsBetween,   TTypeSearch::tsStartingWith, TTypeSearch::tsContaining,
    TTypeSearch::tsDifferent, TTypeSearch::tsIsNull,       TTypeSearch::tsNotIsNull};
constexpr TFieldType kTypes[] = {TFieldType::ftString,  TFieldType::ftFloat, TFieldType::ftDateTime,
                                 TFieldType::ftBoolean, TFieldType::ftTime,  TFieldType::ftMemo};
constexpr TFieldAlignment kModes[] = {TFieldAlignment::faLeft, TFieldAlignment::faRight,
                                      TFieldAlignment::faReport};

// Random steps of every kind that changes a row or what the rows are laid out against,
// from a few fixed seeds; after every step both panels must look the same.
TEST_F(LayoutRun, EndsWhereLayingEveryRowOutAfterEveryChangeEnds) {
  for (std::uint32_t seed : {1u, 2u, 3u, 4u, 5u, 6u}) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 random(seed);
    const auto pick = [&](std::size_t n) { return static_cast<std::size_t>(random() % n); };
    OnBoth([](PanelRig& rig) {
      rig.panel->Clear();
      rig.panel->SetFieldAlignment(kModes[0]);
    });
    int made = 0;
    for (int stepNo = 0; stepNo < 160; ++stepNo) {
      const int count = quick.panel->QuaerixFields()->Count();
      const std::size_t kind = count < 3 ? 0 : pick(13);
      const int index = count > 0 ? static_cast<int>(pick(static_cast<std::size_t>(count))) : 0;
      const auto field = [&](PanelRig& rig) { return rig.panel->QuaerixFields()->Items(index); };
      std::string what;
      switch (kind) {
        case 0:
        case 1:
        case 2: {  // a field added in code, most often searchable
          const TFieldType type = kTypes[pick(std::size(kTypes))];
          const TTypeSearch search = kSearches[pick(std::size(kSearches))];
          const bool searchable = pick(5) != 0;
          const std::string label(1 + pick(20), 'x');
          const std::string name = "F" + std::to_string(made++);
          what = "add " + name;
          OnBoth([&](PanelRig& rig) {
            TQuaerixField* f =
                rig.panel->QuaerixFields()->AddField(db::TFieldKind::fkData, name, type, 10, false);
            f->Field()->SetDisplayLabel(label);
            f->SetTypeSearch(search);
            f->SetSearcheable(searchable);
          });
          break;
        }
        case 3:
          what = "toggle searchable " + std::to_string(index);
          OnBoth([&](PanelRig& rig) { field(rig)->SetSearcheable(!field(rig)->Searcheable()); });
          break;
        case 4: {
          const TTypeSearch search = kSearches[pick(std::size(kSearches))];
          what = "type of search " + std::to_string(index);
          OnBoth([&](PanelRig& rig) { field(rig)->SetTypeSearch(search); });
          break;
        }
        case 5: {
          const int height = 15 + static_cast<int>(pick(21));
          what = "editor height " + std::to_string(index);
          OnBoth([&](PanelRig& rig) {
            if (field(rig)->Editor1()) field(rig)->Editor1()->SetHeight(height);
          });
          break;
        }
        case 6: {  // a caption of another width, shown at the field's next refresh
          const std::string label(1 + pick(30), 'y');
          what = "caption " + std::to_string(index);
          OnBoth([&](PanelRig& rig) {
            if (field(rig)->Field()) field(rig)->Field()->SetDisplayLabel(label);
            field(rig)->SetCaseSensitive(!field(rig)->CaseSensitive());
          });
          break;
        }
        case 7:
          what = "delete " + std::to_string(index);
          OnBoth([&](PanelRig& rig) { delete field(rig); });
          break;
        case 8: {
          const TFieldAlignment mode = kModes[pick(std::size(kModes))];
          what = "mode";
          OnBoth([&](PanelRig& rig) { rig.panel->SetFieldAlignment(mode); });
          break;
        }
        case 9: {
          const int width = 250 + static_cast<int>(pick(300));
          what = "width";
          OnBoth([&](PanelRig& rig) { rig.panel->SetWidth(width); });
          break;
        }
        case 10: {
          const int position = static_cast<int>(pick(400));
          what = "scroll";
          OnBoth([&](PanelRig& rig) { rig.panel->VertScrollBar().SetPosition(position); });
          break;
        }
        case 11:
          what = "show or hide the form";
          OnBoth([&](PanelRig& rig) {
            if (rig.form->Visible())
              rig.form->Hide();
            else
              rig.form->Show();
          });
          break;
        case 12:
          what = "enable or disable an editor " + std::to_string(index);
          OnBoth([&](PanelRig& rig) {
            if (vcl::TWinControl* e = field(rig)->Editor1()) e->SetEnabled(!e->Enabled());
          });
          break;
      }
      SCOPED_TRACE("step " + std::to_string(stepNo) + ": " + what);
      ASSERT_EQ(Snapshot(*quick.panel), Snapshot(*full.panel));
    }
  }
}

// Adding fields one after the other places one row per run, not all the rows before it.
TEST_F(LayoutRun, AddingFieldsPlacesEachRowOnce) {
  constexpr int kFields = 300;
  const long long before = quick.panel->RowsPlacedCount();
  for (int i = 0; i < kFields; ++i) {
    TQuaerixField* f = quick.panel->QuaerixFields()->AddField(
        db::TFieldKind::fkData, "F" + std::to_string(i), kTypes[i % 4], 10, false);
    f->SetSearcheable(true);
    if (i % 7 == 3) f->SetTypeSearch(TTypeSearch::tsBetween);
  }
  // A run per refresh: about two per field (one more for a range search).
  EXPECT_LE(quick.panel->RowsPlacedCount() - before, 3 * kFields);
  // The first run in each mode after that places them all once.
  const long long added = quick.panel->RowsPlacedCount();
  quick.panel->SetFieldAlignment(TFieldAlignment::faReport);
  EXPECT_EQ(quick.panel->RowsPlacedCount() - added, kFields);
}

// Clearing lays out once, and works the scroll range out once, however many fields go.
TEST_F(LayoutRun, ClearingLaysOutOnce) {
  for (int i = 0; i < 200; ++i)
    quick.panel->QuaerixFields()
        ->AddField(db::TFieldKind::fkData, "F" + std::to_string(i), TFieldType::ftString, 10, false)
        ->SetSearcheable(true);
  quick.panel->Open();
  ASSERT_GT(quick.panel->VertScrollBar().Range(), 200 * 26);
  const long long placed = quick.panel->RowsPlacedCount();
  const int recalcs = quick.panel->AutoRangeRecalcCount();
  quick.panel->Clear();
  EXPECT_EQ(quick.panel->QuaerixFields()->Count(), 0);
  EXPECT_EQ(quick.panel->RowsPlacedCount(), placed);
  EXPECT_EQ(quick.panel->AutoRangeRecalcCount() - recalcs, 1);
  EXPECT_EQ(quick.panel->VertScrollBar().Range(), 0);
}

// The query going takes its fields with it: the filter fields let go of all of them in one
// layout and one working out of the scroll range, and the rows end where letting go of the
// fields one by one puts them. A field the query does not own stays, and so does its
// filter field's hold on it.
TEST_F(LayoutRun, DestroyingTheQueryLetsGoOfItsFieldsInOneLayout) {
  constexpr int kFields = 120;
  OnBoth([](PanelRig& rig) {
    for (int i = 0; i < kFields; ++i) {
      TQuaerixField* f = rig.panel->QuaerixFields()->AddField(
          db::TFieldKind::fkData, "F" + std::to_string(i), kTypes[i % 4], 10, false);
      f->SetSearcheable(true);
      if (i % 7 == 3) f->SetTypeSearch(TTypeSearch::tsBetween);
      // Two filter fields on one dataset field now and then.
      if (i % 10 == 5) rig.panel->QuaerixFields()->AddDataField(f->Field())->SetSearcheable(true);
    }
    auto* kept = new db::TField(rig.form);
    kept->SetFieldName("Kept");
    kept->SetDataType(TFieldType::ftString);
    kept->SetDataSet(rig.query);
    rig.panel->QuaerixFields()->AddDataField(kept)->SetSearcheable(true);
    rig.panel->Open();
  });
  ASSERT_EQ(Snapshot(*quick.panel), Snapshot(*full.panel));
  const int count = quick.panel->QuaerixFields()->Count();
  const long long placed = quick.panel->RowsPlacedCount();
  const int recalcs = quick.panel->AutoRangeRecalcCount();
  delete quick.query;
  quick.query = nullptr;
  EXPECT_LE(quick.panel->RowsPlacedCount() - placed, count);
  EXPECT_EQ(quick.panel->AutoRangeRecalcCount() - recalcs, 1);
  // The reference: each of the query's fields deleted on its own, the last first as the
  // query deletes them, then the query.
  for (int i = full.query->Fields().Count() - 1; i >= 0; --i) {
    db::TField* f = full.query->Fields()[i];
    if (f->Owner() == full.query) delete f;
  }
  delete full.query;
  full.query = nullptr;
  EXPECT_EQ(Snapshot(*quick.panel), Snapshot(*full.panel));
  for (int i = 0; i < count; ++i) {
    SCOPED_TRACE(i);
    const db::TField* field = quick.panel->QuaerixFields()->Items(i)->Field();
    EXPECT_EQ(field != nullptr, i == count - 1);
    if (field != nullptr) {
      EXPECT_EQ(field->FieldName(), "Kept");
    }
  }
  EXPECT_FALSE(quick.panel->Active());
  EXPECT_EQ(quick.panel->Query(), nullptr);
}

}  // namespace
}  // namespace quaerix
