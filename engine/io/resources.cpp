#include "engine/io/resources.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <filesystem>
#include <map>
#include <mutex>

#include "engine/sys/log.h"

namespace engine {
namespace fs = std::filesystem;

namespace {

struct ResourceState {
    std::mutex mutex;
    std::string root = "assets";
};

ResourceState& S() {
    static ResourceState s;
    return s;
}

// Extensions of text resources, in the order a lookup prefers them when one
// name has several files.
constexpr std::array<std::string_view, 11> kTextExtensions = {
    ".txt", ".json", ".bytes", ".csv", ".xml", ".yaml", ".yml", ".md", ".html", ".htm", ".fnt"};

size_t ExtensionRank(std::string_view ext) {
    auto it = std::find(kTextExtensions.begin(), kTextExtensions.end(), ext);
    return static_cast<size_t>(std::distance(kTextExtensions.begin(), it));
}

// A file name's stem and extension as std::filesystem splits them: at the last
// dot, unless that dot starts the name (".hidden" has no extension).
std::pair<std::string_view, std::string_view> SplitName(std::string_view file) {
    size_t dot = file.rfind('.');
    if (dot == std::string_view::npos || dot == 0) return {file, {}};
    return {file.substr(0, dot), file.substr(dot)};
}

// Whether the listed entry is a regular file (a link: what it points at).
bool IsRegularFile(int dirFd, const dirent& entry) {
    if (entry.d_type == DT_REG) return true;
    if (entry.d_type != DT_UNKNOWN && entry.d_type != DT_LNK) return false;
    struct stat st {};
    return ::fstatat(dirFd, entry.d_name, &st, 0) == 0 && S_ISREG(st.st_mode);
}

// A file of a folder that holds a resource, with the rank of its extension.
struct Pick {
    std::string file;
    size_t rank = 0;
};

// True when the file should win over the current pick for the same name:
// known text extensions first in their order, then by file name.
bool Better(size_t rank, std::string_view file, const Pick& current) {
    if (rank != current.rank) return rank < current.rank;
    return file < current.file;
}

// The folder below the root for a resource path, or nothing (with an error
// logged) when the path would leave the root.
std::optional<fs::path> SafeRelative(std::string_view path) {
    fs::path rel(path);
    bool bad = path.find('\0') != std::string_view::npos || rel.is_absolute() ||
               rel.has_root_name() || rel.has_root_directory();
    for (const auto& part : rel) bad = bad || part == "..";
    if (bad) {
        Log::Error("Resources: refused path outside the assets folder: " + std::string(path));
        return std::nullopt;
    }
    return rel;
}

// The file that holds the named resource, if any.
std::optional<fs::path> Find(std::string_view path) {
    auto rel = SafeRelative(path);
    if (!rel || rel->empty() || !rel->has_filename()) return std::nullopt;
    fs::path dir = fs::path(Resources::Root()) / rel->parent_path();
    std::string stem = rel->filename().string();

    DIR* listing = ::opendir(dir.c_str());
    if (!listing) return std::nullopt;
    std::optional<Pick> best;
    while (const dirent* entry = ::readdir(listing)) {
        auto [fileStem, ext] = SplitName(entry->d_name);
        if (fileStem != stem || !IsRegularFile(::dirfd(listing), *entry)) continue;
        size_t rank = ExtensionRank(ext);
        if (!best || Better(rank, entry->d_name, *best)) best = Pick{entry->d_name, rank};
    }
    ::closedir(listing);
    if (!best) return std::nullopt;
    return dir / best->file;
}

// The whole file: one open, one look at its size, reads until that many bytes
// are in (or the end comes first: it shrank), one close; few system calls, as
// the tables' files are read at every launch. A file of unknown size is read
// until the end.
// The file is named relative to the open folder dirFd (AT_FDCWD: the working folder).
std::optional<std::string> ReadFileAt(int dirFd, const char* file) {
    int fd = ::openat(dirFd, file, O_RDONLY | O_CLOEXEC);
    if (fd < 0) return std::nullopt;
    struct stat st {};
    std::string bytes;
    const bool sized = ::fstat(fd, &st) == 0 && st.st_size > 0;
    size_t want = sized ? static_cast<size_t>(st.st_size) : 4096;
    size_t have = 0;
    for (;;) {
        // As many bytes as the file had when opened: read whole, no read more to see the end.
        if (sized && have == want) break;
        if (have == bytes.size()) bytes.resize(std::max(want, bytes.size() * 2));
        ssize_t got = ::read(fd, bytes.data() + have, bytes.size() - have);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) {
            ::close(fd);
            return std::nullopt;
        }
        if (got == 0) break;
        have += static_cast<size_t>(got);
    }
    ::close(fd);
    bytes.resize(have);
    return bytes;
}

std::optional<std::string> ReadFile(const fs::path& file) { return ReadFileAt(AT_FDCWD, file.c_str()); }

std::string WithoutBom(std::string text) {
    if (text.starts_with("\xEF\xBB\xBF")) text.erase(0, 3);
    return text;
}

}  // namespace

void Resources::SetRoot(std::string dir) {
    std::lock_guard lock(S().mutex);
    S().root = std::move(dir);
}

std::string Resources::Root() {
    std::lock_guard lock(S().mutex);
    return S().root;
}

std::optional<std::string> Resources::LoadBytes(std::string_view path) {
    auto file = Find(path);
    if (!file) return std::nullopt;
    return ReadFile(*file);
}

std::optional<std::string> Resources::LoadText(std::string_view path) {
    auto bytes = LoadBytes(path);
    if (!bytes) return std::nullopt;
    return WithoutBom(std::move(*bytes));
}

bool Resources::Exists(std::string_view path) { return Find(path).has_value(); }

std::vector<TextAsset> Resources::LoadAllText(std::string_view folder) {
    std::vector<TextAsset> assets;
    auto rel = SafeRelative(folder);
    if (!rel) return assets;

    // The folder is opened once; its files are listed and opened relative to
    // it rather than each found again from the root (the tables' folder is read
    // at every launch).
    const std::string dir = (fs::path(Root()) / *rel).string();
    int dirFd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd < 0) return assets;
    DIR* listing = ::fdopendir(dirFd);  // owns dirFd from here on
    if (!listing) {
        ::close(dirFd);
        return assets;
    }
    std::map<std::string, Pick, std::less<>> picks;  // sorted by name
    while (const dirent* entry = ::readdir(listing)) {
        std::string_view file = entry->d_name;
        auto [stem, ext] = SplitName(file);
        size_t rank = ExtensionRank(ext);
        if (rank >= kTextExtensions.size() || !IsRegularFile(dirFd, *entry)) continue;
        // Known text extensions first in their order, then by file name.
        auto found = picks.find(stem);
        if (found == picks.end())
            picks.emplace(std::string(stem), Pick{std::string(file), rank});
        else if (Better(rank, file, found->second))
            found->second = Pick{std::string(file), rank};
    }
    for (auto& [name, pick] : picks) {
        auto bytes = ReadFileAt(dirFd, pick.file.c_str());
        if (!bytes) {
            Log::Error("Resources: cannot read " + (fs::path(dir) / pick.file).string());
            continue;
        }
        assets.push_back({name, WithoutBom(std::move(*bytes))});
    }
    ::closedir(listing);
    return assets;
}

}  // namespace engine
