#pragma once
// TDataSource joins a dataset to data-aware controls; each control listens through a
// TDataLink on the source.
#include <vector>

#include "db/DataSet.h"
#include "vcl/Classes.h"

#include <Quaerix/DbExport.h>

namespace db {

class TDataLink;

class QUAERIX_DB_EXPORT TDataSource : public vcl::TComponent {
  VCL_CLASS(TDataSource)
 public:
  explicit TDataSource(vcl::TComponent* AOwner);
  ~TDataSource() override;

  // A plain reference, cleared when the dataset is destroyed.
  TDataSet* DataSet() const { return dataSet_; }
  void SetDataSet(TDataSet* Value);
  int LinkCount() const { return static_cast<int>(links_.size()); }

 protected:
  void Notification(vcl::TComponent* AComponent, vcl::TOperation Operation) override;

 private:
  friend class TDataSet;
  friend class TDataLink;
  void Broadcast(TDataEvent Event);
  void DataSetGone();

  TDataSet* dataSet_ = nullptr;
  std::vector<TDataLink*> links_;
};

// A listener on a data source. Descendants override what they need.
class QUAERIX_DB_EXPORT TDataLink {
 public:
  TDataLink() = default;
  TDataLink(const TDataLink&) = delete;
  TDataLink& operator=(const TDataLink&) = delete;
  virtual ~TDataLink();

  TDataSource* DataSource() const { return source_; }
  void SetDataSource(TDataSource* Value);
  TDataSet* DataSet() const { return source_ != nullptr ? source_->DataSet() : nullptr; }
  bool Active() const { return DataSet() != nullptr && DataSet()->Active(); }

 protected:
  friend class TDataSource;
  // The dataset opened or closed, or the link now reaches another dataset (or none).
  virtual void ActiveChanged() {}
  // The current record moved.
  virtual void RecordMoved() {}
  // Anything else: a new statement, the records refreshed, controls enabled again.
  virtual void DataSetChanged() {}

 private:
  TDataSource* source_ = nullptr;
};

}  // namespace db
