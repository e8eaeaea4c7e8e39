#pragma once

#include <functional>
#include <utility>
#include <vector>

struct Sprite;

// Quads that wait to go to the device as one draw call while they use one
// sprite's image (null: no image, the untextured rectangles). Under Wine every
// draw call costs the client's main thread far more than its pixels (Mesa sets
// up each call and each triangle there), so Direct3D 9 and OpenGL queue their
// quads here, each as the vertices its API reads.
//
// What is drawn keeps the order it was asked for, and so the picture stays as
// drawn one by one: a quad of another image draws what waits first (here), and
// every operation that is not a queued quad does too, because the engine's
// public operations draw what waits before they forward (see
// GraphicsEngine::DrawWaitingInternal); a sprite whose image is freed is one of
// them. A back end therefore only queues and draws; it never decides when.
template <typename Vertex>
class QuadQueue {
public:
    // Draws the vertices in one call, textured with the image of `image`.
    using DrawCall = std::function<void(const Sprite* image, const std::vector<Vertex>& vertices)>;

    explicit QuadQueue(DrawCall draw) : draw_(std::move(draw)) {}

    // The vertices that wait, for quads of `image` to be appended to; what
    // waits with another image is drawn first.
    std::vector<Vertex>& For(const Sprite* image) {
        if (image != image_)
            Flush();
        image_ = image;
        return vertices_;
    }

    // Draws what waits, if anything, in one call, and empties the queue.
    void Flush() {
        if (vertices_.empty())
            return;
        draw_(image_, vertices_);
        vertices_.clear();
    }

    // Forgets what waits without drawing it: the frame it belonged to is gone
    // (a device reset, the end of the back end).
    void Drop() { vertices_.clear(); }

private:
    DrawCall draw_;
    // Compared only, never followed: the image of the vertices that wait.
    const Sprite* image_ = nullptr;
    std::vector<Vertex> vertices_;
};
