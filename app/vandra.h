#pragma once
// The application object: creates the global objects and, in its open event,
// connects the default transaction and opens the main window.
#include <string>

namespace vandra {

class application {
public:
    std::string appname;

    void create();
    void destroy();
    // Returns true when a window was opened.
    bool open(const std::string& commandline);
};

}  // namespace vandra
