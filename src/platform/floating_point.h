// FloatingPointScope: the library's own floating-point work runs under one
// fixed environment, whatever the game keeps: round to nearest, every
// exception masked, no flush to zero, the x87 unit at double precision. The
// game's environment (its control words and the exception flags it had) is
// back when the scope ends, so the library's results are the same under any
// settings of the game, and nothing it computes raises an exception there or
// leaves one pending.
//
// A game keeps its own settings by creating its device with
// D3DCREATE_FPU_PRESERVE; some unmask exceptions or switch the x87 unit to
// single precision or to another rounding mode.
//
// Written against the units themselves: the C library's <cfenv> of the
// Windows toolchain leaves SSE's control register alone in feholdexcept and
// clears its masks in fesetround.
#pragma once

#if defined(__i386__) || defined(_M_IX86)
#define D3D8WATER_X87 1  // the compilers' float arithmetic on this target
#endif
#if defined(__x86_64__) || defined(_M_X64) || defined(__SSE_MATH__) || (defined(_M_IX86_FP) && _M_IX86_FP >= 1)
#include <xmmintrin.h>
#define D3D8WATER_SSE 1
#endif
#if !defined(D3D8WATER_X87) && !defined(D3D8WATER_SSE)
#include <cfenv>
#endif

namespace d3d8water {

class FloatingPointScope {
public:
    FloatingPointScope() {
#ifdef D3D8WATER_X87
        // Double precision, to nearest, every exception masked; the game's
        // flags cleared, so that none is pending while the library computes.
        const unsigned short library = 0x027F;
#ifdef _MSC_VER
        auto* environment = x87Environment_;
        __asm {
            mov eax, environment
            fnstenv [eax]
            fnclex
            fldcw library
        }
#else
        __asm__ volatile("fnstenv %0\n\tfnclex\n\tfldcw %1" : "=m"(x87Environment_) : "m"(library));
#endif
#endif
#ifdef D3D8WATER_SSE
        // To nearest, every exception masked and no flag, no flush to zero.
        sse_ = _mm_getcsr();
        _mm_setcsr(0x1F80);
#endif
#if !defined(D3D8WATER_X87) && !defined(D3D8WATER_SSE)
        std::feholdexcept(&game_);
        std::fesetround(FE_TONEAREST);
#endif
    }

    // The game's settings and flags back, none of the library's flags among them.
    ~FloatingPointScope() {
#ifdef D3D8WATER_X87
#ifdef _MSC_VER
        auto* environment = x87Environment_;
        __asm {
            mov eax, environment
            fldenv [eax]
        }
#else
        __asm__ volatile("fldenv %0" : : "m"(x87Environment_));
#endif
#endif
#ifdef D3D8WATER_SSE
        _mm_setcsr(sse_);
#endif
#if !defined(D3D8WATER_X87) && !defined(D3D8WATER_SSE)
        std::fesetenv(&game_);
#endif
    }

    FloatingPointScope(const FloatingPointScope&) = delete;
    FloatingPointScope& operator=(const FloatingPointScope&) = delete;

private:
#ifdef D3D8WATER_X87
    unsigned char x87Environment_[28];  // fnstenv's protected-mode 32-bit layout
#endif
#ifdef D3D8WATER_SSE
    unsigned sse_ = 0;
#endif
#if !defined(D3D8WATER_X87) && !defined(D3D8WATER_SSE)
    std::fenv_t game_;
#endif
};

}  // namespace d3d8water
