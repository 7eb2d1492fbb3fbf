// Qt's own texts follow the chosen language through Qt's translations: the edit box's
// context menu opened from the keyboard, the message box's buttons, the calendar's month
// names.
#include <QAbstractButton>
#include <QCalendarWidget>
#include <QContextMenuEvent>
#include <QDateTimeEdit>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QTimer>

#include "QtFixture.h"
#include "vcl/ComCtrls.h"
#include "vcl/StdCtrls.h"
#include "vcl/Texts.h"

namespace vcl::qt::test {
namespace {

using QtLanguageTest = QtFixture;

// The texts of the pop-up menu the Menu key opens on the edit box (Qt's keyboard context
// menu), closed again with Escape.
QStringList KeyboardContextMenu(QLineEdit* edit) {
  QContextMenuEvent event(QContextMenuEvent::Keyboard, edit->rect().center(),
                          edit->mapToGlobal(edit->rect().center()));
  QApplication::sendEvent(edit, &event);
  QStringList texts;
  auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
  if (menu == nullptr) return texts;
  for (QAction* action : menu->actions())
    if (!action->isSeparator()) texts << action->text().section(QLatin1Char('\t'), 0, 0);
  QTest::keyClick(menu, Qt::Key_Escape);
  return texts;
}

// The buttons of a box with OK and Cancel, closed by Escape.
QStringList BoxButtons() {
  QStringList texts;
  QTimer::singleShot(0, [&] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (box == nullptr) return;
    for (QAbstractButton* b : box->buttons()) texts << b->text();
    QTest::keyClick(box, Qt::Key_Escape);
  });
  EXPECT_EQ(QtServices().MessageBox("?", "Quaerix", MB_OKCANCEL), IDCANCEL);
  texts.sort();
  return texts;
}

TEST_F(QtLanguageTest, QtsOwnTextsFollowTheChosenLanguage) {
  const struct {
    const char* language;
    QString undo;
    QStringList buttons;
    QString january;
  } cases[] = {
      {"it", QStringLiteral("Ann&ulla"), {QStringLiteral("Annulla"), QStringLiteral("OK")},
       QStringLiteral("gennaio")},
      {"en", QStringLiteral("&Undo"), {QStringLiteral("Cancel"), QStringLiteral("OK")},
       QStringLiteral("January")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.language);
    TLanguageScope language(c.language);
    ASSERT_TRUE(language.Chosen());
    auto* edit = Make<TEdit>();
    auto* picker = Make<TDateTimePicker>();
    picker->SetTop(40);
    ShowForm();
    auto* native = Native<QLineEdit>(edit);
    native->setFocus();
    const QStringList menu = KeyboardContextMenu(native);
    ASSERT_FALSE(menu.isEmpty()) << "no context menu opened";
    EXPECT_EQ(menu.first(), c.undo);
    EXPECT_EQ(BoxButtons(), c.buttons);
    EXPECT_EQ(QLocale().monthName(1), c.january);
    auto* date = NativeWidget(picker)->findChild<QDateTimeEdit*>();
    ASSERT_NE(date, nullptr);
    ASSERT_NE(date->calendarWidget(), nullptr);
    // The form was made under the first language: its widgets keep the locale they were
    // made with, as controls keep their texts, so only the first case reads its calendar.
    if (&c == &cases[0]) {
      EXPECT_EQ(date->calendarWidget()->locale().monthName(1), c.january);
    }
    delete picker;
    delete edit;
  }
  // No language chosen: Qt's own English again.
  auto* edit = Make<TEdit>();
  ShowForm();
  const QStringList menu = KeyboardContextMenu(Native<QLineEdit>(edit));
  ASSERT_FALSE(menu.isEmpty());
  EXPECT_EQ(menu.first(), QStringLiteral("&Undo"));
}

}  // namespace
}  // namespace vcl::qt::test
