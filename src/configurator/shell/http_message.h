#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace weaver {

// "host" or "host:port" (an IPv6 address in brackets); port 80 when none is given.
struct HttpEndpoint {
    std::string host;
    int port = 80;
    std::string hostHeader;  // as given, for the Host header
};

std::optional<HttpEndpoint> parseHttpEndpoint(std::string_view hostAndPort);

// The bytes of an HTTP/1.0 GET of `target` (path and query) with the Host, Accept and
// User-Agent headers of the version query, and nothing else (no cookies).
std::string versionRequest(const HttpEndpoint& endpoint, std::string_view target);

// The body of a complete response whose status is 2xx; nothing for another status, a response
// cut short of its Content-Length, or bytes that are no HTTP response. `response` is everything
// the server sent before it closed the connection.
std::optional<std::string> successfulBody(std::string_view response);

}  // namespace weaver
