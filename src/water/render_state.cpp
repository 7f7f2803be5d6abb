#include "water/render_state.h"

#include "water/water_pass.h"

namespace d3d8water {

HRESULT setRenderState(IDirect3DDevice8* device, GameRecord& record, Effect* effect, D3DRENDERSTATETYPE state,
                       DWORD value) {
    switch (state) {
    case D3DRS_FOGENABLE:
        record.fogOffPhase = record.redirectToReflection = (value == 0);
        break;
    case D3DRS_FOGCOLOR:
        record.gameFogColor = value;
        break;
    case D3DRS_ZENABLE:
        record.gameZEnable = value;
        break;
    case D3DRS_ALPHABLENDENABLE:
        // Exactly TRUE: other non-zero values enable blending too, but do not
        // start the pass. No pass while the effect's objects are given back.
        if (value == 1 && record.gameZEnable != 0 && effect && effect->draws()) drawDeferredWater(*effect, record);
        break;
    default:
        break;
    }
    return device->SetRenderState(state, value);
}

}  // namespace d3d8water
