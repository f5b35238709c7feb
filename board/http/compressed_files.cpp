#include "board/http/compressed_files.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <utility>

namespace {

namespace fs = std::filesystem;

// Whether the request's Accept-Encoding takes `encoding` (named, and not
// with a weight of 0).
bool Takes(const httplib::Request& req, const std::string& encoding) {
    std::stringstream list(req.get_header_value("Accept-Encoding"));
    std::string part;
    while (std::getline(list, part, ',')) {
        const std::size_t semicolon = part.find(';');
        std::string name = part.substr(0, semicolon);
        name.erase(0, name.find_first_not_of(" \t"));
        name.erase(name.find_last_not_of(" \t") + 1);
        if (name == encoding) {
            const std::size_t weight =
                part.find("q=", semicolon == std::string::npos ? part.size() : semicolon);
            return weight == std::string::npos ||
                   std::strtod(part.c_str() + weight + 2, nullptr) > 0;
        }
    }
    return false;
}

bool ReadWhole(const fs::path& path, std::string& bytes) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return false;
    }
    bytes.assign(std::istreambuf_iterator<char>(in), {});
    return !in.bad();
}

}  // namespace

void SendCompressedForms(httplib::Server& server, const std::string& folder) {
    server.set_file_request_handler([folder](const httplib::Request& req, httplib::Response& res) {
        // A range of a file, or a file the server compresses itself as it
        // sends it, goes as it is.
        if (req.has_header("Range") ||
            httplib::detail::encoding_type(req, res) != httplib::detail::EncodingType::None) {
            return;
        }
        // The server has found the file at this path (it checked the path
        // keeps inside the folder), so its compressed forms lie beside it.
        std::string path = folder + req.path;
        if (!path.empty() && path.back() == '/') {
            path += "index.html";
        }
        for (const auto& [encoding, suffix] : {std::pair{"br", ".br"}, std::pair{"gzip", ".gz"}}) {
            std::string bytes;
            std::error_code error;
            if (Takes(req, encoding) && fs::is_regular_file(path + suffix, error) &&
                ReadWhole(path + suffix, bytes)) {
                res.body = std::move(bytes);
                res.set_header("Content-Encoding", encoding);
                res.set_header("Vary", "Accept-Encoding");
                return;
            }
        }
    });
}
