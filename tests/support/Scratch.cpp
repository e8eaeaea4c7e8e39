/*
 * Gives a test a scratch directory that it works in and that is removed afterwards, and reads,
 * writes and sets the length of files in binary mode.
 */
#include "tests/support/Scratch.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>

#include "tests/support/TestApp.h"

namespace fs = std::filesystem;

ScratchDir::ScratchDir(const std::string& name) {
    // Made absolute before the working directory moves, so path and Path() keep naming the same
    // folder afterwards.
    path = fs::absolute(TempPath(name)).generic_string();
    std::error_code ignored;
    // Leftovers of an earlier run under the same name go first; a missing folder is no error.
    fs::remove_all(path, ignored);
    fs::create_directories(path);
    previous_ = fs::current_path().string();
    fs::current_path(path);
}

ScratchDir::~ScratchDir() {
    std::error_code ignored;
    // The old working directory comes back before the removal; the error_code forms keep the
    // destructor from throwing.
    fs::current_path(previous_, ignored);
    fs::remove_all(path, ignored);
}

std::string ScratchDir::Path(const std::string& name) const { return path + "/" + name; }

std::string ReadFileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteFileBytes(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), std::streamsize(bytes.size()));
}

void SetFileLength(const std::string& path, uintmax_t size) {
    if (size <= fs::file_size(path)) {
        fs::resize_file(path, size);
        return;
    }
    std::fstream out(path, std::ios::binary | std::ios::in | std::ios::out);
    // Example: a 10-byte file set to 4096 gets one zero at offset 4095, and bytes 10 to 4094 then
    // read as zeros.
    out.seekp(std::streamoff(size - 1));
    out.put('\0');
    out.flush();
    if (!out)
        throw std::runtime_error("cannot lengthen " + path);
}
