#pragma once

namespace d3d8water {

// A resource the effect cannot run without that could not be had: the text
// and caption of the box that reports it. Empty when nothing is missing.
struct MissingResource {
    const char* text = nullptr;
    const char* caption = nullptr;
    explicit operator bool() const { return text != nullptr; }
};

// Shows a message box (no owner, style 0) and, once it is closed, ends the
// process with status 0.
[[noreturn]] void fatalResourceError(const char* text, const char* caption);
[[noreturn]] inline void fatalResourceError(MissingResource missing) {
    fatalResourceError(missing.text, missing.caption);
}

}  // namespace d3d8water
