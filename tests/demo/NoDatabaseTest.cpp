// Start-up without the database. The program ends afterwards, and so does Qt's event loop
// for the rest of the process, so this test has a program of its own.
#include "DemoWindow.h"
#include "filter/QuaerixFields.h"
#include "panel/Quaerix.h"
#include "vcl/Texts.h"

namespace demo::test {
namespace {

using DemoNoDatabaseTest = DemoWindowTest;

TEST_F(DemoNoDatabaseTest, WithoutTheDatabaseOnlyTheConnectionBoxShowsAndTheProgramEnds) {
  std::filesystem::create_directory(Folder() / "elsewhere");
  DatabaseFolder = (Folder() / "elsewhere").string() + "/";
  StartWindow();
  ASSERT_EQ(services_.Boxes.size(), 1u);
  // The box says which database and why.
  const std::string path = DatabaseFolder + "PROVA.MDB";
  EXPECT_EQ(services_.Boxes[0].Text, "Error in database connection\n\nDatabase: " + path +
                                         "\nReason: Cannot open database '" + path +
                                         "': unable to open database file");
  EXPECT_EQ(services_.Boxes[0].Caption, "Quaerix");
  EXPECT_EQ(services_.Boxes[0].Flags, vcl::MB_OK | vcl::MB_ICONERROR);
  EXPECT_FALSE(services_.Boxes[0].WindowShown);
  EXPECT_TRUE(vcl::Application().Terminated());
  EXPECT_FALSE(Native(&W())->isVisible());
  EXPECT_EQ(W().Quaerix1->QuaerixFields()->Count(), 0);
  EXPECT_FALSE(W().Quaerix1->Active());
  EXPECT_EQ(W().Quaerix1->Query(), nullptr);
}

// A server's box names the server without the password and gives the server's reason; a
// reason or name of any length or bytes stays one readable box.
TEST(ConnectionErrorText, NamesTheDatabaseWithoutItsPasswordAndTheReason) {
  EXPECT_EQ(ConnectionErrorText("host=db dbname=parts user=anna password=s3cret",
                                "Cannot connect to 'host=db dbname=parts user=anna': password "
                                "authentication failed for user \"anna\""),
            "Error in database connection\n\nDatabase: host=db dbname=parts user=anna\n"
            "Reason: Cannot connect to 'host=db dbname=parts user=anna': password "
            "authentication failed for user \"anna\"");
  const std::string text = ConnectionErrorText(std::string(300, 'd'), "line one\nline two");
  EXPECT_NE(text.find("Database: " + std::string(160, 'd') + "\u2026\n"), std::string::npos);
  EXPECT_NE(text.find("Reason: line one\\nline two"), std::string::npos);
  vcl::TLanguageScope italian("it");
  EXPECT_EQ(ConnectionErrorText("/x/PROVA.MDB", "r"),
            "Errore nella connessione al database\n\nDatabase: /x/PROVA.MDB\nMotivo: r");
}

}  // namespace
}  // namespace demo::test
