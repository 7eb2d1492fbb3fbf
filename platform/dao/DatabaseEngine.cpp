/*
 * Tells a server's connection string from a file path by the text alone, without touching a file
 * or the network.
 */
#include "dao/DatabaseEngine.h"

#include <cctype>

#include "vcl/SysUtils.h"

namespace dao::engine {

namespace {

// libpq's connection keywords; a string that starts with one of them and "=" is a
// keyword string.
constexpr std::string_view kKeywords[] = {"host",
                                          "hostaddr",
                                          "port",
                                          "dbname",
                                          "user",
                                          "password",
                                          "passfile",
                                          "service",
                                          "connect_timeout",
                                          "client_encoding",
                                          "options",
                                          "application_name",
                                          "sslmode",
                                          "sslrootcert",
                                          "target_session_attrs",
                                          "channel_binding",
                                          "gssencmode",
                                          "krbsrvname",
                                          "require_auth",
                                          "load_balance_hosts"};

}  // namespace

bool IsServerName(std::string_view name) {
  const std::string trimmed = vcl::Trim(name);
  // A view into trimmed, which must live as long as it.
  const std::string_view s = trimmed;
  for (std::string_view scheme : {"postgresql://", "postgres://"})
    if (s.size() >= scheme.size() && vcl::SameText(s.substr(0, scheme.size()), scheme)) return true;
  std::size_t end = 0;
  // The cast matters: isalpha is undefined for a negative char, which a non-ASCII path can hold.
  while (end < s.size() && (std::isalpha(static_cast<unsigned char>(s[end])) || s[end] == '_'))
    ++end;
  std::size_t eq = end;
  while (eq < s.size() && (s[eq] == ' ' || s[eq] == '\t')) ++eq;
  // For "host = db1" end is 4 and eq moves on to 5, where the sign stands. For "data.db" the word
  // ends at the dot, no sign follows, and the name is a path.
  if (end == 0 || eq >= s.size() || s[eq] != '=') return false;
  for (std::string_view k : kKeywords)
    if (vcl::SameText(s.substr(0, end), k)) return true;
  // A word and a sign are not enough: "notes=old.db" stays a path because "notes" is not a
  // keyword.
  return false;
}

}  // namespace dao::engine
