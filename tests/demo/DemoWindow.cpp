/*
 * Runs the demo's main window against a freshly built sample database in a temporary folder, and
 * drives it with synthetic mouse and key events. The constructor prepares the folder, the
 * environment, the format settings and the message box service; StartWindow must come next, since
 * the lookups and grid readers go through the window it creates. Input helpers find the native Qt
 * widget behind a control, send the event and then process pending events, so that a test reads
 * the result straight afterwards. The destructor takes everything down in roughly reverse order
 * and restores the process-wide state.
 */
#include "DemoWindow.h"

#include <algorithm>
#include <cstdlib>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QMenu>
#include <QPainter>
#include <QPlainTextEdit>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include "SampleDatabase.h"
#include "db/DBGrid.h"
#include "db/Field.h"
#include "db/qt/QtDBGrid.h"
#include "filter/QuaerixField.h"
#include "filter/QuaerixFields.h"
#include "panel/Quaerix.h"
#include "vcl/Buttons.h"
#include "vcl/ComCtrls.h"
#include "vcl/SysUtils.h"

namespace demo::test {

std::vector<double> Sorted(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v;
}

// Takes the first column as numbers. Blank cells are skipped because std::stod throws on an empty
// string, and sorting lets tests compare sets of parts without depending on the grid's row order.
std::vector<double> GridPartNos(const std::vector<std::vector<std::string>>& rows) {
  std::vector<double> nos;
  for (const auto& row : rows)
    if (!row.empty() && !row[0].empty()) nos.push_back(std::stod(row[0]));
  return Sorted(nos);
}

namespace {

std::filesystem::path MakeFolder() {
  // mkdtemp overwrites the six X characters in place, so the pattern has to be a writable string
  // and afterwards holds the real folder name.
  std::string pattern = (std::filesystem::temp_directory_path() / "quaerix-demo-XXXXXX").string();
  if (mkdtemp(pattern.data()) == nullptr)
    throw std::runtime_error("cannot make a temporary folder");
  return pattern;
}

// One slot for the whole process: the constructor fills it and the destructor reads it back, so
// two fixtures must not be alive at once. One after the other is fine.
vcl::TFormatSettings& SavedSettings() {
  static vcl::TFormatSettings saved;
  return saved;
}

}  // namespace

// Each box is recorded before anything is shown, together with whether the window was visible at
// that moment. Unless ShowsBoxes is set, no modal box opens and the call answers at once with the
// result for the first button, so a test without a box handler doesn't block.
int DemoServices::MessageBox(const std::string& Text, const std::string& Caption, int Flags) {
  const QWidget* native = WindowControl != nullptr ? vcl::qt::NativeWidget(WindowControl) : nullptr;
  Boxes.push_back(Box{Text, Caption, Flags, native != nullptr && native->isVisible()});
  if (ShowsBoxes) return TQtServices::MessageBox(Text, Caption, Flags);
  return vcl::FirstButtonResult(Flags);
}

DemoWindowTest::DemoWindowTest() : folder_(MakeFolder()) {
  // A static initialiser runs once per process, however many fixtures are constructed.
  static const bool gridRegistered = [] {
    db::qt::RegisterQtDBGrid();
    return true;
  }();
  (void)gridRegistered;
  sampledb::Build(DbPath());
  DatabaseFolder = folder_.string() + "/";

  // The fixed filter file lies in the temporary folder: make that ours.
  if (const char* tmp = std::getenv("TMPDIR")) {
    hadTmpdir_ = true;
    // Copied into a string because the pointer from getenv may no longer be valid after the setenv
    // below.
    previousTmpdir_ = tmp;
  }
  setenv("TMPDIR", folder_.c_str(), 1);

  // Saved before the fixed formats go in. Tests that type or compare dates and decimals then don't
  // depend on the machine's locale.
  SavedSettings() = vcl::FormatSettings();
  vcl::TFormatSettings& fs = vcl::FormatSettings();
  fs.ShortDateFormat = "dd/mm/yyyy";
  fs.LongTimeFormat = "hh:nn:ss";
  fs.DateSeparator = '/';
  fs.TimeSeparator = ':';
  fs.DecimalSeparator = '.';

  scope_ = std::make_unique<vcl::TServicesScope>(services_);
  vcl::Application().SetTitle("TQuaerix Demo (BDE)");
}

DemoWindowTest::~DemoWindowTest() {
  // Cleared first, so that a box raised while the window is being destroyed doesn't look up a
  // widget for a dying control.
  services_.WindowControl = nullptr;
  delete window_;
  // Objects released with deleteLater are destroyed here, while the test services are still
  // installed; processEvents alone doesn't promise to handle deferred deletes.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  scope_.reset();
  vcl::FormatSettings() = SavedSettings();
  if (hadTmpdir_)
    setenv("TMPDIR", previousTmpdir_.c_str(), 1);
  else
    unsetenv("TMPDIR");
  // The error code overload keeps a failed removal from throwing out of the destructor.
  std::error_code ignored;
  std::filesystem::remove_all(folder_, ignored);
}

void DemoWindowTest::StartWindow() {
  window_ = new TForm1(nullptr);
  window_->SetDatabaseFolder(DatabaseFolder);
  services_.WindowControl = window_;
  window_->Show();
  QWidget* native = Native(window_);
  ASSERT_NE(native, nullptr);
  // A window that didn't stay visible after Show can't become active, so waiting for activation
  // would only time out.
  if (!window_->Visible()) return;
  native->activateWindow();
  QApplication::setActiveWindow(native);
  ASSERT_TRUE(QTest::qWaitForWindowActive(native));
}

QWidget* DemoWindowTest::Native(const vcl::TControl* control) const {
  return control != nullptr ? vcl::qt::NativeWidget(control) : nullptr;
}

// Matches the bound field's name without regard to case and skips filter fields bound to none. An
// unknown name throws, since a reference can't express "not found".
quaerix::TQuaerixField& DemoWindowTest::Field(const std::string& name) const {
  quaerix::TQuaerixFields& fields = *window_->Quaerix1->QuaerixFields();
  for (int i = 0; i < fields.Count(); ++i) {
    quaerix::TQuaerixField* f = fields.Items(i);
    if (f->Field() != nullptr && vcl::SameText(f->Field()->FieldName(), name)) return *f;
  }
  throw std::runtime_error("no filter field " + name);
}

QWidget* DemoWindowTest::Editor1(const std::string& field) const {
  return Native(Field(field).Editor1());
}
QWidget* DemoWindowTest::Editor2(const std::string& field) const {
  return Native(Field(field).Editor2());
}

std::string DemoWindowTest::MemoText(const vcl::TControl* memo) const {
  auto* edit = qobject_cast<QPlainTextEdit*>(Native(memo));
  return edit != nullptr ? edit->toPlainText().toStdString() : "<no memo>";
}

std::vector<std::string> DemoWindowTest::GridTitles() const {
  std::vector<std::string> titles;
  auto* view = NativeAs<QTableView>(window_->DBGrid1);
  if (view == nullptr) return titles;
  for (int c = 0; c < view->model()->columnCount(); ++c)
    titles.push_back(
        view->model()->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString().toStdString());
  return titles;
}

std::vector<int> DemoWindowTest::GridColumnWidths() const {
  std::vector<int> widths;
  auto* view = NativeAs<QTableView>(window_->DBGrid1);
  if (view == nullptr) return widths;
  for (int c = 0; c < view->model()->columnCount(); ++c) widths.push_back(view->columnWidth(c));
  return widths;
}

// Reads what the model displays, not the dataset, after making it load all its rows. The guard
// ends the loop after 10000 rounds if the model keeps offering more.
std::vector<std::vector<std::string>> DemoWindowTest::GridRows() const {
  std::vector<std::vector<std::string>> rows;
  auto* view = NativeAs<QTableView>(window_->DBGrid1);
  if (view == nullptr) return rows;
  QAbstractItemModel* model = view->model();
  // Scrolling to the end makes the view ask for the rest, as a person scrolling does.
  for (int guard = 0; model->canFetchMore(QModelIndex()) && guard < 10000; ++guard) {
    view->scrollToBottom();
    QApplication::processEvents();
    // If scrolling alone didn't bring the last rows, the model is asked directly, so each round
    // makes progress.
    if (model->canFetchMore(QModelIndex())) model->fetchMore(QModelIndex());
  }
  for (int r = 0; r < model->rowCount(); ++r) {
    std::vector<std::string> row;
    for (int c = 0; c < model->columnCount(); ++c)
      row.push_back(model->data(model->index(r, c), Qt::DisplayRole).toString().toStdString());
    rows.push_back(std::move(row));
  }
  return rows;
}

void DemoWindowTest::Click(QWidget* widget) {
  ASSERT_NE(widget, nullptr);
  QTest::mouseClick(widget, Qt::LeftButton);
  QApplication::processEvents();
}

void DemoWindowTest::ClickAt(QWidget* widget, QPoint point) {
  ASSERT_NE(widget, nullptr);
  QTest::mouseClick(widget, Qt::LeftButton, {}, point);
  QApplication::processEvents();
}

void DemoWindowTest::TypeInto(QWidget* edit, const QString& text) {
  // Checked here as well as in Click, because a failed ASSERT leaves only the function it stands
  // in.
  ASSERT_NE(edit, nullptr);
  Click(edit);
  // The click may put the cursor in the middle of the text; End makes the typing append.
  QTest::keyClick(edit, Qt::Key_End);
  QTest::keyClicks(edit, text);
  QApplication::processEvents();
}

void DemoWindowTest::Backspace(QWidget* edit, int times) {
  ASSERT_NE(edit, nullptr);
  Click(edit);
  QTest::keyClick(edit, Qt::Key_End);
  for (int i = 0; i < times; ++i) QTest::keyClick(edit, Qt::Key_Backspace);
  QApplication::processEvents();
}

void DemoWindowTest::PressF1(QWidget* editor) {
  ASSERT_NE(editor, nullptr);
  QTest::keyClick(editor, Qt::Key_F1);
  QApplication::processEvents();
}

// Opens the list with a real click and picks the row with a second one. The row counts from 0 and
// must exist in the list.
void DemoWindowTest::ChooseInList(QWidget* widget, int row) {
  auto* combo = qobject_cast<QComboBox*>(widget);
  ASSERT_NE(combo, nullptr);
  Click(combo);
  QAbstractItemView* list = combo->view();
  ASSERT_TRUE(QTest::qWaitFor([list] { return list->isVisible(); }, 2000));
  const QModelIndex index = list->model()->index(row, 0);
  list->scrollTo(index);
  // The list ignores a release that comes within a double-click time of its opening (it
  // takes it for the end of the click that opened it), so a person's second click waits.
  QTest::qWait(QApplication::doubleClickInterval() + 50);
  QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(index).center());
  QApplication::processEvents();
  EXPECT_FALSE(list->isVisible());
}

void DemoWindowTest::TickAndTypeDate(QWidget* picker, int year, int month, int day) {
  ASSERT_NE(picker, nullptr);
  auto* check = picker->findChild<QCheckBox*>();
  auto* editor = picker->findChild<QDateEdit*>();
  ASSERT_NE(check, nullptr);
  ASSERT_NE(editor, nullptr);
  // A click into the day, the first part of a dd/mm/yyyy date, and the digits of all three
  // parts: each part once full hands on to the next, and typing ticks the box.
  ClickAt(editor, QPoint(6, editor->height() / 2));
  // Zero padding fills each part completely: 5 March 2001 is typed as 05032001.
  QTest::keyClicks(editor, QString::asprintf("%02d%02d%04d", day, month, year));
  QApplication::processEvents();
  EXPECT_TRUE(check->isChecked());
}

// Opening a popup menu can block inside Open until the menu closes, so a timer started beforehand
// does the choosing from within the menu's own event loop. It polls every 10 ms and gives up after
// about 300 misses, roughly three seconds.
void DemoWindowTest::WithMenu(const std::function<void()>& Open,
                              const std::function<void(QMenu&)>& Chosen) {
  bool seen = false;
  int ticks = 0;
  QTimer timer;
  timer.setInterval(10);
  QObject::connect(&timer, &QTimer::timeout, [&] {
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    if (menu == nullptr || !menu->isVisible()) {
      if (++ticks > 300) timer.stop();
      return;
    }
    // Stopped before Chosen runs, since events processed in there could otherwise fire the timer
    // again and choose twice.
    timer.stop();
    seen = true;
    Chosen(*menu);
    if (menu->isVisible()) menu->close();  // never leave a modal menu waiting
  });
  timer.start();
  Open();
  timer.stop();
  QApplication::processEvents();
  EXPECT_TRUE(seen) << "no menu opened";
}

// The caption must equal the action's text exactly, including any ampersand that marks a shortcut
// letter.
void DemoWindowTest::ClickMenuItem(QMenu& menu, const QString& caption) {
  for (QAction* action : menu.actions()) {
    if (action->text() == caption) {
      QTest::mouseClick(&menu, Qt::LeftButton, {}, menu.actionGeometry(action).center());
      return;
    }
  }
  ADD_FAILURE() << "the menu has no item " << caption.toStdString();
}

void DemoWindowTest::ChooseFromDropDown(vcl::TToolButton* button, const QString& caption) {
  auto* native = NativeAs<QToolButton>(button);
  ASSERT_NE(native, nullptr);
  // The arrow is the narrow part at the button's right edge.
  WithMenu([&] { ClickAt(native, QPoint(native->width() - 3, native->height() / 2)); },
           [&](QMenu& menu) { ClickMenuItem(menu, caption); });
}

void DemoWindowTest::ChooseCondition(const std::string& field, const QString& caption) {
  QWidget* button = Native(Field(field).ConditionButton());
  ASSERT_NE(button, nullptr);
  WithMenu([&] { Click(button); }, [&](QMenu& menu) { ClickMenuItem(menu, caption); });
}

QImage DemoWindowTest::Grab() const {
  return Native(window_)->grab().toImage();
}

void DemoWindowTest::Save(const QImage& image, const std::string& name) {
  const QString dir = QStringLiteral(QUAERIX_DEMO_SCREENSHOT_DIR);
  // Creates missing parent folders too, and succeeds if the folder already exists.
  QDir().mkpath(dir);
  const QString path =
      dir + QLatin1Char('/') + QString::fromStdString(name) + QStringLiteral(".png");
  EXPECT_TRUE(image.save(path, "PNG")) << path.toStdString();
}

}  // namespace demo::test
