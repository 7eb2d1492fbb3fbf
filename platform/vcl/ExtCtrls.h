#pragma once
// Panels and splitters.
#include <string>
#include <vector>

#include "vcl/Controls.h"

#include <Quaerix/VclExport.h>

namespace vcl {

enum class TPanelBevel { bvNone, bvLowered, bvRaised, bvSpace };
QUAERIX_VCL_EXPORT const std::vector<std::string>& PanelBevelNames();

// A container with a caption and bevels. Aligned children share the client area less the
// bevels' width (BevelWidth for each bevel that is not bvNone, and the border).
class QUAERIX_VCL_EXPORT TPanel : public TWinControl {
  VCL_CLASS(TPanel)
 public:
  explicit TPanel(TComponent* AOwner);

  TPanelBevel BevelOuter() const { return bevelOuter_; }
  void SetBevelOuter(TPanelBevel v);
  TPanelBevel BevelInner() const { return bevelInner_; }
  void SetBevelInner(TPanelBevel v);
  int BevelWidth() const { return bevelWidth_; }
  void SetBevelWidth(int v);
  TBorderStyle BorderStyle() const { return borderStyle_; }
  void SetBorderStyle(TBorderStyle v);
  TAlignment Alignment() const { return alignment_; }
  void SetAlignment(TAlignment v);
  TRect AlignRect() const override;

 private:
  TPanelBevel bevelOuter_ = TPanelBevel::bvRaised;
  TPanelBevel bevelInner_ = TPanelBevel::bvNone;
  int bevelWidth_ = 1;
  TBorderStyle borderStyle_ = TBorderStyle::bsNone;
  TAlignment alignment_ = TAlignment::taCenter;
};

// A bar aligned between two controls that moves the boundary of the control it is aligned
// against: the visible sibling with the same alignment that lies right before it (above an
// alTop splitter, left of an alLeft one, below an alBottom one, right of an alRight one).
// That control keeps at least MinSize pixels.
class QUAERIX_VCL_EXPORT TSplitter : public TGraphicControl {
  VCL_CLASS(TSplitter)
 public:
  explicit TSplitter(TComponent* AOwner);

  int MinSize() const { return minSize_; }
  void SetMinSize(int v) { minSize_ = v > 0 ? v : 1; }
  bool Beveled() const { return beveled_; }
  void SetBeveled(bool v);
  // The control whose boundary the splitter moves, or nullptr.
  TControl* FindControl() const;

  TNotifyEvent OnMoved;

  // The user dragged the splitter by Delta pixels (positive: right or down). The control
  // found by FindControl grows or shrinks accordingly, within MinSize; fires OnMoved when
  // something moved. Returns the distance actually moved.
  int UserMoveBy(int Delta);

 private:
  int minSize_ = 30;
  bool beveled_ = false;
};

}  // namespace vcl
