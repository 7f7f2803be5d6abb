#include "file_access.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace files {

namespace {

// `what` and the system's text for `code`, the errno of the call that failed:
// read at once, before any other call can change it.
std::string failure(const std::string& what, int code) { return what + ": " + std::strerror(code); }

// 0, or the errno of the write that failed.
int writeAll(int fd, const std::vector<std::uint8_t>& bytes) {
    std::size_t written = 0;
    while (written < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + written, bytes.size() - written);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return errno;
        if (n == 0) return EIO;  // no progress and no error: the device takes no more
        written += std::size_t(n);
    }
    return 0;
}

// Makes the parent folder's record of a rename durable (best effort: not
// every file system lets a folder be flushed).
void syncFolder(const std::string& path) {
    const std::string folder = folderOf(path).empty() ? "." : folderOf(path);
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

// Writes `bytes` to a new temporary file beside `path` with the mode (and,
// if `keepTimes`, the modification time) of `like`, or the usual mode of a new
// file when `like` is empty; its name in `temporary`.
std::string writeTemporary(const std::string& path, const std::vector<std::uint8_t>& bytes, const std::string& like,
                           bool keepTimes, std::string& temporary) {
    struct stat model {};
    if (!like.empty() && ::stat(like.c_str(), &model) != 0) {
        const int code = errno;
        return failure("cannot read the attributes of " + like, code);
    }
    temporary = path + ".d3d8water-XXXXXX";
    const int fd = ::mkstemp(temporary.data());
    if (fd < 0) {
        const int code = errno;
        return failure("cannot create a file beside " + path, code);
    }
    // mkstemp creates the file for its owner alone.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    // The errno of the first call that fails; the file is removed after.
    int code = ::fchmod(fd, like.empty() ? 0666 & ~mask : model.st_mode & 07777) == 0 ? 0 : errno;
    // Running as root on somebody's game leaves the files theirs.
    if (code == 0 && !like.empty() && ::geteuid() == 0) (void)::fchown(fd, model.st_uid, model.st_gid);
    if (code == 0) code = writeAll(fd, bytes);
    if (code == 0 && ::fsync(fd) != 0) code = errno;
    if (code == 0 && keepTimes) {
        const struct timespec times[2] = {model.st_atim, model.st_mtim};
        if (::futimens(fd, times) != 0) code = errno;
    }
    if (::close(fd) != 0 && code == 0) code = errno;
    if (code == 0) return {};
    ::unlink(temporary.c_str());
    return failure("cannot write " + temporary, code);
}

// Renames `from` to `to` unless `to` exists.
bool renameNoReplace(const std::string& from, const std::string& to) {
#ifdef RENAME_NOREPLACE
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return true;
    if (errno != EINVAL && errno != ENOSYS) return false;
#endif
    // File systems without that rename: a hard link fails on an existing name.
    if (::link(from.c_str(), to.c_str()) == 0) {
        ::unlink(from.c_str());
        return true;
    }
    if (errno == EEXIST) return false;
    // Nor hard links (FAT): look, then rename.
    struct stat existing {};
    if (::lstat(to.c_str(), &existing) == 0) {
        errno = EEXIST;
        return false;
    }
    return std::rename(from.c_str(), to.c_str()) == 0;
}

// The end of a write through `temporary`, whose rename to `path` happened if
// `moved` (errno says why not): the folder's record made durable, or the
// temporary file removed and the reason given.
std::string settle(bool moved, const std::string& temporary, const std::string& path, const char* verb) {
    if (!moved) {
        const int code = errno;
        ::unlink(temporary.c_str());
        return failure(std::string("cannot ") + verb + " " + path, code);
    }
    syncFolder(path);
    return {};
}

}  // namespace

std::string fileState(const std::string& path, FileState& state) {
    state = FileState{};
    struct stat s {};
    if (::stat(path.c_str(), &s) != 0) {
        const int code = errno;
        if (code == ENOENT || code == ENOTDIR) return {};
        return failure("cannot look at " + path, code);
    }
    state.exists = true;
    state.regular = S_ISREG(s.st_mode);
    state.size = state.regular ? std::uint64_t(s.st_size) : 0;
    // Root may write anything; a file without write permission is still read-only to the tool.
    state.readOnly = (s.st_mode & 0222) == 0 || ::access(path.c_str(), W_OK) != 0;
    return {};
}

std::string readWholeFile(const std::string& path, std::vector<std::uint8_t>& bytes) {
    const int fd = ::open(path.c_str(), O_RDONLY);
    if (fd < 0) {
        const int code = errno;
        return failure("cannot open " + path, code);
    }
    struct stat s {};
    std::string error;
    if (::fstat(fd, &s) != 0) {
        const int code = errno;
        error = failure("cannot read " + path, code);
    } else if (!S_ISREG(s.st_mode)) {
        error = path + " is not a file";
    } else if (std::uint64_t(s.st_size) > 0xFFFFFFFFu) {
        error = path + " is too large (over 4 GB)";
    } else {
        bytes.assign(std::size_t(s.st_size), 0);
        std::size_t done = 0;
        while (done < bytes.size()) {
            const ssize_t n = ::read(fd, bytes.data() + done, bytes.size() - done);
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) {
                const int code = errno;
                error = failure("cannot read " + path, code);
                break;
            }
            if (n == 0) break;
            done += std::size_t(n);
        }
        if (error.empty() && done != bytes.size()) error = path + " changed while it was read";
    }
    ::close(fd);
    return error;
}

std::string replaceFile(const std::string& path, const std::vector<std::uint8_t>& bytes) {
    FileState state;
    std::string error = fileState(path, state);
    if (!error.empty()) return error;
    std::string temporary;
    error = writeTemporary(path, bytes, state.exists ? path : std::string(), false, temporary);
    if (!error.empty()) return error;
    return settle(std::rename(temporary.c_str(), path.c_str()) == 0, temporary, path, "replace");
}

std::string createFileLike(const std::string& path, const std::vector<std::uint8_t>& bytes, const std::string& like) {
    std::string temporary;
    std::string error = writeTemporary(path, bytes, like, true, temporary);
    if (!error.empty()) return error;
    return settle(renameNoReplace(temporary, path), temporary, path, "create");
}

std::string moveOver(const std::string& from, const std::string& to) {
    if (std::rename(from.c_str(), to.c_str()) != 0) {
        const int code = errno;
        return failure("cannot rename " + from + " to " + to, code);
    }
    syncFolder(to);
    return {};
}

std::string removeFile(const std::string& path) {
    if (::unlink(path.c_str()) != 0) {
        const int code = errno;
        return failure("cannot remove " + path, code);
    }
    return {};
}

std::string pathFromAnsiCodePage(const std::string& path) { return path; }

std::string listFolder(const std::string& folder, std::vector<std::string>& names) {
    names.clear();
    const std::string name = folder.empty() ? "." : folder;
    DIR* directory = ::opendir(name.c_str());
    if (!directory) {
        const int code = errno;
        return failure("cannot list the folder " + name, code);
    }
    errno = 0;
    while (const dirent* entry = ::readdir(directory)) {
        const std::string entryName = entry->d_name;
        if (entryName != "." && entryName != "..") names.push_back(entryName);
        errno = 0;
    }
    const int code = errno;
    const std::string error = code != 0 ? failure("cannot list the folder " + name, code) : std::string();
    ::closedir(directory);
    return error;
}

std::string folderOf(const std::string& path) {
    const std::size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

}  // namespace files
