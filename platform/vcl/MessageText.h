#pragma once
// A message as a message box shows it. The box breaks long lines at blanks, which would cut
// a quoted value or a tag in two ("... does not begin with <?XML version =" and "\"1.0\"?>"
// on the next line), and it may break after a sign too ("<?" and "XML ..." on the next);
// inside one, the blanks are shown as no-break spaces and every sign is held to its
// neighbours by word joiners (U+2060, which nothing shows or reads).
#include <cstddef>
#include <string>
#include <string_view>

#include <Quaerix/VclExport.h>

namespace vcl {

// The message with every blank inside a quoted value ('...' or "...") or a tag (<...>)
// turned into U+00A0 and a U+2060 on either side of each sign (a character other than a
// letter, a digit, a blank or a quote) inside it, so that no line of the box begins or ends inside
// one; nothing else changes. Between letters and digits no line breaks anyway. A quote opens only where no letter or digit stands before it and closes only
// where none follows it, so the apostrophe of "l'elenco" or "un'ora" opens and closes
// nothing; a tag opens at a "<" with no blank after it ("Qty < 5" is no tag). A piece of
// more than MaxChars characters, or one that a line break or the message's end cuts
// short, is left as it is: it could not fit on one line of the box anyway.
QUAERIX_VCL_EXPORT std::string KeepQuotedTogether(std::string_view Message,
                                                  std::size_t MaxChars = 80);

}  // namespace vcl
