#include "interception/gone.h"

namespace d3d8water {

namespace {

// The answer of each result type, by its name in the method tables.
#define GONE_ANSWER_HRESULT D3DERR_INVALIDCALL
#define GONE_ANSWER_ULONG 0
#define GONE_ANSWER_UINT 0
#define GONE_ANSWER_BOOL 0
#define GONE_ANSWER_HMONITOR nullptr
#define GONE_ANSWER_void

#define GONE_METHOD(result, name, ...) \
    result D3D8_CALL name(D3D8_TYPES(__VA_ARGS__)) override { return GONE_ANSWER_##result; }

class GoneDirect3D final : public IDirect3D8 {
public:
    D3D8_DIRECT3D_ALL_METHODS(GONE_METHOD)
};

class GoneDevice final : public IDirect3DDevice8 {
public:
    D3D8_DEVICE_ALL_METHODS(GONE_METHOD)
};

GoneDirect3D goneDirect3DObject;
GoneDevice goneDeviceObject;

}  // namespace

IDirect3D8* goneDirect3D() { return &goneDirect3DObject; }
IDirect3DDevice8* goneDevice() { return &goneDeviceObject; }

}  // namespace d3d8water
