// Where the rows of caption, condition button and editors go in the three layout modes,
// which editor the panel focuses when it opens, and the scroll range around a layout run.
#include <memory>
#include <string>
#include <vector>

#include "panel/PanelFixture.h"
#include "vcl/headless/HeadlessWidgetSet.h"

namespace quaerix {
namespace {

using db::TFieldType;
using test::ErrorOf;
using test::PanelFixture;

// Builds rows of known size on a panel of known width, so the tests can state positions as plain
// numbers. Row makes a field with its controls, Arrange runs the layout, and the tests then read
// the controls' bounds, the first editor or the scroll range. The expected values share one
// geometry: the first row starts at 5, captions start at 10 when packed from the left, neighbours
// stand 2 apart and the condition button is 25 wide.
class LayoutTest : public PanelFixture {
 protected:
  LayoutTest() {
    // Without a border the client width equals the outer width; the right-aligned expectations,
    // such as 400 - 14, count on that.
    rig.panel->SetBorderStyle(vcl::TBorderStyle::bsNone);
    rig.panel->SetBounds(0, 0, 400, 300);  // client width 400
  }
  // A string field whose caption is Chars letters long (7 pixels each).
  TQuaerixField& Row(const std::string& name, int chars, TTypeSearch ts = TTypeSearch::tsEgualTo) {
    TQuaerixField& f = AddData(name, TFieldType::ftString, 10, ts);
    // The label is set before CreateControls because a changed label shows only at the field's
    // next refresh, and the expected positions depend on the caption's width.
    f.Field()->SetDisplayLabel(std::string(static_cast<std::size_t>(chars), 'x'));
    f.CreateControls();
    return f;
  }
  // Tests also pass the mode that is already set and expect new positions, so setting the same
  // mode again must still run the layout.
  void Arrange(TFieldAlignment mode) { Panel().SetFieldAlignment(mode); }
};

// ---- Rows and centring --------------------------------------------------------------------

TEST_F(LayoutTest, RowsOfTwentyOneHighEditorsStartTwentySixApart) {
  std::vector<TQuaerixField*> rows = {&Row("A", 3), &Row("B", 3), &Row("C", 3)};
  for (TFieldAlignment mode :
       {TFieldAlignment::faLeft, TFieldAlignment::faRight, TFieldAlignment::faReport}) {
    SCOPED_TRACE(static_cast<int>(mode));
    Arrange(mode);
    for (std::size_t i = 0; i < rows.size(); ++i) {
      EXPECT_EQ(rows[i]->Editor1()->Height(), 21);
      // The distance fits the larger of 25 and the editor's height, plus 1: a 21 high editor gives
      // 26, so the three rows start at 5, 31 and 57.
      EXPECT_EQ(rows[i]->CaptionLabel()->Top(), 5 + 26 * static_cast<int>(i));
      EXPECT_EQ(rows[i]->ConditionButton()->Top(), 5 + 26 * static_cast<int>(i));
    }
  }
  // An editor taller than 25 pushes the next row down: 30 + 1 puts row B at 36, and B's own 26
  // puts row C at 62.
  rows[0]->Editor1()->SetHeight(30);
  Arrange(TFieldAlignment::faLeft);
  EXPECT_EQ(rows[1]->CaptionLabel()->Top(), 5 + 31);
  EXPECT_EQ(rows[2]->CaptionLabel()->Top(), 5 + 31 + 26);
}

// The offset is (25 - editorHeight) / 2 in integer division. Height 20 gives 5 / 2 = 2, and height
// 30 gives -5 / 2 = -2, so a tall editor starts above its button.
struct Centring {
  TFieldAlignment mode;
  int editorHeight;
  int offset;  // editor top - button top
};

class CentringTest : public LayoutTest, public ::testing::WithParamInterface<Centring> {};

TEST_P(CentringTest, TheEditorIsCentredOnTheButtonTruncatingTowardZero) {
  const Centring& c = GetParam();
  Row("A", 3);
  // A range search gives the field a second editor. Only the first one's height is changed below,
  // yet both must end at the same top.
  TQuaerixField& f = Row("B", 3, TTypeSearch::tsBetween);
  f.Editor1()->SetHeight(c.editorHeight);
  Arrange(c.mode);
  EXPECT_EQ(f.Editor1()->Top() - f.ConditionButton()->Top(), c.offset);
  EXPECT_EQ(f.Editor2()->Top(), f.Editor1()->Top());
}

// Height 30 is the case that tells truncation from rounding down, which would give -3.
INSTANTIATE_TEST_SUITE_P(Heights, CentringTest,
                         ::testing::Values(Centring{TFieldAlignment::faLeft, 20, 2},
                                           Centring{TFieldAlignment::faLeft, 30, -2},
                                           Centring{TFieldAlignment::faLeft, 25, 0},
                                           Centring{TFieldAlignment::faRight, 20, 2},
                                           Centring{TFieldAlignment::faRight, 30, -2},
                                           Centring{TFieldAlignment::faReport, 20, 2},
                                           Centring{TFieldAlignment::faReport, 30, -2}));

// ---- The three modes ------------------------------------------------------------------------

TEST_F(LayoutTest, LeftPacksEachRowFromTheLeftMargin) {
  // Captions of 6 and 2 letters are 42 and 14 wide, so in this mode the two buttons must not line
  // up.
  TQuaerixField& a = Row("A", 6, TTypeSearch::tsBetween);
  TQuaerixField& b = Row("B", 2, TTypeSearch::tsIsNull);
  a.Editor2()->SetVisible(false);  // placed all the same
  Arrange(TFieldAlignment::faLeft);
  EXPECT_EQ(a.CaptionLabel()->Left(), 10);
  // Row A adds up from the left: caption at 10, button at 10 + 42 + 2 = 54, first editor at 54 +
  // 25 + 2 = 81, second editor at 81 + 70 + 2 = 153.
  EXPECT_EQ(a.ConditionButton()->Left(), 10 + 42 + 2);
  EXPECT_EQ(a.Editor1()->Left(), 54 + 25 + 2);
  EXPECT_EQ(a.Editor2()->Left(), 81 + 70 + 2);
  EXPECT_EQ(b.ConditionButton()->Left(), 10 + 14 + 2);
  ASSERT_TRUE(b.NullLabel()->Visible());
  // In a null test the label takes the editor's place: the button is at 26, so the label starts at
  // 53.
  EXPECT_EQ(b.NullLabel()->Left(), 26 + 25 + 2);
  const int nullTop = b.NullLabel()->Top();
  // An odd position marks the hidden editor: it would be overwritten if the layout placed the
  // editor along with the label.
  b.Editor1()->SetLeft(-500);
  Arrange(TFieldAlignment::faLeft);
  EXPECT_EQ(b.Editor1()->Left(), -500);  // the label stands in its place
  EXPECT_EQ(b.NullLabel()->Top(), nullTop);
}

TEST_F(LayoutTest, RightPacksAgainstTheRightMargin) {
  TQuaerixField& a = Row("A", 4, TTypeSearch::tsBetween);
  TQuaerixField& b = Row("B", 4);
  TQuaerixField& c = Row("C", 4, TTypeSearch::tsNotIsNull);
  a.Editor2()->SetWidth(80);
  Arrange(TFieldAlignment::faRight);
  // The second editor ends 12 from the right edge: 400 - 12 - 80 = 308. The first ends 2 before
  // it, at 306, and the button and caption follow leftwards from there.
  EXPECT_EQ(a.Editor2()->Left(), 308);
  EXPECT_EQ(a.Editor1()->Left() + a.Editor1()->Width(), 306);
  EXPECT_EQ(a.ConditionButton()->Left(), a.Editor1()->Left() - 2 - 25);
  EXPECT_EQ(a.CaptionLabel()->Left(), a.ConditionButton()->Left() - 2 - 28);
  // A row with a single editor ends 14 from the edge, not 12, so its right end is 386. The null
  // label of row C keeps the same margin.
  EXPECT_EQ(b.Editor1()->Left() + b.Editor1()->Width(), 400 - 14);
  EXPECT_EQ(c.NullLabel()->Left(), 400 - 14 - 145);
  EXPECT_EQ(c.ConditionButton()->Left(), c.NullLabel()->Left() - 2 - 25);
  // A hidden second editor takes no place and is not moved.
  a.Editor2()->SetVisible(false);
  // The marker -7 shows whether the layout moves a hidden second editor. Here it must not, unlike
  // in faLeft and faReport, which place it all the same.
  a.Editor2()->SetLeft(-7);
  Arrange(TFieldAlignment::faRight);
  EXPECT_EQ(a.Editor2()->Left(), -7);
  EXPECT_EQ(a.Editor1()->Left() + a.Editor1()->Width(), 386);
  // Positions are not clamped on a narrow panel.
  Panel().SetWidth(100);
  // With a 70 wide editor the row runs out of room: the editor starts at 100 - 14 - 70 = 16, the
  // button at -11 and the 28 wide caption at -41.
  EXPECT_LT(a.CaptionLabel()->Left(), 0);
}

TEST_F(LayoutTest, ReportLinesTheColumnsUpAfterTheWidestCaption) {
  TQuaerixField& a = Row("A", 3, TTypeSearch::tsBetween);
  TQuaerixField& b = Row("B", 3, TTypeSearch::tsIsNull);
  // Automatic sizing is turned off so that the widths 40 and 100 stay. Two captions of 3 letters
  // would otherwise be equally wide and could not show which one sets the column.
  a.CaptionLabel()->SetAutoSize(false);
  a.CaptionLabel()->SetWidth(40);
  b.CaptionLabel()->SetAutoSize(false);
  b.CaptionLabel()->SetWidth(100);
  a.Editor2()->SetVisible(false);
  Arrange(TFieldAlignment::faReport);
  for (TQuaerixField* f : {&a, &b}) {
    EXPECT_EQ(f->CaptionLabel()->Left(), 10);
    // The widest caption sets the column for both rows: 10 + 100 + 2 = 112 for the button, then
    // 112 + 25 + 2 = 139 for the editor or the null label.
    EXPECT_EQ(f->ConditionButton()->Left(), 112);
    EXPECT_EQ(f->Editor1()->Left(), 139);
  }
  EXPECT_EQ(b.NullLabel()->Left(), 139);
  EXPECT_EQ(a.Editor2()->Left(), 139 + 70 + 2);
}

TEST_F(LayoutTest, FieldsWithoutARowLeaveNoGap) {
  TQuaerixField& a = Row("A", 3);
  TQuaerixField& hidden = AddData("Off", TFieldType::ftString, 10, TTypeSearch::tsEgualTo, false);
  TQuaerixField& memo = AddData("Notes", TFieldType::ftMemo, 10);
  TQuaerixField& b = Row("B", 3);
  // The memo field has a condition button but gets no row. Its position is noted before the runs
  // to show that none of them moves it.
  const int memoButtonLeft = memo.ConditionButton()->Left();
  for (TFieldAlignment mode :
       {TFieldAlignment::faLeft, TFieldAlignment::faRight, TFieldAlignment::faReport}) {
    Arrange(mode);
    EXPECT_EQ(a.CaptionLabel()->Top(), 5);
    // Row B follows A directly, at 5 + 26, although two fields stand between them in the
    // collection.
    EXPECT_EQ(b.CaptionLabel()->Top(), 31);
  }
  EXPECT_EQ(hidden.CaptionLabel(), nullptr);
  EXPECT_EQ(memo.ConditionButton()->Left(), memoButtonLeft);
  // A field that stops being searchable leaves its row at the next run.
  a.SetSearcheable(false);
  Arrange(TFieldAlignment::faLeft);
  EXPECT_EQ(b.CaptionLabel()->Top(), 5);
}

TEST_F(LayoutTest, ResizingRunsTheLayoutAgain) {
  TQuaerixField& a = Row("A", 3);
  // Right alignment is used because its positions depend on the panel's width, so a missing run
  // would leave the editor ending at 386 instead of 486.
  Arrange(TFieldAlignment::faRight);
  int resized = 0;
  Panel().OnResize = [&](vcl::TObject*) { ++resized; };
  Panel().SetWidth(500);
  EXPECT_EQ(a.Editor1()->Left() + a.Editor1()->Width(), 500 - 14);
  // The host's own resize handler still runs, and once for one change of width.
  EXPECT_EQ(resized, 1);
}

// ---- The editor focused on opening ----------------------------------------------------------

TEST_F(LayoutTest, TheFirstEditorIsTheFirstVisibleOneInCollectionOrder) {
  // The null test hides A's editor, so the search for the first editor has to pass over it and
  // stop at B.
  TQuaerixField& a = Row("A", 3, TTypeSearch::tsIsNull);
  TQuaerixField& b = Row("B", 3);
  Row("C", 3);
  for (TFieldAlignment mode :
       {TFieldAlignment::faLeft, TFieldAlignment::faRight, TFieldAlignment::faReport}) {
    Arrange(mode);
    EXPECT_EQ(Panel().FirstEditor(), b.Editor1());
  }
  // The refresh lays out before it shows the editor again: the next run finds it.
  a.SetTypeSearch(TTypeSearch::tsEgualTo);
  EXPECT_EQ(Panel().FirstEditor(), b.Editor1());
  Panel().ArrangeFields();
  EXPECT_EQ(Panel().FirstEditor(), a.Editor1());
}

TEST_F(LayoutTest, APanelThatIsNotShowingKeepsThePreviousFirstEditor) {
  TQuaerixField& a = Row("A", 3, TTypeSearch::tsIsNull);
  TQuaerixField& b = Row("B", 3);
  Arrange(TFieldAlignment::faReport);
  ASSERT_EQ(Panel().FirstEditor(), b.Editor1());
  // With the form hidden no editor is showing, so a run has no candidate. It must then keep B's
  // editor rather than set the pointer to null or move to A.
  rig.form->Hide();
  a.SetTypeSearch(TTypeSearch::tsEgualTo);  // runs the layout
  Arrange(TFieldAlignment::faReport);
  EXPECT_EQ(Panel().FirstEditor(), b.Editor1());
  rig.form->Show();
  Arrange(TFieldAlignment::faReport);
  EXPECT_EQ(Panel().FirstEditor(), a.Editor1());
}

TEST_F(LayoutTest, TheFirstEditorNeverOutlivesItsEditor) {
  TQuaerixField& a = Row("A", 3);
  TQuaerixField& b = Row("B", 3);
  Arrange(TFieldAlignment::faLeft);
  ASSERT_EQ(Panel().FirstEditor(), a.Editor1());
  delete &a;  // its destructor runs the layout, which finds the next one
  EXPECT_EQ(Panel().FirstEditor(), b.Editor1());
  // This takes away the last row while the panel is showing, so the pointer must become null, not
  // keep its former value as it does on a hidden form.
  b.SetSearcheable(false);
  EXPECT_EQ(Panel().FirstEditor(), nullptr);
  Panel().Open();  // nothing to focus, nothing dangling
  EXPECT_EQ(Panel().FirstEditor(), nullptr);
}

// ---- The scroll range ---------------------------------------------------------------------

TEST_F(LayoutTest, AFieldMadeSearchableRecalculatesTheScrollRangeOnce) {
  for (int i = 0; i < 12; ++i) Row("F" + std::to_string(i), 3);
  Panel().SetHeight(100);
  // The field is added unsearchable, so its controls are made by the single SetSearcheable call
  // that is being counted.
  TQuaerixField& f = AddData("Late", TFieldType::ftString, 10, TTypeSearch::tsBetween, false);
  const int before = Panel().AutoRangeRecalcCount();
  f.SetSearcheable(true);  // caption, button and two editors made, sized and laid out
  ASSERT_NE(f.Editor2(), nullptr);
  EXPECT_EQ(Panel().AutoRangeRecalcCount(), before + 1);
  // The range ends at the bottom of the last button: the thirteenth row starts at 5 + 12 * 26 =
  // 317 and is 25 high, which gives 342.
  EXPECT_EQ(Panel().VertScrollBar().Range(), 5 + 13 * 26 - 1);
}

TEST_F(LayoutTest, TheScrollRangeIsRecalculatedOncePerRun) {
  for (int i = 0; i < 12; ++i) Row("F" + std::to_string(i), 3);
  Panel().SetHeight(100);
  const int before = Panel().AutoRangeRecalcCount();
  Arrange(TFieldAlignment::faRight);
  EXPECT_EQ(Panel().AutoRangeRecalcCount(), before + 1);
  EXPECT_EQ(Panel().VertScrollBar().Range(), 5 + 12 * 26 - 1);
  // The recalculation is held back during a run, and that hold must be released by the time the
  // run ends.
  EXPECT_FALSE(Panel().AutoRangeDisabled());
}

// With no fields neither a direct run nor a change of mode may recalculate the range, whereas a
// run with rows does so once.
TEST(LayoutWithoutFields, AnEmptyPanelMovesNothingAndLeavesTheRangeAlone) {
  test::PanelRig rig;
  const int before = rig.panel->AutoRangeRecalcCount();
  rig.panel->ArrangeFields();
  rig.panel->SetFieldAlignment(TFieldAlignment::faReport);
  EXPECT_EQ(rig.panel->AutoRangeRecalcCount(), before);
  EXPECT_EQ(rig.panel->FirstEditor(), nullptr);
}

// A peer whose moves fail, to see the layout end by an error.
class TFailingMovePeer : public vcl::headless::THeadlessPeer {
 public:
  using THeadlessPeer::THeadlessPeer;
  // The flag is static because the widget set makes the peers and the test holds none of them.
  // Being shared, it must be cleared before other tests move controls.
  static inline bool armed = false;
  void Changed(vcl::TPeerChange what) override {
    // The throw comes before the base class is told of the change, and other kinds of change pass
    // through, so the failure is limited to moves and resizes.
    if (armed && what == vcl::TPeerChange::pcBounds) throw vcl::Exception("cannot move");
    THeadlessPeer::Changed(what);
  }
};

TEST_F(LayoutTest, AnErrorWhileMovingStillResumesTheScrollRange) {
  vcl::IWidgetSet& widgets = vcl::headless::DefaultWidgetSet();
  // The peer is registered before any row is made, so that the condition buttons created later get
  // the failing one.
  widgets.RegisterPeer(vcl::TSpeedButton::StaticClass(),
                       [](vcl::TControl& c) { return std::make_unique<TFailingMovePeer>(c); });
  // The default widget set outlives this test, so the ordinary peer is put back by a destructor,
  // which also runs if the body ends early. It runs before the fixture takes the panel down, so
  // that happens with the flag cleared.
  struct Restore {
    vcl::IWidgetSet& widgets;
    ~Restore() {
      TFailingMovePeer::armed = false;
      widgets.RegisterPeer(vcl::TSpeedButton::StaticClass(), [](vcl::TControl& c) {
        return std::make_unique<vcl::headless::THeadlessPeer>(c);
      });
    }
  } restore{widgets};
  Row("A", 3);
  Row("B", 5);
  const int before = Panel().AutoRangeRecalcCount();
  // Armed only now, since making the rows already places buttons. The change to faRight then has
  // to move them, which sets off the error in the middle of the run.
  TFailingMovePeer::armed = true;
  EXPECT_EQ(ErrorOf([&] { Arrange(TFieldAlignment::faRight); }), "cannot move");
  TFailingMovePeer::armed = false;
  EXPECT_FALSE(Panel().AutoRangeDisabled());
  // The range is still worked out once, although the run ended by an exception.
  EXPECT_EQ(Panel().AutoRangeRecalcCount(), before + 1);
}

// ---- Scrolled panels and activation ----------------------------------------------------------

TEST_F(LayoutTest, AScrolledPanelGetsTheSameRowsAsOneThatIsNot) {
  std::vector<TQuaerixField*> rows;
  for (int i = 0; i < 12; ++i) rows.push_back(&Row("F" + std::to_string(i), 3));
  // Twelve rows need 316 pixels, so a panel 100 high can be scrolled by 100.
  Panel().SetHeight(100);
  for (TFieldAlignment mode :
       {TFieldAlignment::faLeft, TFieldAlignment::faRight, TFieldAlignment::faReport}) {
    SCOPED_TRACE(static_cast<int>(mode));
    Arrange(mode);
    const int left = rows[3]->Editor1()->Left();
    Panel().VertScrollBar().SetPosition(100);
    Arrange(mode);  // as a resize or a new mode would, while scrolled
    // From the second mode on the panel is already open, so it is closed first to make Open
    // activate it again.
    Panel().Close();
    Panel().Open();  // scrolls back to the top
    // A layout that ignored the scroll position would place the first row at 5 while scrolled by
    // 100, and scrolling back would leave it at 105.
    EXPECT_EQ(rows[0]->CaptionLabel()->Top(), 5);
    EXPECT_EQ(rows[3]->Editor1()->Left(), left);
  }
}

// Activation places each row once, after its field's refresh (faReport: all rows after the
// last refresh); the rows must end where refreshing every field in turn, each refresh
// laying out the whole panel, and laying out once more puts them. (Without that last run
// the last row's refresh follows its placing: a check box widened there stuck out past
// the right margin in faRight.)
TEST(LayoutOfActivation, EndsWhereALayoutPerFieldEnds) {
  for (TFieldAlignment mode :
       {TFieldAlignment::faLeft, TFieldAlignment::faRight, TFieldAlignment::faReport}) {
    SCOPED_TRACE(static_cast<int>(mode));
    test::PanelRig rig;
    rig.Bind();
    // The second panel is the reference. It has the same size, mode, query and fields, but is
    // refreshed by hand further down instead of being opened.
    auto* other = new TQuaerix(rig.form);
    other->SetParent(rig.form);
    other->SetQuery(rig.query);
    other->SetTableName("parts");
    const std::vector<TQuaerix*> panels = {rig.panel, other};
    for (TQuaerix* p : panels) {
      p->SetBounds(0, p == other ? 200 : 0, 400, 150);
      p->SetFieldAlignment(mode);
      TQuaerixFields& fields = *p->QuaerixFields();
      auto add = [&](const char* name, TFieldType type, TTypeSearch ts) -> TQuaerixField& {
        TQuaerixField* f = fields.AddField(db::TFieldKind::fkData, name, type, 30, false);
        f->SetTypeSearch(ts);
        f->SetSearcheable(true);
        return *f;
      };
      add("PartNo", TFieldType::ftFloat, TTypeSearch::tsBetween);
      add("Description", TFieldType::ftString, TTypeSearch::tsEgualTo);
      add("FieldDate", TFieldType::ftDateTime, TTypeSearch::tsIsNull);
      // The key field that the Vendor lookup refers to. It is not made searchable here, so it also
      // stands for a field without a row between the others.
      fields.AddField(db::TFieldKind::fkData, "VendorNo", TFieldType::ftFloat, 0, false);
      add("Notes", TFieldType::ftMemo, TTypeSearch::tsEgualTo);
      TQuaerixField* vendor =
          fields.AddField(db::TFieldKind::fkLookup, "Vendor", TFieldType::ftString, 20, false);
      vendor->Field()->SetLookupDataSet(rig.vendors);
      vendor->Field()->SetKeyFields("VendorNo");
      vendor->Field()->SetLookupKeyFields("VendorNo");
      vendor->Field()->SetLookupResultField("VendorName");
      vendor->SetSearcheable(true);
      TQuaerixField& flag = add("FieldTrueBool", TFieldType::ftBoolean, TTypeSearch::tsEgualTo);
      // A check box made but not refreshed yet, in the last row: its refresh widens it.
      flag.FreeControls();
      flag.CreateControls();
      // Both panels start out scrolled, so activation has to place the rows correctly and also
      // return to the top.
      p->VertScrollBar().SetPosition(40);
    }
    // Widths that the refreshes at activation change.
    rig.query->FieldByName("Description")->SetDisplayWidth(8);
    rig.query->FieldByName("FieldTrueBool")->SetDisplayWidth(4);

    const int recalcsBefore = rig.panel->AutoRangeRecalcCount();
    rig.panel->Open();
    // One recalculation covers the refreshes of all the fields together with the layout.
    EXPECT_EQ(rig.panel->AutoRangeRecalcCount(), recalcsBefore + 1);
    // The same refreshes, each laying out as it goes.
    TQuaerixFields& fields = *other->QuaerixFields();
    for (int i = 0; i < fields.Count(); ++i) {
      TQuaerixField& f = *fields.Items(i);
      if (!f.Field() || !f.Searcheable()) continue;
      // A list is loaded only while it is empty, and before the editors are refreshed.
      if (f.Field()->Lookup() && f.GetLookupList().Count() == 0) f.LoadLookupList();
      f.UpdateCaption();
      f.UpdateEditor1();
      f.UpdateEditor2();
    }
    other->ArrangeFields();
    // Opening scrolls the first panel back to its origin. The reference must stand there too,
    // because the bounds compared below move with the scroll position.
    other->VertScrollBar().SetPosition(0);
    other->HorzScrollBar().SetPosition(0);

    // A control that does not exist gives an empty list, so it matches only another missing
    // control and never one with all bounds at zero.
    auto bounds = [](const vcl::TControl* c) {
      return c ? std::vector<int>{c->Left(), c->Top(), c->Width(), c->Height(), c->Visible()}
               : std::vector<int>{};
    };
    const TQuaerixFields& opened = *rig.panel->QuaerixFields();
    // The loop below indexes both collections with one counter, so unequal counts must end the
    // test here.
    ASSERT_EQ(opened.Count(), fields.Count());
    for (int i = 0; i < fields.Count(); ++i) {
      SCOPED_TRACE(i);
      const TQuaerixField& a = *opened.Items(i);
      const TQuaerixField& b = *fields.Items(i);
      EXPECT_EQ(bounds(a.CaptionLabel()), bounds(b.CaptionLabel()));
      EXPECT_EQ(bounds(a.ConditionButton()), bounds(b.ConditionButton()));
      EXPECT_EQ(bounds(a.Editor1()), bounds(b.Editor1()));
      EXPECT_EQ(bounds(a.Editor2()), bounds(b.Editor2()));
      EXPECT_EQ(bounds(a.NullLabel()), bounds(b.NullLabel()));
    }
    EXPECT_EQ(rig.panel->VertScrollBar().Range(), other->VertScrollBar().Range());
    EXPECT_EQ(rig.panel->HorzScrollBar().Range(), other->HorzScrollBar().Range());
    // The two panels have different editor objects, so the pointers cannot be compared directly.
    // What must agree is whether each panel's first editor belongs to its first field.
    EXPECT_EQ(rig.panel->FirstEditor() == opened.Items(0)->Editor1(),
              other->FirstEditor() == fields.Items(0)->Editor1());
  }
}

}  // namespace
}  // namespace quaerix
