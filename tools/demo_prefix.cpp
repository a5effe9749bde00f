// Writes the demo Wine prefix into the folder given as argument.
#include "tests/support/DemoPrefix.h"

#include <cstdlib>
#include <iostream>
#include <pwd.h>
#include <unistd.h>

// Takes exactly one argument and returns 2 otherwise, or 1 when building throws.
int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: voltisk-demo-prefix FOLDER\n";
        return 2;
    }
    const char* user = std::getenv("USER");
    // Testing the pointer first matters, as getenv returns null for an unset variable and a
    // std::string cannot be made from null.
    std::string name = user && *user ? user : "";
    if (name.empty())
        if (passwd* pw = ::getpwuid(::getuid())) name = pw->pw_name;
    try {
        voltisk::buildDemoPrefix(argv[1], name.empty() ? "user" : name);
    } catch (const std::exception& e) {
        std::cerr << "voltisk-demo-prefix: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
