# What scripts/format and ci/format_check.sh share: the formatter, Debian
# 12's clang-format (scripts/packages.txt), and the tracked C++ files.
clang_format="$(command -v clang-format-14 || command -v clang-format || true)"
if [ -z "$clang_format" ]; then
  echo "clang-format is missing: ./scripts/bootstrap clang-format" >&2
  exit 2
fi
if ! "$clang_format" --version | grep -q "version 14\."; then
  echo "warning: $("$clang_format" --version) lays out code unlike Debian 12's clang-format 14" >&2
fi

# The tracked C++ sources and headers, NUL-separated.
cpp_files() { git ls-files -z -- '*.cpp' '*.hpp' '*.h' '*.cc' '*.c'; }
