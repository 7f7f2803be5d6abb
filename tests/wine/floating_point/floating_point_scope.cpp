// A game's floating-point settings around the library's FloatingPointScope,
// on the Windows build: the game keeps every exception unmasked (Direct3D 8's
// own conformance test uses the x87 control word 0xf60: extended precision,
// rounding towards zero, nothing masked); inside the scope the library's
// arithmetic runs at double precision, rounding to nearest, every exception
// masked, and raises nothing; after it the game's settings are back with no
// exception left pending. Prints a PASS or FAIL line per check; an exception
// that traps ends the program before its last line.
#include <cfenv>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "platform/floating_point.h"

#if defined(__i386__)
#define X87 1
#endif

namespace {

int failures = 0;

void check(bool holds, const char* what) {
    std::printf("%s: %s\n", holds ? "PASS" : "FAIL", what);
    if (!holds) ++failures;
}

std::uint64_t bits(double value) {
    std::uint64_t out;
    std::memcpy(&out, &value, sizeof out);
    return out;
}

// Arithmetic the library does: inexact divisions, a square root, a NaN compared.
volatile double three = 3.0;
volatile double one = 1.0;
volatile double nan = __builtin_nan("");
double libraryWork() {
    double sum = one / three;
    sum += __builtin_sqrt(one + one) / three;
    if (nan < one) sum += 1.0;  // an unordered compare: invalid, which must not trap
    return sum;
}

#ifdef X87
unsigned short controlWord() {
    unsigned short word;
    __asm__ volatile("fnstcw %0" : "=m"(word));
    return word;
}
unsigned short statusWord() {
    unsigned short word;
    __asm__ volatile("fnstsw %0" : "=m"(word));
    return word;
}
void setControlWord(unsigned short word) {
    __asm__ volatile("fclex");
    __asm__ volatile("fldcw %0" : : "m"(word));
}
#else
unsigned controlWord() {
    unsigned word;
    __asm__ volatile("stmxcsr %0" : "=m"(word));
    return word;
}
unsigned statusWord() { return controlWord() & 0x3F; }
void setControlWord(unsigned word) { __asm__ volatile("ldmxcsr %0" : : "m"(word)); }
#endif

}  // namespace

int main() {
    const double usual = libraryWork();
#ifdef X87
    const unsigned short game = 0x0F60;  // extended precision, towards zero, nothing masked
#else
    const unsigned game = 0x6000;  // towards zero, nothing masked
#endif
    std::feclearexcept(FE_ALL_EXCEPT);
    setControlWord(game);
    double inside = 0;
    unsigned insideWord = 0;
    {
        d3d8water::FloatingPointScope scope;
        insideWord = controlWord();
        inside = libraryWork();
    }
    const unsigned after = controlWord();
    const unsigned pending = statusWord();
    // An exact operation in the game's settings: a pending exception would trap here.
    volatile double two = one + one;
#ifdef X87
    setControlWord(0x027F);
#else
    setControlWord(0x1F80);
#endif
    std::printf("inside %#x, after %#x, pending %#x\n", insideWord, after, pending);
#ifdef X87
    check((insideWord & 0x0F3F) == 0x023F, "inside the scope: double precision, to nearest, every exception masked");
#else
    check((insideWord & 0xFFC0) == 0x1F80, "inside the scope: to nearest, every exception masked, no flush to zero");
#endif
    check(bits(inside) == bits(usual), "the library's results the same as under the usual settings");
    check(after == game, "the game's control word back after the scope");
    check((pending & 0x3F) == 0, "no exception pending in the game's settings");
    check(two == 2.0, "the game's next operation ran");
    return failures == 0 ? 0 : 1;
}
