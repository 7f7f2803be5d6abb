/* The part of Wine's debug helpers that Wine's test framework (wine/test.h),
 * wine/heap.h and the d3d8 tests use, written on top of the C library so that
 * they build with the mingw-w64 headers alone (Wine's own header needs
 * ntdll's private debug exports). */
#ifndef D3D8WATER_CONFORMANCE_WINE_DEBUG_H
#define D3D8WATER_CONFORMANCE_WINE_DEBUG_H

#include <stdarg.h>
#include <stdio.h>
#include <windef.h>
#include <winbase.h>

#define __WINE_PRINTF_ATTR(string, first) __attribute__((__format__(__printf__, string, first)))
#ifndef __WINE_ALLOC_SIZE
#define __WINE_ALLOC_SIZE(...) __attribute__((alloc_size(__VA_ARGS__)))
#endif
#ifndef __WINE_MALLOC
#define __WINE_MALLOC __attribute__((malloc))
#endif

/* Formatted strings live in a ring of buffers, long enough for the few that
 * one message formats at once (Wine keeps them per thread for the same use). */
static inline const char *wine_dbg_vsprintf(const char *format, va_list args)
{
  static char ring[32][512];
  static LONG next;
  char *text = ring[(InterlockedIncrement(&next) - 1) & 31];
  vsnprintf(text, sizeof(ring[0]), format, args);
  return text;
}

static inline const char *wine_dbg_sprintf(const char *format, ...) __WINE_PRINTF_ATTR(1, 2);
static inline const char *wine_dbg_sprintf(const char *format, ...)
{
  va_list args;
  const char *text;
  va_start(args, format);
  text = wine_dbg_vsprintf(format, args);
  va_end(args);
  return text;
}

static inline const char *wine_dbgstr_rect(const RECT *rect)
{
  if (!rect) return "(null)";
  return wine_dbg_sprintf("(%ld,%ld)-(%ld,%ld)", (long)rect->left, (long)rect->top,
                          (long)rect->right, (long)rect->bottom);
}

#endif
