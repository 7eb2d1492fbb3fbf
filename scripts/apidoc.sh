#!/usr/bin/env bash
# Makes the API reference (HTML, Doxygen) from the public headers' comments, as a program
# includes them: <Quaerix/panel/Quaerix.h>, ...
#   scripts/apidoc.sh [build folder] [output folder]
# The build folder (build/default, configured with the default preset when it is not yet)
# provides the installed form of the headers; the reference goes to <output>/html
# (build/apidoc/html). Needs doxygen (Debian: apt-get install doxygen).
#
# The headers' comments are plain // comments; Doxygen reads them through this script's
# --filter mode, which makes a comment block before a declaration its documentation, a
# comment after a member on the same line that member's, and a header's opening comment
# the file's description.
set -euo pipefail

if [ "${1:-}" = "--filter" ]; then
  exec awk '
    # A backslash in a comment is text, not a Doxygen command.
    function doc(line) { gsub(/\\/, "\\\\\\\\", line); sub(/\/\//, "///", line); return line }
    FNR == 1 { opening = 0 }
    /^#pragma once/ { print; opening = 1; next }
    opening == 1 && /^\/\/ / { print "/// \\file"; print doc($0); opening = 2; next }
    opening == 2 && /^\/\/($| )/ { print doc($0); next }
    { if (opening) opening = 3 }
    /^}[ \t]*\/\/ namespace/ { print; next }
    /^[ \t]*\/\/($| )/ { print doc($0); next }
    /[;,{}][ \t]+\/\/ / && !/"[^"]*\/\/[^"]*"/ { sub(/[ \t]+\/\/ /, "  ///< "); print; next }
    { print }
  ' "$2"
fi

cd "$(dirname "$0")/.."
root="$(pwd)"
build="${1:-build/default}"
out="${2:-build/apidoc}"

if ! command -v doxygen > /dev/null; then
  echo "apidoc.sh: doxygen is not installed (Debian: apt-get install doxygen)" >&2
  exit 1
fi
if [ ! -f "$build/CMakeCache.txt" ]; then
  cmake --preset default > /dev/null
  build=build/default
fi
cmake --build "$build" --target quaerix_public_headers > /dev/null

build="$(cd "$build" && pwd)"
# The version and export headers (not the build's forwarding headers in the folders below).
generated="$(echo "$build"/include/Quaerix/*.h)"
mkdir -p "$out"
out="$(cd "$out" && pwd)"
version="$(sed -n 's/^#define QUAERIX_VERSION_STRING "\(.*\)"/\1/p' "$build/include/Quaerix/Version.h")"
exports="$(sed -n 's/^#  *define \(QUAERIX_[A-Z_]*EXPORT\) .*/\1=/p' "$build"/include/Quaerix/*Export.h |
  sort -u | tr '\n' ' ')"

cat > "$out/mainpage.md" <<EOF
# Quaerix $version

A query-by-example filter panel for Qt 6 Widgets programs. The panel is quaerix::TQuaerix
(\`#include <Quaerix/panel/Quaerix.h>\`), its fields quaerix::TQuaerixField, over a
dao::TDAODatabase and a dao::TDAOQuery. A program links \`Quaerix::quaerix\` (CMake) or
uses \`pkg-config --cflags --libs quaerix\`; see the project's README, "Use it in your
program".
EOF

# Doxygen reads its settings from standard input here; a Doxyfile of its own stays out of the
# tree.
doxygen - > "$out/doxygen.log" 2> "$out/warnings.log" <<EOF
PROJECT_NAME           = Quaerix
PROJECT_NUMBER         = $version
PROJECT_BRIEF          = "Query-by-example filter panel for Qt 6 Widgets programs"
OUTPUT_DIRECTORY       = $out
INPUT                  = $out/mainpage.md $build/package/include/Quaerix $generated
USE_MDFILE_AS_MAINPAGE = $out/mainpage.md
FILE_PATTERNS          = *.h *.md
RECURSIVE              = YES
INPUT_FILTER           = "$root/scripts/apidoc.sh --filter"
FILTER_SOURCE_FILES    = NO
FULL_PATH_NAMES        = YES
STRIP_FROM_PATH        = $build/package/include $build/include
STRIP_FROM_INC_PATH    = $build/package/include $build/include
EXTRACT_ALL            = YES
EXTRACT_PRIVATE        = NO
EXTRACT_STATIC         = YES
HIDE_UNDOC_RELATIONS   = NO
SHOW_INCLUDE_FILES     = YES
ENABLE_PREPROCESSING   = YES
MACRO_EXPANSION        = YES
EXPAND_ONLY_PREDEF     = YES
PREDEFINED             = $exports QUAERIX_DEPRECATED=
MARKDOWN_SUPPORT       = YES
AUTOLINK_SUPPORT       = YES
GENERATE_HTML          = YES
GENERATE_LATEX         = NO
GENERATE_TREEVIEW      = YES
HAVE_DOT               = NO
QUIET                  = YES
WARN_IF_UNDOCUMENTED   = NO
EOF
echo "API reference: $out/html/index.html (Doxygen's warnings: $out/warnings.log)"
