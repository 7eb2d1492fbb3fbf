// The application object: message boxes through the services, the dispatch point and the
// default error box, the form lists of the screen.
#include <stdexcept>

#include "UiFixture.h"
#include "vcl/StdCtrls.h"

namespace vcl::test {
namespace {

// These tests exercise the application and screen objects on a headless form, with services that
// record message boxes and cursors instead of showing them. Errors are raised either in a
// control's handler or straight through Dispatch, which returns false when the callable threw and
// true otherwise; the tests then look at which route received the error. The form tests follow
// showing, closing and release through the screen's lists and the form's events. The application
// outlives each test, so the title set here and any OnException are cleared by the base fixture's
// destructor.
class ApplicationTest : public UiTest {
 protected:
  ApplicationTest() { Application().SetTitle("Demo"); }
};

TEST_F(ApplicationTest, MessageBoxGoesThroughTheServicesAndReturnsTheirAnswer) {
  // No is not the first button of a Yes/No box, so getting IDNO back shows that the answer came
  // from this function and not from the default.
  services.MessageBoxAnswer = [](const RecordingServices::MessageBoxCall&) { return IDNO; };
  EXPECT_EQ(Application().MessageBox("Sure?", "Quaerix", MB_YESNO | MB_ICONQUESTION), IDNO);
  ASSERT_EQ(services.MessageBoxes.size(), 1u);
  EXPECT_EQ(services.MessageBoxes[0].Text, "Sure?");
  EXPECT_EQ(services.MessageBoxes[0].Caption, "Quaerix");
  EXPECT_EQ(services.MessageBoxes[0].Flags, MB_YESNO | MB_ICONQUESTION);
}

TEST_F(ApplicationTest, UnansweredBoxesReturnTheirFirstButton) {
  EXPECT_EQ(Application().MessageBox("x", "", MB_OK), IDOK);
  EXPECT_EQ(Application().MessageBox("x", "", MB_YESNO), IDYES);
  EXPECT_EQ(services.MessageBoxes[0].Caption, "Demo");  // an empty caption is the title
}

TEST_F(ApplicationTest, ShowMessageUsesTheTitleAndAnOkButton) {
  ShowMessage("Hello");
  ASSERT_EQ(services.MessageBoxes.size(), 1u);
  EXPECT_EQ(services.MessageBoxes[0].Caption, "Demo");
  EXPECT_EQ(services.MessageBoxes[0].Flags, MB_OK);
}

TEST_F(ApplicationTest, AnErrorInAHandlerReachesTheErrorBoxThroughTheDispatchPoint) {
  auto* button = Make<TButton>();
  button->OnClick = [](TObject*) { throw EConvertError("'x' is not a valid integer value"); };
  form->Show();
  // The exception does not reach the test: the click only reports false, and the text arrives in
  // the box.
  EXPECT_FALSE(headless::Click(*button));
  ASSERT_EQ(services.MessageBoxes.size(), 1u);
  EXPECT_EQ(services.MessageBoxes[0].Text, "'x' is not a valid integer value");
  EXPECT_EQ(services.MessageBoxes[0].Caption, "Demo");
  // The mask leaves only the icon bits, so this check does not depend on the buttons.
  EXPECT_EQ(services.MessageBoxes[0].Flags & MB_ICONMASK, MB_ICONERROR);
}

TEST_F(ApplicationTest, StandardLibraryErrorsAreCaughtToo) {
  // A plain std::runtime_error is not one of the library's own exceptions; its what() becomes the
  // text of the box.
  EXPECT_FALSE(Dispatch([] { throw std::runtime_error("disk full"); }));
  ASSERT_EQ(services.MessageBoxes.size(), 1u);
  EXPECT_EQ(services.MessageBoxes[0].Text, "disk full");
}

TEST_F(ApplicationTest, OnExceptionReplacesTheErrorBox) {
  std::string seen;
  // The handler refers to a local variable, so nothing may be dispatched through it once the test
  // body has ended.
  Application().OnException = [&](TObject*, const std::exception& e) { seen = e.what(); };
  Dispatch([] { throw Exception("boom"); });
  EXPECT_EQ(seen, "boom");
  EXPECT_TRUE(services.MessageBoxes.empty());
}

// A handler run for a form's control: its error goes to the form's OnException when it has
// one (the application's handling otherwise, or when the form went), then OnUserAction runs.
TEST_F(ApplicationTest, AFormsOwnErrorRouteTakesTheErrorsOfItsControls) {
  TForm own(nullptr);
  std::vector<std::string> seen;
  own.OnException = [&](TObject* sender, const std::exception& e) {
    EXPECT_EQ(sender, &own);
    seen.push_back(std::string("form:") + e.what());
  };
  own.OnUserAction = [&](TObject*) { seen.push_back("handled"); };
  Application().OnException = [&](TObject*, const std::exception& e) {
    seen.push_back(std::string("application:") + e.what());
  };
  // Dispatch is given a function that finds the form, not the form itself, so it can also find
  // that there is none any more.
  const auto formOf = [&]() -> TCustomForm* { return &own; };
  EXPECT_FALSE(Dispatch([] { throw Exception("boom"); }, formOf));
  // A handler that succeeds still counts as a user action, which is where the second "handled"
  // comes from.
  EXPECT_TRUE(Dispatch([] {}, formOf));
  // With no form there is nobody to tell of the user action, so "application:gone" has no
  // "handled" after it.
  EXPECT_FALSE(Dispatch([] { throw Exception("gone"); }, [] { return nullptr; }));
  own.OnException = nullptr;
  // The form is there but has no OnException: the error falls back to the application, and the
  // form's OnUserAction still runs after it.
  EXPECT_FALSE(Dispatch([] { throw Exception("no route"); }, formOf));
  EXPECT_EQ(seen, (std::vector<std::string>{"form:boom", "handled", "handled", "application:gone",
                                            "application:no route", "handled"}));
  EXPECT_TRUE(services.MessageBoxes.empty());
}

TEST_F(ApplicationTest, AnErrorWhileShowingTheErrorDoesNotEscape) {
  // The error handler itself throws. Dispatch must swallow this second error too and still return
  // false; if it got out, the test would fail.
  Application().OnException = [](TObject*, const std::exception&) { throw Exception("again"); };
  EXPECT_FALSE(Dispatch([] { throw Exception("boom"); }));
}

TEST_F(ApplicationTest, AHandlerThatRaisesNothingReportsSuccess) {
  int runs = 0;
  EXPECT_TRUE(Dispatch([&] { ++runs; }));
  EXPECT_EQ(runs, 1);
  EXPECT_TRUE(services.MessageBoxes.empty());
}

TEST_F(ApplicationTest, ShowErrorIsTheErrorBox) {
  Services().ShowError("Failed");
  ASSERT_EQ(services.MessageBoxes.size(), 1u);
  EXPECT_EQ(services.MessageBoxes[0].Caption, "Demo");
  EXPECT_EQ(services.MessageBoxes[0].Flags, MB_OK | MB_ICONERROR);
}

TEST_F(ApplicationTest, FormsAndDataModulesAreListedByTheScreenForTheirLife) {
  // The counts are taken first because the fixture's form is already listed. A new form goes to
  // the end, so its index equals the old count: with one form before, the new one is at index 1.
  const int forms = Screen().FormCount();
  const int modules = Screen().DataModuleCount();
  {
    TForm other(nullptr);
    TDataModule data(nullptr);
    EXPECT_EQ(Screen().FormCount(), forms + 1);
    EXPECT_EQ(Screen().Forms(forms), &other);
    EXPECT_EQ(Screen().DataModuleCount(), modules + 1);
    EXPECT_EQ(Screen().DataModules(modules), &data);
  }
  EXPECT_EQ(Screen().FormCount(), forms);
  EXPECT_EQ(Screen().DataModuleCount(), modules);
}

TEST_F(ApplicationTest, TheScreenCursorGoesThroughTheServices) {
  Screen().SetCursor(crHourGlass);
  // Setting the cursor it already has is not passed on, so three calls leave two entries.
  Screen().SetCursor(crHourGlass);
  Screen().SetCursor(crDefault);
  EXPECT_EQ(services.Cursors, (std::vector<TCursor>{crHourGlass, crDefault}));
}

TEST_F(ApplicationTest, ShowCentresAFormOnTheScreen) {
  form->SetBounds(0, 0, 581, 480);
  form->SetPosition(TPosition::poScreenCenter);
  form->Show();
  // The headless screen measures 1024 by 768. Integer division rounds the left edge down: 443 / 2
  // gives 221, and the top is 288 / 2 = 144.
  EXPECT_EQ(form->Left(), (1024 - 581) / 2);
  EXPECT_EQ(form->Top(), (768 - 480) / 2);
}

TEST_F(ApplicationTest, ShowFiresOnShowWithTheFormShowing) {
  bool showing = false;
  // Showing is read inside the handler, since reading it after Show would not tell whether the
  // form was already showing when the event fired.
  form->OnShow = [&](TObject*) { showing = form->Showing(); };
  form->Show();
  EXPECT_TRUE(showing);
  EXPECT_EQ(Screen().ActiveForm(), form.get());
}

TEST_F(ApplicationTest, CloseAsksOnCloseAndCaNoneKeepsTheForm) {
  form->Show();
  form->OnClose = [](TObject*, TCloseAction& action) { action = TCloseAction::caNone; };
  form->Close();
  EXPECT_TRUE(form->Visible());
  // Without the handler nothing refuses the close any more, so the same form now goes.
  form->OnClose = nullptr;
  headless::CloseForm(*form);
  EXPECT_FALSE(form->Visible());
}

TEST_F(ApplicationTest, AReleasedFormIsDestroyedByProcessMessages) {
  // The form has no owner, and caFree hands its destruction to the application, so the test must
  // neither delete it nor touch the pointer after ProcessMessages.
  auto* other = new TForm(nullptr);
  other->Show();
  other->OnClose = [](TObject*, TCloseAction& action) { action = TCloseAction::caFree; };
  const int forms = Screen().FormCount();
  other->Close();
  // Close only marks the form for release. It is still listed here, which lets a handler of the
  // form finish before the form is destroyed.
  EXPECT_EQ(Screen().FormCount(), forms);
  Application().ProcessMessages();
  EXPECT_EQ(Screen().FormCount(), forms - 1);
}

TEST_F(ApplicationTest, ClosingTheMainFormEndsTheApplication) {
  Application().SetMainForm(form.get());
  form->Show();
  form->Close();
  // The application must not keep pointing at a form that the fixture is about to destroy.
  Application().SetMainForm(nullptr);
  EXPECT_FALSE(form->Visible());
  EXPECT_TRUE(Application().Terminated());
}

TEST_F(ApplicationTest, AButtonClickRunsItsHandler) {
  auto* button = Make<TButton>();
  int clicks = 0;
  button->OnClick = [&](TObject* sender) {
    EXPECT_EQ(sender, button);
    ++clicks;
  };
  form->Show();
  // The mouse and the space key are two ways to the same OnClick; each must fire it once, which
  // makes two.
  headless::Click(*button);
  headless::PressKey(*button, VK_SPACE);
  EXPECT_EQ(clicks, 2);
}

}  // namespace
}  // namespace vcl::test
