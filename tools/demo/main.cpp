// Writes the demo Wine prefix (or, with --edge, the prefix of corner cases) into a folder.
#include "tools/demo/DemoPrefix.h"

#include <cstdlib>
#include <iostream>
#include <pwd.h>
#include <unistd.h>

int main(int argc, char** argv) {
    const bool edge = argc == 3 && std::string(argv[1]) == "--edge";
    if (argc != 2 && !edge) {
        std::cerr << "usage: voltisk-demo-prefix [--edge] FOLDER\n";
        return 2;
    }
    const char* user = std::getenv("USER");
    std::string name = user && *user ? user : "";
    if (name.empty())
        if (passwd* pw = ::getpwuid(::getuid())) name = pw->pw_name;
    try {
        if (edge)
            voltisk::buildEdgePrefix(argv[2], name.empty() ? "user" : name);
        else
            voltisk::buildDemoPrefix(argv[1], name.empty() ? "user" : name);
    } catch (const std::exception& e) {
        std::cerr << "voltisk-demo-prefix: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
