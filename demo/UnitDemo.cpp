// The demonstration window's handlers: start-up when it is shown, the tool bar, the layout
// menu, the web label, the statement memo and the two file buttons.
#include "demo/UnitDemo.h"

#include <exception>

#include "dao/DAODatabase.h"
#include "dao/DAOQuery.h"
#include "dao/DatabaseEngine.h"
#include "dao/ShownName.h"
#include "db/Field.h"
#include "demo/DemoFields.h"
#include "demo/DemoPaths.h"
#include "panel/Quaerix.h"
#include "vcl/EchoText.h"
#include "vcl/Menus.h"
#include "vcl/Services.h"
#include "vcl/StdCtrls.h"
#include "vcl/Texts.h"

namespace demo {

namespace {

// A path or a reason is a sentence, not a typed value: it may run longer before it is cut.
constexpr int kShownMaxChars = 160;

}  // namespace

std::string ConnectionErrorText(std::string_view DatabaseName, std::string_view Reason) {
  return vcl::FormatMessage(txt::demo::ConnectionErrorWhy,
                            {vcl::EchoText(dao::ShownDatabaseName(DatabaseName), kShownMaxChars),
                             vcl::EchoText(Reason, kShownMaxChars)});
}

void TForm1::FormShow(vcl::TObject* Sender) {
  (void)Sender;
  const std::string name = DemoDatabaseName(databaseFolder_);
  DAODatabase1->SetDatabaseName(name);
  // "admin" is the file's built-in account; on a server the connection string (or libpq's
  // own default, the login name) says who connects.
  if (dao::engine::IsServerName(name)) DAODatabase1->SetUserName("");
  try {
    DAODatabase1->SetConnected(true);
  } catch (const std::exception& e) {
    // The window is already on the screen while it runs its show handler; take it away so
    // that the box is all there is to see before the program ends. The box says which
    // database (a server's without its password) and why.
    Hide();
    vcl::Application().MessageBox(ConnectionErrorText(name, e.what()), "Quaerix",
                                  vcl::MB_OK | vcl::MB_ICONERROR);
    vcl::Application().Terminate();
    return;
  }
  Quaerix1->SetQuery(DAOQuery1);
  Quaerix1->SetFieldAlignment(quaerix::TFieldAlignment::faLeft);
  Quaerix1->SetTableName("parts");
  CreateFilterFields();
  Quaerix1->Open();
}

void TForm1::CreateFilterFields() {
  AddDemoFilterFields(*Quaerix1, DAOQuery2);
  // Typing into Description offers the descriptions the parts hold.
  for (int i = 0; i < Quaerix1->QuaerixFields()->Count(); ++i) {
    quaerix::TQuaerixField& f = *Quaerix1->QuaerixFields()->Items(i);
    if (f.Field() && f.Field()->FieldName() == "Description") f.SetSuggestions(true);
  }
}

void TForm1::tbSearchClick(vcl::TObject* Sender) {
  (void)Sender;
  Quaerix1->Search();
}

void TForm1::tbResetClick(vcl::TObject* Sender) {
  (void)Sender;
  Quaerix1->Reset();
}

void TForm1::faLeft1Click(vcl::TObject* Sender) {
  auto* item = dynamic_cast<vcl::TMenuItem*>(Sender);
  if (item == nullptr) return;
  Quaerix1->SetFieldAlignment(static_cast<quaerix::TFieldAlignment>(item->Tag()));
  item->SetChecked(true);
}

void TForm1::CheckLayoutItem() {
  for (vcl::TMenuItem* item : {faLeft1, faRight1, faReport1})
    if (item->Tag() == static_cast<int>(Quaerix1->FieldAlignment())) item->SetChecked(true);
}

void TForm1::lblWebClick(vcl::TObject* Sender) {
  (void)Sender;
  vcl::Services().ShellOpen(lblWeb->Caption());
}

void TForm1::Quaerix1Prepare(vcl::TObject* Sender, const std::string& SQL,
                             const std::string& SQLWhere) {
  (void)Sender;
  (void)SQLWhere;
  MemoSQL->SetText(SQL);
  vcl::Services().Beep();
}

void TForm1::Button1Click(vcl::TObject* Sender) {
  (void)Sender;
  Quaerix1->SaveToFile(FilterFileName());
}

void TForm1::Button2Click(vcl::TObject* Sender) {
  (void)Sender;
  const std::string name = FilterFileName();
  CheckOwnFile(name);
  // The file brings its own layout; the menu shows the panel's, also when loading stops
  // half-way with an error.
  struct TFollowLayout {
    TForm1& form;
    ~TFollowLayout() { form.CheckLayoutItem(); }
  } follow{*this};
  Quaerix1->LoadFromFile(name);
}

void TForm1::Query1CalcFields(db::TDataSet* DataSet) {
  DataSet->FieldByName("PIPPO")->SetAsString("PIPPO");
}

void TForm1::Query1AfterOpen(db::TDataSet* DataSet) {
  (void)DataSet;
  MemoFilter->SetText(Quaerix1->GetDescription());
}

}  // namespace demo
