// Labels follow their text's width as the services measure it; speed buttons' glyphs.
#include "UiFixture.h"
#include "vcl/Buttons.h"
#include "vcl/StdCtrls.h"

namespace vcl::test {
namespace {

// Checks that a label takes its width from the text measurement in the recording services, and
// when it measures again or leaves the width alone. The fixture puts one label on the form; tests
// change its caption or font, then read the width or the list of measured strings. Font
// inheritance and a speed button's glyph are covered as well.
class LabelTest : public UiTest {
 protected:
  LabelTest() { label = Make<TLabel>(); }
  TLabel* label;
};

TEST_F(LabelTest, TheWidthFollowsTheMeasuredCaption) {
  services.CharWidth = 6;
  label->SetCaption("Part.No");
  // Seven characters at 6 pixels each give 42.
  EXPECT_EQ(label->Width(), 42);
  EXPECT_EQ(services.Measured.back(), "Part.No");
}

TEST_F(LabelTest, AFailedMeasurementKeepsTheWidth) {
  label->SetCaption("abc");
  services.FailTextWidth();
  label->SetCaption("a much longer caption");
  // The width is still that of "abc", three characters at 7 pixels, because the second measurement
  // failed.
  EXPECT_EQ(label->Width(), 21);
}

TEST_F(LabelTest, WithoutAutoSizeTheWidthStays) {
  label->SetAutoSize(false);
  label->SetWidth(145);
  label->SetCaption("Non contiene valore");
  EXPECT_EQ(label->Width(), 145);
}

TEST_F(LabelTest, AFontChangeMeasuresAgain) {
  label->SetCaption("abc");
  services.Measured.clear();
  label->Font().SetStyle({TFontStyle::fsBold});
  EXPECT_EQ(services.Measured, (std::vector<std::string>{"abc"}));
  // Changing the label's own font cuts its link to the form's font, which is why the later test's
  // "Courier" does not reach it.
  EXPECT_FALSE(label->ParentFont());
}

TEST_F(LabelTest, ChildrenFollowTheParentsFontUntilTheyChangeTheirOwn) {
  form->Font().SetName("Arial");
  EXPECT_EQ(label->Font().Name(), "Arial");
  label->Font().SetSize(12);
  form->Font().SetName("Courier");
  EXPECT_EQ(label->Font().Name(), "Arial");
}

TEST_F(LabelTest, ASpeedButtonsGlyphChangeReachesItsPeer) {
  RegisterBitmapResource(77002, {"1 1 1 1", ". c None", "."});
  auto* button = Make<TSpeedButton>();
  form->Show();
  // Showing the form has already pushed state into the peer; clearing the log leaves just the two
  // changes under test.
  headless::PeerOf(*button)->ClearLog();
  button->Glyph().LoadFromResourceID(77002);
  button->SetDown(true);
  EXPECT_EQ(headless::PeerOf(*button)->Log(),
            (std::vector<TPeerChange>{TPeerChange::pcGlyph, TPeerChange::pcState}));
  UnregisterBitmapResource(77002);
}

}  // namespace
}  // namespace vcl::test
