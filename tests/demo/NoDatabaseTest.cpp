// Start-up without the database. The program ends afterwards, and so does Qt's event loop
// for the rest of the process, so this test has a program of its own.
#include "DemoWindow.h"
#include "filter/QuaerixFields.h"
#include "panel/Quaerix.h"

namespace demo::test {
namespace {

using DemoNoDatabaseTest = DemoWindowTest;

TEST_F(DemoNoDatabaseTest, WithoutTheDatabaseOnlyTheConnectionBoxShowsAndTheProgramEnds) {
  std::filesystem::create_directory(Folder() / "elsewhere");
  DatabaseFolder = (Folder() / "elsewhere").string() + "/";
  StartWindow();
  ASSERT_EQ(services_.Boxes.size(), 1u);
  EXPECT_EQ(services_.Boxes[0].Text, "Error in database connection");
  EXPECT_EQ(services_.Boxes[0].Caption, "Quaerix");
  EXPECT_EQ(services_.Boxes[0].Flags, vcl::MB_OK | vcl::MB_ICONERROR);
  EXPECT_FALSE(services_.Boxes[0].WindowShown);
  EXPECT_TRUE(vcl::Application().Terminated());
  EXPECT_FALSE(Native(&W())->isVisible());
  EXPECT_EQ(W().Quaerix1->QuaerixFields()->Count(), 0);
  EXPECT_FALSE(W().Quaerix1->Active());
  EXPECT_EQ(W().Quaerix1->Query(), nullptr);
}

}  // namespace
}  // namespace demo::test
