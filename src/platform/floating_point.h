// FloatingPointScope: the library's own floating-point work runs under one
// fixed environment, whatever the game keeps: round to nearest, every
// exception masked, the x87 unit at double precision, no flush to zero. The
// game's environment (control words, and the status flags it had) is back
// when the scope ends, so the library's results are the same under any
// settings of the game, and nothing it computes raises an exception there.
//
// A game keeps its own settings by creating its device with
// D3DCREATE_FPU_PRESERVE; some unmask exceptions or switch the x87 unit to
// single precision or to another rounding mode.
#pragma once

#include <cfenv>
#if defined(_WIN32) && (defined(__i386__) || defined(_M_IX86))
#include <float.h>
#define D3D8WATER_X87_PRECISION 1
#endif

namespace d3d8water {

class FloatingPointScope {
public:
    FloatingPointScope() {
        std::fegetenv(&game_);
        std::fesetenv(FE_DFL_ENV);
#ifdef D3D8WATER_X87_PRECISION
        // The default may leave the x87 unit at extended precision; double is
        // what the compilers' arithmetic on this unit assumes.
        _controlfp(_PC_53, _MCW_PC);
#endif
    }
    ~FloatingPointScope() { std::fesetenv(&game_); }
    FloatingPointScope(const FloatingPointScope&) = delete;
    FloatingPointScope& operator=(const FloatingPointScope&) = delete;

private:
    std::fenv_t game_;
};

}  // namespace d3d8water
