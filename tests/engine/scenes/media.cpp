/*
 * Every load goes through the engine's texture, mesh, font or archive call. A null result or a
 * failed archive writes a harness line and clears complete_, which nothing sets back to true.
 */
#include "media.h"

namespace engine_scenes {

// "rockwall.jpg" gives "media/converted/rockwall.tga" and "logo.png" gives ".ppm". A name without
// a dot keeps all of itself as the stem and gets ".tga".
std::string Media::converted(const std::string& name) {
    std::string::size_type dot = name.rfind('.');
    std::string stem = name.substr(0, dot);
    std::string extension = dot == std::string::npos ? "" : name.substr(dot);
    return "media/converted/" + stem + (extension == ".png" ? ".ppm" : ".tga");
}

irr::video::ITexture* Media::texture(const std::string& path) {
    return loaded(device_.getVideoDriver()->getTexture(path.c_str()), "texture " + path);
}

irr::scene::IAnimatedMesh* Media::mesh(const std::string& path) {
    return loaded(device_.getSceneManager()->getMesh(path.c_str()), "mesh " + path);
}

irr::gui::IGUIFont* Media::font(const std::string& path) {
    return loaded(device_.getGUIEnvironment()->getFont(path.c_str()), "font " + path);
}

bool Media::archive(const std::string& path, irr::io::E_FILE_ARCHIVE_TYPE type, bool ignorePaths) {
    bool added = device_.getFileSystem()->addFileArchive(path.c_str(), true, ignorePaths, type);
    if (!added) missing("archive " + path);
    return added;
}

void Media::missing(const std::string& what) {
    log_.harness("cannot load " + what);
    complete_ = false;
}

}  // namespace engine_scenes
