// The stored form of the demonstration window: every control and component with the
// settings it is saved with. The constructor reads it the way the component library reads
// a stored form, so each component gets Loaded once everything is in place.
#include "dao/DAODatabase.h"
#include "dao/DAOQuery.h"
#include "db/DBGrid.h"
#include "db/DataSource.h"
#include "demo/DemoGlyphs.h"
#include "demo/DemoPaths.h"
#include "demo/UnitDemo.h"
#include "panel/Quaerix.h"
#include "vcl/ComCtrls.h"
#include "vcl/ExtCtrls.h"
#include "vcl/Menus.h"
#include "vcl/StdCtrls.h"

namespace demo {

using vcl::TAlign;

namespace {

constexpr const char* kWebAddress = "https://quaerix.example.com/";
// The window's client width, less Memo2's left and the panel's bevel and a margin.
constexpr int kMemo2Width = 581 - 335 - 4;

// Used for the form and again for Quaerix1, so both carry the same face and size; change it here
// and the two stay alike.
void SetStoredFont(vcl::TFont& font) {
  font.SetName("MS Sans Serif");
  font.SetSize(8);
}

// Creates a component and names it. The owner goes to the constructor, and the result is a plain
// pointer: the form keeps it in a member and nothing here deletes it. Components without a place
// on screen, such as the queries and the menu, use this form.
template <class T>
T* Make(vcl::TComponent* owner, const char* name) {
  T* c = new T(owner);
  c->SetName(name);
  return c;
}

// For visible controls: builds on the two-argument form, then sets the parent, so a control
// already sits in its container before the caller sets its alignment or size. Owner and parent
// differ for nested controls: ToolBar1 is owned by the form but sits in CoolBar1.
template <class T>
T* Make(vcl::TComponent* owner, const char* name, vcl::TWinControl* parent) {
  T* c = Make<T>(owner, name);
  c->SetParent(parent);
  return c;
}

}  // namespace

// Assigned by main only after CreateForm returns, so it is still null while the constructor runs.
// It is cleared after DestroyComponents, so it still holds the old pointer while the windows are
// being destroyed.
TForm1* Form1 = nullptr;

// Links this class to the one of vcl::TForm. The local static is made on the first call, so it
// does not depend on the order in which the globals of different source files are initialised.
const vcl::TClassInfo& TForm1::StaticClass() {
  static const vcl::TClassInfo info("TForm1", &vcl::TForm::StaticClass());
  return info;
}

TForm1::TForm1(vcl::TComponent* AOwner) : vcl::TForm(AOwner), databaseFolder_(ExecutableFolder()) {
  BeginLoading();
  SetName("Form1");
  SetCaption(vcl::Text(txt::demo::Caption));
  SetPosition(vcl::TPosition::poScreenCenter);
  SetBounds(0, 0, 581, 480);
  SetColor(vcl::clBtnFace);
  SetStoredFont(Font());
  LoadWindowIcon(Icon());
  // Showing is not a native event, so the handler's errors are sent to the error box here.
  OnShow = [this](vcl::TObject* Sender) { vcl::Dispatch([&] { FormShow(Sender); }); };

  // Non-visual components first: the controls below refer to them.
  CreateDataComponents();
  CreateToolBar();
  CreateTitlePanel();
  CreateFilterAndGrid();
  CreateBottomPanel();
  EndLoading();
}

// Only stores the folder. It neither opens nor reopens DAODatabase1, so a connection already open
// is left alone here.
void TForm1::SetDatabaseFolder(const std::string& Folder) {
  databaseFolder_ = Folder;
}

std::string TForm1::FilterFileName() {
  return FixedFilterFile();
}

// Each step leans on the one before: the queries take DAODatabase1, and DataSource1 takes
// DAOQuery1. Nothing is opened here, and DAODatabase1 gets no database name, so both have to
// happen after this method.
void TForm1::CreateDataComponents() {
  const dao::TDAOExecOptions execOptions = {dao::TDAOExecOption::doConsistent,
                                            dao::TDAOExecOption::doFailOnError};
  const dao::TDAODataSetOptions dataSetOptions = {dao::TDAODataSetOption::dsSeeChanges,
                                                  dao::TDAODataSetOption::dsConsistent};

  ImageList1 = Make<vcl::TImageList>(this, "ImageList1");
  // The buttons in CreateToolBar choose their pictures by position, 0 to 2, so the order in which
  // the glyphs are added matters.
  AddToolGlyphs(*ImageList1);

  PopupMenu1 = Make<vcl::TPopupMenu>(this, "PopupMenu1");
  // Makes one alignment choice. The tag holds the number of the TFieldAlignment value, so the
  // three items can share one handler, which tells them apart by Sender.
  const auto item = [this](const char* name, const char* caption, int tag) {
    auto* i = Make<vcl::TMenuItem>(this, name);
    i->SetCaption(caption);
    i->SetRadioItem(true);
    // Radio items with the same group index exclude each other: checking one clears the others.
    i->SetGroupIndex(1);
    i->SetTag(tag);
    i->OnClick = [this](vcl::TObject* Sender) { faLeft1Click(Sender); };
    PopupMenu1->Items().Add(i);
    return i;
  };
  faLeft1 = item("faLeft1", "faLeft", static_cast<int>(quaerix::TFieldAlignment::faLeft));
  faRight1 = item("faRight1", "faRight", static_cast<int>(quaerix::TFieldAlignment::faRight));
  faReport1 = item("faReport1", "faReport", static_cast<int>(quaerix::TFieldAlignment::faReport));
  faLeft1->SetChecked(true);

  DAODatabase1 = Make<dao::TDAODatabase>(this, "DAODatabase1");
  DAODatabase1->SetUserName("admin");
  DAODatabase1->SetExecOptions(execOptions);

  // Captures by reference, which is fine because it is only called before this method returns. The
  // event handlers below outlive the method, so they capture just the form pointer.
  const auto query = [&](const char* name, const char* sql) {
    auto* q = Make<dao::TDAOQuery>(this, name);
    q->SetDatabase(DAODatabase1);
    q->SQL().SetText(sql);
    q->SetExecOptions(execOptions);
    q->SetDataSetOptions(dataSetOptions);
    return q;
  };
  DAOQuery1 = query("DAOQuery1", "SELECT * FROM parts");
  // Both handlers are in place before the query is first opened, so the first opening already
  // reaches them. DAOQuery2 gets neither.
  DAOQuery1->OnCalcFields = [this](db::TDataSet* DataSet) { Query1CalcFields(DataSet); };
  DAOQuery1->AfterOpen = [this](db::TDataSet* DataSet) { Query1AfterOpen(DataSet); };
  DAOQuery2 = query("DAOQuery2", "SELECT * FROM vendors");

  // The middle link between data and display: DBGrid1 is later given DataSource1 and never refers
  // to DAOQuery1 directly.
  DataSource1 = Make<db::TDataSource>(this, "DataSource1");
  DataSource1->SetDataSet(DAOQuery1);
}

void TForm1::CreateToolBar() {
  CoolBar1 = Make<vcl::TPanel>(this, "CoolBar1", this);
  CoolBar1->SetAlign(TAlign::alTop);
  CoolBar1->SetHeight(26);
  CoolBar1->SetBevelOuter(vcl::TPanelBevel::bvNone);
  CoolBar1->SetCaption("");

  ToolBar1 = Make<vcl::TToolBar>(this, "ToolBar1", CoolBar1);
  ToolBar1->SetAlign(TAlign::alClient);
  ToolBar1->SetFlat(true);
  ToolBar1->SetButtonWidth(25);
  ToolBar1->SetButtonHeight(25);
  ToolBar1->SetImages(ImageList1);
  ToolBar1->SetShowHint(true);
  // One stop of the tab order; the arrows move between its buttons.
  ToolBar1->SetTabStop(true);

  const auto button = [this](const char* name, vcl::TTextKey caption, int image,
                             vcl::TTextKey hint) {
    auto* b = Make<vcl::TToolButton>(this, name, ToolBar1);
    b->SetCaption(vcl::Text(caption));
    b->SetImageIndex(image);
    b->SetHint(vcl::Text(hint));
    b->SetShowHint(true);
    return b;
  };
  const auto separator = [this](const char* name) {
    auto* s = Make<vcl::TToolButton>(this, name, ToolBar1);
    s->SetStyle(vcl::TToolButtonStyle::tbsSeparator);
    s->SetWidth(8);
    return s;
  };
  tbSearch = button("tbSearch", txt::demo::Search, 0, txt::demo::SearchHint);
  tbSearch->OnClick = [this](vcl::TObject* Sender) { tbSearchClick(Sender); };
  tbReset = button("tbReset", txt::demo::Reset, 1, txt::demo::ResetHint);
  tbReset->OnClick = [this](vcl::TObject* Sender) { tbResetClick(Sender); };
  ToolButton4 = separator("ToolButton4");
  tbAlignment = button("tbAlignment", txt::demo::Alignment, 2, txt::demo::AlignmentHint);
  tbAlignment->SetStyle(vcl::TToolButtonStyle::tbsDropDown);
  tbAlignment->SetDropdownMenu(PopupMenu1);
  ToolButton1 = separator("ToolButton1");
}

void TForm1::CreateTitlePanel() {
  Panel1 = Make<vcl::TPanel>(this, "Panel1", this);
  Panel1->SetAlign(TAlign::alTop);
  Panel1->SetHeight(62);
  Panel1->SetBevelOuter(vcl::TPanelBevel::bvLowered);
  Panel1->SetCaption("");

  Label2 = Make<vcl::TLabel>(this, "Label2", Panel1);
  Label2->SetLeft(8);
  Label2->SetTop(1);
  Label2->Font().SetHeight(-13);
  Label2->Font().SetStyle({vcl::TFontStyle::fsBold});
  Label2->SetCaption("TQuaerix");

  Label3 = Make<vcl::TLabel>(this, "Label3", Panel1);
  Label3->SetLeft(8);
  Label3->SetTop(16);
  Label3->SetCaption(vcl::Text(txt::demo::Slogan));

  lblWeb = Make<vcl::TLabel>(this, "lblWeb", Panel1);
  lblWeb->SetLeft(8);
  lblWeb->SetTop(41);
  lblWeb->Font().SetColor(vcl::clBlue);
  lblWeb->Font().SetStyle({vcl::TFontStyle::fsUnderline});
  lblWeb->SetCursor(vcl::crHandPoint);
  lblWeb->SetCaption(kWebAddress);
  lblWeb->OnClick = [this](vcl::TObject* Sender) { lblWebClick(Sender); };

  Button1 = Make<vcl::TButton>(this, "Button1", Panel1);
  Button1->SetBounds(240, 8, 75, 25);
  Button1->SetCaption(vcl::Text(txt::demo::Button1));
  Button1->OnClick = [this](vcl::TObject* Sender) { Button1Click(Sender); };

  Button2 = Make<vcl::TButton>(this, "Button2", Panel1);
  Button2->SetBounds(240, 32, 75, 25);
  Button2->SetCaption(vcl::Text(txt::demo::Button2));
  Button2->OnClick = [this](vcl::TObject* Sender) { Button2Click(Sender); };

  Memo2 = Make<vcl::TMemo>(this, "Memo2", Panel1);
  // As wide as the panel leaves it (the stored 225 pixels cut the longest line by a few
  // pixels in the sans-serif face that stands in for the original one).
  Memo2->SetBounds(335, 4, kMemo2Width, 54);
  Memo2->SetBorderStyle(vcl::TBorderStyle::bsNone);
  Memo2->SetColor(vcl::clBtnFace);
  // The four lines are laid out as they are meant to be read; a substitute font wider than
  // the original would otherwise wrap two of them and push the last line out of sight.
  Memo2->SetWordWrap(false);
  // Instructions to read, not a place to type: no stop of the tab order.
  Memo2->SetReadOnly(true);
  Memo2->SetTabStop(false);
  Memo2->Lines().SetStrings({vcl::Text(txt::demo::Help1), vcl::Text(txt::demo::Help2),
                             vcl::Text(txt::demo::Help3), vcl::Text(txt::demo::Help4)});
}

void TForm1::CreateFilterAndGrid() {
  Quaerix1 = Make<quaerix::TQuaerix>(this, "Quaerix1", this);
  Quaerix1->SetAlign(TAlign::alTop);
  Quaerix1->SetHeight(137);
  Quaerix1->SetBorderStyle(vcl::TBorderStyle::bsNone);
  SetStoredFont(Quaerix1->Font());
  Quaerix1->SetSearchKey(vcl::VK_F1);
  Quaerix1->SetFieldAlignment(quaerix::TFieldAlignment::faReport);
  Quaerix1->SetActive(false);
  Quaerix1->OnPrepare = [this](vcl::TObject* Sender, const std::string& SQL,
                               const std::string& SQLWhere) {
    Quaerix1Prepare(Sender, SQL, SQLWhere);
  };

  Splitter1 = Make<vcl::TSplitter>(this, "Splitter1", this);
  Splitter1->SetAlign(TAlign::alTop);
  Splitter1->SetHeight(3);

  DBGrid1 = Make<db::TDBGrid>(this, "DBGrid1", this);
  DBGrid1->SetAlign(TAlign::alClient);
  DBGrid1->SetDataSource(DataSource1);
  const auto column = [this](const char* field, int width) {
    db::TColumn* c = DBGrid1->Columns().Add();
    c->SetFieldName(field);
    if (width > 0) c->SetWidth(width);
  };
  column("PartNo", 56);
  column("Description", 198);
  column("PIPPO", 61);
  column("FieldDate", 71);
  column("Vendor", 102);
  column("FieldTrueBool", 0);  // the field's own display width
  DBGrid1->SetAccessibleName(vcl::Text(txt::demo::GridName));
}

void TForm1::CreateBottomPanel() {
  // Joins before Splitter3, so that it takes the very bottom and the splitter lies on it.
  Panel2 = Make<vcl::TPanel>(this, "Panel2", this);
  Panel2->SetAlign(TAlign::alBottom);
  Panel2->SetHeight(66);
  Panel2->SetBevelOuter(vcl::TPanelBevel::bvNone);
  Panel2->SetCaption("");

  Splitter3 = Make<vcl::TSplitter>(this, "Splitter3", this);
  Splitter3->SetAlign(TAlign::alBottom);
  Splitter3->SetHeight(3);

  Label1 = Make<vcl::TLabel>(this, "Label1", Panel2);
  Label1->SetAlign(TAlign::alTop);
  Label1->SetAutoSize(false);
  Label1->SetHeight(13);
  Label1->SetLayout(vcl::TTextLayout::tlCenter);
  Label1->SetCaption(vcl::Text(txt::demo::FilterDescription));

  const auto memo = [this](const char* name, vcl::TTextKey hint) {
    auto* m = Make<vcl::TMemo>(this, name, Panel2);
    m->SetReadOnly(true);
    m->SetBorderStyle(vcl::TBorderStyle::bsNone);
    m->SetColor(vcl::clBtnFace);
    m->SetScrollBars(vcl::TScrollStyle::ssVertical);
    m->SetHint(vcl::Text(hint));
    m->SetShowHint(true);
    return m;
  };
  MemoFilter = memo("MemoFilter", txt::demo::MemoFilterHint);
  MemoFilter->SetAlign(TAlign::alLeft);
  MemoFilter->SetWidth(273);

  Splitter2 = Make<vcl::TSplitter>(this, "Splitter2", Panel2);
  Splitter2->SetAlign(TAlign::alLeft);
  Splitter2->SetWidth(3);

  MemoSQL = memo("MemoSQL", txt::demo::MemoSQLHint);
  MemoSQL->SetAlign(TAlign::alClient);
  // What a screen reader calls the two memos: the label above the first, a name for the
  // second, which has none on the window.
  Label1->SetFocusControl(MemoFilter);
  MemoSQL->SetAccessibleName(vcl::Text(txt::demo::SqlMemoName));
}

}  // namespace demo
