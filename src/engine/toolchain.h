#pragma once
// What the web build's compiler (emscripten 3.1.6: clang 14 with its own libc++) lacks of
// C++20, filled in here so the rest of the code is written once for both builds.
#if __has_include(<coroutine>)
#include <coroutine>
#else
// This libc++ has its coroutines under their draft name; clang 14 looks there itself.
#include <experimental/coroutine>
namespace std {
using std::experimental::coroutine_handle;
using std::experimental::noop_coroutine;
using std::experimental::suspend_always;
using std::experimental::suspend_never;
}  // namespace std
#endif

// Whether std::vector can be made in a constant expression (C++20's constexpr containers):
// libstdc++ 12 can, libc++ before 15 cannot.
#if defined(_LIBCPP_VERSION) && _LIBCPP_VERSION < 15000
#define WATERPARK_CONSTEXPR_VECTOR 0
#else
#define WATERPARK_CONSTEXPR_VECTOR 1
#endif

// std::to_chars and std::from_chars for floating point (C++17), which libc++ before 14 lacks:
// eng::to_chars and eng::from_chars are the standard ones where they exist. The stand-in
// writes the shortest digits that read back exactly (as the standard's does) through printf's
// %g, so only its choice between 0.0001 and 1e-04 can differ from the standard's.
#include <charconv>
#if defined(_LIBCPP_VERSION) && _LIBCPP_VERSION < 14000
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>
#include <system_error>
#include <type_traits>
#endif

namespace eng {
using std::from_chars;
using std::to_chars;
#if defined(_LIBCPP_VERSION) && _LIBCPP_VERSION < 14000
template <class T, std::enable_if_t<std::is_floating_point_v<T>, int> = 0>
std::to_chars_result to_chars(char* first, char* last, T value) {
  char buf[64];
  int n = 0;
  for (int digits = 1; digits <= std::numeric_limits<T>::max_digits10; ++digits) {
    n = std::snprintf(buf, sizeof buf, "%.*g", digits, static_cast<double>(value));
    if (value != value || static_cast<T>(std::strtod(buf, nullptr)) == value) break;
  }
  if (n < 0 || n > last - first) return {last, std::errc::value_too_large};
  std::memcpy(first, buf, static_cast<size_t>(n));
  return {first + n, std::errc()};
}
template <class T, std::enable_if_t<std::is_floating_point_v<T>, int> = 0>
std::from_chars_result from_chars(const char* first, const char* last, T& value) {
  // The standard's form only: no leading blanks or plus sign, no hexadecimal.
  const std::string text(first, last);
  if (text.empty() || text[0] == ' ' || text[0] == '\t' || text[0] == '\n' || text[0] == '+' ||
      text.find_first_of("xX") != std::string::npos)
    return {first, std::errc::invalid_argument};
  char* end = nullptr;
  errno = 0;
  const double v = std::strtod(text.c_str(), &end);
  const auto used = end - text.c_str();
  if (used == 0) return {first, std::errc::invalid_argument};
  if (errno == ERANGE || (std::is_same_v<T, float> && v == v &&
                          (v > std::numeric_limits<float>::max() || v < -std::numeric_limits<float>::max()) &&
                          v != std::numeric_limits<double>::infinity() && v != -std::numeric_limits<double>::infinity()))
    return {first + used, std::errc::result_out_of_range};
  value = static_cast<T>(v);
  return {first + used, std::errc()};
}
#endif
}  // namespace eng

// renameat2 (Linux's rename that keeps an existing target) is not in the web build's C
// library; callers already fall back for file systems that refuse the flag.
#if defined(__EMSCRIPTEN__)
#include <cerrno>
#ifndef RENAME_NOREPLACE
#define RENAME_NOREPLACE 1
#endif
inline int renameat2(int, const char*, int, const char*, unsigned) {
  errno = ENOSYS;
  return -1;
}
#endif
