#include "engine/resources/Resources.hpp"

#include <SDL2/SDL_filesystem.h>
#include <SDL2/SDL_stdinc.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>
#ifdef __linux__
#include <linux/openat2.h>
#endif

#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>
#include <mutex>
#include <system_error>

#include "engine/core/Log.hpp"

namespace engine {

namespace fs = std::filesystem;

namespace {
// The installed layout beside the executable first (so an installed tree may be moved), then the
// source tree of a build.
fs::path DefaultRoot() {
    std::error_code ec;
    if (char* base = SDL_GetBasePath()) {
        const fs::path installed = (fs::path(base) / SHARDFALL_ASSETS_FROM_BINDIR).lexically_normal();
        SDL_free(base);
        if (fs::is_directory(installed, ec)) return installed;
    }
    return fs::path(SHARDFALL_SOURCE_ASSETS);
}

fs::path& RootStorage() {
    static fs::path root = DefaultRoot();
    return root;
}

// The root's real path, worked out again only when the root is set to another path: every
// resource check needs it, and resolving it walks each of its folders. Scene loads on another
// thread check paths too.
fs::path RealRoot(std::error_code& ec) {
    static std::mutex mutex;
    static fs::path root, real;
    const std::lock_guard lock(mutex);
    if (real.empty() || root != RootStorage()) {
        fs::path resolved = fs::weakly_canonical(RootStorage(), ec);
        if (ec) return {};
        root = RootStorage();
        real = std::move(resolved);
    }
    return real;
}

// True when `inner` (canonical) lies inside `outer` (canonical).
bool Inside(const fs::path& inner, const fs::path& outer) {
    auto o = outer.begin();
    auto i = inner.begin();
    for (; o != outer.end(); ++o, ++i) {
        if (o->empty()) continue;  // a trailing separator on the root
        if (i == inner.end() || *i != *o) return false;
    }
    return true;
}
}  // namespace

const fs::path& Resources::Root() {
    return RootStorage();
}

void Resources::SetRoot(fs::path root) {
    RootStorage() = std::move(root);
}

std::optional<fs::path> Resources::Check(std::string_view resourcePath, std::string_view extension,
                                         std::string& error) {
    const std::string shown = std::string(resourcePath) + std::string(extension);
    if (resourcePath.empty()) {
        error = "empty resource path";
        return std::nullopt;
    }
    // A NUL would cut the name short when it reaches the OS.
    if (shown.find('\0') != std::string::npos) {
        error = "resource path \"" + shown + "\" contains a NUL character";
        return std::nullopt;
    }
    const fs::path relative(shown);
    if (relative.is_absolute() || relative.has_root_name() || resourcePath.front() == '/') {
        error = "resource path \"" + shown + "\" is absolute; paths are relative to the resource root";
        return std::nullopt;
    }
    for (const auto& part : relative)
        if (part == "..") {
            error = "resource path \"" + shown + "\" contains \"..\"; paths may not leave the resource root";
            return std::nullopt;
        }
    const fs::path file = Root() / relative;
    // Links may point anywhere; what counts is where the file really is.
    std::error_code ec;
    const fs::path realRoot = RealRoot(ec);
    if (ec) {
        error = "resource root \"" + Root().string() + "\" cannot be read: " + ec.message();
        return std::nullopt;
    }
    const fs::path realFile = fs::weakly_canonical(file, ec);
    if (ec == std::errc::filename_too_long) {
        error = "resource path \"" + shown + "\" is too long";
        return std::nullopt;
    }
    if (ec || !Inside(realFile, realRoot)) {
        error = "resource path \"" + shown + "\" leads outside the resource root";
        return std::nullopt;
    }
    return file;
}

std::optional<fs::path> Resources::Resolve(std::string_view resourcePath, std::string_view extension) {
    std::string error;
    auto file = Check(resourcePath, extension, error);
    if (!file) log::Error("Resources: {}", error);
    return file;
}

namespace {
// Biggest resource file read into memory; content is a few megabytes at most.
constexpr std::uintmax_t kMaxResourceBytes = 64u << 20;

class Fd {
  public:
    explicit Fd(int fd = -1) : fd_(fd) {}
    ~Fd() {
        if (fd_ >= 0) ::close(fd_);
    }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    int get() const { return fd_; }
    void reset(int fd) {
        if (fd_ >= 0) ::close(fd_);
        fd_ = fd;
    }

  private:
    int fd_;
};

std::string Why(int err, const std::string& shown) {
    switch (err) {
        case EXDEV:
        case ELOOP:
            return "resource path \"" + shown + "\" leads outside the resource root";
        case ENOENT:
        case ENOTDIR:
            return "no resource \"" + shown + "\"";
        case ENAMETOOLONG:
            return "resource path \"" + shown + "\" is too long";
        default:
            return "resource \"" + shown + "\" cannot be opened: " + std::strerror(err);
    }
}

// Walks the path one name at a time from the root, never following a link: the fallback where
// openat2 is missing. Links under the root are refused there, even those that stay inside.
int OpenByWalk(int rootFd, const std::string& relative) {
    Fd dir(::dup(rootFd));
    if (dir.get() < 0) return -1;
    std::size_t from = 0;
    for (;;) {
        std::size_t slash = relative.find('/', from);
        std::string name =
            relative.substr(from, slash == std::string::npos ? std::string::npos : slash - from);
        const bool last = slash == std::string::npos;
        if (name.empty() || name == ".") {
            if (last) return ::openat(dir.get(), ".", O_RDONLY | O_CLOEXEC | O_NONBLOCK);
            from = slash + 1;
            continue;
        }
        const int flags = O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | (last ? 0 : O_DIRECTORY);
        int fd = ::openat(dir.get(), name.c_str(), flags);
        if (fd < 0 || last) return fd;
        dir.reset(fd);
        from = slash + 1;
    }
}

int OpenBeneathFd(int rootFd, const std::string& relative, bool followLinks) {
#if defined(__linux__) && defined(SYS_openat2)
    open_how how{};
    how.flags = O_RDONLY | O_CLOEXEC | O_NONBLOCK;
    how.resolve = RESOLVE_BENEATH | RESOLVE_NO_MAGICLINKS | (followLinks ? 0 : RESOLVE_NO_SYMLINKS);
    const long fd = ::syscall(SYS_openat2, rootFd, relative.c_str(), &how, sizeof how);
    if (fd >= 0 || (errno != ENOSYS && errno != EPERM)) return int(fd);
#endif
    return OpenByWalk(rootFd, relative);
}

// Opens `relative` beneath `root` in one step, so a link swapped in after any check cannot lead
// the open elsewhere. -1 with errno set on failure (EXDEV or ELOOP for a way out).
int OpenBeneathRoot(const fs::path& root, const std::string& relative) {
    Fd rootFd(::open(root.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (rootFd.get() < 0) return -1;
    const int fd = OpenBeneathFd(rootFd.get(), relative, true);
    if (fd >= 0 || (errno != EXDEV && errno != ELOOP)) return fd;
    // A link written as an absolute path may still point inside: open where it really leads,
    // following no link at all on the way, so nothing swapped in since can move the open.
    std::error_code ec;
    const fs::path realRoot = fs::canonical(root, ec);
    const fs::path realFile = ec ? fs::path() : fs::weakly_canonical(root / relative, ec);
    if (ec || !Inside(realFile, realRoot)) {
        errno = EXDEV;
        return -1;
    }
    Fd realRootFd(::open(realRoot.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (realRootFd.get() < 0) return -1;
    return OpenBeneathFd(realRootFd.get(), realFile.lexically_relative(realRoot).generic_string(), false);
}

std::optional<std::string> ReadAll(int fd, const std::string& shown, std::string& error) {
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        error = "no resource \"" + shown + "\"";
        return std::nullopt;
    }
    if (std::uintmax_t(st.st_size) > kMaxResourceBytes) {
        error =
            "resource \"" + shown + "\" is larger than " + std::to_string(kMaxResourceBytes >> 20) + " MB";
        return std::nullopt;
    }
    std::string bytes;
    bytes.reserve(std::size_t(st.st_size));
    char buffer[65536];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 || bytes.size() + std::size_t(n) > kMaxResourceBytes) {
            error = "resource \"" + shown + "\" cannot be read";
            return std::nullopt;
        }
        if (n == 0) return bytes;
        bytes.append(buffer, std::size_t(n));
    }
}
}  // namespace

std::optional<std::string> Resources::ReadFile(std::string_view resourcePath, std::string_view extension,
                                               std::string& error) {
    if (!Check(resourcePath, extension, error)) return std::nullopt;
    const std::string shown = std::string(resourcePath) + std::string(extension);
    Fd fd(OpenBeneathRoot(Root(), shown));
    if (fd.get() < 0) {
        error = Why(errno, shown);
        return std::nullopt;
    }
    return ReadAll(fd.get(), shown, error);
}

bool Resources::Exists(std::string_view resourcePath, std::string_view extension) {
    std::string error;
    if (!Check(resourcePath, extension, error)) return false;
    Fd fd(OpenBeneathRoot(Root(), std::string(resourcePath) + std::string(extension)));
    struct stat st {};
    return fd.get() >= 0 && ::fstat(fd.get(), &st) == 0 && S_ISREG(st.st_mode);
}

std::optional<std::string> Resources::LoadText(std::string_view resourcePath) {
    std::string error;
    auto text = ReadFile(resourcePath, ".txt", error);
    if (!text) log::Error("Resources: {}", error);
    return text;
}

}  // namespace engine
