// The page's files as the web build wrote them: beside each file its
// brotli (FILE.br) and gzip (FILE.gz) forms. A browser that takes one gets
// it, for the files the server does not compress as it sends them (the
// program's .wasm and the packs); the others it compresses itself.
#pragma once

#include <httplib.h>

#include <string>

// For the files `server` serves from `folder` (its mount point "/").
void SendCompressedForms(httplib::Server& server, const std::string& folder);
