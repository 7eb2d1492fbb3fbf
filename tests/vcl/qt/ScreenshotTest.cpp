// Screenshots of a form holding every kind of control, written as PNG files under the
// build folder for a person to look at.
#include <filesystem>

#include <QImage>
#include <QPixmap>
#include <QTimer>

#include "QtFixture.h"
#include "vcl/Buttons.h"
#include "vcl/ComCtrls.h"
#include "vcl/ExtCtrls.h"
#include "vcl/Menus.h"
#include "vcl/StdCtrls.h"

namespace vcl::qt::test {
namespace {

// Builds two scenes, a form with many kinds of control and an open pop-up menu, grabs each as an
// image and saves it as a PNG. The tests add only coarse checks, such as the image size, since the
// look itself is for a person to judge. BuildForm registers the two pictures under resource
// numbers, fills an image list and speed buttons from them, and stacks the areas from top to
// bottom; TearDown removes the registrations after the form is gone. The menu has to be grabbed
// from a timer, because Popup does not return while it is open.
const std::vector<std::string> kFunnel = {
    "16 16 3 1",        ". c None",         "X c #000080",      "Y c #FFFF00",
    "................", ".XXXXXXXXXXXXXX.", "..XXXXXXXXXXXX..", "...XXXXXXXXXX...",
    "....XXXXXXXX....", ".....XXXXXX.....", "......XXXX......", "......XXXX...Y..",
    "......XXXX..YY..", "......XXXX.YYYY.", "......XXXX...YY.", "......XXXX...Y..",
    "......XXXX..Y...", ".......XX.......", "................", "................"};
// The first string announces 16 columns, 16 rows, three colours and one character per pixel; the
// colour lines and rows that follow have to match those counts.
const std::vector<std::string> kEquals = {
    "16 16 3 1",        ". c None",         "X c #000080",      "R c #FF0000",
    "................", "................", "................", "................",
    "..XXXXXXXX......", "..XXXXXXXX......", "................", "................",
    "..XXXXXXXX..RR..", "..XXXXXXXX.RRRR.", "............RR..", "................",
    "................", "................", "................", "................"};

std::filesystem::path ShotPath(const std::string& name) {
  // The folder comes from a macro that the build must define as a path. Missing parent folders are
  // created too, and a folder that already exists is no error.
  std::filesystem::path dir(QUAERIX_SCREENSHOT_DIR);
  std::filesystem::create_directories(dir);
  return dir / name;
}

class ScreenshotTest : public QtFixture {
 protected:
  // A window laid out like a filter panel's host: a tool bar, a header panel, a scrolling
  // panel with one row per editor kind, a splitter and two memos at the bottom.
  void BuildForm() {
    // Must precede AddResource and LoadFromResourceID, which look the pictures up by these
    // numbers.
    RegisterBitmapResource(9600, kFunnel);
    RegisterBitmapResource(9601, kEquals);
    form_->SetCaption("Every control");
    // Away from the screen's corner, where the offscreen pointer rests.
    form_->SetBounds(60, 60, 581, 480);
    auto* images = new TImageList(form_);
    // The order sets the image indexes used below: the funnel is 0 and the equals sign 1.
    images->AddResource(9600);
    images->AddResource(9601);

    auto* bar = Make<TToolBar>();
    bar->SetFlat(true);
    bar->SetButtonWidth(25);
    bar->SetButtonHeight(25);
    bar->SetHeight(27);
    bar->SetImages(images);
    auto* menu = new TPopupMenu(form_);
    for (const char* caption : {"faLeft", "faRight", "faReport"}) {
      auto* item = new TMenuItem(form_);
      item->SetCaption(caption);
      menu->Items().Add(item);
    }
    // Each pair is a style and an image index; the separator has -1, no image.
    const std::vector<std::pair<TToolButtonStyle, int>> buttons = {
        {TToolButtonStyle::tbsButton, 0},
        {TToolButtonStyle::tbsButton, 1},
        {TToolButtonStyle::tbsSeparator, -1},
        {TToolButtonStyle::tbsDropDown, 1}};
    for (const auto& [style, image] : buttons) {
      auto* b = new TToolButton(form_);
      b->SetParent(bar);
      b->SetStyle(style);
      if (style == TToolButtonStyle::tbsSeparator) b->SetWidth(8);
      b->SetImageIndex(image);
      if (style == TToolButtonStyle::tbsDropDown) b->SetDropdownMenu(menu);
    }

    // The screenshot test finds this panel as form_->Controls(1), so it must stay the second
    // control placed on the form, right after the tool bar.
    auto* header = Make<TPanel>();
    header->SetAlign(TAlign::alTop);
    header->SetHeight(62);
    header->SetBevelOuter(TPanelBevel::bvLowered);
    auto* title = Make<TLabel>(header);
    // Width 0 is only a start: a label that sizes itself takes its width from the caption.
    title->SetBounds(8, 1, 0, 16);
    title->SetCaption("TQuaerix");
    title->Font().SetStyle({TFontStyle::fsBold});
    // A negative height measures the characters alone, here 13 pixels; a positive one would
    // include the spacing above them.
    title->Font().SetHeight(-13);
    auto* subtitle = Make<TLabel>(header);
    subtitle->SetBounds(8, 20, 0, 13);
    subtitle->SetCaption("The fastest, easiest way to retrive your records");
    auto* web = Make<TLabel>(header);
    web->SetBounds(8, 41, 0, 13);
    web->SetCaption("http://www.example.com");
    web->Font().SetColor(clBlue);
    web->Font().SetStyle({TFontStyle::fsUnderline});
    web->SetCursor(crHandPoint);
    auto* save = Make<TButton>(header);
    save->SetBounds(300, 6, 75, 25);
    save->SetCaption("Button1");
    auto* load = Make<TButton>(header);
    load->SetBounds(300, 32, 75, 25);
    load->SetCaption("Button2");
    auto* notes = Make<TMemo>(header);
    notes->SetBounds(385, 4, 185, 54);
    notes->SetBorderStyle(TBorderStyle::bsNone);
    notes->SetColor(clBtnFace);
    notes->Lines().SetStrings({"Set filter conditions and click", "on Search or press F1."});

    auto* box = Make<TScrollBox>();
    box->SetAlign(TAlign::alTop);
    // Seven rows fit: the last starts at 5 + 6 * 26 = 161 and its button ends at 186, inside the
    // 190.
    box->SetHeight(190);
    box->SetBorderStyle(TBorderStyle::bsNone);
    int y = 5;
    TSpeedButton* lastButton = nullptr;
    // Adds the label and condition button of one row, moves y on to the next row, and returns the
    // top for the row's editor. Every call makes a new row, so it must be called once per row.
    auto row = [&](const std::string& caption) {
      auto* label = Make<TLabel>(box);
      label->SetAutoSize(false);
      label->SetBounds(10, y, 80, 25);
      label->SetLayout(TTextLayout::tlCenter);
      label->SetCaption(caption);
      auto* sb = Make<TSpeedButton>(box);
      sb->SetBounds(92, y, 25, 25);
      sb->SetFlat(true);
      sb->Glyph().LoadFromResourceID(9601);
      sb->SetHint("Uguale a");
      sb->SetShowHint(true);
      lastButton = sb;
      const int top = y;
      // Each row is 25 high with a gap of one pixel.
      y += 26;
      // An editor 21 high sits in the middle of a 25 high row when moved down by (25 - 21) / 2 =
      // 2. The first row starts at 5, so its editor is at 7.
      return top + 2;
    };
    auto* edit = Make<TMaskEdit>(box);
    edit->SetBounds(119, row("Part.No"), 140, 21);
    edit->SetText("1234");
    auto* upper = Make<TEdit>(box);
    // Set before the text, so that "dive" is entered under the upper-case rule.
    upper->SetCharCase(TEditCharCase::ecUpperCase);
    upper->SetBounds(119, row("Description"), 140, 21);
    upper->SetText("dive");
    auto* combo = Make<TComboBox>(box);
    combo->SetStyle(TComboBoxStyle::csDropDownList);
    combo->SetBounds(119, row("Vendor name"), 140, 21);
    combo->Items().SetStrings({"Cacor Corporation", "Underwater", "Divers' Supply"});
    combo->SetItemIndex(0);
    // The result is kept because two pickers share this line; a second call would add another row.
    const int dateTop = row("Field Date");
    auto* from = Make<TDateTimePicker>(box);
    from->SetShowCheckbox(true);
    from->SetDateTime(EncodeDate(2024, 3, 1));
    from->SetBounds(119, dateTop, 140, 21);
    auto* to = Make<TDateTimePicker>(box);
    to->SetShowCheckbox(true);
    to->SetChecked(false);
    to->SetDateTime(EncodeDate(2024, 3, 31));
    to->SetBounds(261, dateTop, 140, 21);
    auto* check = Make<TCheckBox>(box);
    check->SetAllowGrayed(true);
    check->SetState(TCheckBoxState::cbGrayed);
    check->SetBounds(119, row("Field Boolean"), 20, 17);
    auto* time = Make<TDateTimePicker>(box);
    time->SetKind(TDateTimeKind::dtkTime);
    // Only a time is given, which leaves the day part of the value at zero.
    time->SetDateTime(EncodeTime(9, 45, 0, 0));
    time->SetBounds(119, row("Field Time"), 140, 21);
    auto* nullLabel = Make<TLabel>(box);
    nullLabel->SetAutoSize(false);
    nullLabel->SetLayout(TTextLayout::tlCenter);
    nullLabel->Font().SetStyle({TFontStyle::fsBold});
    nullLabel->SetBounds(119, row("Vendor No"), 145, 21);
    // The condition button of the last row shows the pressed look its menu gives it.
    lastButton->SetDown(true);
    nullLabel->SetCaption("Non contiene valore");

    auto* splitter = Make<TSplitter>();
    splitter->SetAlign(TAlign::alTop);
    splitter->SetHeight(3);
    // Takes what the areas above leave over: by the heights set here, 480 - 27 - 62 - 190 - 3 =
    // 198 pixels.
    auto* bottom = Make<TPanel>();
    bottom->SetAlign(TAlign::alClient);
    bottom->SetBevelOuter(TPanelBevel::bvNone);
    auto* caption = Make<TLabel>(bottom);
    caption->SetAlign(TAlign::alTop);
    caption->SetAutoSize(false);
    caption->SetHeight(13);
    caption->SetLayout(TTextLayout::tlCenter);
    caption->SetCaption("Filter description :");
    auto* description = Make<TMemo>(bottom);
    description->SetAlign(TAlign::alLeft);
    description->SetWidth(273);
    description->SetReadOnly(true);
    description->SetBorderStyle(TBorderStyle::bsNone);
    description->SetColor(clBtnFace);
    description->SetScrollBars(TScrollStyle::ssVertical);
    description->Lines().SetStrings({"Part.No uguale a 1234", "Description comincia con DIVE"});
    auto* split2 = Make<TSplitter>(bottom);
    // Aligned left after the description memo, the splitter stands at that memo's right edge, and
    // the last memo fills the rest.
    split2->SetAlign(TAlign::alLeft);
    split2->SetWidth(3);
    auto* sql = Make<TMemo>(bottom);
    sql->SetAlign(TAlign::alClient);
    sql->SetReadOnly(true);
    sql->SetColor(clBtnFace);
    sql->SetScrollBars(TScrollStyle::ssVertical);
    sql->Lines().SetStrings({"SELECT * FROM parts", "WHERE PartNo =  PartNo1"});
  }
  void TearDown() override {
    // The form goes first, so no control is left when its pictures are unregistered. This also
    // runs after the menu test, which registers neither number.
    QtFixture::TearDown();
    UnregisterBitmapResource(9600);
    UnregisterBitmapResource(9601);
  }
};

TEST_F(ScreenshotTest, FormWithEveryControl) {
  BuildForm();
  ShowForm();
  QWidget* window = NativeWidget(form_);
  // Lets pending layout and paint events run, so that the picture shows the finished form.
  QCoreApplication::processEvents();
  // Grabs the widget and its children but not the window's frame, which is why the size below
  // equals the form's bounds.
  const QPixmap shot = window->grab();
  const std::filesystem::path path = ShotPath("every-control.png");
  ASSERT_TRUE(shot.save(QString::fromStdString(path.string()), "PNG"));
  // Reading the file back checks what was written to disk and not just the picture in memory.
  const QImage saved(QString::fromStdString(path.string()));
  EXPECT_EQ(saved.size(), QSize(581, 480));
  // The header's lowered bevel starts under the tool bar: its top edge is a shadow line,
  // darker than the face of the panel.
  const int top = NativeWidget(form_->Controls(1))->y();
  EXPECT_LT(qGray(saved.pixel(100, top)), qGray(saved.pixel(100, top + 10)));
}

TEST_F(ScreenshotTest, PopupMenuWithMarks) {
  auto* menu = new TPopupMenu(form_);
  const std::vector<std::string> captions = {
      "Uguale a", "Maggiore di",         "Compreso", "Non contiene valore",
      "-",        "Maiuscole/minuscole", "-",        "Pulisci campo"};
  for (const std::string& caption : captions) {
    auto* item = new TMenuItem(form_);
    item->SetCaption(caption);
    // These four captions form one radio group through the shared index 1; the others stay plain
    // items.
    if (caption == "Uguale a" || caption == "Maggiore di" || caption == "Compreso" ||
        caption == "Non contiene valore") {
      item->SetRadioItem(true);
      item->SetGroupIndex(1);
    }
    menu->Items().Add(item);
  }
  // Indexes count separators as well: 2 is "Compreso" and 5 is "Maiuscole/minuscole", just after
  // the dash at 4.
  menu->Items().Items(2)->SetChecked(true);
  menu->Items().Items(5)->SetChecked(true);
  // Marked and disabled together, to show how a greyed check mark looks.
  menu->Items().Items(5)->SetEnabled(false);
  ShowForm();
  QImage image;
  // Must be queued before Popup. Capturing image by reference works because the timer fires while
  // Popup is still running in this function.
  QTimer::singleShot(0, [&image] {
    QWidget* popup = QApplication::activePopupWidget();
    // Without a menu the image stays null, and the assertion after Popup reports it.
    if (popup == nullptr) return;
    image = popup->grab().toImage();
    // Sent after the grab, because Escape closes the menu and lets Popup return.
    QTest::keyClick(popup, Qt::Key_Escape);
  });
  // Escape chooses nothing, so the result is null.
  EXPECT_EQ(menu->Popup(200, 150), nullptr);
  ASSERT_FALSE(image.isNull());
  const std::filesystem::path path = ShotPath("popup-menu.png");
  ASSERT_TRUE(image.save(QString::fromStdString(path.string()), "PNG"));
  // Six of the eight entries carry text, so the menu must be taller than six rows of 16 pixels,
  // which is 96.
  EXPECT_GT(image.height(), 6 * 16);
}

}  // namespace
}  // namespace vcl::qt::test
