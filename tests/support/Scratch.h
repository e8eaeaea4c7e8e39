#pragma once

#include <cstdint>
#include <string>

// A fresh folder of the test's own that is also the working directory while
// the object lives; removed with everything in it afterwards.
class ScratchDir {
public:
    explicit ScratchDir(const std::string& name);
    ~ScratchDir();
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;

    // path + "/" + name
    std::string Path(const std::string& name) const;

    std::string path;

private:
    std::string previous_;
};

std::string ReadFileBytes(const std::string& path);
void WriteFileBytes(const std::string& path, const std::string& bytes);
// Sets a file's length: cut, or lengthened with zeros by writing its last
// byte past a hole, which takes no room on the disk. Not through
// std::filesystem::resize_file, whose Windows runtime looks up the file's
// volume and its free room before it grows a file, and under Wine now and then
// fails there with "File too large".
void SetFileLength(const std::string& path, uintmax_t size);
