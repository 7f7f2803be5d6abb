// A temporary folder holding a game, for tests of d3d8water-install's commands
// on real files: writing and reading them, listing the folder, and running a
// command as main() would, with what it printed kept.
#pragma once

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "commands.h"

namespace install_test {

class InstallFolder : public testing::Test {
protected:
    using Bytes = std::vector<std::uint8_t>;

    void SetUp() override {
        char pattern[] = "/tmp/d3d8water-install-test.XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        folder = pattern;
        game = folder + "/game.exe";
        backup = game + ".d3d8water-original";
    }
    void TearDown() override { std::filesystem::remove_all(folder); }

    static void write(const std::string& path, const Bytes& bytes, mode_t mode = 0644) {
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        ASSERT_EQ(chmod(path.c_str(), mode), 0);
    }
    // The file's bytes; nothing for a folder.
    static Bytes read(const std::string& path) {
        if (std::filesystem::is_directory(path)) return {};
        std::ifstream in(path, std::ios::binary);
        return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    static struct stat statOf(const std::string& path) {
        struct stat s {};
        stat(path.c_str(), &s);
        return s;
    }
    // The folder's entries by name, sorted.
    std::vector<std::string> files() const {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(folder))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }
    // "patch", "restore" or "check" on the game; its exit status.
    int run(const std::string& command, bool force = false) {
        std::ostringstream outStream, errStream;
        int status = command == "patch"     ? install::patchCommand(game, force, outStream, errStream)
                     : command == "restore" ? install::restoreCommand(game, force, outStream, errStream)
                                            : install::checkCommand(game, outStream, errStream);
        out = outStream.str();
        err = errStream.str();
        return status;
    }
    bool says(const std::string& text) const {
        return out.find(text) != std::string::npos || err.find(text) != std::string::npos;
    }

    std::string folder, game, backup, out, err;
};

}  // namespace install_test
