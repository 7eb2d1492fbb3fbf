#pragma once
// String lists and comma-text splitting.
#include <string>
#include <string_view>
#include <vector>

#include "vcl/Classes.h"
#include "vcl/StringStore.h"

#include <Quaerix/VclExport.h>

namespace vcl {

// Comma-text splitting: characters with codes 1 to 32 at the start are skipped; then, until
// the text ends, an item is either a double-quoted string (quotes removed, two double quotes
// inside standing for one) or the run of characters up to, not including, the next comma or
// the next character with a code of 32 or less; after an item, characters with codes 1 to 32
// are skipped, and if a comma follows, it and the characters with codes 1 to 32 after it are
// skipped too. A NUL character ends the text.
QUAERIX_VCL_EXPORT std::vector<std::string> SplitCommaText(std::string_view text);
// The reverse: items joined by commas, an item quoted (inner quotes doubled) when it is
// empty or holds a character with a code up to 32, a comma or a double quote.
QUAERIX_VCL_EXPORT std::string JoinCommaText(const std::vector<std::string>& items);
// Quotes one item as above when it needs it; otherwise returns it unchanged.
QUAERIX_VCL_EXPORT std::string QuoteCommaItem(std::string_view item);

class QUAERIX_VCL_EXPORT TStrings : public TPersistent {
  VCL_CLASS(TStrings)
 public:
  virtual int Count() const = 0;
  virtual const std::string& Strings(int index) const = 0;  // EStringListError out of range
  virtual void Put(int index, const std::string& s) = 0;
  virtual void Insert(int index, const std::string& s) = 0;
  virtual void Delete(int index) = 0;
  virtual void Clear() = 0;
  int Add(const std::string& s);  // returns the new index
  void AddStrings(const std::vector<std::string>& items);
  virtual int IndexOf(std::string_view s) const;

  // Every string followed by CR LF. Setting splits at CR LF, LF or CR.
  std::string Text() const;
  void SetText(std::string_view text);
  std::string CommaText() const;
  void SetCommaText(std::string_view text);
  std::vector<std::string> ToVector() const;
  // Replaces the whole list at once; a list given by value may be taken over as it is.
  virtual void SetStrings(const std::vector<std::string>& items);
  virtual void SetStrings(std::vector<std::string>&& items) { SetStrings(items); }
  // The same from a store: a list that keeps its items in a store shares it, no text copied.
  virtual void SetStrings(const TStringStore& items) { SetStrings(items.Items()); }

  void Assign(TPersistent* Source) override;  // from another TStrings

  void BeginUpdate();
  void EndUpdate();
  TNotifyEvent OnChange;  // after every change (once at the last EndUpdate)

 protected:
  void Changed();
  int updateCount_ = 0;
  bool changedWhileUpdating_ = false;
};

class QUAERIX_VCL_EXPORT TStringList : public TStrings {
  VCL_CLASS(TStringList)
 public:
  TStringList() = default;
  int Count() const override { return items_.Count(); }
  const std::string& Strings(int index) const override;
  void Put(int index, const std::string& s) override;
  void Insert(int index, const std::string& s) override;
  void Delete(int index) override;
  void Clear() override;
  int IndexOf(std::string_view s) const override;  // honours CaseSensitive
  // One assignment of the whole list and one change, however many items come.
  void SetStrings(const std::vector<std::string>& items) override;
  void SetStrings(std::vector<std::string>&& items) override;
  // Shares the store: its holders change it only by copy on write, so these items stay as
  // they are until this list is changed.
  void SetStrings(const TStringStore& items) override;
  const TStringStore& Store() const { return items_; }

  bool CaseSensitive() const { return caseSensitive_; }
  void SetCaseSensitive(bool v) { caseSensitive_ = v; }

 private:
  TStringStore items_;
  bool caseSensitive_ = false;  // look-ups ignore letter case by default
};

}  // namespace vcl
