// The two file buttons: Button1 saves the panel's settings to the fixed file, Button2 loads
// them back.
#include <unistd.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>

#include "DemoWindow.h"
#include "SqliteDirect.h"
#include "filter/QuaerixField.h"
#include "filter/QuaerixFields.h"
#include "panel/Quaerix.h"
#include "vcl/ComCtrls.h"
#include "vcl/StdCtrls.h"

namespace demo::test {
namespace {

using quaerix::TFieldAlignment;
using quaerix::TTypeSearch;
using DemoFilterFileTest = DemoWindowTest;

// The conditions and the alignment have to come back from the file, but typed text does not:
// neither the "Hex" present at the save nor the "1234" present at the load may be left.
TEST_F(DemoFilterFileTest, SavingAndLoadingRestoresTheSettingsWithEmptyEditors) {
  StartWindow();
  ChooseFromDropDown(W().tbAlignment, "faReport");
  ChooseCondition("PartNo", "Maggiore di");
  ChooseCondition("FieldDate", "Uguale a");
  TypeInto(Editor1("Description"), "Hex");
  Click(Native(W().Button1));
  // The message after << is evaluated only when the assertion fails, and then Boxes has an
  // element, so Boxes[0] is in range.
  ASSERT_TRUE(services_.Boxes.empty()) << services_.Boxes[0].Text;
  EXPECT_EQ(TForm1::FilterFileName(), (Folder() / "pippo.txt").string());
  ASSERT_TRUE(std::filesystem::exists(TForm1::FilterFileName()));

  // The alignment and both conditions get other values before the load, because checks against
  // unchanged settings would pass even if Button2 did nothing.
  ChooseFromDropDown(W().tbAlignment, "faRight");
  ChooseCondition("PartNo", "Diverso");
  ChooseCondition("FieldDate", "Compreso");
  TypeInto(Editor1("PartNo"), "1234");
  Click(Native(W().Button2));

  ASSERT_TRUE(services_.Boxes.empty()) << services_.Boxes[0].Text;
  quaerix::TQuaerix& panel = *W().Quaerix1;
  EXPECT_TRUE(panel.Active());
  EXPECT_EQ(panel.FieldAlignment(), TFieldAlignment::faReport);
  EXPECT_EQ(panel.TableName(), "parts");
  // The panel also counts 7 after a refused load, so a load that added the saved fields to the
  // existing ones instead of replacing them would show up here.
  ASSERT_EQ(panel.QuaerixFields()->Count(), 7);
  // PartNo and FieldDate must return from Diverso and Compreso to their saved types; the other
  // three were not switched in this test.
  const std::vector<std::pair<std::string, TTypeSearch>> types = {
      {"PartNo", TTypeSearch::tsGreaterThen},
      {"Description", TTypeSearch::tsStartingWith},
      {"Vendor", TTypeSearch::tsEgualTo},
      {"FieldDate", TTypeSearch::tsEgualTo},
      {"FieldTrueBool", TTypeSearch::tsEgualTo}};
  for (const auto& [name, type] : types) {
    EXPECT_EQ(Field(name).TypeSearch(), type) << name;
    EXPECT_TRUE(Field(name).CaseSensitive()) << name;
  }
  // Every editor is empty, as a person sees it.
  EXPECT_EQ(qobject_cast<QLineEdit*>(Editor1("PartNo"))->text(), "");
  EXPECT_EQ(qobject_cast<QLineEdit*>(Editor1("Description"))->text(), "");
  auto* vendors = qobject_cast<QComboBox*>(Editor1("Vendor"));
  // No entry is chosen although the list is filled, so a list that merely lost its entries would
  // not pass.
  EXPECT_EQ(vendors->currentIndex(), -1);
  EXPECT_GT(vendors->count(), 0);
  EXPECT_FALSE(Editor1("FieldDate")->findChild<QCheckBox*>()->isChecked());
  EXPECT_EQ(Field("FieldDate").Editor2(), nullptr);
  EXPECT_EQ(qobject_cast<QCheckBox*>(Editor1("FieldTrueBool"))->checkState(), Qt::PartiallyChecked);

  // The loaded panel searches as before: nothing restricted, every part.
  Click(Native(W().tbSearch));
  EXPECT_TRUE(services_.Boxes.empty());
  EXPECT_EQ(GridRows().size(), SqliteRows(DbPath(), "SELECT PartNo FROM parts").size());
}

// Nothing is saved in this test, so Button2 finds no file. PartNo is switched first so that a
// failed load which still reset the panel would be noticed.
TEST_F(DemoFilterFileTest, LoadingWithoutAFileShowsCannotOpenAndLeavesThePanelAsItWas) {
  StartWindow();
  ChooseCondition("PartNo", "Minore di");
  Click(Native(W().Button2));

  ASSERT_EQ(services_.Boxes.size(), 1u);
  EXPECT_EQ(services_.Boxes[0].Text, "Cannot open file " + TForm1::FilterFileName());
  EXPECT_EQ(services_.Boxes[0].Caption, "TQuaerix Demo (BDE)");
  EXPECT_EQ(services_.Boxes[0].Flags, vcl::MB_OK | vcl::MB_ICONERROR);
  EXPECT_TRUE(W().Quaerix1->Active());
  EXPECT_EQ(W().Quaerix1->FieldAlignment(), TFieldAlignment::faLeft);
  EXPECT_EQ(W().Quaerix1->QuaerixFields()->Count(), 7);
  EXPECT_EQ(Field("PartNo").TypeSearch(), TTypeSearch::tsLessThen);
  EXPECT_TRUE(Native(&W())->isVisible());
}

// Root can read the file whoever owns it, so the refusal expected here has to come from a look at
// the owner, not from missing permission.
TEST_F(DemoFilterFileTest, AFilterFileThatAnotherUserOwnsIsNotRead) {
  if (geteuid() != 0) GTEST_SKIP() << "giving a file to another user needs root";
  StartWindow();
  ChooseFromDropDown(W().tbAlignment, "faReport");
  Click(Native(W().Button1));
  ASSERT_TRUE(services_.Boxes.empty());
  // The same file, as if another user of the machine had left it there.
  ASSERT_EQ(chown(TForm1::FilterFileName().c_str(), 65534, 65534), 0);
  // With faReport in the file and faLeft on the panel, the alignment read at the end tells whether
  // the contents were applied.
  ChooseFromDropDown(W().tbAlignment, "faLeft");
  Click(Native(W().Button2));

  ASSERT_EQ(services_.Boxes.size(), 1u);
  EXPECT_EQ(services_.Boxes[0].Text, "Cannot open file " + TForm1::FilterFileName());
  EXPECT_EQ(W().Quaerix1->FieldAlignment(), TFieldAlignment::faLeft);
  EXPECT_TRUE(W().Quaerix1->Active());
}

}  // namespace
}  // namespace demo::test
