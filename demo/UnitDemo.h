#pragma once
// The demonstration window: one filter panel over the sample database, a grid with the rows
// found, the statement that ran, and two buttons that save the panel's settings to a fixed
// file and load them back.
#include <string>
#include <string_view>

#include "vcl/Forms.h"

namespace vcl {
class TButton;
class TImageList;
class TLabel;
class TMemo;
class TMenuItem;
class TPanel;
class TPopupMenu;
class TSplitter;
class TToolBar;
class TToolButton;
}  // namespace vcl
namespace db {
class TDataSet;
class TDataSource;
class TDBGrid;
}  // namespace db
namespace dao {
class TDAODatabase;
class TDAOQuery;
}  // namespace dao
namespace quaerix {
class TQuaerix;
}

namespace demo {

// The box of a connection that failed: "Error in database connection", then the database
// (a server's connection string without its password) and the reason, each cut to a
// readable length and echoed safely.
std::string ConnectionErrorText(std::string_view DatabaseName, std::string_view Reason);

class TForm1 : public vcl::TForm {
  VCL_CLASS(TForm1)
 public:
  // Builds the window from its stored settings; the filter itself is made when it is shown.
  explicit TForm1(vcl::TComponent* AOwner);

  // ---- Components of the stored form, all owned by the window -------------------------
  // A plain panel band stands where a cool bar would hold the tool bar.
  vcl::TPanel* CoolBar1 = nullptr;
  vcl::TToolBar* ToolBar1 = nullptr;
  vcl::TToolButton* tbSearch = nullptr;
  vcl::TToolButton* tbReset = nullptr;
  vcl::TToolButton* ToolButton4 = nullptr;
  vcl::TToolButton* tbAlignment = nullptr;
  vcl::TToolButton* ToolButton1 = nullptr;
  vcl::TPanel* Panel1 = nullptr;
  vcl::TLabel* Label2 = nullptr;
  vcl::TLabel* Label3 = nullptr;
  vcl::TLabel* lblWeb = nullptr;
  vcl::TButton* Button1 = nullptr;
  vcl::TButton* Button2 = nullptr;
  vcl::TMemo* Memo2 = nullptr;
  quaerix::TQuaerix* Quaerix1 = nullptr;
  vcl::TSplitter* Splitter1 = nullptr;
  db::TDBGrid* DBGrid1 = nullptr;
  vcl::TSplitter* Splitter3 = nullptr;
  vcl::TPanel* Panel2 = nullptr;
  vcl::TLabel* Label1 = nullptr;
  vcl::TMemo* MemoFilter = nullptr;
  vcl::TSplitter* Splitter2 = nullptr;
  vcl::TMemo* MemoSQL = nullptr;
  vcl::TImageList* ImageList1 = nullptr;
  vcl::TPopupMenu* PopupMenu1 = nullptr;
  vcl::TMenuItem* faLeft1 = nullptr;
  vcl::TMenuItem* faRight1 = nullptr;
  vcl::TMenuItem* faReport1 = nullptr;
  dao::TDAODatabase* DAODatabase1 = nullptr;
  dao::TDAOQuery* DAOQuery1 = nullptr;
  dao::TDAOQuery* DAOQuery2 = nullptr;
  db::TDataSource* DataSource1 = nullptr;

  // ---- Handlers -----------------------------------------------------------------------
  void FormShow(vcl::TObject* Sender);
  void tbSearchClick(vcl::TObject* Sender);
  void tbResetClick(vcl::TObject* Sender);
  void faLeft1Click(vcl::TObject* Sender);
  void lblWebClick(vcl::TObject* Sender);
  void Quaerix1Prepare(vcl::TObject* Sender, const std::string& SQL, const std::string& SQLWhere);
  void Button1Click(vcl::TObject* Sender);
  void Button2Click(vcl::TObject* Sender);
  void Query1CalcFields(db::TDataSet* DataSet);
  void Query1AfterOpen(db::TDataSet* DataSet);
  // Checks the item of the layout menu that stands for the panel's layout.
  void CheckLayoutItem();

  // ---- Where the files are ------------------------------------------------------------
  // The folder PROVA.MDB is read from, with its trailing separator: the program's own
  // folder unless something else is set before the window is shown.
  const std::string& DatabaseFolder() const { return databaseFolder_; }
  void SetDatabaseFolder(const std::string& Folder);
  // The file that Button1 writes and Button2 reads.
  static std::string FilterFileName();

 private:
  void CreateToolBar();
  void CreateTitlePanel();
  void CreateFilterAndGrid();
  void CreateBottomPanel();
  void CreateDataComponents();
  void CreateFilterFields();

  std::string databaseFolder_;
};

// The program's main window, once main has made it.
extern TForm1* Form1;

}  // namespace demo
