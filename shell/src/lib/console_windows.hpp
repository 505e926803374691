#pragma once
// The console's two windows and its login flag, as the shell knows them.
#include <string_view>

namespace zorvik {

struct ConsoleWindow {
    std::string_view label;
    std::string_view route;
    double width, height;
    bool resizable;
};

// The signed-in console at "/" and the sign-in page at "/login".
inline constexpr ConsoleWindow kMainWindow{"main", "/", 1000, 800, true};
inline constexpr ConsoleWindow kLoginWindow{"login", "/login", 320, 600, false};

// The store file in the application's data folder, and its key that says an operator signed in.
inline constexpr const char* kStoreFile = "app_data.json";
inline constexpr std::string_view kLoginFlag = "is_login";

}  // namespace zorvik
