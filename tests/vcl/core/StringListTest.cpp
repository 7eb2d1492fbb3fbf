/*
 * Checks the string list as a container, as text in two formats, and as a source of change events.
 * Text and CommaText are each tested for writing and for reading back. Changes made between
 * BeginUpdate and EndUpdate are gathered into one OnChange call. The last test covers the store
 * behind the list, which can be shared with a producer until either side changes it.
 */
#include <gtest/gtest.h>

#include "vcl/Strings.h"
#include "vcl/SysUtils.h"

namespace {

using Items = std::vector<std::string>;

TEST(StringList, TextEndsEveryLineWithCrLf) {
  vcl::TStringList list;
  list.SetStrings({"one", "", "three"});
  // Each item gets its own line end, the last one too, so an empty item shows as a bare line end
  // and an empty list gives empty text.
  EXPECT_EQ(list.Text(), "one\r\n\r\nthree\r\n");
  list.Clear();
  EXPECT_EQ(list.Text(), "");
}

TEST(StringList, SetTextSplitsAtEveryKindOfLineEnd) {
  struct Case {
    const char* text;
    Items lines;
  };
  // A carriage return followed by a line feed counts as one end, but two carriage returns count as
  // two with an empty line between. An end after the last line adds no further item, so "\r\n" is
  // one empty item while "" is none.
  const Case cases[] = {
      {"a\r\nb\nc\rd", {"a", "b", "c", "d"}},
      {"a\r\n", {"a"}},
      {"\r\n", {""}},
      {"", {}},
      {"a\n\nb", {"a", "", "b"}},
      {"a\r\rb", {"a", "", "b"}},
      {"last without end", {"last without end"}},
  };
  vcl::TStringList list;
  for (const Case& c : cases) {
    list.SetText(c.text);
    EXPECT_EQ(list.ToVector(), c.lines) << c.text;
  }
}

TEST(StringList, CommaTextQuotesItemsAndReadsThemBack) {
  vcl::TStringList list;
  list.SetStrings({"a", "b c", "", "x\"y"});
  // Quotes appear around an item with a blank, an empty item and one holding a quote, which is
  // doubled inside. Without them the blank or the empty item could be lost when the text is read
  // back.
  EXPECT_EQ(list.CommaText(), "a,\"b c\",\"\",\"x\"\"y\"");
  vcl::TStringList copy;
  copy.SetCommaText(list.CommaText());
  EXPECT_EQ(copy.ToVector(), list.ToVector());
}

TEST(StringList, IndexOfIgnoresCaseUnlessCaseSensitive) {
  vcl::TStringList list;
  // "beta" and "BETA" are equal while case is ignored, so the first of them, at 1, is found. With
  // case sensitivity on, the search passes it and reaches 2.
  list.SetStrings({"Alpha", "beta", "BETA"});
  EXPECT_EQ(list.IndexOf("ALPHA"), 0);
  EXPECT_EQ(list.IndexOf("Beta"), 1);
  EXPECT_EQ(list.IndexOf("gamma"), -1);
  list.SetCaseSensitive(true);
  EXPECT_EQ(list.IndexOf("ALPHA"), -1);
  EXPECT_EQ(list.IndexOf("BETA"), 2);
}

TEST(StringList, IndexOutOfRangeIsAListError) {
  vcl::TStringList list;
  list.Add("only");
  try {
    (void)list.Strings(5);
    FAIL() << "no error";
  } catch (const vcl::EStringListError& e) {
    EXPECT_EQ(e.Message(), "List index out of bounds (5)");
  }
  EXPECT_THROW(list.Delete(-1), vcl::EListError);
  // The list holds one item, so 3 is out of range, while 1 equals the count and is allowed because
  // it means appending.
  EXPECT_THROW(list.Insert(3, "x"), vcl::EListError);
  EXPECT_NO_THROW(list.Insert(1, "end"));
  EXPECT_EQ(list.ToVector(), (Items{"only", "end"}));
}

TEST(StringList, OnChangeFiresOncePerChangeAndOnceForABatch) {
  vcl::TStringList list;
  int changes = 0;
  list.OnChange = [&](vcl::TObject* sender) {
    // The sender must be the list itself, so that one handler can serve several lists.
    EXPECT_EQ(sender, &list);
    ++changes;
  };
  list.Add("a");
  list.Put(0, "b");
  EXPECT_EQ(changes, 2);
  // Replacing the whole content counts as a single change, however many items come in.
  list.SetStrings({"x", "y", "z"});
  EXPECT_EQ(changes, 3);
  list.BeginUpdate();
  list.Add("1");
  list.Delete(0);
  // Both edits are already made, but their event waits for EndUpdate.
  EXPECT_EQ(changes, 3);
  list.EndUpdate();
  EXPECT_EQ(changes, 4);
  list.BeginUpdate();
  list.EndUpdate();  // nothing changed in between
  EXPECT_EQ(changes, 4);
}

TEST(StringList, AssignCopiesAnotherListAndRefusesOtherClasses) {
  vcl::TStringList a;
  vcl::TStringList b;
  a.SetStrings({"p", "q"});
  b.Assign(&a);
  EXPECT_EQ(b.ToVector(), a.ToVector());
  try {
    b.Assign(nullptr);
    FAIL() << "no error";
  } catch (const vcl::EConvertError& e) {
    EXPECT_EQ(e.Message(), "Cannot assign a nil to a TStringList");
  }
}

TEST(StringList, SharesAStoreThatNeitherHolderChangesUnderTheOther) {
  vcl::TStringStore store(std::vector<std::string>{"a", "b"});
  vcl::TStringList list;
  int changes = 0;
  list.OnChange = [&](vcl::TObject*) { ++changes; };
  // Taking over a store counts as one change even though no text is copied.
  list.SetStrings(store);
  EXPECT_EQ(changes, 1);
  EXPECT_TRUE(list.Store().SharesWith(store));  // the texts are not copied
  // Edit hands out the texts for writing, so it must first part from the list that shares them.
  store.Edit().push_back("c");                  // the producer goes on with a copy of its own
  EXPECT_FALSE(list.Store().SharesWith(store));
  EXPECT_EQ(list.ToVector(), (std::vector<std::string>{"a", "b"}));
  EXPECT_EQ(store.Items(), (std::vector<std::string>{"a", "b", "c"}));
  // Sharing again brings "c" into the list, so the Put below starts from three items and has to
  // part from the store before it writes.
  list.SetStrings(store);
  list.Put(0, "x");  // and the list's own change leaves the store as it was
  EXPECT_EQ(list.ToVector(), (std::vector<std::string>{"x", "b", "c"}));
  EXPECT_EQ(store.Items(), (std::vector<std::string>{"a", "b", "c"}));
  list.SetStrings(vcl::TStringStore());
  EXPECT_EQ(list.Count(), 0);
  // The four events are the three SetStrings calls and the Put; edits to the store itself raise
  // none.
  EXPECT_EQ(changes, 4);
}

}  // namespace
