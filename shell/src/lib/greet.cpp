/*
 * Joins the parts byte by byte, so UTF-8 names pass through intact.
 */
#include "lib/greet.hpp"

namespace zorvik {

std::string greet(std::string_view name) {
    std::string reply = "Hello, ";
    reply.append(name);
    reply.push_back('!');
    return reply;
}

}  // namespace zorvik
