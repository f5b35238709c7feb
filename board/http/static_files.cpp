/*
 * Serves the page's files from one folder through cpp-httplib. ServeStaticFiles resolves the
 * folder once and registers a GET handler. The handler checks the request with Plain, maps a
 * trailing slash to index.html, and reads the file with ReadInside, which accepts it only when its
 * real path lies under the resolved folder. TypeOf picks the Content-Type from the path's suffix.
 * When the request asks for no range and the server will not compress the reply itself, Takes
 * reads Accept-Encoding, and a sibling .br or .gz file, if present, replaces the body.
 */
#include "board/http/static_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <memory>
#include <optional>
#include <sstream>
#include <utility>

namespace {

// The largest file served.
constexpr off_t kMaxFileBytes = off_t{256} << 20;

// Whether the request's Accept-Encoding takes `encoding` (named, and not
// with a weight of 0).
bool Takes(const httplib::Request& req, const std::string& encoding) {
    // Each comma-separated entry is split at its first semicolon, and the part before it, trimmed
    // of spaces and tabs, is the name; with "gzip;q=0, br" the gzip entry's q=0 gives false, while
    // "br" has no weight and gives true.
    std::stringstream list(req.get_header_value("Accept-Encoding"));
    std::string part;
    while (std::getline(list, part, ',')) {
        const std::size_t semicolon = part.find(';');
        std::string name = part.substr(0, semicolon);
        name.erase(0, name.find_first_not_of(" \t"));
        // On an all-blank entry find_last_not_of gives npos, and npos + 1 wraps to 0, so the name
        // is cleared.
        name.erase(name.find_last_not_of(" \t") + 1);
        if (name == encoding) {
            // The weight is sought only after the semicolon; without one the search starts at the
            // end, finds nothing, and the encoding counts as taken.
            const std::size_t weight =
                part.find("q=", semicolon == std::string::npos ? part.size() : semicolon);
            return weight == std::string::npos ||
                   std::strtod(part.c_str() + weight + 2, nullptr) > 0;
        }
    }
    // An encoding not named at all, including when the header is absent, is not taken.
    return false;
}

std::optional<std::string> RealPath(const std::string& path) {
    // realpath with a null buffer allocates its result, which free releases; a path that does not
    // exist or cannot be resolved gives nullopt.
    std::unique_ptr<char, decltype(&std::free)> real(realpath(path.c_str(), nullptr), &std::free);
    return real ? std::optional<std::string>(real.get()) : std::nullopt;
}

// The bytes of the regular file at `relative` under `root` (a real path),
// when its real path lies inside root.
std::optional<std::string> ReadInside(const std::string& root, const std::string& relative) {
    const auto real = RealPath(root + relative);
    // Comparing against root plus a slash keeps a sibling such as /srv/web2 from passing as inside
    // /srv/web, and refuses the root folder itself.
    if (!real || real->compare(0, root.size() + 1, root + "/") != 0) {
        return std::nullopt;
    }
    // O_NONBLOCK keeps an open of a FIFO from blocking; fstat below then turns away anything that
    // is not a regular file or is over kMaxFileBytes (256 MiB).
    const int fd = open(real->c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    if (fd < 0) {
        return std::nullopt;
    }
    struct stat about {};
    std::optional<std::string> bytes;
    if (fstat(fd, &about) == 0 && S_ISREG(about.st_mode) && about.st_size <= kMaxFileBytes) {
        std::string read_bytes(static_cast<std::size_t>(about.st_size), '\0');
        std::size_t done = 0;
        while (done < read_bytes.size()) {
            // pread may return fewer bytes than asked, so the loop goes on from where it stopped;
            // an error or an early end leaves done short, and the file is treated as missing.
            const ssize_t n = pread(fd, read_bytes.data() + done, read_bytes.size() - done,
                                    static_cast<off_t>(done));
            if (n <= 0) {
                break;
            }
            done += static_cast<std::size_t>(n);
        }
        if (done == read_bytes.size()) {
            bytes = std::move(read_bytes);
        }
    }
    close(fd);
    return bytes;
}

const char* TypeOf(const std::string& path) {
    static const std::pair<const char*, const char*> kTypes[] = {
        {".html", "text/html"},
        {".js", "text/javascript"},
        {".mjs", "text/javascript"},
        {".css", "text/css"},
        {".json", "application/json"},
        {".wasm", "application/wasm"},
        {".webmanifest", "application/manifest+json"},
        {".png", "image/png"},
        {".jpg", "image/jpeg"},
        {".svg", "image/svg+xml"},
        {".ico", "image/vnd.microsoft.icon"},
        {".txt", "text/plain"},
        {".woff2", "font/woff2"},
        {".ogg", "audio/ogg"},
        {".wav", "audio/wav"},
    };
    for (const auto& [suffix, type] : kTypes) {
        const std::size_t n = std::char_traits<char>::length(suffix);
        // The first suffix in table order that ends the path wins; any other path is sent as
        // application/octet-stream.
        if (path.size() >= n && path.compare(path.size() - n, n, suffix) == 0) {
            return type;
        }
    }
    return "application/octet-stream";
}

// A path that may name a file: no NUL, no encoded or backward separator, no
// "." or ".." part.
bool Plain(const httplib::Request& req) {
    // The raw target is lowercased so that %2F, %5C and %00 are caught in either case, since
    // req.path holds the decoded form where they would already be plain characters.
    for (const char* encoded : {"%2f", "%5c", "%00"}) {
        std::string lower = req.target;
        for (char& c : lower) {
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        }
        if (lower.find(encoded) != std::string::npos) {
            return false;
        }
    }
    const std::string& path = req.path;
    if (path.empty() || path[0] != '/' || path.find('\0') != std::string::npos ||
        path.find('\\') != std::string::npos) {
        return false;
    }
    std::stringstream parts(path);
    std::string part;
    // Splitting on '/' yields empty parts for the leading slash and for doubled slashes; those
    // pass, and only a part that is exactly . or .. is refused.
    while (std::getline(parts, part, '/')) {
        if (part == "." || part == "..") {
            return false;
        }
    }
    return true;
}

}  // namespace

bool ServeStaticFiles(httplib::Server& server, const std::string& folder) {
    const auto root = RealPath(folder);
    if (!root) {
        return false;
    }
    server.Get(R"(/.*)", [root = *root](const httplib::Request& req, httplib::Response& res) {
        if (!Plain(req)) {
            res.status = 400;
            return;
        }
        std::string path = req.path;
        // Plain has ensured a leading slash, so path is never empty here.
        if (path.back() == '/') {
            path += "index.html";
        }
        auto bytes = ReadInside(root, path);
        if (!bytes) {
            res.status = 404;
            return;
        }
        // The type comes from the uncompressed name, so a .br or .gz body set below keeps the
        // original file's type.
        res.set_content(std::move(*bytes), TypeOf(path));
        // A range of a file, or a file the server compresses itself as it
        // sends it, goes as it is.
        if (req.has_header("Range") ||
            httplib::detail::encoding_type(req, res) != httplib::detail::EncodingType::None) {
            return;
        }
        // Brotli is tried before gzip; the first form the client takes that also exists on disk
        // replaces the body, and if neither applies the plain file set above is sent.
        for (const auto& [encoding, suffix] : {std::pair{"br", ".br"}, std::pair{"gzip", ".gz"}}) {
            if (!Takes(req, encoding)) {
                continue;
            }
            if (auto form = ReadInside(root, path + suffix)) {
                res.body = std::move(*form);
                res.set_header("Content-Encoding", encoding);
                res.set_header("Vary", "Accept-Encoding");
                return;
            }
        }
    });
    return true;
}
