// The minimap's stored forms: the run-length area files, the markers file and
// the old single file, as bytes and through the folders they live in.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/Platform.h"
#include "sidewindows/MinimapFiles.h"
#include "tests/support/Scratch.h"

namespace {

using Bytes = std::vector<uint8_t>;

// Every chunk here has base (256, 512) on floor 7, so its area file is named 0001000207.map, the
// name the folder tests look for on disk.
std::unique_ptr<MinimapChunk> NewChunk() { return std::make_unique<MinimapChunk>(256, 512, 7); }

// Builds area-file bytes by hand: each pair is a colour byte followed by a run-length byte, both
// cut to their low 8 bits.
Bytes Pairs(std::initializer_list<std::pair<int, int>> pairs) {
    Bytes out;
    for (auto [value, run] : pairs) {
        out.push_back(uint8_t(value));
        out.push_back(uint8_t(run));
    }
    return out;
}

// Little-endian, low byte first: U32(2) is {2, 0, 0, 0}.
Bytes U32(uint32_t v) { return {uint8_t(v), uint8_t(v >> 8), uint8_t(v >> 16), uint8_t(v >> 24)}; }

// Record layout: x and y as little-endian 16-bit values, z as one byte, the icon as 32 bits, then
// the text length as 32 bits and the text bytes. A record is therefore 13 bytes plus its text, so
// "camp" takes 17.
Bytes MarkerRecord(uint16_t x, uint16_t y, uint8_t z, uint32_t icon, const std::string& text) {
    Bytes out = {uint8_t(x), uint8_t(x >> 8), uint8_t(y), uint8_t(y >> 8), z};
    Bytes tail = U32(icon);
    out.insert(out.end(), tail.begin(), tail.end());
    tail = U32(uint32_t(text.size()));
    out.insert(out.end(), tail.begin(), tail.end());
    out.insert(out.end(), text.begin(), text.end());
    return out;
}

// Joins the parts in order. It is used to put a count or header in front of records.
Bytes Cat(std::initializer_list<Bytes> parts) {
    Bytes out;
    for (const Bytes& part : parts)
        out.insert(out.end(), part.begin(), part.end());
    return out;
}

// The name is x >> 8 and y >> 8 as four decimal digits each, then the floor as two. So 256 gives
// 0001, 512 gives 0002, and 0xFF00 gives 0255.
TEST(MinimapAreaFile, NameIsHighBytesOfTheBaseAndTheFloor) {
    EXPECT_EQ(MinimapAreaFileName(256, 512, 7), "0001000207.map");
    EXPECT_EQ(MinimapAreaFileName(0xFF00, 0, 15), "0255000015.map");
}

// A run holds at most 255 cells. With 255 nines, the 256th cell is still 0 and starts a new pair
// (0, 255). Once that cell is 9 as well, the ninth run overflows into a second pair (9, 1).
TEST(MinimapAreaFile, RunLengthEncoding) {
    auto chunk = NewChunk();
    // 255 equal values, then 256: one pair, then two.
    for (int i = 0; i < 255; ++i)
        chunk->colour[i] = 9;
    Bytes bytes = EncodeMinimapArea(chunk->colour);
    EXPECT_EQ(Bytes(bytes.begin(), bytes.begin() + 4), Pairs({{9, 255}, {0, 255}}));
    chunk->colour[255] = 9;
    bytes = EncodeMinimapArea(chunk->colour);
    EXPECT_EQ(Bytes(bytes.begin(), bytes.begin() + 4), Pairs({{9, 255}, {9, 1}}));

    // A run of colour 7 over the end of x = 3 and the start of x = 4 is one pair.
    chunk = NewChunk();
    // Cell(3, 255) is followed directly by Cell(4, 0). The six cells at y 250..255 and the four at
    // y 0..3 therefore make one run of 10.
    for (int y = 250; y < 256; ++y)
        chunk->colour[MinimapChunk::Cell(3, y)] = 7;
    for (int y = 0; y < 4; ++y)
        chunk->colour[MinimapChunk::Cell(4, y)] = 7;
    bytes = EncodeMinimapArea(chunk->colour);
    // Steps over the colour byte of each pair. Any pair holding colour 7 must be the single run of
    // 10.
    int sevens = 0;
    for (size_t i = 0; i < bytes.size(); i += 2)
        if (bytes[i] == 7) {
            ++sevens;
            EXPECT_EQ(bytes[i + 1], 10);
        }
    EXPECT_EQ(sevens, 1);

    // A one-colour chunk: 257 runs of 255 and one of 1.
    chunk = NewChunk();
    // 256 x 256 = 65536 zero cells. That is 257 full runs of 255 (65535 cells) plus one run of 1,
    // giving 258 pairs and 516 bytes, with the last pair at bytes 514 and 515.
    bytes = EncodeMinimapArea(chunk->colour);
    ASSERT_EQ(bytes.size(), 516u);
    EXPECT_EQ(bytes[514], 0);
    EXPECT_EQ(bytes[515], 1);
}

// (cell * 7 / 300) % 7 changes value about every 43 cells and cycles through 0..6. The encoding
// thus holds many short runs that do not line up with the 255 cap.
TEST(MinimapAreaFile, DecodeRoundTripsAndWritesEveryPixel) {
    auto source = NewChunk();
    for (int cell = 0; cell < MinimapChunk::kCells; ++cell)
        source->colour[cell] = uint8_t((cell * 7 / 300) % 7);
    const Bytes bytes = EncodeMinimapArea(source->colour);
    auto loaded = NewChunk();
    // The test expects a decoded chunk to be non-empty and dirty but not modified, so loading by
    // itself is not counted as a change.
    DecodeMinimapArea(bytes.data(), bytes.size(), *loaded);
    EXPECT_EQ(Bytes(loaded->colour, loaded->colour + MinimapChunk::kCells),
              Bytes(source->colour, source->colour + MinimapChunk::kCells));
    EXPECT_FALSE(loaded->empty);
    EXPECT_FALSE(loaded->modified);
    EXPECT_TRUE(loaded->dirty);
    // Tile (x, y) is column x, row 255 - y from the bottom; colour 1 is green.
    const int x = 40, y = 3;
    // Both the colour byte and the image are set here. The check is that row y lands on image row
    // 255 - y, so y = 3 is row 252, stored as RGBA bytes.
    loaded->colour[MinimapChunk::Cell(x, y)] = 1;
    loaded->SetPixel(x, y, 1);
    const uint8_t* pixel = loaded->image.Pixel(x, 255 - y);
    EXPECT_EQ(Bytes(pixel, pixel + 4), (Bytes{0, 200, 0, 255}));
}

TEST(MinimapAreaFile, RunOfZeroSkipsACellAndAShortFileLeavesTheRestUnexplored) {
    auto chunk = NewChunk();
    // Pair (9, 0) writes no colour, yet it moves on one cell. Cell 2 keeps its 0, and (6, 1) lands
    // on cell 3 instead of cell 2.
    const Bytes skip = Pairs({{5, 2}, {9, 0}, {6, 1}});
    DecodeMinimapArea(skip.data(), skip.size(), *chunk);
    EXPECT_EQ(chunk->colour[0], 5);
    EXPECT_EQ(chunk->colour[1], 5);
    EXPECT_EQ(chunk->colour[2], 0);  // skipped
    EXPECT_EQ(chunk->colour[3], 6);
    EXPECT_EQ(chunk->colour[4], 0);  // the file ended

    // A cut-off pair, or nothing at all, reads no colour and keeps the chunk empty.
    for (const Bytes& cut : {Bytes{3}, Bytes{}}) {
        chunk = NewChunk();
        DecodeMinimapArea(cut.data(), cut.size(), *chunk);
        EXPECT_TRUE(chunk->empty);
        EXPECT_EQ(chunk->colour[MinimapChunk::kCells - 1], 0);
    }
}

TEST(MinimapMarkersFile, Decoding) {
    struct Case {
        const char* what;
        Bytes file;
        std::vector<std::string> texts;
    };
    const Bytes one = MarkerRecord(10, 20, 7, 5768, "camp");
    const Bytes two = MarkerRecord(30, 40, 6, 5768, "");
    const Bytes tooLong = MarkerRecord(1, 2, 7, 5768, std::string(256, 'x'));
    // The pieces cut off from `two` keep 7 bytes: the 5 bytes of x, y and z plus 2 of the icon's
    // 4. The piece cut off from `one` loses only the last byte of its text.
    const Case cases[] = {
        {"count 0", U32(0), {}},
        {"count above 49 999 reads nothing", Cat({U32(50000), one}), {}},
        {"two records", Cat({U32(2), one, two}), {"camp", ""}},
        {"a text above 255 ends the list", Cat({U32(3), one, tooLong, two}), {"camp"}},
        {"a record cut off in its fields", Cat({U32(2), one, Bytes(two.begin(), two.begin() + 7)}), {"camp"}},
        {"a record cut off in its text", Cat({U32(2), two, Bytes(one.begin(), one.end() - 1)}), {""}},
        {"a count larger than the records", Cat({U32(49999), one}), {"camp"}},
        {"no count", Bytes{1, 0}, {}},
    };
    // Each case reports its `what` text when it fails.
    for (const Case& c : cases) {
        const auto markers = DecodeMinimapMarkers(c.file.data(), c.file.size());
        std::vector<std::string> texts;
        for (const auto& marker : markers)
            texts.push_back(marker.text);
        EXPECT_EQ(texts, c.texts) << c.what;
    }
}

TEST(MinimapMarkersFile, RoundTripTruncationAndTheMovedTemple) {
    const std::vector<MinimapMarker> markers = {
        {1046, 692, 7, 5768, "old temple"}, {70000 + 5, 65536 + 9, 7, 5768, ""}, {1, 2, 3, 42, "x"}};
    const Bytes bytes = EncodeMinimapMarkers(markers);
    const auto back = DecodeMinimapMarkers(bytes.data(), bytes.size());
    ASSERT_EQ(back.size(), 3u);
    // The "old temple" marker saved at (1046, 692) is expected back at (1076, 666), the same x as
    // the first built-in marker.
    EXPECT_EQ(back[0].x, 1076);
    EXPECT_EQ(back[0].y, 666);
    EXPECT_EQ(back[1].x, (70000 + 5) & 0xFFFF);
    EXPECT_EQ(back[1].y, 9);
    EXPECT_EQ(back[1].text, "");
    EXPECT_EQ(back[2].icon, 42u);
    EXPECT_EQ(back[2].z, 3);
}

TEST(OldMinimapFile, BoundsAndMagic) {
    auto record = [](uint16_t x, uint16_t y, uint8_t z, uint8_t colour) {
        return Bytes{uint8_t(x), uint8_t(x >> 8), uint8_t(y), uint8_t(y >> 8), z, colour};
    };
    // The third header field says 99 records, but only five whole records follow, then 3 loose
    // bytes. Decoding still succeeds. Only records with z up to 16, x below 1000 and y below 3500
    // reach the callback, which here are colours 1 and 4.
    const Bytes file = Cat({U32(0xDEAD), U32(1), U32(99), record(10, 10, 16, 1), record(10, 10, 17, 2),
                            record(1000, 10, 7, 3), record(999, 3499, 7, 4), record(10, 3500, 7, 5), Bytes{1, 2, 3}});
    std::vector<int> colours;
    EXPECT_TRUE(DecodeOldMinimap(file.data(), file.size(), [&](const OldMinimapTile& t) { colours.push_back(t.colour); }));
    EXPECT_EQ(colours, (std::vector<int>{1, 4}));

    // The cases are a different magic, a 2 in the second header field, and a file shorter than one
    // header field. Each returns false before the callback is ever called.
    for (const Bytes& wrong : {Cat({U32(0xBEEF), U32(1), U32(0)}), Cat({U32(0xDEAD), U32(2), U32(0)}), Bytes{0xAD}})
        EXPECT_FALSE(DecodeOldMinimap(wrong.data(), wrong.size(), [&](const OldMinimapTile&) { FAIL(); }));
}

TEST(MinimapChunk, RecordingTiles) {
    // The expected key puts x's high byte in the top byte, y's high byte next and the floor in the
    // low bits. Tiles 255 and 256 fall in different chunks, while 0xFF01 keeps only its high byte
    // 0xFF.
    EXPECT_NE(MinimapChunkKey(255, 255, 7), MinimapChunkKey(256, 256, 7));
    EXPECT_NE(MinimapChunkKey(10, 10, 7), MinimapChunkKey(10, 10, 8));
    EXPECT_EQ(MinimapChunkKey(0xFFFF, 0xFF01, 15), 0xFFFF000Fu);

    MinimapChunk chunk(0, 0, 7);
    chunk.SetTile(3, 4, 0, 0);  // the same colour, speed 0: nothing changes
    EXPECT_FALSE(chunk.modified);
    EXPECT_FALSE(chunk.dirty);
    // A tile with no recorded speed reads as 100.
    EXPECT_EQ(chunk.GetSpeed(3, 4), 100);

    chunk.SetTile(3, 4, 2, 150);
    EXPECT_TRUE(chunk.modified && chunk.dirty);
    EXPECT_FALSE(chunk.empty);
    EXPECT_EQ(chunk.GetColor(3, 4), 2);
    EXPECT_EQ(chunk.GetSpeed(3, 4), 150);

    // The flags are cleared so the next checks see only what the following SetTile call does.
    chunk.modified = chunk.dirty = false;
    chunk.SetTile(3, 4, 2, 0);  // speed 0 never overwrites a recorded speed
    EXPECT_FALSE(chunk.modified || chunk.dirty);
    EXPECT_EQ(chunk.GetSpeed(3, 4), 150);

    chunk.SetTile(3, 4, 0, 150);  // back to 0: modified, transparent, not empty again
    EXPECT_TRUE(chunk.modified && chunk.dirty);
    EXPECT_FALSE(chunk.empty);
    // Image row 251 is 255 - 4. Colour 0 draws a fully transparent pixel.
    const uint8_t* pixel = chunk.image.Pixel(3, 251);
    EXPECT_EQ(Bytes(pixel, pixel + 4), (Bytes{0, 0, 0, 0}));
}

class MinimapFolderTest : public ::testing::Test {
protected:
    // SetUp makes only "appdata". Neither minimap folder exists at the start, so each test sees
    // saving create its own folder.
    ScratchDir scratch{"minimap-files"};
    MinimapFolders folders{scratch.Path("minimap"), scratch.Path("appdata/minimap")};
    void SetUp() override { platform::MakeDirectory(scratch.Path("appdata")); }
};

TEST_F(MinimapFolderTest, SaveRulesAndFolderPrecedence) {
    MinimapChunk speedsOnly(256, 512, 7);
    speedsOnly.SetTile(1, 1, 0, 120);  // modified but never coloured
    // The chunk holds a speed but every colour is still 0, so no area file is written.
    SaveMinimapChunk(speedsOnly, folders);
    EXPECT_FALSE(platform::FileExists(folders.user + "/0001000207.map"));

    MinimapChunk resetToZero(256, 512, 7);
    resetToZero.SetTile(1, 1, 5, 100);
    // The chunk was coloured once, so it is saved even though all its colours are 0 again. An
    // all-zero chunk encodes to 516 bytes, as in RunLengthEncoding.
    resetToZero.SetTile(1, 1, 0, 100);
    SaveMinimapChunk(resetToZero, folders);  // makes the missing folder
    ASSERT_TRUE(platform::FileExists(folders.user + "/0001000207.map"));
    EXPECT_EQ(ReadFileBytes(folders.user + "/0001000207.map").size(), 516u);

    MinimapChunk coloured(256, 512, 7);
    coloured.SetTile(2, 2, 3, 100);
    SaveMinimapChunk(coloured, folders);
    MinimapChunk loaded(256, 512, 7);
    LoadMinimapChunk(loaded, folders);
    EXPECT_EQ(loaded.GetColor(2, 2), 3);
    EXPECT_FALSE(loaded.modified);
    // No temporary file may be left next to the saved one.
    EXPECT_FALSE(platform::FileExists(folders.user + "/0001000207.map.tmp"));

    // A shipped area file wins over the player's own.
    platform::MakeDirectory(folders.shipped);
    // The shipped file colours only cell 0. (2, 2) reading 0 shows the player's file is not merged
    // in at all.
    const Bytes shipped = Pairs({{6, 1}});
    WriteFileBytes(folders.shipped + "/0001000207.map", std::string(shipped.begin(), shipped.end()));
    MinimapChunk fromShipped(256, 512, 7);
    LoadMinimapChunk(fromShipped, folders);
    EXPECT_EQ(fromShipped.GetColor(0, 0), 6);
    EXPECT_EQ(fromShipped.GetColor(2, 2), 0);

    // A chunk with no file in either folder stays empty and does not become dirty.
    MinimapChunk missing(0, 0, 7);
    LoadMinimapChunk(missing, folders);
    EXPECT_TRUE(missing.empty);
    EXPECT_FALSE(missing.dirty);
}

TEST_F(MinimapFolderTest, MarkersFile) {
    // With no markers file in either folder, seven built-in markers come back, all with the same
    // icon.
    const auto builtIn = LoadMinimapMarkers(folders);
    ASSERT_EQ(builtIn.size(), 7u);
    EXPECT_EQ(builtIn[0].x, 1076);
    EXPECT_EQ(builtIn[1].text, "Depot, Market, Bank");
    for (const auto& marker : builtIn)
        EXPECT_EQ(marker.icon, kMinimapMarkerIcon);

    // Saving before the folder exists makes it rather than losing the change.
    std::vector<MinimapMarker> markers = {{100, 200, 7, 5768, "camp"}};
    ASSERT_TRUE(SaveMinimapMarkers(markers, folders));
    const auto back = LoadMinimapMarkers(folders);
    ASSERT_EQ(back.size(), 1u);
    EXPECT_EQ(back[0].text, "camp");

    // A saved count of 0 loads as an empty list, not as the built-in markers.
    ASSERT_TRUE(SaveMinimapMarkers({}, folders));
    EXPECT_TRUE(LoadMinimapMarkers(folders).empty());  // count 0 is not the built-in list
}

// A file of the bytes followed by a hole (read as zeros) up to `size`, which
// takes no room on the disk.
void WriteOversized(const std::string& path, const Bytes& bytes, uintmax_t size) {
    WriteFileBytes(path, std::string(bytes.begin(), bytes.end()));
    // SetFileLength extends the file past its written bytes.
    SetFileLength(path, size);
}

// 64 MiB.
constexpr uintmax_t kHugeFile = uintmax_t(64) << 20;

TEST_F(MinimapFolderTest, AreaFilesAreReadNoFurtherThanTheirLastCell) {
    // The longest file: a pair for every cell, each colour differing from
    // the one before it.
    Bytes longest;
    // Colours run 1..250 and then wrap back to 1. Adjacent cells always differ, so each cell needs
    // its own pair with run 1, giving 2 x 65536 bytes, the largest an area file can need.
    for (int cell = 0; cell < MinimapChunk::kCells; ++cell) {
        longest.push_back(uint8_t(1 + cell % 250));
        longest.push_back(1);
    }
    ASSERT_EQ(longest.size(), kMaxMinimapAreaBytes);
    platform::MakeDirectory(folders.user);
    const std::string path = folders.user + "/0001000207.map";
    const struct {
        const char* name;
        uintmax_t size;
    } cases[] = {
        {"the longest file", longest.size()},
        {"the longest file followed by 64 MiB", kHugeFile},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        WriteOversized(path, longest, c.size);
        auto chunk = NewChunk();
        Bytes read;
        // Even with 64 MiB on disk, reading stops at kMaxMinimapAreaBytes.
        ASSERT_TRUE(ReadMinimapAreaFile(*chunk, folders, read));
        EXPECT_EQ(read.size(), kMaxMinimapAreaBytes);
        ASSERT_TRUE(LoadMinimapChunk(*chunk, folders));
        EXPECT_EQ(chunk->GetColor(0, 0), 1);
        // The last cell is 65535: 65535 % 250 = 35, so its colour is 36.
        EXPECT_EQ(chunk->GetColor(255, 255), 1 + (MinimapChunk::kCells - 1) % 250);
    }
}

TEST_F(MinimapFolderTest, TheMarkersFileIsReadNoFurtherThanTheLargestOneGoes) {
    // The largest markers file: the most markers, each with the longest text.
    const std::string longestText(kMaxMinimapMarkerText, 'm');
    // The count field, then kMaxMinimapMarkers records of 13 bytes plus kMaxMinimapMarkerText
    // each.
    Bytes largest = U32(kMaxMinimapMarkers);
    for (uint32_t i = 0; i < kMaxMinimapMarkers; ++i) {
        const Bytes record = MarkerRecord(uint16_t(i), 3, 7, i, longestText);
        largest.insert(largest.end(), record.begin(), record.end());
    }
    ASSERT_EQ(largest.size(), kMaxMinimapMarkersBytes);
    const Bytes two = Cat({U32(2), MarkerRecord(1, 2, 7, 5, "a"), MarkerRecord(3, 4, 6, 5, "b")});
    platform::MakeDirectory(folders.user);
    const std::string path = folders.user + "/markers.map";
    const struct {
        const char* name;
        // A reference is enough here, since `largest` and `two` outlive the loop.
        const Bytes& bytes;
        uintmax_t size;
        size_t read;
        size_t markers;
    } cases[] = {
        {"the largest file", largest, largest.size(), kMaxMinimapMarkersBytes, kMaxMinimapMarkers},
        {"two markers followed by 64 MiB", two, kHugeFile, kMaxMinimapMarkersBytes, 2},
        {"two markers", two, two.size(), two.size(), 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        WriteOversized(path, c.bytes, c.size);
        Bytes read;
        ASSERT_TRUE(ReadMinimapMarkersFile(folders, read));
        // A file padded to 64 MiB is read only up to kMaxMinimapMarkersBytes. A short file is read
        // only up to its own size.
        EXPECT_EQ(read.size(), c.read);
        const auto markers = LoadMinimapMarkers(folders);
        ASSERT_EQ(markers.size(), c.markers);
        EXPECT_EQ(markers.back().text, c.markers == 2 ? "b" : longestText);
    }
}

TEST_F(MinimapFolderTest, TheOldFileIsConvertedABatchAtATime) {
    // Records over three batches and the start of a fourth, then part of one.
    const size_t count = 3 * kOldMinimapBatchRecords + 5;
    Bytes file = Cat({U32(0xDEAD), U32(1), U32(uint32_t(count))});
    for (size_t i = 0; i < count; ++i) {
        // x = i % 1000 and y = i / 1000 stay inside the decoder's bounds (x below 1000, y below
        // 3500) and z is 7. Every record is therefore passed on, so `handed` must reach `count`.
        const Bytes record = {uint8_t(i % 1000), uint8_t((i % 1000) >> 8), uint8_t(i / 1000), 0, 7, uint8_t(i)};
        file.insert(file.end(), record.begin(), record.end());
    }
    file.insert(file.end(), {1, 2, 3});
    const std::string path = scratch.Path("minimap.map");
    WriteFileBytes(path, std::string(file.begin(), file.end()));
    size_t handed = 0;
    bool inOrder = true;
    auto collect = [&](const OldMinimapTile& tile) {
        // The x, y and colour of each tile are checked against its index in the file, so tiles
        // from different batches must arrive in file order.
        inOrder = inOrder && tile.x == handed % 1000 && tile.y == handed / 1000 && tile.colour == uint8_t(handed);
        ++handed;
    };
    EXPECT_EQ(ConvertOldMinimapFile(path, [] { return true; }, collect), OldMinimapResult::Converted);
    EXPECT_EQ(handed, count);
    EXPECT_TRUE(inOrder);
    EXPECT_FALSE(platform::FileExists(path));

    // A header cut short is a wrong one: nothing is handed on, the file goes.
    WriteFileBytes(path, std::string("\xAD\xDE\0\0\1", 5));
    EXPECT_EQ(ConvertOldMinimapFile(path, [] { return true; }, collect), OldMinimapResult::Discarded);
    EXPECT_EQ(handed, count);
    EXPECT_FALSE(platform::FileExists(path));
}

TEST_F(MinimapFolderTest, OldFileConversion) {
    const std::string path = scratch.Path("minimap.map");
    auto never = []() { return false; };
    auto yes = []() { return true; };
    std::vector<OldMinimapTile> tiles;
    auto collect = [&](const OldMinimapTile& tile) { tiles.push_back(tile); };

    // With no file, the result is Missing.
    EXPECT_EQ(ConvertOldMinimapFile(path, yes, collect), OldMinimapResult::Missing);

    const Bytes good = Cat({U32(0xDEAD), U32(1), U32(1), Bytes{10, 0, 20, 0, 7, 2}});
    WriteFileBytes(path, std::string(good.begin(), good.end()));
    // When the first callback answers false, nothing is converted and the file stays on disk.
    EXPECT_EQ(ConvertOldMinimapFile(path, never, collect), OldMinimapResult::Declined);
    EXPECT_TRUE(platform::FileExists(path));
    EXPECT_EQ(ConvertOldMinimapFile(path, yes, collect), OldMinimapResult::Converted);
    EXPECT_FALSE(platform::FileExists(path));
    ASSERT_EQ(tiles.size(), 1u);
    EXPECT_EQ(tiles[0].y, 20);

    const Bytes wrong = Cat({U32(0xBEEF), U32(1), U32(1), Bytes{10, 0, 20, 0, 7, 2}});
    WriteFileBytes(path, std::string(wrong.begin(), wrong.end()));
    // A wrong magic discards and deletes the file without asking for any tiles.
    EXPECT_EQ(ConvertOldMinimapFile(path, yes, collect), OldMinimapResult::Discarded);
    EXPECT_FALSE(platform::FileExists(path));
    EXPECT_EQ(tiles.size(), 1u);

    // A "minimap.map" that cannot be opened (Windows) or read (a folder opens
    // on POSIX systems) is neither converted nor deleted, whatever the answer.
    ASSERT_TRUE(platform::MakeDirectory(path));
    const OldMinimapResult folder = ConvertOldMinimapFile(path, yes, collect);
    EXPECT_TRUE(folder == OldMinimapResult::Missing || folder == OldMinimapResult::Unreadable);
    EXPECT_TRUE(platform::FileExists(path));
    // No tile was added, so the folder case never reached the tile callback.
    EXPECT_EQ(tiles.size(), 1u);
}

}  // namespace
