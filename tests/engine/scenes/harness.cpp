/*
 * Runs one scene from start to end. It opens the scene's log first, makes a Direct3D 8 device that
 * reports into that log, and builds the scene through Media. It then draws every frame at a
 * virtual time while the engine's timer stays stopped. Each frame sets the time, pumps the device,
 * lets the scene move things, clears, draws, reads the chosen frames back into PPM files and ends
 * the scene. Any failure after the log opens is written there and gives status 1; a closed device
 * or a failed build returns at once.
 */
#include "harness.h"

#include <cstdio>
#include <memory>

#include "back_buffer.h"
#include "frame_timer.h"
#include "log_file.h"
#include "media.h"

namespace engine_scenes {

namespace {

std::string frameFile(const RunOptions& options, const char* scene, irr::u32 frame) {
    char name[64];
    // Frame 7 of "terrain" with outFolder "out" becomes "out/terrain-frame-007.ppm"; frames from
    // 1000 up get four digits.
    std::sprintf(name, "-frame-%03u.ppm", static_cast<unsigned>(frame));
    return options.outFolder + "/" + scene + name;
}

// The device, dropped when the run ends however it ends.
struct DeviceHolder {
    // The holder is declared after the log and the scene, so it is destroyed before them. Whatever
    // the device logs while it shuts down still reaches an open LogFile.
    irr::IrrlichtDevice* device = nullptr;
    ~DeviceHolder() {
        if (device) {
            device->closeDevice();
            device->run();  // lets the window go
            device->drop();
        }
    }
};

}  // namespace

int runScene(const SceneEntry& entry, const RunOptions& options) {
    LogFile log(options.outFolder + "/" + entry.name + ".log");
    if (!log.isOpen()) {
        std::fprintf(stderr, "harness: cannot write %s/%s.log\n", options.outFolder.c_str(), entry.name);
        return 1;
    }
    std::unique_ptr<Scene> scene = entry.make();
    DeviceNeeds needs = scene->needs();

    irr::SIrrlichtCreationParameters parameters;
    parameters.DriverType = irr::video::EDT_DIRECT3D8;
    parameters.WindowSize = needs.windowSize;
    parameters.Bits = 32;
    parameters.Stencilbuffer = needs.stencil;
    parameters.HighPrecisionFPU = needs.highPrecisionFpu;
    parameters.EventReceiver = &log;
    parameters.LoggingLevel = irr::ELL_DEBUG;
    DeviceHolder holder;
    holder.device = irr::createDeviceEx(parameters);
    if (!holder.device) {
        log.harness("the engine made no Direct3D 8 device");
        return 1;
    }
    irr::IrrlichtDevice& device = *holder.device;
    if (needs.resizable) device.setResizable(true);
    irr::ITimer& timer = *device.getTimer();
    // The time starts at 0 and stands still, and only the setTime in the loop moves it. Animators
    // therefore depend on the frame number, not on the wall clock, so two runs draw the same
    // pictures.
    timer.setTime(0);
    timer.stop();

    Media media(device, log);
    bool built = scene->build(device, media);
    if (!built || !media.complete()) {
        log.harness(std::string("scene ") + entry.name + " could not be built");
        return 1;
    }

    irr::video::IVideoDriver& driver = *device.getVideoDriver();
    bool timing = options.timingFrames > 0;
    irr::u32 frames = timing ? options.timingFrames : scene->frameCount();
    FrameTimer frameTimer;
    int status = 0;
    for (irr::u32 frame = 0; frame < frames; ++frame) {
        if (timing) frameTimer.start();
        // With the default 40 ms step, frame 5 is drawn at 200 ms and frame 23 at 920 ms.
        timer.setTime(frame * scene->frameStepMs());
        if (!device.run()) {
            log.harness("the device closed before frame " + std::to_string(frame));
            return 1;
        }
        scene->beforeFrame(device, frame);
        if (!driver.beginScene(true, true, scene->clearColour())) {
            log.harness("beginScene failed at frame " + std::to_string(frame));
            status = 1;
            // A failed beginScene skips the draw and the read-back of that frame only. The later
            // frames are still attempted.
            continue;
        }
        scene->draw(device, frame);
        if (!timing && scene->capturesFrame(frame)) {
            Picture picture;
            std::string error;
            if (!readBackBuffer(driver, picture, error)) {
                log.harness("frame " + std::to_string(frame) + ": " + error);
                status = 1;
            } else if (!writePpm(frameFile(options, entry.name, frame), picture)) {
                log.harness("cannot write " + frameFile(options, entry.name, frame));
                status = 1;
            }
        }
        driver.endScene();
        if (timing) frameTimer.stop();
    }
    if (timing) {
        std::string table = options.outFolder + "/" + entry.name + "-timing.tsv";
        if (!frameTimer.writeTable(table)) {
            log.harness("cannot write " + table);
            status = 1;
        }
        std::printf("timing %s: %s\n", entry.name, frameTimer.summary().c_str());
    }
    return status;
}

}  // namespace engine_scenes
