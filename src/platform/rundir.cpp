// The private run directory and where the saved files go.
#include "platform/rundir.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <string_view>
#include <system_error>

namespace fs = std::filesystem;

namespace pc {

namespace {

std::string Env(const char* name) {
    const char* v = std::getenv(name);
    return v != nullptr ? v : "";
}

// XDG_DOCUMENTS_DIR="$HOME/Documents" in the user's user-dirs.dirs.
std::string DocumentsFromUserDirs(const std::string& home) {
    std::string config = Env("XDG_CONFIG_HOME");
    if (config.empty()) config = home + "/.config";
    std::ifstream in(config + "/user-dirs.dirs");
    std::string line;
    const std::string key = "XDG_DOCUMENTS_DIR=";
    while (std::getline(in, line)) {
        if (line.rfind(key, 0) != 0) continue;
        std::string value = line.substr(key.size());
        if (value.size() >= 2 && value.front() == '"' && value.back() == '"')
            value = value.substr(1, value.size() - 2);
        if (value.rfind("$HOME", 0) == 0) value = home + value.substr(5);
        return value.empty() || value.front() != '/' ? "" : value;
    }
    return "";
}

bool IsSavedFile(const std::string& name) {
    const auto ends = [&name](std::string_view tail) {
        return name.size() > tail.size() && name.compare(name.size() - tail.size(), tail.size(), tail) == 0;
    };
    return ends(".REV") || (name.rfind("diskmag-", 0) == 0 && ends(".png"));
}

// `name` in `dir`, or the first of NAME-2.EXT, NAME-3.EXT, ... that is free.
fs::path FreeName(const fs::path& dir, const std::string& name) {
    fs::path target = dir / name;
    const size_t dot = name.rfind('.');
    const std::string stem = dot == std::string::npos ? name : name.substr(0, dot);
    const std::string ext = dot == std::string::npos ? "" : name.substr(dot);
    for (int n = 2; fs::exists(fs::symlink_status(target)); ++n)
        target = dir / (stem + "-" + std::to_string(n) + ext);
    return target;
}

} // namespace

namespace {

// Where private run directories are made.
std::string PrivateBase() {
    std::string base = Env("XDG_RUNTIME_DIR");
    std::error_code ec;
    if (base.empty() || !fs::is_directory(base, ec)) base = fs::temp_directory_path(ec).string();
    return base;
}

bool IsRunDirectoryName(const std::string& name) {
    return name.size() == 14 && name.rfind("diskmag-", 0) == 0;
}

} // namespace

std::string MakePrivateRunDirectory() {
    const std::string base = PrivateBase();
    if (base.empty()) return "";
    std::string pattern = base + "/diskmag-XXXXXX";
    return mkdtemp(pattern.data()) != nullptr ? pattern : "";
}

RecoveredRuns RecoverAbandonedRuns(const std::string& to, int minAgeSeconds) {
    RecoveredRuns result;
    const std::string base = PrivateBase();
    DIR* d = base.empty() ? nullptr : opendir(base.c_str());
    if (!d) return result;
    std::vector<std::string> names;
    while (const dirent* e = readdir(d))
        if (IsRunDirectoryName(e->d_name)) names.emplace_back(e->d_name);
    closedir(d);
    const time_t now = time(nullptr);
    for (const std::string& name : names) {
        const std::string dir = base + "/" + name;
        // The directory itself, never a link to one, and ours. A magazine takes the lock before
        // it writes anything: an empty directory may be one just made, until it is old.
        const int fd = open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (fd < 0) continue;
        struct stat st;
        std::error_code ec;
        const bool candidate = fstat(fd, &st) == 0 && st.st_uid == geteuid() &&
                               (!fs::is_empty(dir, ec) || now - st.st_ctime >= minAgeSeconds);
        // A running magazine holds this lock for as long as it runs; ours is held while we clear up.
        if (!candidate || flock(fd, LOCK_EX | LOCK_NB) != 0) {
            close(fd);
            continue;
        }
        ++result.directories;
        SavedFilesMove move = MoveSavedFiles(dir, to);
        result.moved.insert(result.moved.end(), move.moved.begin(), move.moved.end());
        if (move.left.empty())
            RemoveRunDirectory(dir);
        else
            result.kept.push_back(dir);
        close(fd);
    }
    return result;
}

std::string SavedFilesDirectory() {
    const std::string home = Env("HOME");
    std::string docs = Env("XDG_DOCUMENTS_DIR");
    if (docs.empty() && !home.empty()) docs = DocumentsFromUserDirs(home);
    if (docs.empty() && !home.empty()) docs = home + "/Documents";
    return docs.empty() ? "" : docs + "/diskmag";
}

SavedFilesMove MoveSavedFiles(const std::string& from, const std::string& to) {
    SavedFilesMove result;
    std::error_code ec;
    for (const fs::directory_entry& e : fs::directory_iterator(from, ec)) {
        const std::string name = e.path().filename().string();
        if (!e.is_regular_file(ec) || e.is_symlink(ec) || !IsSavedFile(name)) continue;
        ec.clear();
        if (to.empty() || (!fs::is_directory(to, ec) && !fs::create_directories(to, ec))) {
            result.left.push_back(e.path().string());
            continue;
        }
        const fs::path target = FreeName(to, name);
        fs::rename(e.path(), target, ec);
        if (ec) { // another file system: copy, then remove; a partial copy goes again
            ec.clear();
            if (!fs::copy_file(e.path(), target, ec)) {
                std::error_code ignored;
                if (ec) fs::remove(target, ignored);
                if (!ec) ec = std::make_error_code(std::errc::file_exists);
            } else {
                fs::remove(e.path(), ec);
            }
        }
        if (ec)
            result.left.push_back(e.path().string());
        else
            result.moved.push_back(target.string());
    }
    return result;
}

void RemoveRunDirectory(const std::string& dir) {
    if (dir.empty()) return;
    std::error_code ec;
    fs::remove_all(dir, ec); // remove_all does not follow links
}

} // namespace pc
