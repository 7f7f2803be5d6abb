/*
 * Holds the installer's help text: the three commands, what each does to the game executable and
 * the copy kept beside it, and the numbered exit statuses that a calling script can test.
 */
#include "usage.h"

namespace install {

// One string literal built from adjacent literals. Each line ends in a newline, so the text can be
// written out as it is. The statuses listed here are the ones the tool's callers are told to
// expect.
const char* const usageText =
    "usage: d3d8water-install patch [--force] GAME.exe\n"
    "       d3d8water-install restore [--force] GAME.exe\n"
    "       d3d8water-install check GAME.exe\n"
    "\n"
    "Points a Direct3D 8 game at d3d8water.dll.\n"
    "\n"
    "  patch    The game's import of Direct3DCreate8 from d3d8.dll becomes an import of\n"
    "           Direct3DCreateF from d3d8water.dll; every other import stays as it was.\n"
    "           The original is kept beside it as GAME.exe.d3d8water-original. A digitally\n"
    "           signed game is patched only with --force, which removes the signature.\n"
    "  restore  Puts the original back, byte for byte, from GAME.exe.d3d8water-original\n"
    "           (which then is GAME.exe again). If GAME.exe has changed since it was\n"
    "           patched, only with --force.\n"
    "  check    Says how the game reaches Direct3D 8; changes nothing.\n"
    "\n"
    "Copy d3d8water.dll and its asset files into the game's folder as well (dist/; for a\n"
    "64-bit game the DLL from dist/win64/). 32- and 64-bit games are supported.\n"
    "\n"
    "Exit status:\n"
    "  0  done; check: the game imports Direct3DCreate8 from d3d8.dll (patch can change it)\n"
    "  1  refused or failed (one line on standard error says why); no file was changed\n"
    "  2  bad command line\n"
    "  3  the game imports Direct3DCreateF from d3d8water.dll already (patched)\n"
    "  4  the game does not import Direct3DCreate8 from d3d8.dll: it loads Direct3D at run\n"
    "     time, or not at all, and cannot be patched\n"
    "  5  not a 32- or 64-bit Windows program\n";

}  // namespace install
