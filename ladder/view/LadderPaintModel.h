#pragma once
// Everything the ladder view shows, computed from the program tables, the editor state
// and the run-time tables: the header, the I/O status list, the element information
// balloon, and one page of display rows with their elements, labels, symbol names,
// live states, the cursor and the row selection. The painter draws this model and
// computes nothing; the model is built headless and tested without a window.
#include "ladder/editor/EditorState.h"
#include "ladder/editor/ViewColour.h"
#include "ladder/program/ProgramTables.h"
#include "ladder/sim/LocalClock.h"
#include "ladder/sim/RunTimeTables.h"
#include "ladder/view/EditorViewTexts.h"
#include "ladder/view/ElementInfo.h"
#include "ladder/view/IoStatusList.h"

#include <array>
#include <string>
#include <vector>

namespace selvan {

// Entries of EditorState::PaintMemories: what the previous paint showed.
namespace PaintMemory {
constexpr int HeaderCount = 0;           // the free-element count in the header
constexpr int StatusList = 1;            // the I/O status list
} // namespace PaintMemory

enum class ContactShape : int {
    None,
    Line,            // '-': a straight connection
    Open,            // normally open contact
    Closed,          // normally closed contact (lower-case letter)
};

enum class CoilMark : int {
    Plain,           // a blank in the coil
    Pulse,           // "P"
    Set,             // arrow up
    Reset,           // arrow down
};

struct ContactPaint {
    ContactShape shape = ContactShape::None;
    std::string label;               // empty: none
    std::string symbol;              // empty: none
    bool active = false;             // drawn in the live colour
    bool operator==(const ContactPaint&) const = default;
};

struct CoilPaint {
    bool present = false;
    CoilMark mark = CoilMark::Plain;
    std::string label;
    std::string symbol;
    bool active = false;
    bool operator==(const CoilPaint&) const = default;
};

// The vertical link at one link position: its junction glyph (0 none, 3 down, 13 up,
// 5 through) and how many comment rows right below and right above it on the page it
// is carried through.
struct LinkPaint {
    int glyph = 0;
    int carriedDown = 0;
    int carriedUp = 0;
    bool active = false;             // carries power: drawn in the live colour
    bool operator==(const LinkPaint&) const = default;
};

struct PageRowPaint {
    int lineNumber = 0;              // display row number shown, comment rows counted
    bool ladder = false;             // a ladder line (else a comment row or past the end)
    bool comment = false;
    std::array<std::string, CommentLinesPerRow> commentLines;
    std::array<bool, 3> commentLinks{};      // vertical links passing this comment row
    std::array<bool, 3> commentLinksActive{};   // ... carrying power
    std::array<ContactPaint, 3> contacts;
    std::array<LinkPaint, 3> links;
    CoilPaint coil;
    std::array<bool, 7> highlighted{};       // cursor or row selection, per grid column
    bool operator==(const PageRowPaint&) const = default;
};

struct HeaderPaint {
    std::string modeCaption;
    bool showFreeCount = false;
    std::string freeLabel;
    std::string freeCount;
    bool eraseFreeCount = false;     // it was shown and is switched off now
    std::string elementLabel;        // labels of the cursor element's texts
    std::string symbolLabel;
    std::string elementText;         // the cursor element's operand ...
    std::string symbolText;          // ... and its whole symbol name
    bool operator==(const HeaderPaint&) const = default;
};

struct StatusListPaint {
    bool show = false;
    bool erase = false;              // it was shown and is switched off now
    bool running = false;
    std::string heading;
    IoStatusList list;
    bool operator==(const StatusListPaint&) const = default;
};

// The shape of a balloon: its page row, height and tick marks.
struct BalloonShape {
    int row = 0;
    bool paired = false;
    int y0 = 0;                      // 60 x row + shift
    std::vector<int> ticks;          // tick mark offsets from y0
    bool operator==(const BalloonShape&) const = default;
};

struct BalloonPaint {
    bool erase = false;              // wipe the balloon drawn before
    BalloonShape erased;
    bool draw = false;
    BalloonShape shape;
    BalloonTexts texts;
    bool operator==(const BalloonPaint&) const = default;
};

enum class LiveColour : int { Simulation, Monitor };

struct LadderPaintModel {
    int originX = 0;                 // LadderOriginX
    int screenWidth = 0;
    int rowsPerPage = 1;
    bool ladderView = true;          // false: only the header belongs to this view
    HeaderPaint header;
    StatusListPaint status;
    BalloonPaint balloon;
    std::vector<PageRowPaint> rows;  // one per page row
    bool live = false;               // the live overlay is drawn
    LiveColour liveColour = LiveColour::Simulation;
    bool pageEndsProgram = false;    // the last display row is on this page
};

// What the paint needs besides the tables.
struct LadderPaintEnvironment {
    int ladderOriginX = 0;
    LocalDateTime pcNow;             // the PC's date and time, for a clock switch's balloon
    const EditorViewTexts* texts = nullptr;
};

// Builds the model of one paint and keeps the editor's paint memories: what was shown,
// the balloon drawn, the published balloon selection (read by the monitor poll), and,
// when FullRedraw is set, the vertical links carried through comment rows; FullRedraw is
// then cleared. Called by the editor window right before it paints; the program, its
// blocks, ModelCode and the run-time tables are not changed.
LadderPaintModel PrepareLadderPaint(ProgramTables& t, EditorState& editor, const RunTimeTables& run,
                                    const LadderPaintEnvironment& env);

// The model that PrepareLadderPaint would build now, built without changing anything:
// the paint memories move on in copies only.
LadderPaintModel PreviewLadderPaint(const ProgramTables& t, const EditorState& editor, const RunTimeTables& run,
                                    const LadderPaintEnvironment& env);

} // namespace selvan
