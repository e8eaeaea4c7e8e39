#pragma once

#include <string>

#include "platform/Win32.h"

// A failed step with the system's error code: "step (error N)".
inline std::string WithLastError(const std::string& step) {
    const DWORD code = ::GetLastError();
    return step + " (error " + std::to_string(code) + ")";
}
