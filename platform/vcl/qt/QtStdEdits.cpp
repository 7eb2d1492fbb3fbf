// Peers of the text controls: edit boxes, the combo box and the memo.
#include <algorithm>

#include <QComboBox>
#include <QCoreApplication>
#include <QLineEdit>
#include <QListView>
#include <QPlainTextEdit>
#include <QProxyStyle>
#include <QStringListModel>
#include <QTextDocument>
#include <QTextOption>

#include "vcl/StdCtrls.h"
#include "vcl/qt/QtGraphics.h"
#include "vcl/qt/QtPeer.h"
#include "vcl/qt/QtRegistration.h"

namespace vcl::qt {

namespace {

// Text controls paint their colour behind the text.
void PaintBase(QPalette& palette, const QColor& color) {
  for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive})
    palette.setColor(group, QPalette::Base, color);
}

// Replaces the text of a line edit, keeping the caret where it was as far as the text
// allows (the control may change what the user typed, upper-casing it for instance).
void ReplaceLineText(QLineEdit& edit, const QString& text) {
  if (edit.text() == text) return;
  const int caret = edit.cursorPosition();
  const bool atEnd = caret == edit.text().size();
  const bool focused = edit.hasFocus();
  edit.setText(text);
  // A caret at the end stays there (a value taken from a list of suggestions is longer).
  if (focused)
    edit.setCursorPosition(atEnd ? static_cast<int>(text.size())
                                 : std::min(caret, static_cast<int>(text.size())));
}

// ---- Edit box -------------------------------------------------------------------------

class TQtEditPeer : public TQtControlPeer {
 public:
  explicit TQtEditPeer(TCustomEdit& edit) : TQtControlPeer(edit, new QLineEdit), edit_(edit) {
    WatchKeys(Native());
    QObject::connect(Native(), &QLineEdit::textEdited, this, [this](const QString& text) {
      if (!Applying()) UserEdited(text);
    });
  }

 protected:
  void Apply(TPeerChange what) override {
    const bool all = what == TPeerChange::pcAll;
    // The native limit never cuts text that code assigned: the control allows longer
    // text from code and refuses only typing beyond the limit.
    if (all || what == TPeerChange::pcText || what == TPeerChange::pcMaxLength ||
        what == TPeerChange::pcCharCase) {
      const QString text = ToQString(edit_.Text());
      const int limit = edit_.MaxLength() > 0
                            ? std::max(edit_.MaxLength(), static_cast<int>(text.size()))
                            : 32767;
      if (Native()->maxLength() < limit) Native()->setMaxLength(limit);
      ReplaceLineText(*Native(), text);
      if (Native()->maxLength() != limit) Native()->setMaxLength(limit);
    }
    if (all || what == TPeerChange::pcReadOnly) Native()->setReadOnly(edit_.ReadOnly());
    if (all || what == TPeerChange::pcStyle)
      Native()->setFrame(edit_.BorderStyle() == TBorderStyle::bsSingle);
  }
  void PaintColor(QPalette& palette, const QColor& color) const override {
    PaintBase(palette, color);
  }
  bool FillsBackground() const override { return false; }

 private:
  void UserEdited(const QString& text) {
    const std::string proposed = FromQString(text);
    if (!Report([this, &proposed] { edit_.UserEdit(proposed); })) return;
    // The control may have refused or changed the edit; show what it keeps.
    ApplyingScope scope(*this);
    Apply(TPeerChange::pcText);
  }
  QLineEdit* Native() const { return static_cast<QLineEdit*>(Widget()); }
  TCustomEdit& edit_;
};

// ---- Combo box ------------------------------------------------------------------------

// A long list must not be measured item by item: the pop-up opens as a list under the box
// (not as a menu sized to its widest item), and the list view takes every row to be as
// high as the first.
class TQtListPopupStyle : public QProxyStyle {
 public:
  int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                QStyleHintReturn* returnData) const override {
    if (hint == QStyle::SH_ComboBox_Popup) return 0;
    return QProxyStyle::styleHint(hint, option, widget, returnData);
  }
};

QStyle* ListPopupStyle() {
  static QPointer<TQtListPopupStyle> style;
  if (style.isNull()) {
    style = new TQtListPopupStyle;
    style->setParent(QCoreApplication::instance());
  }
  return style;
}

class TQtComboBoxPeer : public TQtControlPeer {
 public:
  explicit TQtComboBoxPeer(TComboBox& box) : TQtControlPeer(box, new QComboBox), box_(box) {
    model_ = new QStringListModel(Native());
    Native()->setModel(model_);
    Native()->setStyle(ListPopupStyle());
    Native()->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    Native()->setMinimumContentsLength(1);
    Native()->setInsertPolicy(QComboBox::NoInsert);
    if (auto* list = qobject_cast<QListView*>(Native()->view())) list->setUniformItemSizes(true);
    WatchKeys(Native());
    QObject::connect(Native(), &QComboBox::activated, this, [this](int index) {
      if (!Applying()) UserChose(index);
    });
  }

 protected:
  void Apply(TPeerChange what) override {
    const bool all = what == TPeerChange::pcAll;
    if (all || what == TPeerChange::pcStyle) ApplyStyle();
    if (all || what == TPeerChange::pcItems) {
      // One replacement of the whole list, whatever its length.
      QStringList items;
      const TComboBoxItems& source = box_.Items();
      items.reserve(source.Count());
      for (int i = 0; i < source.Count(); ++i) items.append(ToQString(source.Strings(i)));
      model_->setStringList(items);
    }
    if (all || what == TPeerChange::pcItems || what == TPeerChange::pcItemIndex ||
        what == TPeerChange::pcText) {
      if (Native()->currentIndex() != box_.ItemIndex()) Native()->setCurrentIndex(box_.ItemIndex());
      if (QLineEdit* line = Native()->lineEdit()) ReplaceLineText(*line, ToQString(box_.Text()));
    }
  }
  void PaintColor(QPalette& palette, const QColor& color) const override {
    PaintBase(palette, color);
  }
  bool FillsBackground() const override { return false; }

 private:
  void ApplyStyle() {
    const bool editable = box_.Style() != TComboBoxStyle::csDropDownList;
    if (Native()->isEditable() == editable) return;
    Native()->setEditable(editable);
    if (QLineEdit* line = Native()->lineEdit()) {
      WatchKeys(line);
      QObject::connect(line, &QLineEdit::textEdited, this, [this](const QString& text) {
        if (!Applying()) UserTyped(text);
      });
    }
    Native()->setMaxVisibleItems(std::max(1, box_.DropDownCount()));
  }
  void UserChose(int index) {
    if (!Report([this, index] { box_.UserSelect(index); })) return;
    ApplyingScope scope(*this);
    Apply(TPeerChange::pcItemIndex);
  }
  void UserTyped(const QString& text) {
    const std::string proposed = FromQString(text);
    if (!Report([this, &proposed] { box_.UserEdit(proposed); })) return;
    ApplyingScope scope(*this);
    Apply(TPeerChange::pcText);
  }
  QComboBox* Native() const { return static_cast<QComboBox*>(Widget()); }
  TComboBox& box_;
  QStringListModel* model_ = nullptr;
};

// ---- Memo -----------------------------------------------------------------------------

QString JoinLines(const TStrings& lines) {
  QString text;
  for (int i = 0; i < lines.Count(); ++i) {
    if (i > 0) text += QLatin1Char('\n');
    text += ToQString(lines.Strings(i));
  }
  return text;
}

// Whether the widget's text holds the memo's lines. A line break at the very end makes no
// line of its own (the user has just pressed Return), so the widget may keep it.
bool ShowsLines(const QString& shown, const TStrings& lines) {
  QStringList parts = shown.split(QLatin1Char('\n'));
  if (!parts.isEmpty() && parts.last().isEmpty()) parts.removeLast();
  if (parts.size() != lines.Count()) return false;
  for (int i = 0; i < lines.Count(); ++i)
    if (parts[i] != ToQString(lines.Strings(i))) return false;
  return true;
}

constexpr int kMemoMargin = 2;

class TQtMemoPeer : public TQtControlPeer {
 public:
  explicit TQtMemoPeer(TMemo& memo) : TQtControlPeer(memo, new QPlainTextEdit), memo_(memo) {
    Native()->setTabChangesFocus(true);
    // The classic memo keeps a narrow margin round its text, not Qt's 4 pixels.
    Native()->document()->setDocumentMargin(kMemoMargin);
    WatchKeys(Native());
    WatchKeys(Native()->viewport());
    QObject::connect(Native(), &QPlainTextEdit::textChanged, this, [this] {
      if (!Applying()) UserEdited();
    });
  }

 protected:
  void Apply(TPeerChange what) override {
    const bool all = what == TPeerChange::pcAll;
    if (all || what == TPeerChange::pcText) {
      if (!ShowsLines(Native()->toPlainText(), memo_.Lines()))
        Native()->setPlainText(JoinLines(memo_.Lines()));
    }
    if (all || what == TPeerChange::pcReadOnly) {
      Native()->setReadOnly(memo_.ReadOnly());
      // A read-only memo still shows its caret and moves it by the keys, as the classic
      // one does, so that the focus is there to see.
      if (memo_.ReadOnly())
        Native()->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    }
    if (all || what == TPeerChange::pcStyle || what == TPeerChange::pcAlignment) ApplyLook();
  }
  void PaintColor(QPalette& palette, const QColor& color) const override {
    PaintBase(palette, color);
  }
  bool FillsBackground() const override { return false; }

 private:
  void ApplyLook() {
    const TScrollStyle bars = memo_.ScrollBars();
    const bool vertical = bars == TScrollStyle::ssVertical || bars == TScrollStyle::ssBoth;
    const bool horizontal = bars == TScrollStyle::ssHorizontal || bars == TScrollStyle::ssBoth;
    Native()->setVerticalScrollBarPolicy(vertical ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
    Native()->setHorizontalScrollBarPolicy(horizontal ? Qt::ScrollBarAlwaysOn
                                                      : Qt::ScrollBarAlwaysOff);
    // A horizontal scroll bar means long lines stay long, as in the classic memo.
    const bool wrap = memo_.WordWrap() && !horizontal;
    Native()->setLineWrapMode(wrap ? QPlainTextEdit::WidgetWidth : QPlainTextEdit::NoWrap);
    Native()->setFrameStyle(memo_.BorderStyle() == TBorderStyle::bsSingle
                                ? (QFrame::StyledPanel | QFrame::Sunken)
                                : QFrame::NoFrame);
    QTextOption option = Native()->document()->defaultTextOption();
    option.setAlignment(ToQtHorizontal(memo_.Alignment()));
    Native()->document()->setDefaultTextOption(option);
  }
  void UserEdited() {
    const std::string proposed = FromQString(Native()->toPlainText());
    if (!Report([this, &proposed] { memo_.UserEdit(proposed); })) return;
    ApplyingScope scope(*this);
    Apply(TPeerChange::pcText);
  }
  QPlainTextEdit* Native() const { return static_cast<QPlainTextEdit*>(Widget()); }
  TMemo& memo_;
};

}  // namespace

void RegisterStdEditsPeers(IWidgetSet& set) {
  set.RegisterPeer(TCustomEdit::StaticClass(), [](TControl& c) {
    return std::make_unique<TQtEditPeer>(static_cast<TCustomEdit&>(c));
  });
  set.RegisterPeer(TComboBox::StaticClass(), [](TControl& c) {
    return std::make_unique<TQtComboBoxPeer>(static_cast<TComboBox&>(c));
  });
  set.RegisterPeer(TMemo::StaticClass(), [](TControl& c) {
    return std::make_unique<TQtMemoPeer>(static_cast<TMemo&>(c));
  });
}

}  // namespace vcl::qt
