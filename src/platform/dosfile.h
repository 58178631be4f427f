// DOS-style files in the current directory, every operation reporting a DOS error code.
#pragma once
#include <cstdint>
#include <string>

namespace pc {

// The codes the file operations report; the program's fatal-error report shows them as they are.
enum : uint16_t {
    kDosOk = 0,
    kDosFileNotFound = 2,
    kDosPathNotFound = 3,
    kDosTooManyOpenFiles = 4,
    kDosAccessDenied = 5,
    kDosInvalidHandle = 6,
    kDosNotEnoughMemory = 8,
    kDosNoMoreFiles = 18,
    kDosReadError = 100,
    kDosWriteError = 101, // also a short write
    kDosFileNotOpen = 103,
    kDosWriteProtected = 150,
    kDosCrcError = 154, // "CRC error in data": damaged data read back
};

struct DosFile {
    int handle = -1;
};

enum class OpenMode : uint8_t { Read, ReadWrite };

// Only regular files are opened or erased; a link (never followed), a FIFO, a device or a
// directory is "access denied", and so is a read-only file (no write bit for anyone, also for
// root) opened for writing, created over or erased. A read or write that a signal interrupts
// ends with its error code.
// Creates a new file, read/write, in place of any file of that name (which keeps its contents
// until the new one is closed and takes the name: another name of the old file is not written).
uint16_t FileCreate(const char* name, DosFile& f);
uint16_t FileOpen(const char* name, OpenMode mode, DosFile& f);
// Reads up to count bytes; got receives the number read (less at the end of the file).
uint16_t FileRead(DosFile& f, void* buffer, uint32_t count, uint32_t& got);
uint16_t FileWrite(DosFile& f, const void* buffer, uint32_t count); // all or kDosWriteError
uint16_t FileSeek(DosFile& f, uint32_t position);
uint16_t FileSize(DosFile& f, uint32_t& size);
uint16_t FileClose(DosFile& f);
// At the program's end: a created file still open takes its name as it is, partly written, as
// DOS would have left it on the disk.
void LeaveCreatedFiles();
uint16_t FileErase(const char* name);
// Looks for a directory entry of that name with any attributes: kDosOk found, kDosNoMoreFiles none.
uint16_t FindFirst(const char* name);

// A directory of data files, as DOS's APPEND gave one: a plain name (no directory part) that the
// current directory does not hold is found there by FindFirst and opened there for reading.
// Creating, writing and erasing stay in the current directory. Empty (the default): none.
void SetAppendDirectory(const std::string& directory);
// The installed data directory, `../share/diskmag` beside the running executable's directory,
// when there is one; empty otherwise (a build tree has none). Always empty in the WebAssembly
// build, which is never installed (under node the running executable is node).
std::string DataDirectoryBesideExecutable();

// Takes an advisory lock on the current directory, held until the process ends, so that a
// second program started there can tell that the directory's files are in use: false when
// another process holds it. A directory that cannot be opened or locked is not locked.
bool LockCurrentDirectory();

// Called with the host name of each file the program created, once it has closed it (the
// browser offers a saved review as a download). None by default.
using CreatedFileHook = void (*)(const std::string& hostName);
void SetCreatedFileHook(CreatedFileHook hook);

// A side file the host brings in while the program runs (the page fetches the large archive in
// the background). Asked with wait false: whether the file of that plain name is still on its
// way (FindFirst then finds it). Asked with wait true, before an open of a plain name for
// reading: returns once the file is in place or will never come (the open then finds it missing
// as it would without it). None by default.
using ArrivingFileHook = bool (*)(const std::string& name, bool wait);
void SetArrivingFileHook(ArrivingFileHook hook);

// Creates a new empty file beside `path` (same directory) under a fresh temporary name, ".~NAME."
// and six random characters, with the permissions a plain create gives (0666 less the umask):
// the descriptor, read/write, and the name in `temporary`; -1 with errno set when none can be made.
int CreateBeside(const std::string& path, std::string& temporary);

// Maps a host errno value to its DOS error code (read failures give 100, write failures 101).
uint16_t DosErrorFromErrno(int err, bool writing);

} // namespace pc
