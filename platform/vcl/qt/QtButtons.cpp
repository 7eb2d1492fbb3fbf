// The speed button's peer: a tool button that never takes the focus, flat when asked, with
// the glyph as its icon and Down as its pressed look.
#include <QIcon>
#include <QToolButton>

#include "vcl/Buttons.h"
#include "vcl/qt/QtGraphics.h"
#include "vcl/qt/QtPeer.h"
#include "vcl/qt/QtRegistration.h"

namespace vcl::qt {

namespace {

class TQtSpeedButtonPeer : public TQtControlPeer {
 public:
  explicit TQtSpeedButtonPeer(TSpeedButton& button)
      : TQtControlPeer(button, new QToolButton), button_(button) {
    Native()->setFocusPolicy(Qt::NoFocus);
    QObject::connect(Native(), &QToolButton::clicked, this, [this] {
      if (Applying()) return;
      if (!Report([this] { button_.UserClick(); })) return;
      // A mouse release lets the native button up; the control says whether it stays down.
      ApplyingScope scope(*this);
      Native()->setDown(button_.Down());
    });
  }

 protected:
  void Apply(TPeerChange what) override {
    const bool all = what == TPeerChange::pcAll;
    if (all || what == TPeerChange::pcStyle) Native()->setAutoRaise(button_.Flat());
    if (all || what == TPeerChange::pcGlyph || what == TPeerChange::pcText) {
      const QPixmap glyph = ToQPixmap(button_.Glyph());
      Native()->setIcon(glyph.isNull() ? QIcon() : QIcon(glyph));
      if (!glyph.isNull()) Native()->setIconSize(glyph.size());
      Native()->setText(ToQString(button_.Caption()));
      Native()->setToolButtonStyle(
          button_.Caption().empty()
              ? Qt::ToolButtonIconOnly
              : (glyph.isNull() ? Qt::ToolButtonTextOnly : Qt::ToolButtonTextBesideIcon));
    }
    if (all || what == TPeerChange::pcState) Native()->setDown(button_.Down());
  }
  void PaintColor(QPalette& palette, const QColor& color) const override {
    palette.setColor(QPalette::Button, color);
  }
  bool FillsBackground() const override { return false; }

 private:
  QToolButton* Native() const { return static_cast<QToolButton*>(Widget()); }
  TSpeedButton& button_;
};

}  // namespace

void RegisterButtonsPeers(IWidgetSet& set) {
  set.RegisterPeer(TSpeedButton::StaticClass(), [](TControl& c) {
    return std::make_unique<TQtSpeedButtonPeer>(static_cast<TSpeedButton&>(c));
  });
}

}  // namespace vcl::qt
