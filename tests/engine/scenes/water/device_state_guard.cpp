/*
 * Captures the whole device state in a block on construction and, if the block was made, applies
 * it and deletes it on destruction.
 */
#include "device_state_guard.h"

namespace water {

DeviceStateGuard::DeviceStateGuard(IDirect3DDevice8* device) : device_(device) {
    if (device_->CreateStateBlock(D3DSBT_ALL, &block_) != D3D_OK) block_ = 0;
}

DeviceStateGuard::~DeviceStateGuard() {
    if (!block_) return;
    device_->ApplyStateBlock(block_);
    device_->DeleteStateBlock(block_);
}

}  // namespace water
