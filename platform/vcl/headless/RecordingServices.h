#pragma once
// Services for tests: records message boxes, errors, beeps, cursors, shell opens and
// pop-ups, and lets the test decide message-box results, menu choices and text widths.
// Constructing one puts it in place as Services(); destroying it puts the previous
// services back.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "vcl/Services.h"

#include <Quaerix/VclExport.h>

namespace vcl {

class QUAERIX_VCL_EXPORT RecordingServices : public TServices {
 public:
  struct MessageBoxCall {
    std::string Text;
    std::string Caption;
    int Flags = 0;
  };
  struct PopupCall {
    TPopupMenu* Menu = nullptr;
    int X = 0;
    int Y = 0;
    std::vector<TMenuItem*> Items;  // the visible items offered
  };

  RecordingServices();
  ~RecordingServices() override;

  int MessageBox(const std::string& Text, const std::string& Caption, int Flags) override;
  void SetCursor(TCursor Cursor) override { Cursors.push_back(Cursor); }
  TMenuItem* Popup(TPopupMenu& Menu, int X, int Y) override;
  std::optional<int> TextWidth(const TFont& Font, const std::string& Text) override;
  void ShellOpen(const std::string& Url) override { ShellOpens.push_back(Url); }
  void Beep() override { ++Beeps; }

  // ---- What happened ----------------------------------------------------------------
  std::vector<MessageBoxCall> MessageBoxes;  // errors shown through ShowError included
  std::vector<TCursor> Cursors;              // every cursor set, in order
  std::vector<std::string> ShellOpens;
  std::vector<PopupCall> Popups;
  std::vector<std::string> Measured;  // every text measured
  int Beeps = 0;

  // ---- What the test decides ----------------------------------------------------------
  // The answer of every message box (the first button's result when unset).
  std::function<int(const MessageBoxCall&)> MessageBoxAnswer;
  // Chooses among the visible items of a pop-up (nullptr dismisses it); when unset every
  // pop-up is dismissed.
  std::function<TMenuItem*(const std::vector<TMenuItem*>& VisibleItems)> PopupChoice;
  // Width per character (UTF-8 code point) of measured text; empty makes every
  // measurement fail.
  std::optional<int> CharWidth = 7;
  void FailTextWidth() { CharWidth.reset(); }

  TCursor LastCursor() const { return Cursors.empty() ? crDefault : Cursors.back(); }

 private:
  TServices* previous_;
};

}  // namespace vcl
