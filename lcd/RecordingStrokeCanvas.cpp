/*
 * Logs pen and drawing calls instead of drawing, and notes misuse as text in a fault list while
 * carrying on. Pens live in a list whose entries are marked released but not removed, so a handle
 * stays index plus one for the life of the canvas. A line takes its start from the position left
 * by the last move or line, and its pen from the last selection.
 */
#include "lcd/RecordingStrokeCanvas.h"

#include <algorithm>
#include <stdexcept>

namespace lcd {

RecordingStrokeCanvas::RecordingStrokeCanvas(int callerPenWidth)
{
    // The caller's pen takes the first slot, so its handle is 1 and the first pen made gets 2.
    pens_.push_back(Pen{PenColour{}, callerPenWidth, false});
    callerPen_ = current_ = 1;
}

bool RecordingStrokeCanvas::known(PenHandle pen) const
{
    return pen >= 1 && pen <= static_cast<int>(pens_.size());
}

const RecordingStrokeCanvas::Pen& RecordingStrokeCanvas::pen(PenHandle handle) const
{
    if (!known(handle)) throw std::out_of_range("no such pen");
    return pens_[static_cast<std::size_t>(handle - 1)];
}

int RecordingStrokeCanvas::livePenCount() const
{
    return static_cast<int>(std::count_if(pens_.begin(), pens_.end(), [](const Pen& p) { return !p.released; }));
}

PenHandle RecordingStrokeCanvas::makeSolidPen(PenColour colour, int width)
{
    pens_.push_back(Pen{colour, width, false});
    const PenHandle handle = static_cast<PenHandle>(pens_.size());
    calls_.push_back({Call::MakePen, width, handle});
    return handle;
}

PenHandle RecordingStrokeCanvas::selectPen(PenHandle pen)
{
    // A bad handle is noted but still becomes current, so lines drawn with it are faulted too.
    if (!known(pen)) faults_.push_back("selected an unknown pen " + std::to_string(pen));
    else if (this->pen(pen).released) faults_.push_back("selected released pen " + std::to_string(pen));
    const PenHandle previous = current_;
    current_ = pen;
    calls_.push_back({Call::SelectPen, pen, previous});
    return previous;
}

void RecordingStrokeCanvas::moveTo(int x, int y)
{
    x_ = x;
    y_ = y;
    calls_.push_back({Call::MoveTo, x, y});
}

void RecordingStrokeCanvas::lineTo(int x, int y)
{
    // The known check comes first because pen() throws for an unknown handle.
    if (!known(current_) || pen(current_).released) faults_.push_back("line drawn without a live pen");
    lines_.push_back({x_, y_, x, y, current_});
    x_ = x;
    y_ = y;
    calls_.push_back({Call::LineTo, x, y});
}

void RecordingStrokeCanvas::releasePen(PenHandle pen)
{
    // Logged before the checks, so a faulty release shows among the calls as well.
    calls_.push_back({Call::ReleasePen, pen, 0});
    if (!known(pen)) {
        faults_.push_back("released an unknown pen " + std::to_string(pen));
        return;
    }
    if (pen == current_) faults_.push_back("released the current pen " + std::to_string(pen));
    auto& p = pens_[static_cast<std::size_t>(pen - 1)];
    if (p.released) faults_.push_back("released pen " + std::to_string(pen) + " twice");
    p.released = true;
}

int RecordingStrokeCanvas::moveCount() const
{
    return static_cast<int>(std::count_if(calls_.begin(), calls_.end(), [](const Record& r) { return r.call == Call::MoveTo; }));
}

void RecordingStrokeCanvas::clearLog()
{
    // Faults are kept, so misuse before the clear still shows afterwards.
    calls_.clear();
    lines_.clear();
}

} // namespace lcd
