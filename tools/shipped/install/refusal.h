// A program the tool can read but will not patch, and why.
#pragma once

#include <stdexcept>
#include <string>

namespace pe {

class Refusal : public std::runtime_error {
public:
    enum class Reason {
        noImport,        // no import of Direct3DCreate8 from d3d8.dll
        alreadyPatched,  // it imports Direct3DCreateF from d3d8water.dll already
        signedFile,      // patching would break its signature (allowed with --force)
        noRoom,          // no room for the new import entries that the loader would accept
        cannotUnbind,    // bound imports without the names to resolve them afresh
    };
    Refusal(Reason reason, const std::string& what) : std::runtime_error(what), reason_(reason) {}
    Reason reason() const { return reason_; }

private:
    Reason reason_;
};

}  // namespace pe
