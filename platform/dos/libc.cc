// SPDX-License-Identifier: MIT
// The few C library functions the program uses, for a system that brings
// none: the byte functions, and a heap over the free part of the program's
// segment, between the end of its data and its stack.
#include <cstddef>

// The linker script's bounds of the heap.
extern "C" char __heap_start[], __heap_end[];

namespace {

// The heap is taken from the front only: the program asks for its three
// stream buffers at start and gives them back at the end, so nothing is
// worth reusing in between.
char* heap_next = __heap_start;

}  // namespace

extern "C" {

void* memchr(const void* s, int c, std::size_t n) {
  const unsigned char* p = static_cast<const unsigned char*>(s);
  for (; n > 0; ++p, --n) {
    if (*p == static_cast<unsigned char>(c)) return const_cast<unsigned char*>(p);
  }
  return nullptr;
}

void* memcpy(void* dst, const void* src, std::size_t n) {
  char* d = static_cast<char*>(dst);
  const char* s = static_cast<const char*>(src);
  while (n-- > 0) *d++ = *s++;
  return dst;
}

void* memmove(void* dst, const void* src, std::size_t n) {
  char* d = static_cast<char*>(dst);
  const char* s = static_cast<const char*>(src);
  if (d <= s) return memcpy(dst, src, n);
  while (n-- > 0) d[n] = s[n];
  return dst;
}

// The compiler itself may call it to clear a record.
void* memset(void* dst, int c, std::size_t n) {
  unsigned char* d = static_cast<unsigned char*>(dst);
  while (n-- > 0) *d++ = static_cast<unsigned char>(c);
  return dst;
}

std::size_t strlen(const char* s) {
  const char* p = s;
  while (*p) ++p;
  return static_cast<std::size_t>(p - s);
}

// Null when the heap has no room left (or when the start-up could not
// have the whole segment, and the heap is empty).
void* malloc(std::size_t n) {
  n = (n + 3) & ~static_cast<std::size_t>(3);
  if (n > static_cast<std::size_t>(__heap_end - heap_next)) return nullptr;
  void* p = heap_next;
  heap_next += n;
  return p;
}

void free(void*) {}

}  // extern "C"
