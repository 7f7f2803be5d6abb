// SerializedCall: one call of the library's own at a time, where the game may
// call from several threads: on a device made with D3DCREATE_MULTITHREADED
// (whose runtime serializes its own calls), and around what all devices
// share (the effect's moves, the interceptors handed out). A device made
// without the flag is the game's to call from one thread at a time, and its
// calls take no lock.
#pragma once

#include "platform/os.h"

#ifdef _MSC_VER
#define D3D8WATER_OUT_OF_LINE __declspec(noinline)
#else
#define D3D8WATER_OUT_OF_LINE __attribute__((noinline))
#endif

namespace d3d8water {

class SerializedCall {
public:
    explicit SerializedCall(bool serialize) : serialize_(serialize) {
        if (serialize_) os::lockLibrary();
    }
    ~SerializedCall() {
        if (serialize_) os::unlockLibrary();
    }
    SerializedCall(const SerializedCall&) = delete;
    SerializedCall& operator=(const SerializedCall&) = delete;

private:
    const bool serialize_;
};

// Runs `call` under the library's lock. Out of line, so that a method that
// takes the lock only on some devices keeps its call on the others a plain
// (tail) call, with nothing to undo after it.
template <class Call> D3D8WATER_OUT_OF_LINE auto underLibraryLock(Call call) -> decltype(call()) {
    SerializedCall serialized(true);
    return call();
}

}  // namespace d3d8water
