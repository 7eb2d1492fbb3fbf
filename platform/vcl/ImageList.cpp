// TImageList: images of one size by index.
#include "vcl/Graphics.h"
#include "vcl/SysUtils.h"
#include "vcl/TypInfo.h"

namespace vcl {

// Holds separately allocated copies of bitmaps that all share one width and height, and publishes
// that size as properties. A picture enters through Add, either directly or from a resource by way
// of AddResource, and is reached afterwards by its position. Bitmap makes the range check that
// GetBitmap and Delete rely on. Changes to the list of images end in OnChange, while a change of
// size does not fire it.
const TClassInfo& TImageList::StaticClass() {
  using C = TImageList;
  static const TClassInfo info("TImageList", &TComponent::StaticClass(),
                               {prop::Integer<C, int>("Width", &C::Width, &C::SetWidth),
                                prop::Integer<C, int>("Height", &C::Height, &C::SetHeight)});
  return info;
}

TImageList::TImageList(TComponent* AOwner) : TComponent(AOwner) {}

TImageList::~TImageList() {
  // Frees the images directly rather than through Clear, so OnChange does not fire from a list
  // that is being destroyed.
  for (TBitmap* b : images_) delete b;
}

void TImageList::SetWidth(int v) {
  if (v == width_) return;
  // The current width is accepted above even while images are held; a width of zero or less is
  // refused even when the list is empty.
  if (!images_.empty() || v <= 0) throw EInvalidOperation(Text(msg::InvalidImageSize));
  width_ = v;
}

void TImageList::SetHeight(int v) {
  if (v == height_) return;
  if (!images_.empty() || v <= 0) throw EInvalidOperation(Text(msg::InvalidImageSize));
  height_ = v;
}

int TImageList::Add(const TBitmap& image) {
  if (image.Width() != width_ || image.Height() != height_)
    throw EInvalidOperation(Text(msg::InvalidImageSize));
  auto* copy = new TBitmap();
  copy->Assign(const_cast<TBitmap*>(&image));
  images_.push_back(copy);
  Changed();
  return Count() - 1;
}

int TImageList::AddResource(int id) {
  TBitmap b;
  b.LoadFromResourceID(id);
  return Add(b);
}

const TBitmap& TImageList::Bitmap(int index) const {
  if (index < 0 || index >= Count())
    throw EListError(FormatMessage(msg::ListIndexError, std::int64_t{index}));
  return *images_[static_cast<std::size_t>(index)];
}

void TImageList::GetBitmap(int index, TBitmap& dest) const {
  dest.Assign(const_cast<TBitmap*>(&Bitmap(index)));
}

void TImageList::Delete(int index) {
  Bitmap(index);  // range check
  delete images_[static_cast<std::size_t>(index)];
  // Later images move down by one: deleting index 1 of three makes the image at 2 the new 1.
  images_.erase(images_.begin() + index);
  Changed();
}

void TImageList::Clear() {
  if (images_.empty()) return;
  for (TBitmap* b : images_) delete b;
  images_.clear();
  Changed();
}

void TImageList::Changed() {
  if (OnChange) OnChange(this);
}

}  // namespace vcl
