// The combo box on Qt: a choice made by code fires nothing, a user's choice fires OnClick
// then OnChange; the list is filled in one call and is not measured item by item.
#include <QAbstractItemView>
#include <QComboBox>
#include <QLineEdit>
#include <QListView>
#include <QSignalSpy>

#include "QtFixture.h"
#include "vcl/StdCtrls.h"

namespace vcl::qt::test {
namespace {

// Each event is stored as its name and the index at that moment, such as "click 0", so one
// comparison checks order, count and the choice the handler could already see. The style and the
// items are set before the form is shown.
class ComboBoxTest : public QtFixture {
 protected:
  void SetUp() override {
    QtFixture::SetUp();
    box_ = Make<TComboBox>();
    box_->SetStyle(TComboBoxStyle::csDropDownList);
    box_->Items().SetStrings({"Alpha", "Beta", "Gamma"});
    box_->OnClick = [this](TObject*) {
      events_.push_back("click " + std::to_string(box_->ItemIndex()));
    };
    box_->OnChange = [this](TObject*) {
      events_.push_back("change " + std::to_string(box_->ItemIndex()));
    };
  }
  QComboBox* NativeBox() const { return Native<QComboBox>(box_); }

  TComboBox* box_ = nullptr;
  std::vector<std::string> events_;
};

TEST_F(ComboBoxTest, ChoiceFromCodeShowsButFiresNothing) {
  ShowForm();
  box_->SetItemIndex(2);
  EXPECT_EQ(NativeBox()->currentIndex(), 2);
  // -1 means no choice, and it has to reach the native box as well.
  box_->SetItemIndex(-1);
  EXPECT_EQ(NativeBox()->currentIndex(), -1);
  EXPECT_TRUE(events_.empty());
}

TEST_F(ComboBoxTest, ChoiceByKeyboardFiresClickThenChange) {
  ShowForm();
  NativeBox()->setFocus(Qt::TabFocusReason);
  ASSERT_TRUE(QTest::qWaitFor([this] { return NativeBox()->hasFocus(); }, 1000));
  // Nothing is chosen yet, so the first Down goes from -1 to 0 and the second to 1.
  QTest::keyClick(NativeBox(), Qt::Key_Down);
  EXPECT_EQ(box_->ItemIndex(), 0);
  QTest::keyClick(NativeBox(), Qt::Key_Down);
  EXPECT_EQ(box_->ItemIndex(), 1);
  EXPECT_EQ(events_, (std::vector<std::string>{"click 0", "change 0", "click 1", "change 1"}));
}

TEST_F(ComboBoxTest, ChoiceInTheOpenListFiresClickThenChange) {
  ShowForm();
  NativeBox()->showPopup();
  QAbstractItemView* view = NativeBox()->view();
  ASSERT_TRUE(QTest::qWaitFor([view] { return view->isVisible(); }, 1000));
  // visualRect gives viewport coordinates, so the click must go to the viewport, not to the view.
  const QRect item = view->visualRect(view->model()->index(2, 0));
  QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, item.center());
  EXPECT_EQ(box_->ItemIndex(), 2);
  EXPECT_EQ(events_, (std::vector<std::string>{"click 2", "change 2"}));
}

TEST_F(ComboBoxTest, ListIsFilledInOneCallAndNeverMeasuredItemByItem) {
  ShowForm();
  QAbstractItemModel* model = NativeBox()->model();
  // The spies start after ShowForm, so they count only the signals of the SetStrings call below.
  QSignalSpy resets(model, &QAbstractItemModel::modelReset);
  QSignalSpy inserts(model, &QAbstractItemModel::rowsInserted);
  std::vector<std::string> many;
  for (int i = 0; i < 5000; ++i) many.push_back("Vendor " + std::to_string(i));
  box_->Items().SetStrings(many);
  EXPECT_EQ(resets.count(), 1);
  EXPECT_EQ(inserts.count(), 0);
  EXPECT_EQ(NativeBox()->count(), 5000);
  auto* list = qobject_cast<QListView*>(NativeBox()->view());
  ASSERT_NE(list, nullptr);
  // With uniform sizes the view measures one item and uses that for all 5000; the size policy
  // below likewise keeps the box from sizing itself by its contents.
  EXPECT_TRUE(list->uniformItemSizes());
  EXPECT_EQ(NativeBox()->sizeAdjustPolicy(), QComboBox::AdjustToMinimumContentsLengthWithIcon);
  // Where a style answers true here, Qt ignores maxVisibleItems and opens a menu-like popup.
  EXPECT_FALSE(NativeBox()->style()->styleHint(QStyle::SH_ComboBox_Popup, nullptr, NativeBox()));
}

TEST_F(ComboBoxTest, TypingIntoAnEditableBoxFiresOnChange) {
  // An editable style is needed: QComboBox has a line edit only while it is editable.
  box_->SetStyle(TComboBoxStyle::csDropDown);
  ShowForm();
  QLineEdit* line = NativeBox()->lineEdit();
  ASSERT_NE(line, nullptr);
  line->setFocus();
  ASSERT_TRUE(QTest::qWaitFor([line] { return line->hasFocus(); }, 1000));
  QTest::keyClicks(line, "Be");
  EXPECT_EQ(box_->Text(), "Be");
  // One event for each letter; a click beside each change would make four.
  EXPECT_EQ(events_.size(), 2u);
}

}  // namespace
}  // namespace vcl::qt::test
