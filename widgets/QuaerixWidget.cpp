// The panel as a QWidget: a form that is part of this widget holds the panel, aligned to
// its whole client area; the panel's events and the form's error route become signals.
#include "widgets/QuaerixWidget.h"

#include <algorithm>
#include <climits>
#include <exception>

#include <QEvent>
#include <QStyle>

#include "dao/DAODatabase.h"
#include "dao/DAOQuery.h"
#include "panel/Quaerix.h"
#include "vcl/Forms.h"
#include "vcl/qt/QtWidgetSet.h"
#include "widgets/detail/QtValues.h"
#include "widgets/QuaerixRowsModel.h"

namespace quaerix {

using widgets::ToQText;

struct QuaerixWidget::TParts {
  std::unique_ptr<vcl::TForm> form;
  TQuaerix* panel = nullptr;
  dao::TDAODatabase* ownDatabase = nullptr;
  dao::TDAOQuery* ownQuery = nullptr;
  QuaerixRowsModel* model = nullptr;
  QString sql;
  QString where;
  QString description;
  QString lastError;
  bool showsErrorBox = false;
};

namespace {

void EnsureQtWidgetSet() {
  if (vcl::qt::QtWidgetSetStarted()) return;
  // The program's own QApplication is there (a QWidget needs it): the start-up only
  // installs the widget set on it.
  static int argc = 0;
  static char* argv[] = {nullptr};
  vcl::qt::StartQtWidgetSet(argc, argv);
}

std::string ToText(const QString& s) {
  return s.toUtf8().toStdString();
}

}  // namespace

QuaerixWidget::QuaerixWidget(QWidget* parent) : QWidget(parent), parts_(new TParts) {
  EnsureQtWidgetSet();
  TParts& p = *parts_;
  p.form = std::make_unique<vcl::TForm>(nullptr);
  p.form->SetParentWindow(this);
  p.form->OnException = [this](vcl::TObject*, const std::exception& e) {
    ReportError(QString::fromUtf8(e.what()), &e);
  };
  p.form->OnUserAction = [this](vcl::TObject*) {
    FollowQuery();
    NoteDescription();
    NoteLayout();
  };
  p.panel = new TQuaerix(p.form.get());
  p.panel->SetParent(p.form.get());
  p.panel->SetAlign(vcl::TAlign::alClient);
  p.panel->OnPrepare = [this](vcl::TObject*, const std::string& SQL, const std::string& Where) {
    parts_->sql = ToQText(SQL);
    parts_->where = ToQText(Where).trimmed();
    emit statementPrepared(parts_->sql, parts_->where);
  };
  p.panel->OnAfterSearch = [this](vcl::TObject*, bool reused) { emit searched(reused); };
  p.form->Show();
  // The panel's content changed size (rows came, went or moved): the hints follow.
  if (QWidget* native = vcl::qt::NativeWidget(p.panel))
    if (QWidget* around = native->parentWidget()) around->installEventFilter(this);
}

QuaerixWidget::~QuaerixWidget() {
  delete parts_->model;
  parts_->model = nullptr;
  parts_->form.reset();
}

TQuaerix* QuaerixWidget::panel() const {
  return parts_->panel;
}

template <class F>
bool QuaerixWidget::Guard(F&& action) {
  bool ok = false;
  try {
    action();
    ok = true;
  } catch (const std::exception& e) {
    ReportError(QString::fromUtf8(e.what()), &e);
  } catch (...) {
    ReportError(QString::fromStdString(vcl::Text(vcl::msg::UnknownError)), nullptr);
  }
  FollowQuery();
  NoteDescription();
  NoteLayout();
  return ok;
}

void QuaerixWidget::FollowQuery() {
  if (parts_->model != nullptr && parts_->model->dataSet() != query())
    parts_->model->setDataSet(query());
}

void QuaerixWidget::ReportError(const QString& message, const std::exception* error) {
  parts_->lastError = message;
  emit errorOccurred(message);
  if (parts_->showsErrorBox && error != nullptr) vcl::Application().ShowException(*error);
}

void QuaerixWidget::NoteDescription() {
  QString now;
  try {
    now = ToQText(parts_->panel->GetDescription());
  } catch (const std::exception&) {
    return;  // a value that cannot be described now is described at the next change
  }
  if (now == parts_->description) return;
  parts_->description = now;
  emit descriptionChanged(now);
}

void QuaerixWidget::NoteLayout() {
  updateGeometry();
}

bool QuaerixWidget::openDatabase(const QString& databaseName) {
  return Guard([&] {
    TParts& p = *parts_;
    if (p.ownDatabase == nullptr) {
      p.ownDatabase = new dao::TDAODatabase(p.form.get());
      p.ownQuery = new dao::TDAOQuery(p.form.get());
      p.ownQuery->SetDatabase(p.ownDatabase);
    }
    if (p.panel->Active()) p.panel->Close();
    p.ownDatabase->SetConnected(false);
    p.ownDatabase->SetDatabaseName(ToText(databaseName));
    p.ownDatabase->SetConnected(true);
    p.panel->SetQuery(p.ownQuery);
  });
}

dao::TDAOQuery* QuaerixWidget::query() const {
  return parts_->panel->Query();
}

dao::TDAODatabase* QuaerixWidget::database() const {
  dao::TDAOQuery* q = query();
  return q != nullptr ? q->Database() : nullptr;
}

QString QuaerixWidget::tableName() const {
  return ToQText(parts_->panel->TableName());
}

bool QuaerixWidget::setTableName(const QString& name) {
  return Guard([&] { parts_->panel->SetTableName(ToText(name)); });
}

bool QuaerixWidget::addFieldsFromTable() {
  return Guard([&] { parts_->panel->AddFieldsFromTable(); });
}

bool QuaerixWidget::isActive() const {
  return parts_->panel->Active();
}

bool QuaerixWidget::setActive(bool active) {
  return Guard([&] {
    if (active)
      parts_->panel->Open();
    else
      parts_->panel->Close();
  });
}

bool QuaerixWidget::showsErrorBox() const {
  return parts_->showsErrorBox;
}

void QuaerixWidget::setShowsErrorBox(bool show) {
  parts_->showsErrorBox = show;
}

QString QuaerixWidget::lastError() const {
  return parts_->lastError;
}

QString QuaerixWidget::description() const {
  try {
    return ToQText(parts_->panel->GetDescription());
  } catch (const std::exception&) {
    return parts_->description;
  }
}

QString QuaerixWidget::whereClause() const {
  return parts_->where;
}

QString QuaerixWidget::statement() const {
  return parts_->sql;
}

QList<QPair<QString, QVariant>> QuaerixWidget::parameters() const {
  QList<QPair<QString, QVariant>> values;
  dao::TDAOQuery* q = query();
  if (q == nullptr || parts_->sql.isEmpty()) return values;
  try {
    db::TParams& params = q->Params();
    for (int i = 0; i < params.Count(); ++i) {
      const db::TParam& param = *params.Items(i);
      values.append({ToQText(param.Name()), widgets::ToQVariant(param.Value())});
    }
  } catch (const std::exception&) {
    values.clear();  // a database that cannot be reached has no values to tell
  }
  return values;
}

QVariantMap QuaerixWidget::parameterMap() const {
  QVariantMap map;
  for (const auto& [name, value] : parameters()) map.insert(name, value);
  return map;
}

QuaerixRowsModel* QuaerixWidget::rowsModel() {
  if (parts_->model == nullptr) parts_->model = new QuaerixRowsModel(query());
  FollowQuery();
  return parts_->model;
}

bool QuaerixWidget::search() {
  return Guard([&] { parts_->panel->Search(); });
}

bool QuaerixWidget::reset() {
  return Guard([&] { parts_->panel->Reset(); });
}

bool QuaerixWidget::clear() {
  return Guard([&] { parts_->panel->Clear(); });
}

// ---- Size hints -------------------------------------------------------------------------

namespace {

// The room beside the rows, left and right together (the panel keeps 10 and 12 pixels).
// The rows' own width is measured, not their place: right-aligned rows stand wherever the
// width puts them.
constexpr int RowMargins = 22;

struct TContent {
  int left = INT_MAX;  // the rows' margins: the nearest a control comes to the edges
  int top = INT_MAX;
  int right = 0;  // how far the controls reach
  int bottom = 0;
  int firstRowBottom = 0;  // the bottom of the controls beside the topmost one
  bool any = false;
};

TContent ContentOf(const TQuaerix& panel) {
  TContent c;
  const int dx = panel.HorzScrollBar().Position();
  const int dy = panel.VertScrollBar().Position();
  int firstTop = INT_MAX;
  int firstBottom = 0;
  for (int i = 0; i < panel.ControlCount(); ++i) {
    const vcl::TControl& control = *panel.Controls(i);
    if (!control.Visible()) continue;
    const int left = control.Left() + dx;
    const int top = control.Top() + dy;
    c.any = true;
    c.left = std::min(c.left, left);
    c.top = std::min(c.top, top);
    c.right = std::max(c.right, left + control.Width());
    c.bottom = std::max(c.bottom, top + control.Height());
    if (top < firstTop) {
      firstTop = top;
      firstBottom = top + control.Height();
    }
  }
  // The first row: every control that begins above the bottom of the topmost one.
  for (int i = 0; i < panel.ControlCount(); ++i) {
    const vcl::TControl& control = *panel.Controls(i);
    const int top = control.Top() + dy;
    if (control.Visible() && top < firstBottom)
      c.firstRowBottom = std::max(c.firstRowBottom, top + control.Height());
  }
  return c;
}

}  // namespace

QSize QuaerixWidget::sizeHint() const {
  const TQuaerix& panel = *parts_->panel;
  const TContent c = ContentOf(panel);
  if (!c.any) return QSize(200, 60);  // room for rows to come
  const int frameW = panel.Width() - panel.ClientWidth();
  const int frameH = panel.Height() - panel.ClientHeight();
  return QSize(c.right - c.left + RowMargins + frameW, c.bottom + c.top + frameH);
}

QSize QuaerixWidget::minimumSizeHint() const {
  const TQuaerix& panel = *parts_->panel;
  const TContent c = ContentOf(panel);
  if (!c.any) return QSize(0, 0);
  const int frameW = panel.Width() - panel.ClientWidth();
  const int frameH = panel.Height() - panel.ClientHeight();
  const int bar = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
  return QSize(c.right - c.left + RowMargins + frameW + bar, c.firstRowBottom + c.top + frameH);
}

// ---- Following the window ---------------------------------------------------------------

void QuaerixWidget::changeEvent(QEvent* event) {
  QWidget::changeEvent(event);
  switch (event->type()) {
    case QEvent::FontChange:
    case QEvent::StyleChange:
      // The editors are sized by the font's letters and the style's frames: measured again.
      Guard([&] {
        if (parts_->panel->Active()) parts_->panel->QuaerixFields()->RefreshItems();
      });
      break;
    default:
      break;
  }
}

bool QuaerixWidget::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::LayoutRequest) NoteLayout();
  return QWidget::eventFilter(watched, event);
}

}  // namespace quaerix
