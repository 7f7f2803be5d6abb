// The engine's example media in the scene's working folder, where the runner
// puts them: media/ holds Debian's files as they are, media/converted/ the
// JPEG and PNG pictures converted into formats the engine's own loaders read
// (NAME.jpg becomes media/converted/NAME.tga, NAME.png media/converted/NAME.ppm;
// the JPEG pictures in the zip archive NAME.pk3 become TGA pictures at the same
// paths in the folder media/converted/NAME.pk3).
// Every load goes through a Media object, which logs what is missing and
// remembers it: a scene without its media fails, it does not draw less.
#pragma once

#include <string>

#include <irrlicht.h>

#include "log_file.h"

namespace engine_scenes {

class Media {
public:
    Media(irr::IrrlichtDevice& device, LogFile& log) : device_(device), log_(log) {}

    static std::string file(const std::string& name) { return "media/" + name; }
    // The converted picture of media/NAME (a .jpg or a .png).
    static std::string converted(const std::string& name);
    // The folder of the converted pictures of the zip archive media/NAME.
    static std::string convertedArchive(const std::string& name) { return "media/converted/" + name; }

    irr::video::ITexture* texture(const std::string& path);
    irr::scene::IAnimatedMesh* mesh(const std::string& path);
    irr::gui::IGUIFont* font(const std::string& path);
    // Adds an archive (a zip file or a folder) to the file system.
    bool archive(const std::string& path, irr::io::E_FILE_ARCHIVE_TYPE type, bool ignorePaths);
    // Records a failure of the scene's own (a node the engine did not make).
    void missing(const std::string& what);

    bool complete() const { return complete_; }
    LogFile& log() { return log_; }

private:
    template <typename T>
    T* loaded(T* object, const std::string& what) {
        if (!object) missing(what);
        return object;
    }

    irr::IrrlichtDevice& device_;
    LogFile& log_;
    bool complete_ = true;
};

}  // namespace engine_scenes
