// DOS-style files over the host's POSIX calls. A name is a DOS name in the current directory
// (backslashes separate directories): an entry of exactly that name is used when there is
// one, otherwise an entry whose name matches regardless of case, otherwise the name as given.
#include "platform/dosfile.h"

#include <dirent.h>
#include <fcntl.h>
#include <strings.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <map>
#include <random>
#include <string>
#include <utility>

namespace pc {

namespace {

// Where a file that the current directory does not hold is looked for when it is read, as DOS's
// APPEND did: empty for nowhere, otherwise ending in '/'.
std::string appendDirectory;
CreatedFileHook createdFileHook = nullptr;
ArrivingFileHook arrivingFileHook = nullptr;
// A created file is written under a temporary name beside its own and takes its name when it is
// closed: a new file each time (another name of an old one, a hard link, never sees the writes),
// and never half-written under its name.
struct CreatedFile {
    std::string temporary;
    std::string host; // the name it takes
};
std::map<int, CreatedFile> createdFiles;

struct SplitName {
    std::string dir; // "" for the current directory, otherwise ending in '/'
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
    std::string exact = n.dir + n.base;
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
    if (err == ENOENT && PathMissing(Split(name))) return kDosPathNotFound;
    return DosErrorFromErrno(err, writing);
}

// Under DOS the read-only attribute holds for every program; here it is a file without a
// write bit for anyone, which the host would still let root write. quirk(read-only-no-write-bit)
bool ReadOnly(const struct stat& st) {
    return (st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0;
}

enum class Access : uint8_t { Read, Write, Create };

// Every open goes to the entry itself, never through a link (a link named like one of our files
// would send the writes, or a new file, somewhere else), and never waits (opening a FIFO or a
// device can block): the flags stay non-blocking until the entry has proved a regular file.
// quirk(regular-files-only)
constexpr int kOpenFlags = O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC;

// Only a regular file is a DOS file: links, FIFOs, devices, sockets and directories are
// "access denied", checked on the name before it is opened and again on what was opened (the
// entry may have been replaced in between). A file opened for writing must not be read-only,
// nor may one be created over a read-only file; a create makes a new file (CreateTemporary).
// A new empty file under a temporary name in the directory of `host`; it takes the name `host`
// when it is closed.
// quirk(create-makes-new-file)
uint16_t CreateTemporary(const char* name, const std::string& host, DosFile& f) {
    std::string temporary;
    const int fd = CreateBeside(host, temporary);
    if (fd < 0) return NameError(errno, name, true);
    createdFiles[fd] = CreatedFile{std::move(temporary), host};
    f.handle = fd;
    return kDosOk;
}

uint16_t Open(const char* name, Access access, DosFile& f) {
    f.handle = -1;
    const bool writing = access != Access::Read;
    const std::string host = HostName(name);
    int fd = -1;
    struct stat entry;
    if (lstat(host.c_str(), &entry) == 0) {
        // quirk(regular-files-only), quirk(read-only-no-write-bit)
        if (!S_ISREG(entry.st_mode) || (writing && ReadOnly(entry))) return kDosAccessDenied;
        if (access != Access::Create) fd = open(host.c_str(), (writing ? O_RDWR : O_RDONLY) | kOpenFlags);
    } else if (errno != ENOENT || access != Access::Create) {
        return NameError(errno, name, writing);
    }
    if (access == Access::Create) return CreateTemporary(name, host, f);
    if (fd < 0) return NameError(errno, name, writing);
    struct stat st;
    if (fstat(fd, &st) != 0) {
        const int err = errno;
        close(fd);
        return DosErrorFromErrno(err, writing);
    }
    // quirk(regular-files-only), on what was opened
    if (!S_ISREG(st.st_mode) || (writing && ReadOnly(st))) {
        close(fd);
        return kDosAccessDenied;
    }
    const int flags = fcntl(fd, F_GETFL);
    if (flags < 0 || fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0) {
        const int err = errno;
        close(fd);
        return DosErrorFromErrno(err, true);
    }
    f.handle = fd;
    return kDosOk;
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

int CreateBeside(const std::string& path, std::string& temporary) {
    static std::mt19937 random{std::random_device{}()};
    static constexpr char kLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    const size_t slash = path.rfind('/');
    const std::string dir = slash == std::string::npos ? "" : path.substr(0, slash + 1);
    const std::string base = slash == std::string::npos ? path : path.substr(slash + 1);
    for (int attempt = 0; attempt < 100; ++attempt) {
        temporary = dir + ".~" + base + ".";
        for (int i = 0; i < 6; ++i)
            temporary += kLetters[random() % (sizeof kLetters - 1)];
        const int fd = open(temporary.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    errno = EEXIST;
    return -1;
}

uint16_t DosErrorFromErrno(int err, bool writing) {
    switch (err) {
    case ENOENT:
        return kDosFileNotFound;
    case ENOTDIR:
        return kDosPathNotFound;
    case EMFILE:
    case ENFILE:
        return kDosTooManyOpenFiles;
    case EACCES:
    case EPERM:
    case EISDIR:
    case ELOOP: // a link where a file was asked for
    case ENXIO:
        return kDosAccessDenied;
    case EBADF:
        return kDosInvalidHandle;
    case ENOMEM:
        return kDosNotEnoughMemory;
    case ENOSPC:
    case EFBIG:
        return kDosWriteError;
    case EROFS:
        return kDosWriteProtected;
    default:
        return writing ? kDosWriteError : kDosReadError;
    }
}

uint16_t FileCreate(const char* name, DosFile& f) {
    return Open(name, Access::Create, f);
}

uint16_t FileOpen(const char* name, OpenMode mode, DosFile& f) {
    if (arrivingFileHook && mode == OpenMode::Read) {
        const SplitName n = Split(name);
        if (n.dir.empty() && !n.base.empty()) arrivingFileHook(n.base, true);
    }
    const uint16_t result = Open(name, mode == OpenMode::Read ? Access::Read : Access::Write, f);
    // A plain name not found here is read from the data directory: quirk(append-data-directory).
    if (result != kDosFileNotFound || mode != OpenMode::Read || appendDirectory.empty()) return result;
    const SplitName n = Split(name);
    if (!n.dir.empty() || n.base.empty()) return result;
    return Open((appendDirectory + n.base).c_str(), Access::Read, f);
}

std::string DataDirectoryBesideExecutable() {
#ifdef __EMSCRIPTEN__
    // Compiled to WebAssembly the program is never installed: under node /proc/self/exe is node
    // itself, whose ../share/diskmag may be an installed magazine's, and a page has no executable.
    return "";
#else
    char exe[4096];
    const ssize_t n = readlink("/proc/self/exe", exe, sizeof exe - 1);
    if (n <= 0) return "";
    exe[n] = 0;
    std::string dir(exe);
    dir = dir.substr(0, dir.rfind('/') + 1) + "../share/diskmag";
    struct stat st;
    return stat(dir.c_str(), &st) == 0 && S_ISDIR(st.st_mode) ? dir : "";
#endif
}

void SetCreatedFileHook(CreatedFileHook hook) {
    createdFileHook = hook;
}

void SetArrivingFileHook(ArrivingFileHook hook) {
    arrivingFileHook = hook;
}

void SetAppendDirectory(const std::string& directory) {
    appendDirectory = directory.empty() || directory.back() == '/' ? directory : directory + "/";
}

uint16_t FileRead(DosFile& f, void* buffer, uint32_t count, uint32_t& got) {
    got = 0;
    if (f.handle < 0) return kDosFileNotOpen;
    auto* p = static_cast<uint8_t*>(buffer);
    while (got < count) {
        // An interrupted read is not retried: the host's signals do not restart a blocked call,
        // so that a close request or a break is not stuck behind a read that never returns.
        // quirk(signal-ends-host-wait)
        const ssize_t n = read(f.handle, p + got, count - got);
        if (n < 0) return DosErrorFromErrno(errno, false);
        if (n == 0) break;
        got += static_cast<uint32_t>(n);
    }
    return kDosOk;
}

uint16_t FileWrite(DosFile& f, const void* buffer, uint32_t count) {
    if (f.handle < 0) return kDosFileNotOpen;
    // Writing to a file opened for reading only is "access denied" under DOS.
    const int flags = fcntl(f.handle, F_GETFL);
    if (flags >= 0 && (flags & O_ACCMODE) == O_RDONLY) return kDosAccessDenied;
    const auto* p = static_cast<const uint8_t*>(buffer);
    uint32_t done = 0;
    while (done < count) {
        // quirk(signal-ends-host-wait)
        const ssize_t n = write(f.handle, p + done, count - done); // not retried either
        if (n < 0) return DosErrorFromErrno(errno, true);
        if (n == 0) return kDosWriteError;
        done += static_cast<uint32_t>(n);
    }
    return kDosOk;
}

uint16_t FileSeek(DosFile& f, uint32_t position) {
    if (f.handle < 0) return kDosFileNotOpen;
    if (lseek(f.handle, static_cast<off_t>(position), SEEK_SET) < 0) return DosErrorFromErrno(errno, false);
    return kDosOk;
}

uint16_t FileSize(DosFile& f, uint32_t& size) {
    size = 0;
    if (f.handle < 0) return kDosFileNotOpen;
    struct stat st;
    if (fstat(f.handle, &st) != 0) return DosErrorFromErrno(errno, false);
    size = static_cast<uint32_t>(st.st_size);
    return kDosOk;
}

uint16_t FileClose(DosFile& f) {
    if (f.handle < 0) return kDosFileNotOpen;
    const int fd = f.handle;
    f.handle = -1;
    const auto it = createdFiles.find(fd);
    if (it == createdFiles.end()) {
        if (close(fd) != 0 && errno != EINTR) return DosErrorFromErrno(errno, true);
        return kDosOk;
    }
    const CreatedFile created = std::move(it->second);
    createdFiles.erase(it);
    if (close(fd) != 0 && errno != EINTR) {
        const int err = errno;
        unlink(created.temporary.c_str());
        return DosErrorFromErrno(err, true);
    }
    // The name may have become something else meanwhile: only a regular file is replaced.
    struct stat st;
    if (lstat(created.host.c_str(), &st) == 0 && (!S_ISREG(st.st_mode) || ReadOnly(st))) {
        unlink(created.temporary.c_str());
        return kDosAccessDenied;
    }
    if (rename(created.temporary.c_str(), created.host.c_str()) != 0) {
        const int err = errno;
        unlink(created.temporary.c_str());
        return DosErrorFromErrno(err, true);
    }
    if (createdFileHook) createdFileHook(created.host);
    return kDosOk;
}

// quirk(create-makes-new-file)
void LeaveCreatedFiles() {
    for (auto& [fd, created] : createdFiles) {
        close(fd);
        if (rename(created.temporary.c_str(), created.host.c_str()) != 0) unlink(created.temporary.c_str());
    }
    createdFiles.clear();
}

// Erases only a regular file that is not read-only: a link is not removed (nor its target), nor
// any other kind of entry. quirk(regular-files-only)
uint16_t FileErase(const char* name) {
    const std::string host = HostName(name);
    struct stat st;
    if (lstat(host.c_str(), &st) != 0) return NameError(errno, name, true);
    if (!S_ISREG(st.st_mode) || ReadOnly(st)) return kDosAccessDenied;
    if (unlink(host.c_str()) != 0) return NameError(errno, name, true);
    return kDosOk;
}

bool LockCurrentDirectory() {
    // Held by the descriptor until the process ends; a lock on the issue files themselves would
    // go each time the program closes them. quirk(one-magazine-per-directory)
    static int held = -1;
    if (held >= 0) return true;
    const int fd = open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return true; // a directory we may not read runs unlocked
    if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int err = errno;
        close(fd);
        return err != EWOULDBLOCK; // a file system without locks runs unlocked too
    }
    held = fd;
    return true;
}

uint16_t FindFirst(const char* name) {
    const SplitName n = Split(name);
    if (PathMissing(n)) return kDosPathNotFound;
    if (n.base.empty()) return kDosNoMoreFiles;
    if (n.base.find_first_of("*?") == std::string::npos && Exists(n.dir + n.base)) return kDosOk;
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
    // quirk(append-data-directory)
    if (result == kDosNoMoreFiles && n.dir.empty() && !appendDirectory.empty() &&
        n.base.find_first_of("*?") == std::string::npos && Exists(appendDirectory + n.base))
        return kDosOk;
    // A file on its way counts as there: quirk(archive-arrives-later).
    if (result == kDosNoMoreFiles && n.dir.empty() && arrivingFileHook &&
        n.base.find_first_of("*?") == std::string::npos && arrivingFileHook(n.base, false))
        return kDosOk;
    return result;
}

} // namespace pc
