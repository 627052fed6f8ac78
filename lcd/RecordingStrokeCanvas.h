#pragma once
// A StrokeCanvas that draws nothing and records what was asked of it: every call in
// order, the lines with the pen that drew them, the pens made and released, and any
// misuse (selecting or drawing with a released pen, releasing the current pen or a pen
// twice). For tests of the stroke printer and of the print job that calls it.
#include "lcd/StrokeCanvas.h"

#include <string>
#include <vector>

namespace lcd {

class RecordingStrokeCanvas : public StrokeCanvas {
public:
    enum class Call { MakePen, SelectPen, MoveTo, LineTo, ReleasePen };

    struct Record {
        Call call;
        int a = 0; // MakePen: width; SelectPen, ReleasePen: pen; MoveTo, LineTo: x
        int b = 0; // MakePen: the new pen; SelectPen: the pen returned; MoveTo, LineTo: y
    };

    struct Pen {
        PenColour colour;
        int width = 0;
        bool released = false;
    };

    struct Line {
        int x1, y1, x2, y2;
        PenHandle pen;
    };

    // The canvas starts with one pen of its own current: the caller's pen.
    explicit RecordingStrokeCanvas(int callerPenWidth = 1);

    PenHandle makeSolidPen(PenColour colour, int width) override;
    PenHandle selectPen(PenHandle pen) override;
    void moveTo(int x, int y) override;
    void lineTo(int x, int y) override;
    void releasePen(PenHandle pen) override;

    PenHandle callerPen() const { return callerPen_; }
    PenHandle currentPen() const { return current_; }
    const Pen& pen(PenHandle handle) const;
    int penCount() const { return static_cast<int>(pens_.size()); }
    int livePenCount() const;

    const std::vector<Record>& calls() const { return calls_; }
    const std::vector<Line>& lines() const { return lines_; }
    int moveCount() const;
    const std::vector<std::string>& faults() const { return faults_; }

    // Forget the calls and lines so far (pens and the current position stay).
    void clearLog();

private:
    bool known(PenHandle pen) const;

    std::vector<Pen> pens_; // handle = index + 1
    PenHandle callerPen_ = 0;
    PenHandle current_ = 0;
    int x_ = 0;
    int y_ = 0;
    std::vector<Record> calls_;
    std::vector<Line> lines_;
    std::vector<std::string> faults_;
};

} // namespace lcd
