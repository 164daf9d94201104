#pragma once
// The web build's libc++ (emscripten 3.1, LLVM 14) has std::to_chars for
// integers only. Every C++ file of the web build includes this (-include),
// so that the standard call for a float works there as on the desktop; the
// definition is WebCharconv.cpp.
#ifdef __cplusplus
#include <charconv>

#if defined(_LIBCPP_VERSION) && _LIBCPP_VERSION < 15000
_LIBCPP_BEGIN_NAMESPACE_STD
// Shortest text that reads back as the same float, fixed or scientific
// notation, whichever is shorter (fixed on a tie), as the standard asks.
to_chars_result to_chars(char* first, char* last, float value);
_LIBCPP_END_NAMESPACE_STD
#endif
#endif
