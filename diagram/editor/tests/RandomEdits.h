#pragma once
// Random editing of a diagram through the editor's complete edits (place, connect, split
// and join, paste and paste here, delete, drag at the view's zooms, segment drag,
// wire-end drop, align, arrange, parameter edit, comment edit, page count), with presses
// near the canvas edges now and then, mixed with random undos and redos, checked against
// a plain history of whole snapshots kept beside the document's own: after every step
// both must give the same diagram, to the byte of its file, that file must read back
// (whatever an edit makes, a save accepts), everything must lie wholly on the canvas of
// the diagram's page count and every wire must meet its pins (Misplaced), at every zoom
// the view offers. Used by the test suite (a short run) and
// the undo benchmark (a long one).
#include <cstdint>
#include <string>

namespace dorvik {
class CMirelPCDoc;
class Diagram;
}

namespace dorvik::editor::test {

// What else a run checks: Attach is called once with the document before the first
// step, Check after every step; a non-empty answer of Check stops the run as a failure.
class RandomEditWatch {
public:
    virtual void Attach(CMirelPCDoc& doc) = 0;
    virtual std::string Check(CMirelPCDoc& doc) = 0;

protected:
    ~RandomEditWatch() = default;
};

struct RandomEditRun {
    int steps = 0;
    int pushes = 0;     // steps that recorded an undo entry
    int undos = 0;      // undos and redos that moved
    int redos = 0;
    std::string failure; // empty when every step matched the plain history
};

// The first thing of the diagram that does not lie wholly on the canvas of its page
// count (a block's square with its pins, a comment's measured text, a route point) or a
// wire that does not meet its pins (a segment of its drawn path that runs aslant),
// named; empty when all is well.
std::string Misplaced(const Diagram& d);

// Runs `steps` random steps from the seed on a small diagram; stops at the first step
// whose diagram differs from the plain history's, naming it in `failure`.
RandomEditRun RunRandomEdits(std::uint32_t seed, int steps, RandomEditWatch* watch = nullptr);

} // namespace dorvik::editor::test
