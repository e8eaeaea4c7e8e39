/*
 * A graphics back end that draws nothing and turns each call into a RecordedCall through Record,
 * which keeps the operation name, the numeric arguments and a printable text. Sprite work also
 * updates per-engine counters and the static history. That history, the serial counter, the
 * failing-type set and the pointer to the newest engine all outlive the engines, and ResetHistory
 * clears them between tests. MakeRecordingEngine creates and numbers engines and decides from
 * failingTypes whether their Init succeeds.
 */
#include "tests/support/RecordingEngine.h"

#include <cstdio>
#include <cstring>

RecordingEngine* RecordingEngine::last = nullptr;
std::set<int> RecordingEngine::failingTypes;
std::vector<EngineEvent> RecordingEngine::history;

namespace {
// The serial source, shared by every engine and set back to 1 by ResetHistory.
int g_nextSerial = 1;
}

void RecordingEngine::ResetHistory() {
    failingTypes.clear();
    history.clear();
    g_nextSerial = 1;
}

GraphicsEngine* MakeRecordingEngine(int type) {
    // Types outside 1 to 3 make no engine: the caller gets null, and last keeps pointing at the
    // previous engine.
    if (type < 1 || type > 3)
        return nullptr;
    RecordingEngine::last = new RecordingEngine(type);
    // This is set before the engine is handed out, so an engine of a listed type fails its very
    // first Init.
    RecordingEngine::last->initResult = RecordingEngine::failingTypes.count(type) == 0;
    return RecordingEngine::last;
}

RecordingEngine::RecordingEngine(int type) : type(type), serial(g_nextSerial++) {}

RecordingEngine::~RecordingEngine() {
    // Sprites are released first, so any history entries this produces come before the Destroyed
    // event.
    ReleaseAllSprites();
    history.push_back({serial, EngineEvent::Destroyed, 0});
    // last is cleared only when it points at this engine, so destroying an older engine leaves the
    // newest one reachable.
    if (last == this)
        last = nullptr;
}

RecordedCall& RecordingEngine::Record(const std::string& op, std::initializer_list<Arg> args,
                                      const Sprite* sprite) {
    RecordedCall call;
    call.op = op;
    call.sprite = sprite;
    call.text = op + "(";
    bool first = true;
    // The sprite's handle, when one is given, comes first: a sprite with handle 5 and no arguments
    // reads "ReleaseSprite(sprite 5)".
    if (sprite) {
        call.text += "sprite " + std::to_string(sprite->handle);
        first = false;
    }
    for (const Arg& arg : args) {
        char number[32];
        // Colours print as eight hex digits, so C(0x80ff) gives 0x000080ff. Numbers use up to nine
        // significant digits, so N(0.5) gives 0.5 and a true flag gives 1.
        if (arg.color)
            std::snprintf(number, sizeof number, "0x%08x", unsigned(uint32_t(arg.value)));
        else
            std::snprintf(number, sizeof number, "%.9g", arg.value);
        call.text += (first ? "" : ", ") + std::string(number);
        call.args.push_back(arg.value);
        first = false;
    }
    call.text += ")";
    calls.push_back(std::move(call));
    // The returned reference points into calls and stays valid only until the next call is
    // recorded or Clear runs, since the vector may reallocate.
    return calls.back();
}

std::vector<std::string> RecordingEngine::Log() const {
    std::vector<std::string> log;
    for (const RecordedCall& call : calls)
        log.push_back(call.text);
    return log;
}

std::vector<const RecordedCall*> RecordingEngine::Calls(const std::string& op) const {
    std::vector<const RecordedCall*> found;
    for (const RecordedCall& call : calls)
        if (call.op == op)
            found.push_back(&call);
    return found;
}

size_t RecordingEngine::Count(const std::string& op) const { return Calls(op).size(); }

bool RecordingEngine::SetSettings() {
    Record("SetSettings", {});
    return true;
}

void RecordingEngine::GenerateSprite(Sprite* sprite, SpriteRecord* record, bool nearest) {
    ReleaseOldImage(sprite);
    // Handles count up from nextHandle, which starts at 1, so unless a test changes it no sprite
    // gets handle 0, the value that Destroyed events carry.
    sprite->handle = nextHandle++;
    AdoptSprite(sprite);
    ++spritesGenerated;
    history.push_back({serial, EngineEvent::Generated, sprite->handle});
    // Copies width × height × 4 bytes, so a 2 by 3 image keeps 24 bytes; lastPixels holds only the
    // latest sprite's pixels.
    if (keepPixels && record->pixels)
        lastPixels.assign(record->pixels.get(), record->pixels.get() + size_t(record->width) * record->height * 4);
    Record("GenerateSprite", {N(record->width), N(record->height), N(nearest)}, sprite);
}

void RecordingEngine::SetColor(uint32_t color) { Record("SetColor", {C(color)}); }

bool RecordingEngine::InitInternal() {
    Record("Init", {});
    if (!initResult)
        failure = "the test failed it";
    return initResult;
}

void RecordingEngine::ClearSceneInternal(uint32_t color) { Record("ClearScene", {C(color)}); }

bool RecordingEngine::BeginSceneInternal() {
    Record("BeginScene", {});
    return beginSceneResult;
}

bool RecordingEngine::EndSceneInternal() {
    Record("EndScene", {});
    return presentResult;
}

void RecordingEngine::FinishFramesInternal() { Record("FinishFrames", {}); }

void RecordingEngine::RenderRectangleInternal(uint32_t color, float x, float y, float w, float h, float angle,
                                              bool rotate) {
    // Only a rotated rectangle records the angle and a trailing 1. Tests can therefore tell the
    // two forms apart by their argument count: seven against five.
    if (rotate)
        Record("RenderRectangle", {C(color), N(x), N(y), N(w), N(h), N(angle), N(1)});
    else
        Record("RenderRectangle", {C(color), N(x), N(y), N(w), N(h)});
}

void RecordingEngine::RenderTriangleInternal(uint32_t color1, uint32_t color2, uint32_t color3, float x1, float y1,
                                             float x2, float y2, float x3, float y3) {
    Record("RenderTriangle", {C(color1), C(color2), C(color3), N(x1), N(y1), N(x2), N(y2), N(x3), N(y3)});
}

void RecordingEngine::RenderSpriteInternal(Sprite* sprite, float x, float y, float w, float h, float textureWidth,
                                           float textureHeight, float sourceX, float sourceY, float sourceWidth,
                                           float sourceHeight, float angle, bool rotate) {
    Record("RenderSprite",
           {N(x), N(y), N(w), N(h), N(textureWidth), N(textureHeight), N(sourceX), N(sourceY), N(sourceWidth),
            N(sourceHeight), N(angle), N(rotate)},
           sprite);
}

void RecordingEngine::RenderSpriteGradientInternal(Sprite* sprite, float x, float y, float w, float h,
                                                   float textureWidth, float textureHeight, float sourceX,
                                                   float sourceY, float sourceWidth, float sourceHeight,
                                                   uint32_t topLeft, uint32_t topRight, uint32_t bottomLeft,
                                                   uint32_t bottomRight) {
    Record("RenderSpriteGradient",
           {N(x), N(y), N(w), N(h), N(textureWidth), N(textureHeight), N(sourceX), N(sourceY), N(sourceWidth),
            N(sourceHeight), C(topLeft), C(topRight), C(bottomLeft), C(bottomRight)},
           sprite);
}

void RecordingEngine::RenderSpriteBatchInternal(Sprite* sprite, const BatchQuad* quads, int count) {
    RecordedCall& call = Record("RenderSpriteBatch", {N(count)}, sprite);
    // The count is recorded even when quads is null; the quads themselves are copied only when
    // there are some.
    if (quads && count > 0)
        call.quads.assign(quads, quads + count);
}

void RecordingEngine::RenderBatchInternal(const ScreenVertex* vertices, int count) {
    RecordedCall& call = Record("RenderBatch", {N(count)});
    if (vertices && count > 0)
        call.vertices.assign(vertices, vertices + count);
}

void RecordingEngine::EnableClipperInternal(ClipRect clip) {
    Record("EnableClipper", {N(clip.left), N(clip.top), N(clip.right), N(clip.bottom)});
}

void RecordingEngine::DisableClipperInternal() { Record("DisableClipper", {}); }
void RecordingEngine::BeginBufferInternal() { Record("BeginBuffer", {}); }
void RecordingEngine::EndBufferInternal() { Record("EndBuffer", {}); }

void RecordingEngine::RenderBufferInternal(float x, float y, float w, float h, float sourceWidth,
                                           float sourceHeight) {
    Record("RenderBuffer", {N(x), N(y), N(w), N(h), N(sourceWidth), N(sourceHeight)});
}

void RecordingEngine::SetNearestFilteringInternal(bool nearest) { Record("SetNearestFiltering", {N(nearest)}); }

uint8_t* RecordingEngine::ReadScreenInternal(int x, int y, int w, int h) {
    Record("ReadScreen", {N(x), N(y), N(w), N(h)});
    // A zero or negative size still records the call but returns no block.
    if (w <= 0 || h <= 0)
        return nullptr;
    // A recognisable picture: red = column, green = row (bottom-up), blue = 7.
    uint8_t* block = new uint8_t[size_t(w) * size_t(h) * 3];
    for (int row = 0; row < h; ++row)
        for (int column = 0; column < w; ++column) {
            uint8_t* p = block + (size_t(row) * size_t(w) + size_t(column)) * 3;
            // Values wrap at 256. In a 4-wide block, the pixel at column 2, row 1 starts at byte
            // (1 × 4 + 2) × 3 = 18 and holds 2, 1, 7.
            p[0] = uint8_t(column);
            p[1] = uint8_t(row);
            p[2] = 7;
        }
    return block;
}

void RecordingEngine::ReleaseSpriteInternal(Sprite* sprite) {
    ++spritesReleased;
    // The released handle goes into the static history, so it survives this engine's destruction.
    history.push_back({serial, EngineEvent::Released, sprite->handle});
    Record("ReleaseSprite", {}, sprite);
}
