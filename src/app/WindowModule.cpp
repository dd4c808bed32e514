#include "app/WindowModule.h"

#include <dlfcn.h>

#include <array>
#include <system_error>

namespace qb {

const WindowEntry* openWindowModule(const std::filesystem::path& binary, std::string& error) {
    constexpr const char* kFile = "quellbrook-window.so";
    const std::filesystem::path folder = binary.parent_path();
    const std::array<std::filesystem::path, 2> places{folder / kFile, folder / ".." / "lib" / "quellbrook" / kFile};
    for (const auto& place : places) {
        std::error_code unknown;
        if (!std::filesystem::is_regular_file(place, unknown)) continue;
        // Bound at once, so a module that does not fit this binary fails here and says why. It
        // stays open for the rest of the process: its libraries may leave exit handlers behind.
        void* module = ::dlopen(place.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (!module) {
            error = ::dlerror();
            return nullptr;
        }
        auto entry = reinterpret_cast<WindowEntryFunction>(::dlsym(module, kWindowEntrySymbol));
        if (!entry) {
            ::dlclose(module);
            error = place.string() + " has no " + kWindowEntrySymbol;
            return nullptr;
        }
        return entry();
    }
    error = "no " + std::string(kFile) + " beside " + binary.string() + " nor in ../lib/quellbrook from it";
    return nullptr;
}

} // namespace qb
