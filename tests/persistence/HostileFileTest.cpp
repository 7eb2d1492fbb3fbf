// Filter files made to hurt: positions and sizes far out of range.
#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "persistence/FilterText.h"
#include "support/panel/PanelRig.h"
#include "vcl/Controls.h"

namespace quaerix {
namespace {

using test::LoadText;
using test::PanelRig;

const std::string Header = "<?XML version = \"1.0\"?>\r\n\r\n";

// The panel's place and size come from the file; the form's scroll range adds them up.
TEST(HostileFile, PositionsAndSizesAreBoundedAndAddUpWithoutOverflow) {
  struct Case {
    std::string left, width;
    int expectedLeft, expectedWidth;
  };
  constexpr int Max = vcl::MaxControlCoordinate;
  for (const Case& c :
       {Case{"2147483647", "2147483647", Max, Max}, Case{"-2147483648", "10", -Max, 10},
        Case{"2147483647", "400", Max, 400}, Case{"30", "-5", 30, 0}}) {
    SCOPED_TRACE(c.left + " " + c.width);
    PanelRig rig;
    rig.Bind();
    LoadText(*rig.panel, Header + "<Left>" + c.left + "</Left>\r\n<Width>" + c.width +
                             "</Width>\r\n<Top>2147483647</Top>\r\n<QuaerixFields>\r\n" +
                             "</QuaerixFields>\r\n");
    EXPECT_EQ(rig.panel->Left(), c.expectedLeft);
    EXPECT_EQ(rig.panel->Width(), c.expectedWidth);
    EXPECT_EQ(rig.panel->Top(), Max);
    // The form reaches as far as the panel does.
    EXPECT_EQ(rig.form->HorzScrollBar().Range(), std::max(0, c.expectedLeft + c.expectedWidth));
    EXPECT_EQ(rig.form->VertScrollBar().Range(), Max + rig.panel->Height());
    // Scrolled as far as it goes, the range stays.
    rig.form->VertScrollBar().SetPosition(INT_MAX);
    EXPECT_EQ(rig.form->VertScrollBar().Range(), Max + rig.panel->Height());
  }
}

}  // namespace
}  // namespace quaerix
