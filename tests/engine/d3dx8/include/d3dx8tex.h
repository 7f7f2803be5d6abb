// D3DX 8's texture functions. A client engine built with its own mip-map
// generation includes this header and calls nothing from it; the project
// provides none of these functions.
#ifndef D3D8WATER_D3DX8TEX_H
#define D3D8WATER_D3DX8TEX_H

#include "d3dx8core.h"

#endif
