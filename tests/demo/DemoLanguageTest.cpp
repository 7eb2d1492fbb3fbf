// The window in the language chosen on the command line, driven by keys as a person uses
// it: the condition menu opened with the Menu key, a refused value searched with F1 and its
// message box (Qt's own buttons), Qt's own context menu, the filter description, the grid's
// titles and Booleans. The
// filter file the window saves is the same, byte for byte, in every language.
#include <fstream>
#include <iterator>
#include <set>
#include <sstream>

#include <QAbstractButton>
#include <QApplication>
#include <QContextMenuEvent>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QTest>
#include <QTimer>

#include "DemoWindow.h"
#include "demo/DemoLanguage.h"
#include "filter/QuaerixField.h"
#include "vcl/StdCtrls.h"
#include "vcl/Texts.h"

namespace demo::test {
namespace {

struct LanguageCase {
  const char* name;
  const char* option;  // nullptr: no option given
  const char* title;
  QStringList menu;          // Description's condition menu
  const char* notANumber;    // the box after "abc" in Part.No and F1
  QString copy;              // the first item of Qt's own menu on the SQL memo
  const char* description;   // the filter description after "Hex" in Description and F1
  std::vector<std::string> titles;  // the grid's column titles
  std::set<std::string> booleans;   // the words of the grid's Boolean column
};

// Takes the option as the program does, on a command line of its own; the language goes
// back to what it was afterwards.
class LanguageOption {
 public:
  explicit LanguageOption(const char* option) {
    const char* argv[] = {"quaerix_demo", option};
    std::ostringstream errors;
    taken_ = demo::TakeLanguageOption(option != nullptr ? 2 : 1, argv, errors);
    errors_ = errors.str();
  }
  bool Taken() const { return taken_; }
  const std::string& Errors() const { return errors_; }

 private:
  vcl::TLanguageScope restore_{vcl::Language()};
  bool taken_ = false;
  std::string errors_;
};

// The text and the buttons of the message box that Open shows, closed with Enter.
struct ShownBox {
  QString text;
  QStringList buttons;
  bool seen = false;
};

ShownBox WithBox(const std::function<void()>& Open) {
  ShownBox shown;
  QTimer timer;
  timer.setInterval(10);
  int ticks = 0;
  QObject::connect(&timer, &QTimer::timeout, [&] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (box == nullptr || !box->isVisible()) {
      if (++ticks > 300) timer.stop();
      return;
    }
    timer.stop();
    shown.seen = true;
    if (auto* label = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label")))
      shown.text = label->text();
    // As a person reads it: the no-break spaces and joiners that keep a quoted piece on one
    // line are blanks and nothing.
    shown.text.replace(QChar(0x00A0), QLatin1Char(' ')).remove(QChar(0x2060));
    for (QAbstractButton* b : box->buttons()) shown.buttons << b->text();
    QTest::keyClick(box, Qt::Key_Return);
  });
  timer.start();
  Open();
  timer.stop();
  QApplication::processEvents();
  return shown;
}

// Moves down the open menu to the item of that caption and presses Enter there.
void ChooseByKeys(QMenu& menu, const std::string& caption) {
  for (int i = 0; i < menu.actions().size(); ++i) {
    QTest::keyClick(&menu, Qt::Key_Down);
    if (menu.activeAction() != nullptr &&
        menu.activeAction()->text().toStdString() == caption) {
      QTest::keyClick(&menu, Qt::Key_Return);
      return;
    }
  }
  ADD_FAILURE() << "no item " << caption;
}

class DemoLanguageTest : public DemoWindowTest,
                         public ::testing::WithParamInterface<LanguageCase> {};

TEST_P(DemoLanguageTest, TheWindowSpeaksTheLanguageOfTheCommandLine) {
  const LanguageCase& c = GetParam();
  const LanguageOption option(c.option);
  ASSERT_TRUE(option.Taken()) << option.Errors();
  StartWindow();
  EXPECT_EQ(Native(&W())->windowTitle().toStdString(), c.title);

  // The Menu key in Description opens its condition menu; Escape closes it.
  QWidget* description = Editor1("Description");
  description->setFocus();
  QStringList menu;
  WithMenu([&] { QTest::keyClick(description, Qt::Key_Menu); },
           [&](QMenu& m) {
             for (QAction* a : m.actions())
               if (!a->isSeparator() && a->isVisible()) menu << a->text();
             QTest::keyClick(&m, Qt::Key_Escape);
           });
  EXPECT_EQ(menu, c.menu);
  EXPECT_EQ(QApplication::focusWidget(), description);

  // A text in the number field, searched with F1: the box says so in the language, with
  // Qt's own button.
  services_.ShowsBoxes = true;
  TypeInto(Editor1("PartNo"), QStringLiteral("abc"));
  const ShownBox box = WithBox([&] { QTest::keyClick(Editor1("PartNo"), Qt::Key_F1); });
  services_.ShowsBoxes = false;
  ASSERT_TRUE(box.seen) << "no message box";
  EXPECT_EQ(box.text.toStdString(), c.notANumber);
  EXPECT_EQ(box.buttons, QStringList{QStringLiteral("OK")});
  Backspace(Editor1("PartNo"), 3);

  // Qt's own menu of the SQL memo, as the keyboard asks for it.
  auto* sql = NativeAs<QPlainTextEdit>(W().MemoSQL);
  ASSERT_NE(sql, nullptr);
  QStringList own;
  QContextMenuEvent request(QContextMenuEvent::Keyboard, sql->rect().center(),
                            sql->mapToGlobal(sql->rect().center()));
  QApplication::sendEvent(sql->viewport(), &request);
  if (auto* m = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
    for (QAction* a : m->actions())
      if (!a->isSeparator()) own << a->text().section(QLatin1Char('\t'), 0, 0);
    QTest::keyClick(m, Qt::Key_Escape);
  }
  ASSERT_FALSE(own.isEmpty());
  EXPECT_TRUE(own.contains(c.copy)) << own.join(QStringLiteral(", ")).toStdString();

  TypeInto(description, QStringLiteral("Hex"));
  PressF1(description);
  EXPECT_EQ(MemoText(W().MemoFilter), c.description);

  // Every part, F1 in the emptied editor: the grid's titles and its Booleans in words.
  Backspace(description, 3);
  PressF1(description);
  EXPECT_EQ(GridTitles(), c.titles);
  std::set<std::string> booleans;
  for (const auto& row : GridRows())
    if (row.size() > 5 && !row[5].empty()) booleans.insert(row[5]);
  EXPECT_EQ(booleans, c.booleans);
}

INSTANTIATE_TEST_SUITE_P(
    Languages, DemoLanguageTest,
    ::testing::Values(
        LanguageCase{"English", "--language=en", "TQuaerix Demo (DAO) Run time creation",
                     {"Equal to", "Greater than", "Less than", "Between", "Starting with", "Containing",
                      "Different", "Holds no value", "Holds a value", "Match case"},
                     "Part.No: 'abc' is not a number", QStringLiteral("&Copy"),
                     "Description starting with Hex",
                     {"Part.No", "Description", "Pippo", "Field Date", "Vendor name",
                      "Field Boolean"},
                     {"False", "True"}},
        LanguageCase{"Italian", "--language=it", "TQuaerix Demo (DAO) Creazione in esecuzione",
                     {"Uguale a", "Maggiore di", "Minore di", "Compreso", "Comincia con", "Contiene",
                      "Diverso", "Non contiene valore", "Contiene valore", "Maiuscole/minuscole"},
                     "Cod.Parte: 'abc' non è un numero", QStringLiteral("&Copia"),
                     "Descrizione comincia con Hex",
                     {"Cod.Parte", "Descrizione", "Pippo", "Campo data", "Nome fornitore",
                      "Campo booleano"},
                     {"Falso", "Vero"}},
        // No choice: the window English, the panel Italian, Qt's own English.
        LanguageCase{"NoChoice", nullptr, "TQuaerix Demo (DAO) Run time creation",
                     {"Uguale a", "Maggiore di", "Minore di", "Compreso", "Comincia con", "Contiene",
                      "Diverso", "Non contiene valore", "Contiene valore", "Maiuscole/minuscole"},
                     "Part.No: 'abc' non è un numero", QStringLiteral("&Copy"),
                     "Description comincia con Hex",
                     {"Part.No", "Description", "Pippo", "Field Date", "Vendor name",
                      "Field Boolean"},
                     {"False", "True"}}),
    [](const ::testing::TestParamInfo<LanguageCase>& info) { return std::string(info.param.name); });

TEST(DemoLanguageOptionTest, ALanguageWithoutACatalogueIsRefusedAndNamesTheOnesThereAre) {
  const LanguageOption option("--language=xx");
  EXPECT_FALSE(option.Taken());
  EXPECT_NE(option.Errors().find("'xx'"), std::string::npos) << option.Errors();
  EXPECT_NE(option.Errors().find("en"), std::string::npos) << option.Errors();
  EXPECT_NE(option.Errors().find("it"), std::string::npos) << option.Errors();
}

// Tags and property texts are the file's own: the same settings, chosen by keys, give the
// same bytes in every language.
TEST(DemoLanguageFileTest, TheSavedFilterFileIsTheSameInEveryLanguage) {
  std::vector<std::string> files;
  for (const char* chosen : {"--language=en", "--language=it", static_cast<const char*>(nullptr)}) {
    SCOPED_TRACE(chosen != nullptr ? chosen : "no choice");
    struct Window : DemoWindowTest {
      void TestBody() override {}
      using DemoWindowTest::Editor1;
      using DemoWindowTest::Field;
      using DemoWindowTest::Native;
      using DemoWindowTest::services_;
      using DemoWindowTest::StartWindow;
      using DemoWindowTest::W;
      using DemoWindowTest::WithMenu;
    } window;
    const LanguageOption option(chosen);
    ASSERT_TRUE(option.Taken());
    window.StartWindow();
    // Part.No "greater than", chosen with the Menu key, Down and Enter.
    QWidget* partNo = window.Editor1("PartNo");
    partNo->setFocus();
    window.WithMenu([&] { QTest::keyClick(partNo, Qt::Key_Menu); },
                    [&](QMenu& m) { ChooseByKeys(m, vcl::Text(txt::panel::Greater)); });
    EXPECT_EQ(window.Field("PartNo").TypeSearch(), quaerix::TTypeSearch::tsGreaterThen);
    // Saved with the keyboard: Space on the focused button.
    QWidget* save = window.Native(window.W().Button1);
    save->setFocus();
    QTest::keyClick(save, Qt::Key_Space);
    QApplication::processEvents();
    ASSERT_TRUE(window.services_.Boxes.empty()) << window.services_.Boxes[0].Text;
    std::ifstream in(TForm1::FilterFileName(), std::ios::binary);
    ASSERT_TRUE(in.good());
    files.emplace_back(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    EXPECT_NE(files.back().find("tsGreaterThen"), std::string::npos);
  }
  ASSERT_EQ(files.size(), 3u);
  EXPECT_EQ(files[0], files[1]);
  EXPECT_EQ(files[0], files[2]);
}

}  // namespace
}  // namespace demo::test
