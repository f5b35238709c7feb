// The page's files, served from one folder. A path is refused when it holds
// a NUL, an encoded separator or a "." or ".." part, and a file is served
// only when its real path (links followed) lies inside the folder: a link
// out of it is not followed. Beside each file the web build wrote its
// brotli (FILE.br) and gzip (FILE.gz) forms; a browser that takes one gets
// it, for the files the server does not compress as it sends them (the
// program's .wasm and the packs); the others it compresses itself.
#pragma once

#include <httplib.h>

#include <string>

// Serves GET and HEAD of any path not taken before from `folder`; false when
// the folder cannot be resolved.
bool ServeStaticFiles(httplib::Server& server, const std::string& folder);
