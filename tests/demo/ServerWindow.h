#pragma once
// The demonstration window on a server of the test's own (OwnServer) with the sample parts
// and vendors, PartNo searched "Compreso": the fixture of the tests that stop, stall or end
// the server under the window.
#include <memory>
#include <string>
#include <vector>

#include <QWidget>

#include "DemoWindow.h"
#include "OwnServer.h"
#include "PgDirect.h"
#include "SampleDatabase.h"
#include "vcl/ComCtrls.h"

namespace demo::test {

class ServerWindowTest : public DemoWindowTest {
 protected:
  void SetUp() override {
    server_ = std::make_unique<OwnServer>(Folder());
    sampledb::Build(server_->Connection());
    setenv("QUAERIX_DATABASE", server_->Connection().c_str(), 1);
    StartWindow();
    ChooseCondition("PartNo", "Compreso");
  }
  void TearDown() override {
    unsetenv("QUAERIX_DATABASE");
    server_.reset();
  }

  // Types a range of part numbers into the two editors and presses Search.
  void SearchRange(int from, int to) {
    QWidget* one = Editor1("PartNo");
    QWidget* two = Editor2("PartNo");
    Backspace(one, 10);
    Backspace(two, 10);
    TypeInto(one, QString::number(from));
    TypeInto(two, QString::number(to));
    Click(Native(W().tbSearch));
  }
  // The part numbers the server itself holds in the range, sorted.
  std::vector<double> ServerRange(int from, int to) const {
    return Sorted(
        PgNumbers(server_->Connection(), "SELECT \"PartNo\" FROM parts WHERE \"PartNo\" BETWEEN " +
                                             std::to_string(from) + " AND " + std::to_string(to)));
  }

  std::unique_ptr<OwnServer> server_;
};

}  // namespace demo::test
