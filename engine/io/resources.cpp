#include "engine/io/resources.h"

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

size_t ExtensionRank(const fs::path& file) {
    std::string ext = file.extension().string();
    auto it = std::find(kTextExtensions.begin(), kTextExtensions.end(), ext);
    return static_cast<size_t>(std::distance(kTextExtensions.begin(), it));
}

bool IsTextFile(const fs::path& file) { return ExtensionRank(file) < kTextExtensions.size(); }

// True when the file should win over the current pick for the same name:
// known text extensions first in their order, then by file name.
bool Preferred(const fs::path& candidate, const fs::path& current) {
    size_t a = ExtensionRank(candidate), b = ExtensionRank(current);
    if (a != b) return a < b;
    return candidate.filename() < current.filename();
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

    std::error_code ec;
    std::optional<fs::path> best;
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        if (!it->is_regular_file(ec)) continue;
        const fs::path& file = it->path();
        if (file.stem() != stem) continue;
        if (!best || Preferred(file, *best)) best = file;
    }
    return best;
}

// The whole file: one open, one look at its size, reads until that many bytes
// are in (or the end comes first: it shrank), one close; few system calls, as
// the tables' files are read at every launch. A file of unknown size is read
// until the end.
std::optional<std::string> ReadFile(const fs::path& file) {
    int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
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

    std::map<std::string, fs::path> picks;  // sorted by name
    std::error_code ec;
    fs::path dir = fs::path(Root()) / *rel;
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        if (!it->is_regular_file(ec) || !IsTextFile(it->path())) continue;
        std::string name = it->path().stem().string();
        auto found = picks.find(name);
        if (found == picks.end() || Preferred(it->path(), found->second))
            picks[name] = it->path();
    }
    for (auto& [name, file] : picks) {
        auto bytes = ReadFile(file);
        if (!bytes) {
            Log::Error("Resources: cannot read " + file.string());
            continue;
        }
        assets.push_back({name, WithoutBom(std::move(*bytes))});
    }
    return assets;
}

}  // namespace engine
