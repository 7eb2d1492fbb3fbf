#pragma once
// Saving a panel to text and loading it from text, for the filter file tests.
#include <string>
#include <vector>

#include "panel/Quaerix.h"
#include "vcl/Streams.h"

namespace quaerix::test {

inline std::string SaveText(const TQuaerix& panel) {
  vcl::TStringStream stream;
  panel.SaveToStream(stream);
  return stream.DataString();
}

inline void LoadText(TQuaerix& panel, const std::string& text) {
  vcl::TStringStream stream(text);
  panel.LoadFromStream(stream);
}

// Lines joined, each followed by CR LF.
inline std::string Lines(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\r\n";
  return text;
}

// The item element of one filter field as the writer makes it, with its empty line.
inline std::vector<std::string> Item(const std::string& style, const std::string& caseSensitive,
                                     const std::string& searcheable, const std::string& tag,
                                     const std::string& typeSearch) {
  return {"  <TQuaerixField>",
          "    <Style>" + style + "</Style>",
          "    <CaseSensitive>" + caseSensitive + "</CaseSensitive>",
          "    <Searcheable>" + searcheable + "</Searcheable>",
          "    <Tag>" + tag + "</Tag>",
          "    <TypeSearch>" + typeSearch + "</TypeSearch>",
          "  </TQuaerixField>",
          ""};
}

}  // namespace quaerix::test
