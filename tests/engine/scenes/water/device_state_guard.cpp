#include "device_state_guard.h"

namespace water {

DeviceStateGuard::DeviceStateGuard(IDirect3DDevice8* device) : device_(device) {
    if (device_->CreateStateBlock(D3DSBT_ALL, &block_) != D3D_OK) block_ = 0;
}

DeviceStateGuard::~DeviceStateGuard() {
    if (!block_) return;
    device_->ApplyStateBlock(block_);
    device_->DeleteStateBlock(block_);
    // The library follows depth, fog and the fog colour through SetRenderState
    // and not through state blocks. Told nothing, it would keep the values set
    // inside the guard, and its next water pass, which ends by setting fog to
    // what the library last saw, would switch the engine's fog behind its back.
    static const D3DRENDERSTATETYPE followed[] = {D3DRS_ZENABLE, D3DRS_FOGCOLOR, D3DRS_FOGENABLE};
    for (D3DRENDERSTATETYPE state : followed) {
        DWORD value = 0;
        if (device_->GetRenderState(state, &value) == D3D_OK) device_->SetRenderState(state, value);
    }
}

}  // namespace water
