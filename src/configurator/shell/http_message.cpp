/*
 * Handles the text side of a simple HTTP query and does no network work itself. parseHttpEndpoint
 * splits the configured host, versionRequest turns the result into the bytes to send, and
 * successfulBody takes the body from the collected reply. Input that does not fit gives an empty
 * optional, not an exception.
 */
#include "configurator/shell/http_message.h"

#include <charconv>

#include "configurator/shell/workspace.h"

namespace weaver {

namespace {

// The whole text must be a number that fits an int: "80a", " 80" and an empty text are refused. A
// minus sign is accepted, so callers check the range.
std::optional<int> decimal(std::string_view text) {
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || text.empty()) return {};
    return value;
}

std::string_view trimmed(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    // Header lines are split at "\n", which leaves the "\r" of a "\r\n" at the end.
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r')) {
        text.remove_suffix(1);
    }
    return text;
}

}  // namespace

std::optional<HttpEndpoint> parseHttpEndpoint(std::string_view hostAndPort) {
    HttpEndpoint endpoint{{}, 80, std::string(hostAndPort)};
    std::string_view portText;
    // For "[::1]:8080" the bracket closes at 4, so the host is "::1" and the port text "8080".
    // After the bracket, only nothing or a colon may follow.
    if (hostAndPort.starts_with("[")) {
        const std::size_t close = hostAndPort.find(']');
        if (close == std::string_view::npos) return {};
        endpoint.host = hostAndPort.substr(1, close - 1);
        const std::string_view rest = hostAndPort.substr(close + 1);
        if (!rest.empty() && !rest.starts_with(":")) return {};
        if (!rest.empty()) portText = rest.substr(1);
    } else if (const std::size_t colon = hostAndPort.find(':'); colon != std::string_view::npos) {
        endpoint.host = hostAndPort.substr(0, colon);
        portText = hostAndPort.substr(colon + 1);
    } else {
        endpoint.host = hostAndPort;
    }
    // The test for a final colon makes "host:" an error; with the port text alone it would pass as
    // port 80.
    if (!portText.empty() || hostAndPort.ends_with(":")) {
        const std::optional<int> port = decimal(portText);
        if (!port || *port < 1 || *port > 65535) return {};
        endpoint.port = *port;
    }
    if (endpoint.host.empty()) return {};
    return endpoint;
}

// The target is inserted as it stands, so it must already be encoded for a request line. The empty
// line at the end closes the request.
std::string versionRequest(const HttpEndpoint& endpoint, std::string_view target) {
    return "GET " + std::string(target) + " HTTP/1.0\r\n" + "Host: " + endpoint.hostHeader +
           "\r\n"
           "Accept: text/html,application/xhtml+xml,application/xml;q=0.9,*/*;q=0.8\r\n"
           "User-Agent: Mozilla/3.0 (compatible; Indy Library)\r\n"
           "\r\n";
}

std::optional<std::string> successfulBody(std::string_view response) {
    std::size_t headerEnd = response.find("\r\n\r\n");
    std::size_t bodyStart = headerEnd + 4;
    if (headerEnd == std::string_view::npos) {
        headerEnd = response.find("\n\n");
        if (headerEnd == std::string_view::npos) return {};
        bodyStart = headerEnd + 2;
    }
    const std::string_view head = response.substr(0, headerEnd);
    std::size_t lineEnd = head.find('\n');
    const std::string_view statusLine = trimmed(head.substr(0, lineEnd));
    // "HTTP/1.x NNN reason"
    if (!statusLine.starts_with("HTTP/") || statusLine.size() < 12 || statusLine[8] != ' ')
        return {};
    const std::optional<int> status = decimal(statusLine.substr(9, 3));
    if (!status || *status < 200 || *status > 299) return {};

    std::string_view body = response.substr(bodyStart);
    while (lineEnd != std::string_view::npos) {
        const std::size_t next = head.find('\n', lineEnd + 1);
        // On the last header line next is npos; the count is then very large and substr stops at
        // the end of the head.
        const std::string_view line = trimmed(head.substr(lineEnd + 1, next - lineEnd - 1));
        lineEnd = next;
        const std::size_t colon = line.find(':');
        if (colon == std::string_view::npos) continue;
        if (foldAsciiUpper(std::string(trimmed(line.substr(0, colon)))) != "CONTENT-LENGTH") {
            continue;
        }
        const std::optional<int> length = decimal(trimmed(line.substr(colon + 1)));
        // A body shorter than announced was cut off in transit. A longer one is trimmed to the
        // length; without this header everything after the empty line counts.
        if (!length || *length < 0 || static_cast<std::size_t>(*length) > body.size()) return {};
        body = body.substr(0, static_cast<std::size_t>(*length));
    }
    return std::string(body);
}

}  // namespace weaver
