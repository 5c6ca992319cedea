#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>

namespace engine {

// The one way a file from outside is read: the store, a raster, a picture, the content, an input
// file. Only a regular file is read; nothing here waits for a writer to a pipe or reads a device
// without end, and a file larger than the most its kind may hold is refused before a byte of it
// is kept in memory. Every refusal has its reason in one line of words.
class FileReader {
public:
    enum class Status { Read, Missing, Unreadable, TooLarge };
    // The files the game alone makes (its cache, its window's place) are never reached through a
    // link; a picture or a content file may well be one.
    enum class Links { Follow, Refuse };

    // The most bytes of each kind. A store holds a few kilobytes; a picture is an SVG of a few
    // kilobytes; the content's files hold about ten; an input file is a replay of a long session.
    static constexpr uint64_t kStoreBytes = uint64_t{1} << 20;
    static constexpr uint64_t kPictureBytes = uint64_t{2} << 20;
    static constexpr uint64_t kContentBytes = uint64_t{4} << 20;
    static constexpr uint64_t kInputBytes = uint64_t{64} << 20;

    FileReader() = default;
    ~FileReader();
    FileReader(const FileReader&) = delete;
    FileReader& operator=(const FileReader&) = delete;

    // Opens `path` for reading if it is a regular file of at most `most` bytes. Missing only when
    // nothing at all is at `path`.
    Status Open(const std::filesystem::path& path, uint64_t most, std::string& reason,
                Links links = Links::Follow);
    // The file's size when it was opened.
    uint64_t Size() const { return size_; }
    // Reads the next `count` bytes; false when the file ends first or cannot be read.
    bool ReadExactly(void* into, size_t count, std::string& reason);

    // Reads the whole of a regular file of at most `most` bytes into `bytes` (left empty unless
    // Read): one that grows past `most` while it is read is TooLarge as well.
    static Status Read(const std::filesystem::path& path, uint64_t most, std::string& bytes,
                       std::string& reason, Links links = Links::Follow);

private:
    int fd_ = -1;
    uint64_t size_ = 0;
};

}  // namespace engine
