#pragma once
// One request's parameters and the reply to it, as the transport hands them over.
#include <map>
#include <string>

namespace grapple_server {

struct Reply {
    int status = 200;
    std::string body;
    std::string contentType = "application/json";
};

using Params = std::multimap<std::string, std::string>;

}  // namespace grapple_server
