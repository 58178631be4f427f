// DOS-style files over the host's POSIX calls. A name is a DOS name in the current directory
// (backslashes separate directories): an entry of exactly that name is used when there is
// one, otherwise an entry whose name matches regardless of case, otherwise the name as given.
#include "platform/dosfile.h"

#include <dirent.h>
#include <fcntl.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cctype>
#include <string>

namespace pc {

namespace {

struct SplitName {
    std::string dir;    // "" for the current directory, otherwise ending in '/'
    std::string base;
};

SplitName Split(const char* name) {
    std::string path(name);
    for (char& c : path)
        if (c == '\\') c = '/';
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos) return {"", path};
    return {path.substr(0, slash + 1), path.substr(slash + 1)};
}

bool Exists(const std::string& path) {
    struct stat st;
    return lstat(path.c_str(), &st) == 0;
}

// True when the directory part of a name is missing (or not a directory).
bool PathMissing(const SplitName& n) {
    if (n.dir.empty()) return false;
    struct stat st;
    return stat(n.dir.c_str(), &st) != 0 || !S_ISDIR(st.st_mode);
}

std::string HostName(const char* name) {
    const SplitName n = Split(name);
    const std::string exact = n.dir + n.base;
    if (n.base.empty() || Exists(exact)) return exact;
    DIR* d = opendir(n.dir.empty() ? "." : n.dir.c_str());
    if (!d) return exact;
    std::string found = exact;
    while (const dirent* e = readdir(d)) {
        if (strcasecmp(e->d_name, n.base.c_str()) == 0) {
            found = n.dir + e->d_name;
            break;
        }
    }
    closedir(d);
    return found;
}

// The DOS code of a failed call on `name`; a missing entry whose directory is missing too is
// "path not found".
uint16_t NameError(int err, const char* name, bool writing) {
    if (err == ENOENT && PathMissing(Split(name))) return 3;
    return DosErrorFromErrno(err, writing);
}

uint16_t Open(const char* name, int flags, DosFile& f) {
    f.handle = -1;
    const std::string host = HostName(name);
    const int fd = open(host.c_str(), flags | O_CLOEXEC, 0666);
    if (fd < 0) return NameError(errno, name, (flags & O_ACCMODE) != O_RDONLY);
    struct stat st;
    if (fstat(fd, &st) == 0 && S_ISDIR(st.st_mode)) {
        close(fd);
        return 5;
    }
    f.handle = fd;
    return 0;
}

// DOS wildcards in the last part of a name: '*' any run of characters, '?' any one.
bool WildMatch(const char* pattern, const char* name) {
    if (*pattern == '\0') return *name == '\0';
    if (*pattern == '*') return WildMatch(pattern + 1, name) || (*name && WildMatch(pattern, name + 1));
    if (*name == '\0') return false;
    if (*pattern != '?' &&
        std::tolower(static_cast<unsigned char>(*pattern)) != std::tolower(static_cast<unsigned char>(*name)))
        return false;
    return WildMatch(pattern + 1, name + 1);
}

} // namespace

uint16_t DosErrorFromErrno(int err, bool writing) {
    switch (err) {
    case ENOENT: return 2;
    case ENOTDIR: return 3;
    case EMFILE:
    case ENFILE: return 4;
    case EACCES:
    case EPERM:
    case EISDIR: return 5;
    case EBADF: return 6;
    case ENOMEM: return 8;
    case ENOSPC:
    case EFBIG: return 101;
    case EROFS: return 150;
    default: return writing ? 101 : 100;
    }
}

uint16_t FileCreate(const char* name, DosFile& f) {
    return Open(name, O_RDWR | O_CREAT | O_TRUNC, f);
}

uint16_t FileOpen(const char* name, OpenMode mode, DosFile& f) {
    return Open(name, mode == OpenMode::Read ? O_RDONLY : O_RDWR, f);
}

uint16_t FileRead(DosFile& f, void* buffer, uint32_t count, uint32_t& got) {
    got = 0;
    if (f.handle < 0) return 103;
    auto* p = static_cast<uint8_t*>(buffer);
    while (got < count) {
        const ssize_t n = read(f.handle, p + got, count - got);
        if (n < 0) {
            if (errno == EINTR) continue;
            return DosErrorFromErrno(errno, false);
        }
        if (n == 0) break;
        got += static_cast<uint32_t>(n);
    }
    return 0;
}

uint16_t FileWrite(DosFile& f, const void* buffer, uint32_t count) {
    if (f.handle < 0) return 103;
    // Writing to a file opened for reading only is "access denied" under DOS.
    const int flags = fcntl(f.handle, F_GETFL);
    if (flags >= 0 && (flags & O_ACCMODE) == O_RDONLY) return 5;
    const auto* p = static_cast<const uint8_t*>(buffer);
    uint32_t done = 0;
    while (done < count) {
        const ssize_t n = write(f.handle, p + done, count - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            return DosErrorFromErrno(errno, true);
        }
        if (n == 0) return 101;
        done += static_cast<uint32_t>(n);
    }
    return 0;
}

uint16_t FileSeek(DosFile& f, uint32_t position) {
    if (f.handle < 0) return 103;
    if (lseek(f.handle, static_cast<off_t>(position), SEEK_SET) < 0) return DosErrorFromErrno(errno, false);
    return 0;
}

uint16_t FileSize(DosFile& f, uint32_t& size) {
    size = 0;
    if (f.handle < 0) return 103;
    struct stat st;
    if (fstat(f.handle, &st) != 0) return DosErrorFromErrno(errno, false);
    size = static_cast<uint32_t>(st.st_size);
    return 0;
}

uint16_t FileClose(DosFile& f) {
    if (f.handle < 0) return 103;
    const int fd = f.handle;
    f.handle = -1;
    if (close(fd) != 0 && errno != EINTR) return DosErrorFromErrno(errno, true);
    return 0;
}

uint16_t FileErase(const char* name) {
    const std::string host = HostName(name);
    struct stat st;
    if (lstat(host.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) return 5;
    if (unlink(host.c_str()) != 0) return NameError(errno, name, true);
    return 0;
}

uint16_t FindFirst(const char* name) {
    const SplitName n = Split(name);
    if (PathMissing(n)) return 3;
    if (n.base.empty()) return 18;
    if (n.base.find_first_of("*?") == std::string::npos && Exists(n.dir + n.base)) return 0;
    DIR* d = opendir(n.dir.empty() ? "." : n.dir.c_str());
    if (!d) return DosErrorFromErrno(errno, false) == 2 ? 3 : DosErrorFromErrno(errno, false);
    uint16_t result = 18;
    while (const dirent* e = readdir(d)) {
        if (std::string(e->d_name) == "." || std::string(e->d_name) == "..") continue;
        if (WildMatch(n.base.c_str(), e->d_name)) {
            result = 0;
            break;
        }
    }
    closedir(d);
    return result;
}

} // namespace pc
