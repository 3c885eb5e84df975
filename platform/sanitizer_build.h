// LUMARIND_SANITIZER_BUILD is defined where AddressSanitizer or ThreadSanitizer instruments the
// code: GCC says so with predefined macros, clang only through __has_feature.
#pragma once

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define LUMARIND_SANITIZER_BUILD 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
#define LUMARIND_SANITIZER_BUILD 1
#endif
#endif
