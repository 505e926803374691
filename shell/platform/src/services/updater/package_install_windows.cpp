// Windows: the update package is an installer (.msi or .exe) that is started unattended.
#ifdef _WIN32

#include <windows.h>
#include <shellapi.h>

#include <fstream>
#include <string>

#include "services/updater/package_install.hpp"

namespace platform::updater {

// Writes the installer to the temporary folder, then starts it through msiexec or directly,
// depending on how url ends. A mode other than "passive" adds no switch. Success means the
// installer was started, not that it finished.
Result<void> launch_installer(std::span<const std::uint8_t> installer, const std::string& url,
                              const std::string& install_mode, const std::string& file_name) {
    const bool msi = url.size() >= 4 && _stricmp(url.c_str() + url.size() - 4, ".msi") == 0;
    wchar_t temp_dir[MAX_PATH + 1] = {};
    if (GetTempPathW(MAX_PATH, temp_dir) == 0) return Error{"the temporary folder cannot be found"};
    const std::string name = file_name + (msi ? ".msi" : "-setup.exe");  // ASCII: the application's word
    const std::wstring path = std::wstring(temp_dir) + std::wstring(name.begin(), name.end());
    {
        // The inner scope closes the file before the installer is started from it. The one check
        // after flush also catches a failed open or write, since the stream keeps its error state.
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(installer.data()), static_cast<std::streamsize>(installer.size()));
        if (!out.flush()) return Error{"the installer cannot be written to the temporary folder"};
    }
    const bool passive = install_mode == "passive";
    std::wstring file, parameters;
    if (msi) {
        file = L"msiexec.exe";
        // The quotes keep a temporary folder with spaces in its path together as one argument.
        parameters = L"/i \"" + path + L"\"" + (passive ? L" /passive" : L"");
    } else {
        file = path;
        parameters = passive ? L"/P" : L"";
    }
    SHELLEXECUTEINFOW info{};
    info.cbSize = sizeof info;
    // Makes the call finish the launch before it returns, which matters because the caller ends
    // the program soon afterwards.
    info.fMask = SEE_MASK_NOASYNC;
    info.lpFile = file.c_str();
    info.lpParameters = parameters.c_str();
    info.nShow = SW_SHOW;
    if (!ShellExecuteExW(&info)) return Error{"the installer could not be started"};
    return ok();
}

}  // namespace platform::updater

#endif  // _WIN32
