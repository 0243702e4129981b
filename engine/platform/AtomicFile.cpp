/*
 * Replaces whole files through a temporary neighbour, reads them whole and creates folders.
 * Failures come back as return values, with writeFileAtomically() also passing its reason through
 * fail() to the caller's string or the log.
 */
#include "engine/platform/AtomicFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "engine/core/Log.h"

namespace eng {

namespace {

bool fail(const std::string& what, const std::string& path, std::string* error) {
    std::string line = "File: " + what + " " + path + ": " + std::strerror(errno);
    if (error)
        *error = std::move(line);
    else
        debugLog(line);
    return false;
}

// A bare name such as "prefs" has an empty parent, which open() would reject, so it becomes ".".
std::string folderOf(const std::string& path) {
    auto parent = std::filesystem::path(path).parent_path();
    return parent.empty() ? std::string(".") : parent.string();
}

}  // namespace

bool writeFileAtomically(const std::string& path, const std::string& contents, std::string* error) {
    const std::string tmp = path + ".tmp";
    // The temporary file sits beside the target because rename() cannot cross file systems. Its
    // name is fixed, so two writes to one path must not overlap.
    int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) return fail("cannot create", tmp, error);
    size_t done = 0;
    // write() may take only part: of 10000 bytes it might accept 4096, and the next round offers
    // the other 5904.
    while (done < contents.size()) {
        ssize_t n = ::write(fd, contents.data() + done, contents.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            ::close(fd);
            ::unlink(tmp.c_str());
            return fail("cannot write", tmp, error);
        }
        done += size_t(n);
    }
    // Flushed before the rename, or the new name could reach the disk ahead of its data.
    if (::fsync(fd) != 0) {
        ::close(fd);
        ::unlink(tmp.c_str());
        return fail("cannot flush", tmp, error);
    }
    if (::close(fd) != 0) {
        ::unlink(tmp.c_str());
        return fail("cannot close", tmp, error);
    }
    if (::rename(tmp.c_str(), path.c_str()) != 0) {
        ::unlink(tmp.c_str());
        return fail("cannot replace", path, error);
    }
    // The rename itself lives in the folder: flush that too so it survives power loss.
    int dfd = ::open(folderOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dfd >= 0) {
        ::fsync(dfd);
        ::close(dfd);
    }
    return true;
}

std::optional<std::string> readWholeFile(const std::string& path) {
    FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return std::nullopt;
    std::string out;
    char buf[4096];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) out.append(buf, n);
    // fread() returns 0 both at the end and on an error; only ferror() tells them apart, and it
    // needs the file still open.
    bool bad = std::ferror(f) != 0;
    std::fclose(f);
    if (bad) return std::nullopt;
    return out;
}

bool makeFolders(const std::string& path) {
    std::error_code ec;
    std::filesystem::create_directories(path, ec);
    // create_directories() returns false for a folder that already exists, so the answer comes
    // from looking at the result.
    return std::filesystem::is_directory(path, ec);
}

}  // namespace eng
