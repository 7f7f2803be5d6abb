// What an interceptor acts on once a Release through it has destroyed its
// object: a stand-in whose every method answers without touching anything, so
// that the interceptor's forwarders stay a plain jump. A game that calls an
// interface after its last Release gets D3DERR_INVALIDCALL (0 from AddRef,
// Release and the counts, FALSE from ShowCursor, null from GetAdapterMonitor)
// and nothing written through its out-parameters.
#pragma once

#include "platform/d3d8_api.h"

namespace d3d8water {

IDirect3D8* goneDirect3D();
IDirect3DDevice8* goneDevice();

}  // namespace d3d8water
